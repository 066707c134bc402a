/*
 * Runs the message dialog with its check box on a simulated monitor and checks its buttons, result
 * codes, tick handling, height and position. A test queues a scripted reply or installs a hand
 * that acts on the open form, calls show or ShowMsgContDlg, and then compares the returned code,
 * checkNoShow and what was recorded of the form. The reply or hand must be in place before the
 * call, because the call returns only once the dialog has its result.
 */
#include "FrmMsgCont.h"
#include "DialogAnswers.h"
#include "StartPoint.h"

#include <DialogHand.h>
#include <TestMonitors.h>
#include <gtest/gtest.h>

namespace {

class FrmMsgContTest : public ::testing::Test {
protected:
    // The start point lives outside the fixture. Clearing it on both sides keeps one left by
    // earlier code out of this test, and one set here out of the next.
    void SetUp() override { ClearStartPoint(); }
    void TearDown() override { ClearStartPoint(); }

    // Sets checkNoShow to true before the call, so an EXPECT_FALSE afterwards shows that the
    // dialog wrote false and did not merely leave the member alone.
    int show(TDlgImageType type, bool applyForAll, const QString& text = QStringLiteral("Go?")) {
        checkNoShow = true; // overwritten by every dialog
        return ShowMsgContDlg(&owner, false, false, text, QString(), type, checkNoShow,
                              applyForAll);
    }

    // Declared before owner, so the simulated monitor is in place when the form is built and
    // outlasts it.
    FakeMonitorSet monitors{{MonitorWithPanel({0, 0, 1920, 1080}, 96, true)}};
    ProgramForm owner;
    ScriptedDialogAnswers user;
    bool checkNoShow = false;
};

} // namespace

