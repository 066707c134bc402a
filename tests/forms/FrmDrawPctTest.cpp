#include "FrmDrawPct.h"

#include "DialogAnswers.h"
#include "FisLmb.h"
#include "FormChild.h"
#include "FormLangCheck.h"
#include "FormScreenshot.h"
#include "LangSetup.h"
#include "ProfCfgFile.h"
#include "ProgramRun.h"
#include "TextFileTestSupport.h"
#include "XStringGrid.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A point drawing form over a folder of its own, in English; argument 6 is
// the point file given.
class FormDrawPctTest : public ::testing::Test {
protected:
    FormDrawPctTest() {
        TProgramFiles& files = ProgramRun().files;
        files.programFolder = dir.path() + u'/';
        files.configFile = dir.filePath(QStringLiteral("Sorvan.cfg"));
        files.settingsFile = dir.filePath(QStringLiteral("Sorvan.ini"));
        files.tempExchangeFile = dir.filePath(QStringLiteral("Sorvan.$$$"));
        ProgLangFile().LoadLangFromFile(CopyEnglishLangFile(dir.path()));
        ProgLangFile().SetNrlStartMessages(NrlStartMsgInfo, NrlStartMsgConf, NrlStartMsgAtent,
                                           NrlStartMsgErr);
        TProfCfgFile().WriteCfgToFile(files.configFile);
    }
    ~FormDrawPctTest() override {
        ProgLangFile().SetNrlStartMessages(0, 0, 0, 0);
        ProgLangFile().Clear();
        ProgramRun() = TProgramRun();
    }

    QString pointFile(const QString& name, const QByteArray& lines) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
        return path;
    }

    std::unique_ptr<TFormDrawPct> open(const QString& file) {
        ProgramRun().modeFile = file;
        auto form = std::make_unique<TFormDrawPct>();
        form->FormActivate();
        return form;
    }

    static TXStringGridCore& grid(TFormDrawPct& form) {
        return Child<TXStringGrid>(form, "XStringGridCoo")->Core();
    }

    // Clicks Draw and waits for the run's end.
    static void draw(TFormDrawPct& form) {
        QSignalSpy ended(&form, &TFormDrawPct::RunEnded);
        Child<QPushButton>(form, "ButtonDraw")->click();
        EXPECT_TRUE(form.Running());
        EXPECT_TRUE(ended.wait(20000));
    }

    // The texts of the messages shown.
    QStringList shown() const {
        QStringList texts;
        for (const DialogSnapshot& dialog : answers.shown())
            texts << dialog.labels.join(u' ');
        return texts;
    }

    QTemporaryDir dir;
    ScriptedDialogAnswers answers;
};

const QByteArray FivePoints = "1 100 200 10.5 ST\n2 110 210 11.0 X\n3 120 200 12.0 X\n"
                              "4 130 220 13.0 Y\n17 140 230 14.0 Y\n";

} // namespace

TEST_F(FormDrawPctTest, OpensWithTheLanguageAndThePointsOfArgumentSix) {
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    ExpectLangTableNamesResolve(*form, DrawPctLangTable());
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("Draw points")));
    EXPECT_EQ(Child<QPushButton>(*form, "ButtonDraw")->text(), QStringLiteral("Draw"));
    EXPECT_EQ(Child<QCheckBox>(*form, "CheckBoxVerDen")->text(),
              QStringLiteral("Check the points with the same name"));
    EXPECT_EQ(grid(*form).Cells(1, 1), QStringLiteral("1"));
    EXPECT_EQ(grid(*form).Cells(2, 5), QStringLiteral("140.000"));
    EXPECT_EQ(form->LastPointNumber(), 17);
    // A second activation loads nothing more.
    const int rows = grid(*form).RowCount();
    form->FormActivate();
    EXPECT_EQ(grid(*form).RowCount(), rows);
    form->resize(900, 600);
    form->show();
    EXPECT_TRUE(
        SaveFormScreenshot(form->grab().toImage(), QStringLiteral("point-drawing-form.png")));
}

