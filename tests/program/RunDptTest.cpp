// Mode DPT in-process through the start-up: the point drawing form opens on
// the point file of argument 6, Draw processes the points into the temporary
// exchange file, and the replies reach the CAD main window.
#include "CadLinkMessage.h"
#include "DataModuleSRN.h"
#include "DialogAnswers.h"
#include "FormChild.h"
#include "FrmDrawPct.h"
#include "OfficeExportSettings.h"
#include "ProgramTestFixture.h"
#include "ScopedRecordingOpener.h"
#include "TextFileTestSupport.h"

#include <QPushButton>
#include <QTimer>

TEST_F(ProgramStartTest, DptRepliesInsProfPctAfterARunAndNothingAfterAStop) {
    installLanguage();
    ScriptedDialogAnswers user;
    const FormFactory create = DefaultProgramServices().forms.at(ProgramMode::Dpt);
    const QString exchange = programFile(QStringLiteral("Sorvan.$$$"));
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "drawn");
        replies.clear();
        QFile::remove(exchange);
        const QString points = programFile(QStringLiteral("pts.TMP"));
        writeFile(points, "1 100 200 10.5 ST\n2 110 210 11.0 X\n3 120 230 12.0 Y\n");
        services.forms[ProgramMode::Dpt] = [create, stop] {
            QTimer::singleShot(0, [stop] {
                auto* form = dynamic_cast<TFormDrawPct*>(ProgramForm::mainForm());
                ASSERT_NE(form, nullptr);
                form->FormActivate();
                Child<QPushButton>(*form, "ButtonDraw")->click();
                if (stop) {
                    Child<QPushButton>(*form, "ButtonDraw")->click();
                    Child<QPushButton>(*form, "ButtonClose")->click();
                }
            });
            return create();
        };
        EXPECT_EQ(run({"DPT", "@", "", "", "", points}), ExitNormal);
        EXPECT_EQ(replies, (std::vector<CadReply>{
                               {LinkReply, stop ? QString() : QStringLiteral("(InsProfPct)")},
                               {LinkEnableCad, QStringLiteral("EnableWindow")}}));
        EXPECT_FALSE(QFile::exists(points)) << "the form's own point file goes at close";
        if (!stop) {
            EXPECT_EQ(FileBytes(exchange).count('|'), 3 * 12);
        }
        EXPECT_TRUE(user.shown().isEmpty());
    }
}

// Position 7 "1": the form draws the point file of argument 6 at once and
// closes when the run ends, with no click; a file without points closes it
// after message 109 and with no reply.
TEST_F(ProgramStartTest, DptWithPositionSevenDrawsAtOnceAndCloses) {
    installLanguage();
    ScriptedDialogAnswers user;
    const QString exchange = programFile(QStringLiteral("Sorvan.$$$"));
    services.forms[ProgramMode::Dpt] = DefaultProgramServices().forms.at(ProgramMode::Dpt);
    struct Case {
        const char* name;
        QByteArray lines;
        QString reply;
    };
    const Case cases[] = {
        {"points", "1 100 200 10.5 ST\n2 110 210 11.0 X\n", QStringLiteral("(InsProfPct)")},
        {"no point", "no numbers here\n", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        replies.clear();
        QFile::remove(exchange);
        const QString points = programFile(QStringLiteral("pts.coo"));
        writeFile(points, c.lines);
        const qsizetype shownBefore = user.shown().size();
        EXPECT_EQ(run({"DPT", "@", "", "", "", points, "1"}), ExitNormal);
        EXPECT_EQ(replies,
                  (std::vector<CadReply>{{LinkReply, c.reply},
                                         {LinkEnableCad, QStringLiteral("EnableWindow")}}));
        EXPECT_EQ(FileBytes(exchange).count('|'), c.reply.isEmpty() ? 0 : 2 * 12);
        EXPECT_EQ(user.shown().size() - shownBefore, c.reply.isEmpty() ? 1 : 0);
    }
}

// The program's data module starts knowing whether the desktop names a
// spreadsheet program, so the points grid's spreadsheet export is offered.
TEST_F(ProgramStartTest, DataModuleStartsKnowingTheSpreadsheetProgram) {
    ScopedRecordingOpener opener; // names a program for every type
    OfficeExportSettings().ExcelInstalled = false;
    DefaultProgramServices().createDataModule();
    EXPECT_TRUE(OfficeExportSettings().ExcelInstalled);
    FreeDataModuleSRN();
    OfficeExportSettings().ExcelInstalled = false;
}
