// Mode PDR on the example's profile job: the job runs in the stand-in CAD
// host (as a process, with the plug-in) up to its exchange file, the user
// arranges the longitudinal profile and the cross sections on sheets and
// draws, and the program written runs in the stand-in host on the job's
// drawing.
#include "BlockBox.h"
#include "DialogAnswers.h"
#include "DrawPage.h"
#include "ExampleJobRun.h"
#include "FctStrEscapes.h"
#include "FormChild.h"
#include "FormScreenshot.h"
#include "FrmOptAranj.h"
#include "FrmPrevDraw.h"
#include "LispTestHost.h"
#include "MsgDlg.h"
#include "ProgramTestFixture.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

// Answers the arrangement choice dialogs with the given items in turn, the
// last one for every further dialog.
class ScriptedChoices : public DialogAnswerSource {
public:
    explicit ScriptedChoices(std::vector<int> items)
        : items_(std::move(items)), previous_(CurrentDialogAnswerSource()) {
        SetDialogAnswerSource(this);
    }
    ~ScriptedChoices() override { SetDialogAnswerSource(previous_); }
    ScriptedChoices(const ScriptedChoices&) = delete;
    ScriptedChoices& operator=(const ScriptedChoices&) = delete;

    void answer(QDialog& dialog) override {
        auto& choice = dynamic_cast<TFormOptAranj&>(dialog);
        const int item = items_[std::min(shown, int(items_.size()) - 1)];
        ++shown;
        Child<QRadioButton>(choice, QStringLiteral("RadioGroupOptItem%1").arg(item))
            ->setChecked(true);
        choice.done(mrOk);
    }
    int shown = 0;

private:
    std::vector<int> items_;
    DialogAnswerSource* previous_;
};

std::vector<std::string> BlockTexts(const cadhost::lisp::LispTestHost& host,
                                    const cadhost::GroupList& insert) {
    std::vector<std::string> texts;
    for (const auto& entity : host.blockEntities(*cadhost::findString(insert, 2)))
        if (entity.type == "TEXT")
            texts.push_back(*cadhost::findString(entity.groups, 1));
    return texts;
}

QStringList ListTexts(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.item(i)->text());
    return texts;
}

