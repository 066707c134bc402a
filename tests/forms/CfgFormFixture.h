#pragma once

#include "CfgProfFolder.h"
#include "DialogAnswers.h"
#include "FctStyle.h"
#include "FormChild.h"
#include "FrmCfgProf.h"
#include "LangSetup.h"
#include "MyIniFis.h"
#include "ProfCfgFile.h"
#include "ProgramRun.h"
#include "RecordingMessageSink.h"
#include "SharedImageListsKept.h"
#include "TempProgramFolder.h"
#include "TextFileTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

// The options form's tests: a program folder of their own holding every file
// the configuration names, the run's files pointing into it, dialogs and
// messages answered by script.
class CfgFormFixture : public ::testing::Test {
protected:
    CfgFormFixture() {
        WriteCfgProfFiles(folder.path());
        TProgramFiles& files = ProgramRun().files;
        files.programFolder = folder.path() + u'/';
        files.configFile = folder.filePath(QStringLiteral("Sorvan.cfg"));
        files.settingsFile = folder.filePath(QStringLiteral("Sorvan.ini"));
    }
    ~CfgFormFixture() override {
        ProgramRun() = TProgramRun();
        ApplyVclStyle(nullptr, QStringLiteral("Windows"));
    }

    // Writes the configuration the form opens with.
    void writeConfiguration(const std::function<void(TProfCfgFile&)>& change) {
        TProfCfgFile cfg;
        change(cfg);
        ASSERT_TRUE(cfg.WriteCfgToFile(ProgramRun().files.configFile));
    }
    void writeSetting(const char* key, const QVariant& value,
                      const char* section = "FormCfgProf setting") {
        TIniFis ini(ProgramRun().files.settingsFile, false, true);
        ini.WriteString(QString::fromLatin1(section), QString::fromLatin1(key), value.toString());
    }
    QString readSetting(const char* key, const char* section = "FormCfgProf setting") const {
        TIniFis ini(ProgramRun().files.settingsFile, true, true);
        return ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString());
    }
    // Sets an edit's text and leaves it.
    static void setText(TFormCfgProf& form, const char* name, const QString& text) {
        auto* edit = Child<QLineEdit>(form, QString::fromLatin1(name));
        edit->setText(text);
        emit edit->editingFinished();
    }
    // Shown and activated for the first time, as the user opens it.
    static void showActive(TFormCfgProf& form) {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // The same at a size that shows a page and its sample.
    static void activate(TFormCfgProf& form) {
        form.resize(900, 760);
        showActive(form);
    }
    static void chooseUnitSystem(TFormCfgProf& form, int system) {
        Child<QButtonGroup>(form, "RadioGroupUnitatiTipItems")->button(system)->click();
    }
    // The shipped English messages until the guard ends.
    [[nodiscard]] auto useEnglishMessages() {
        ProgLangFile().LoadLangFromFile(CopyEnglishLangFile(folder.path()));
        ProgLangFile().SetNrlStartMessages(NrlStartMsgInfo, NrlStartMsgConf, NrlStartMsgAtent,
                                           NrlStartMsgErr);
        return qScopeGuard([] {
            ProgLangFile().SetNrlStartMessages(0, 0, 0, 0);
            ProgLangFile().Clear();
        });
    }
    // Pops the model menu of a button and picks an item.
    static void pickModel(TFormCfgProf& form, const char* button, const char* item) {
        Child<QPushButton>(form, QString::fromLatin1(button))->click();
        auto* menu = Child<QMenu>(form, QStringLiteral("PopupMenuModel"));
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String(item))
                action->trigger();
        menu->hide();
    }

    // The forms adapt the data module's shared lists to their style and
    // density; the next test finds them as this one did.
    SharedImageListsKept sharedLists;
    TempProgramFolder folder;
    ScriptedDialogAnswers user;
    RecordingMessageSink sink;
};

// The configuration as the typing tests leave it: the multiple joins of code
// "CR" (typed after "+") and "BR", and a first band of the longitudinal
// profile 12.5 high.
inline void ExpectTypedJoinAndBandSaved() {
    TProfCfgFile written;
    written.ReadCfgFromFile(ProgramRun().files.configFile, true);
    ASSERT_EQ(written.CfgLstJoin.size(), 2) << written.CfgLstJoin.join(u'|').toStdString();
    EXPECT_TRUE(written.CfgLstJoin[0].startsWith(QStringLiteral("CR;")));
    EXPECT_TRUE(written.CfgLstJoin[1].startsWith(QStringLiteral("BR;")));
    EXPECT_TRUE(written.CfgRub.LstRubPT.startsWith(QStringLiteral("12.5,")))
        << written.CfgRub.LstRubPT.toStdString();
}