TEST_F(FormDrawPctTest, TheTemporaryPointFileGoesAtCloseAndOthersStay) {
    for (const char* name : {"pts.TMP", "pts.tmp", "pts.coo"}) {
        SCOPED_TRACE(name);
        const QString file = pointFile(QString::fromLatin1(name), FivePoints);
        const auto form = open(file);
        Child<QPushButton>(*form, "ButtonClose")->click();
        EXPECT_EQ(QFile::exists(file), QByteArray(name).endsWith(".coo"));
        EXPECT_TRUE(ProgramRun().replyText.isEmpty());
    }
}

TEST_F(FormDrawPctTest, TypingANumberMakesTheNextOneTheDefaultName) {
    const auto form = open(QString());
    TXStringGridCore& core = grid(*form);
    core.FocusCell(1, 2);
    core.SetCells(1, 2, QStringLiteral("17"));
    core.OnEndEditing();
    EXPECT_EQ(form->LastPointNumber(), 17);
    core.SetCells(1, 2, QStringLiteral("B4"));
    core.OnEndEditing();
    EXPECT_EQ(form->LastPointNumber(), 17);
}

TEST_F(FormDrawPctTest, ARunWritesThePointsTheOptionsAndTheReply) {
    const auto form = open(pointFile(QStringLiteral("pts.coo"), FivePoints));
    Child<QCheckBox>(*form, "CheckBoxOrdonarePcte")->setChecked(false);
    QSignalSpy finished(form.get(), &QDialog::finished);
    draw(*form);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'\n').toStdString();
    EXPECT_EQ(ProgramRun().replyText, QStringLiteral("(InsProfPct)"));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(FileBytes(ProgramRun().files.tempExchangeFile).count('|') > 0, true);
    TProfCfgFile written;
    written.ReadCfgFromFile(ProgramRun().files.configFile, true);
    EXPECT_FALSE(written.CfgPuncte.codOrdPcte);
}

TEST_F(FormDrawPctTest, EqualNamesAreSelectedAndReported) {
    const auto form = open(pointFile(
        QStringLiteral("pts.coo"),
        "10 100 200 1.0\n2 110 210 1.0\n10 120 220 1.0\n10 130 230 1.0\n5 140 240 1.0\n"));
    draw(*form);
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
    ASSERT_EQ(shown().size(), 1);
    // Ordered: 2, 5, 10, 10, 10.
    EXPECT_TRUE(shown()[0].contains(QStringLiteral(" 3 - 4 ... "))) << shown()[0].toStdString();
    const TGridRect sel = grid(*form).Selection();
    EXPECT_EQ(sel.Top, 3);
    EXPECT_EQ(sel.Bottom, 5);
    EXPECT_EQ(grid(*form).Cells(1, 1), QStringLiteral("2"));
}

TEST_F(FormDrawPctTest, AGridWithoutPointsIsReported) {
    const auto form = open(QString());
    draw(*form);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains(QStringLiteral("no valid point"))) << shown()[0].toStdString();
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
}

TEST_F(FormDrawPctTest, DrawDuringARunStopsItWithoutAReply) {
    QByteArray many;
    for (int i = 0; i < 20000; ++i)
        many += QByteArray::number(i) + ' ' + QByteArray::number(i * 1.5) + ' ' +
                QByteArray::number(i % 300) + " 1.0 C\n";
    const auto form = open(pointFile(QStringLiteral("many.coo"), many));
    QPushButton* button = Child<QPushButton>(*form, "ButtonDraw");
    button->click();
    ASSERT_TRUE(form->Running());
    EXPECT_NE(button->text(), QStringLiteral("Draw"));
    EXPECT_FALSE(Child<QPushButton>(*form, "ButtonClose")->isEnabled());
    form->resize(900, 600);
    form->show();
    EXPECT_TRUE(
        SaveFormScreenshot(form->grab().toImage(), QStringLiteral("point-drawing-running.png")));
    button->click();
    EXPECT_FALSE(form->Running());
    EXPECT_EQ(button->text(), QStringLiteral("Draw"));
    EXPECT_TRUE(Child<QPushButton>(*form, "ButtonClose")->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ProgramRun().replyText.isEmpty());
    EXPECT_TRUE(shown().isEmpty());
    // Closed during a run: the worker is waited for.
    button->click();
    form->close();
    EXPECT_FALSE(form->Running());
}
