/*
 * Drives the first-run message form in both constructor modes and checks which parts show, how
 * tall the form is and what its open button does. The fixture points the shared form texts at a
 * temporary program folder, so it has to be in place before a form is built. A recording opener
 * takes the requests that the button makes, and the tests read its list and the message boxes
 * shown. Screenshots and position checks come after the form has been activated.
 */
#include "FrmMsgIni.h"

#include "DialogAnswers.h"
#include "FormChild.h"
#include "FormPlacement.h"
#include "FormScreenshot.h"
#include "ScopedRecordingOpener.h"
#include "StartupFormTexts.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The message draws from its first activation.
void ShowActivated(TFormMsgIni& form) {
    form.show();
    form.activateWindow();
    // A failed ASSERT leaves only this helper; the calling test records the failure and goes on
    // with its next line.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// The start-up's texts over a program folder of its own.
class FrmMsgIniTest : public ::testing::Test {
protected:
    FrmMsgIniTest() {
        TFormMsgIniTexts& texts = FormMsgIniTexts();
        texts = TFormMsgIniTexts();
        texts.caption = QStringLiteral("Sorvan");
        // The closing slash belongs to the value: the forms are expected to show paths such as the
        // folder plus "/Sorvan.lsp" with a single slash.
        texts.programFolder = dir.path() + u'/';
    }
    // The texts are shared by the whole process, so they go back to their defaults before the
    // temporary folder they name is removed with the fixture.
    ~FrmMsgIniTest() override { FormMsgIniTexts() = TFormMsgIniTexts(); }

    QTemporaryDir dir;
    ScopedRecordingOpener opener;
};

TEST_F(FrmMsgIniTest, InstallPartShowsTheLispFileAndTheFullHeight) {
    TFormMsgIni form(true);
    // isVisibleTo answers for a form that has not been shown yet; isVisible would be false here
    // whatever the panel's own state.
    EXPECT_TRUE(Child<QWidget>(form, "PanelInfo1")->isVisibleTo(&form));
    EXPECT_EQ(Child<QLabel>(form, "LabelFile")->text(), dir.path() + QStringLiteral("/Sorvan.lsp"));
    EXPECT_TRUE(Child<QLabel>(form, "LabelFile")->font().bold());
    EXPECT_EQ(Child<QLineEdit>(form, "EditCaleEx")->text(),
              dir.path() + QStringLiteral("/Example/"));
    EXPECT_TRUE(Child<QLineEdit>(form, "EditCaleEx")->isReadOnly());
    EXPECT_EQ(form.height(), ScaleByFormPPI(&form, 301));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Sorvan - Getting started"));
    ShowActivated(form);
    EXPECT_TRUE(SaveFormScreenshot(form.grab().toImage(), QStringLiteral("first-run-message.png")));
}

// The spacing scales with the form: the file name stands 4 pixels (at 96
// pixels per inch) under the instruction at any density.
TEST_F(FrmMsgIniTest, TheFileNameStandsFourDesignPixelsUnderTheInstruction) {
    for (const int ppi : {96, 144}) {
        SCOPED_TRACE(ppi);
        TFormMsgIni form(true);
        form.scaleForPPI(ppi);
        ShowActivated(form);
        const QWidget* info = Child<QLabel>(form, "LabelInfo1");
        // QRect::bottom() is the last row inside the label, hence the extra 1: a label at y 10
        // with height 20 has bottom 29, and a file name at y 34 gives 34 - 29 - 1 = 4. At 144 the
        // expected gap is 144 * 4 / 96 = 6.
        EXPECT_EQ(Child<QLabel>(form, "LabelFile")->y() - info->geometry().bottom() - 1,
                  ppi * 4 / 96);
    }
}

TEST_F(FrmMsgIniTest, ExamplesOnlyHidesTheInformationPanel) {
    TFormMsgIni form(false);
    EXPECT_FALSE(Child<QWidget>(form, "PanelInfo1")->isVisibleTo(&form));
    EXPECT_EQ(form.height(), ScaleByFormPPI(&form, 148));
    ShowActivated(form);
    EXPECT_TRUE(
        SaveFormScreenshot(form.grab().toImage(), QStringLiteral("first-run-examples.png")));
}

TEST_F(FrmMsgIniTest, OpenOpensAnExistingExamplesFolderAndCloses) {
    TFormMsgIni form(false);
    form.show();
    // Missing folder: nothing is opened, a message names the folder and the
    // form stays.
    ScriptedDialogAnswers user;
    Child<QPushButton>(form, "ButtonOpen")->click();
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(user.shown().size(), 1);
    EXPECT_TRUE(
        user.shown()[0].labels.join(u' ').contains(dir.path() + QStringLiteral("/Example/")))
        << user.shown()[0].labels.join(u' ').toStdString();

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Example")));
    // A desktop that starts nothing for it: the folder is named, the form
    // stays.
    opener.opens = false;
    Child<QPushButton>(form, "ButtonOpen")->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(user.shown().size(), 2);
    EXPECT_TRUE(
        user.shown()[1].labels.join(u' ').contains(dir.path() + QStringLiteral("/Example/")))
        << user.shown()[1].labels.join(u' ').toStdString();

    opener.opens = true;
    // Emptied so that the comparison below sees the requests of the last click alone.
    opener.opened.clear();
    Child<QPushButton>(form, "ButtonOpen")->click();
    EXPECT_EQ(opener.opened, QStringList{dir.path() + QStringLiteral("/Example/")});
    EXPECT_FALSE(form.isVisible());
}

} // namespace