TEST_F(FrmMsgContTest, NotesOfferOkAndCancelAndOkKeepsTheTick) {
    user.reply(ScriptedReply{QStringLiteral("ButtonYes"), true, {}});
    EXPECT_EQ(show(TDlgImageType::itWarning, false), 6);
    EXPECT_TRUE(checkNoShow);
    const DialogSnapshot& s = user.shown().last();
    EXPECT_EQ(s.title, QStringLiteral("Warning"));
    EXPECT_EQ(s.buttonNames,
              (QStringList{QStringLiteral("ButtonYes"), QStringLiteral("ButtonNo")}));
    EXPECT_EQ(s.buttonCaptions, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
    EXPECT_EQ(s.cancelButton, QStringLiteral("ButtonNo"));
    EXPECT_EQ(s.checkBoxCaption, QStringLiteral("Do not show this message again"));

    // The button captioned Cancel here is ButtonNo and gives 2, while in a confirmation the same
    // button gives 7. The reply sets the tick, yet checkNoShow must come back false.
    user.reply(ScriptedReply{QStringLiteral("ButtonNo"), true, {}});
    EXPECT_EQ(show(TDlgImageType::itWarning, false), 2);
    EXPECT_FALSE(checkNoShow);
    user.reply(ScriptedReply{QString(), true, {}});
    EXPECT_EQ(show(TDlgImageType::itInformation, false), 2);
    EXPECT_FALSE(checkNoShow);
    EXPECT_EQ(user.shown().last().title, QStringLiteral("Information"));
}

// Yes stores the tick even without applyForAll, No stores it only with the flag, and Cancel drops
// it: ButtonNo gives 7 both times, but checkNoShow is true with the flag and false without.
TEST_F(FrmMsgContTest, QuestionsStoreTheTickOnNoOnlyForApplyForAll) {
    struct Case {
        const char* button;
        bool applyForAll;
        int result;
        bool checkNoShow;
    };
    const Case cases[] = {
        {"ButtonNo", true, 7, true},   {"ButtonNo", false, 7, false},
        {"ButtonYes", false, 6, true}, {"ButtonCancel", true, 2, false},
        {"", true, 2, false}, // Escape presses Cancel
    };
    for (const Case& c : cases) {
        user.reply(ScriptedReply{QString::fromLatin1(c.button), true, {}});
        EXPECT_EQ(show(TDlgImageType::itConfirmation, c.applyForAll), c.result) << c.button;
        EXPECT_EQ(checkNoShow, c.checkNoShow) << c.button << c.applyForAll;
    }
    // The snapshot belongs to the last row of cases, which has applyForAll set; the check box
    // caption tested below goes with that flag.
    const DialogSnapshot& s = user.shown().last();
    EXPECT_EQ(s.title, QStringLiteral("Confirmation"));
    EXPECT_EQ(s.checkBoxCaption, QStringLiteral("Apply for all"));
    EXPECT_EQ(s.buttonNames, (QStringList{QStringLiteral("ButtonYes"), QStringLiteral("ButtonNo"),
                                          QStringLiteral("ButtonCancel")}));
    EXPECT_EQ(s.defaultButton, QStringLiteral("ButtonYes"));
}

TEST_F(FrmMsgContTest, LongTextsMakeTheDialogTallerAndQuotesBecomePlain) {
    int shortHeight = 0;
    int longHeight = 0;
    QString label;
    // Runs while the dialog is open and must click a button to end it. The first call finds
    // shortHeight at 0 and fills it; the second finds 161 there and so fills longHeight.
    DialogHand hand([&](QDialog& dialog) {
        auto& form = static_cast<TFormMsgCont&>(dialog);
        (shortHeight ? longHeight : shortHeight) = form.height();
        label = form.LabelMsg->text();
        form.ButtonYes->click();
    });
    show(TDlgImageType::itThanks, false, QStringLiteral("Saved \u201Eroad.cfg\u201D."));
    EXPECT_EQ(shortHeight, 161);
    EXPECT_EQ(label, QStringLiteral("Saved \"road.cfg\"."));
    show(TDlgImageType::itThanks, false, QString(QStringLiteral("line\n")).repeated(12));
    EXPECT_GT(longHeight, 161);
}

// Over its owner form the dialog centres on that form, not on the point the
// forms of a run started from the CAD window open at, and a message that
// makes it taller keeps it centred.
TEST_F(FrmMsgContTest, TheDialogCentresOnItsOwnerWhereverTheRunStarted) {
    // The owner's centre is near (700, 500), far from the start point (1700, 900), so a dialog
    // placed by the wrong rule cannot pass by chance.
    owner.setGeometry(200, 100, 1000, 800);
    SetStartPoint({1700, 900});
    ScreenRect shown;
    DialogHand hand([&](QDialog& dialog) {
        shown = static_cast<TFormMsgCont&>(dialog).bounds();
        static_cast<TFormMsgCont&>(dialog).ButtonYes->click();
    });
    for (const QString& text :
         {QStringLiteral("Keep both rows?"), QString(QStringLiteral("line\n")).repeated(12)}) {
        SCOPED_TRACE(text.size());
        show(TDlgImageType::itConfirmation, false, text);
        EXPECT_EQ(shown.center(), owner.bounds().center());
    }
}

TEST_F(FrmMsgContTest, TheDialogCentresOnItsOwnerOrReturnsToItsLastPlace) {
    owner.setGeometry(200, 100, 1000, 800);
    ScreenRect first;
    DialogHand hand([&](QDialog& dialog) {
        first = static_cast<TFormMsgCont&>(dialog).bounds();
        // Moves the form only after its bounds are recorded, so the next dialog can show whether
        // this place was remembered.
        dialog.move(300, 250);
        static_cast<TFormMsgCont&>(dialog).ButtonYes->click();
    });
    bool ticked = false;
    ShowMsgContDlg(&owner, false, false, QStringLiteral("First"), QString(),
                   TDlgImageType::itWarning, ticked, false);
    EXPECT_EQ(first.center(), owner.bounds().center());

    // Without an owner and with the second argument true, the dialog opens where the previous one
    // was left. The hand has overwritten first by then, so the checks below read this second
    // dialog.
    ShowMsgContDlg(nullptr, true, false, QStringLiteral("Second"), QStringLiteral("Own title"),
                   TDlgImageType::itWarning, ticked, false);
    EXPECT_EQ(first.left, 300);
    EXPECT_EQ(first.top, 250);
}