TEST_F(ProgramStartTest, PdrArrangesTheExampleJobOnSheetsThatHoldEveryProfile) {
    installLanguage();
    ASSERT_NO_FATAL_FAILURE(installExampleConfiguration());

    const QString drawing = root.filePath(QStringLiteral("road-job.dxf"));
    ASSERT_NO_FATAL_FAILURE(
        RunExampleJobUpToItsExchangeFile(programFile(QStringLiteral("Sorvan")), drawing));
    ASSERT_TRUE(QFile::exists(programFile(QStringLiteral("Entities.lsp"))));

    // The user arranges, answers the choice dialog by putting the profile on
    // a new sheet and then by going on, and draws.
    ScriptedChoices choices({acMoveOn, acContinue});
    QStringList longList, crossList, captions;
    const FormFactory create = DefaultProgramServices().forms.at(ProgramMode::Pdr);
    services.forms[ProgramMode::Pdr] = [&] {
        QTimer::singleShot(0, [&] {
            auto* form = dynamic_cast<TFormPrevDraw*>(ProgramForm::mainForm());
            ASSERT_NE(form, nullptr);
            longList = ListTexts(*Child<QListWidget>(*form, "ListBoxListProf"));
            crossList = ListTexts(*Child<QListWidget>(*form, "ListBoxListProfPT"));
            captions = {Child<QLabel>(*form, "LabelListProf")->text(),
                        Child<QLabel>(*form, "LabelListProfPT")->text()};
            Child<QPushButton>(*form, "ButtonAranj")->click();
            form->resize(1400, 900);
            QApplication::processEvents();
            SaveFormScreenshot(form->grab().toImage(), QStringLiteral("sheet-arrangement.png"));
            Child<QPushButton>(*form, "ButtonDraw")->click();
        });
        return create();
    };
    EXPECT_EQ(run({"PDR", "@"}), ExitNormal);

    // Each list holds its own kind under its own caption.
    ASSERT_EQ(longList.size(), 1);
    EXPECT_TRUE(longList[0].startsWith(QStringLiteral("1"))) << longList[0].toStdString();
    EXPECT_EQ(crossList.size(), 25);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Longitudinal profiles:"),
                                     QStringLiteral("Cross sections:")}));

    // The program runs on the job's drawing without a refusal.
    QFile file(programFile(QStringLiteral("Entities.lsp")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    cadhost::lisp::LispTestHost host;
    std::string error;
    ASSERT_TRUE(host.openDrawing(drawing.toStdString(), &error)) << error;
    for (const char* meter : {"qvip", "qvcp", "qvsp"})
        host.addRecorder(meter, {});
    const cadhost::lisp::RunResult result =
        host.run(EncodeUnicodeEscapes(QString::fromLatin1(file.readAll())).toStdString());
    ASSERT_TRUE(result.ok) << host.describeFailure();
    EXPECT_TRUE(host.notes().empty())
        << host.notes().size() << " refusals, the first: " << host.notes().front();
    EXPECT_TRUE(host.alerts().empty());
    const QDir shots(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    if (shots.exists() || QDir().mkpath(shots.path()))
        host.saveDrawing(shots.filePath(QStringLiteral("arranged-sheets.dxf")).toStdString());

    // Sheets and profiles: every profile inside the frame of a sheet, every
    // sheet holding a profile.
    std::vector<BlockBox> frames;
    std::vector<std::vector<std::string>> profileTexts;
    std::vector<BlockBox> profiles;
    for (const auto& insert : host.entities("INSERT")) {
        const std::string layer = *cadhost::findString(insert.groups, 8);
        if (layer == "PROFILE_TABLES") {
            profiles.push_back(InsertBox(host, insert.groups));
            profileTexts.push_back(BlockTexts(host, insert.groups));
        } else if (layer == PageFrameLayer.toStdString()) {
            frames.push_back(InsertBox(host, insert.groups, layer));
        }
    }
    ASSERT_FALSE(frames.empty());
    std::vector<int> held(frames.size(), 0);
    for (const BlockBox& profile : profiles) {
        const auto frame = std::find_if(frames.begin(), frames.end(),
                                        [&](const BlockBox& f) { return f.holds(profile); });
        EXPECT_NE(frame, frames.end())
            << "a profile off the sheets at " << profile.xmin << ' ' << profile.ymin << ' '
            << profile.xmax << ' ' << profile.ymax;
        if (frame != frames.end())
            ++held[std::size_t(frame - frames.begin())];
    }
    EXPECT_EQ(std::count(held.begin(), held.end(), 0), 0) << "a sheet without a profile";

    // Every text of the profile and of the 25 sections: the longitudinal
    // profile's pieces with their title, bands and levels, each section with
    // its caption and texts.
    const QRegularExpression sectionCaption(
        QStringLiteral("^(\\d+) \\[Km\\d+\\+\\d{3}\\.\\d{3}m\\]$"));
    std::set<int> sections;
    int pieces = 0;
    for (const auto& texts : profileTexts) {
        for (const std::string& text : texts) {
            const auto match = sectionCaption.match(QString::fromStdString(text));
            if (match.hasMatch())
                sections.insert(match.captured(1).toInt());
        }
        if (std::find(texts.begin(), texts.end(), "LONGITUDINAL") != texts.end()) {
            ++pieces;
            for (const char* band : {"Levels", "Partial distances", "Section numbers"})
                EXPECT_NE(std::find(texts.begin(), texts.end(), band), texts.end()) << band;
        }
        EXPECT_GT(texts.size(), 10u);
    }
    EXPECT_GE(pieces, 1);
    EXPECT_EQ(sections.size(), 25u);
    EXPECT_EQ(profiles.size(), std::size_t(pieces) + 25u);
}

} // namespace
