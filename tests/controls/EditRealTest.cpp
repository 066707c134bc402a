/*
 * Checks an edit for real numbers: what it shows, which keys and pastes it takes, and when it
 * limits its value. The fixture makes the edit on a plain form, gives it limits of 0.5 to 50 with
 * 1.5 as the initial value, shows it and gives it the focus, so each test starts at "1.5". Refused
 * input is noticed through the recording beeper in ports, whose count runs on through a test
 * unless the test resets it. Two further tests work with a ProgramForm, where the distance of the
 * unit label follows the density.
 */
#include "EditReal.h"
#include "ProgramForm.h"
#include "RecordingPorts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

class EditReal : public ::testing::Test {
protected:
    EditReal() : edit(new TEditReal(&form)) {
        edit->setGeometry(10, 10, 120, 24);
        // The rules of the sample entry: 0.5 to 50, initial 1.5, up to four
        // decimals without trailing zeros.
        edit->SetOptValue("mm", 4, 0.5, 50, 1.5);
        edit->Options().SetUseAllDec(false);
        form.resize(240, 60);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Given after the form is shown, because an edit not yet shown is in its init mode.
        edit->SetValueReal(1.5);
        edit->setFocus();
    }

    void pasteWithKey(const QString& clip) {
        QApplication::clipboard()->setText(clip);
        // Selected so that the paste replaces the text instead of being inserted into it.
        edit->selectAll();
        QTest::keySequence(edit, QKeySequence::Paste);
    }

    // Declared first, so the recording ports are in place before the edit is made and go after it.
    InstalledRecordingPorts ports;
    QWidget form;
    // Owned by the form as its parent, so it is not deleted here; the form has to be declared
    // before it.
    TEditReal* edit;
};

TEST_F(EditReal, ShowsItsValueAndUnitOnceShown) {
    // A child added to a form already on screen stays hidden until its own show(), which keeps it
    // in init mode for the first checks.
    auto* later = new TEditReal(&form);
    later->SetOptValue("mm", 4, 0.5, 50, 1.5);
    EXPECT_EQ(later->ValueReal(), 0) << "init mode reads 0";
    EXPECT_EQ(later->text(), "0.000");
    later->show();
    // The text "0.000" reads as 0, which is below the limit and becomes 0.5; all four decimals
    // appear because this edit keeps the default for trailing zeros.
    EXPECT_EQ(later->text(), "0.5000") << "shown: its text's value, limited";
    EXPECT_EQ(edit->text(), "1.5");
    EXPECT_EQ(edit->ValueReal(), 1.5);
    EXPECT_EQ(edit->EditLabel()->text(), "mm");
    EXPECT_TRUE(edit->EditLabel()->isVisible());
    EXPECT_GT(edit->EditLabel()->x(), edit->geometry().right());
}

// HasNumber and UseZeroToSpace show the value again as soon as they change.
TEST_F(EditReal, DisplayPropertiesShowTheValueAgain) {
    struct Case {
        const char* name;
        std::function<void(TEditReal&)> change;
        QString shown;
    };
    // Each case starts from 12.5. Switching the number off and on again loses it and gives the
    // initial 1.5; with a length of 8, "12.5" is filled up to "000012.5".
    const Case cases[] = {
        {"without a number", [](TEditReal& e) { e.SetHasNumber(false); }, ""},
        {"a number again: the initial value",
         [](TEditReal& e) {
             e.SetHasNumber(false);
             e.SetHasNumber(true);
         },
         "1.5"},
        {"zeros up to the length",
         [](TEditReal& e) {
             e.SetMaxLength(8);
             e.SetUseZeroToSpace(true);
         },
         "000012.5"},
        {"zeros dropped again",
         [](TEditReal& e) {
             e.SetMaxLength(8);
             e.SetUseZeroToSpace(true);
             e.SetUseZeroToSpace(false);
         },
         "12.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One edit serves all the cases, so both switches are put back before the value is given
        // again.
        edit->SetHasNumber(true);
        edit->SetUseZeroToSpace(false);
        edit->SetValueReal(12.5);
        c.change(*edit);
        EXPECT_EQ(edit->text(), c.shown);
    }
    edit->SetHasNumber(false);
    EXPECT_FALSE(edit->HasNumber());
    EXPECT_EQ(edit->ValueReal(), 1.5) << "an empty edit reads its initial value";
}

// A value given with more decimals than shown is read back as given until
// the user changes its text: showing it rounded does not change it.
TEST_F(EditReal, AGivenValueIsReadBackUnroundedUntilItsTextChanges) {
    edit->SetOptValue("inch", 4, -0.5, 0.5, 0);
    // Four decimals show 0.01965 as 0.0197; the value read back must not pick up that rounding.
    edit->SetValueReal(0.01965);
    EXPECT_EQ(edit->text(), "0.0197");
    EXPECT_EQ(edit->ValueReal(), 0.01965);
    edit->Options().SetNoDec(3); // shown anew with other decimals
    EXPECT_EQ(edit->ValueReal(), 0.01965);
    edit->selectAll();
    // Typing makes the text the source of the value, and the number kept from before no longer
    // counts.
    QTest::keyClicks(edit, "0.03");
    EXPECT_EQ(edit->ValueReal(), 0.03);
    // A value the edit cannot show (beyond its limits) reads as shown.
    edit->SetValueReal(7);
    EXPECT_EQ(edit->ValueReal(), 0.5) << edit->text().toStdString();
}

TEST_F(EditReal, PointTypedInsideMovesThePoint) {
    edit->setText("12.5");
    // The caret stands after the "1": the old point goes, a new one comes in at the caret, and
    // "12.5" turns into "1.25" with the caret behind the point.
    edit->setCursorPosition(1);
    QTest::keyClick(edit, '.');
    EXPECT_EQ(edit->text(), "1.25");
    EXPECT_EQ(edit->cursorPosition(), 2);
    // At the end a second point is refused.
    edit->end(false);
    QTest::keyClick(edit, '.');
    EXPECT_EQ(edit->text(), "1.25");
    // A single beep in total, so moving the point before made none.
    EXPECT_EQ(ports.beeper.beeps, 1);
}

TEST_F(EditReal, RefusedKeysBeepUnlessReadOnly) {
    edit->setText("7");
    edit->end(false);
    QTest::keyClicks(edit, "abc");
    EXPECT_EQ(edit->text(), "7");
    // One beep for each of the three refused letters; the count stays at 3 once the edit is
    // read-only.
    EXPECT_EQ(ports.beeper.beeps, 3);
    edit->setReadOnly(true);
    QTest::keyClick(edit, 'a');
    EXPECT_EQ(ports.beeper.beeps, 3);
}

TEST_F(EditReal, LeavingLimitsTheValue) {
    edit->selectAll();
    // While typing, 100 is allowed to stand; the upper limit of 50 is applied, with a beep, when
    // the focus goes.
    QTest::keyClicks(edit, "100");
    edit->clearFocus();
    EXPECT_EQ(edit->text(), "50.0");
    EXPECT_EQ(ports.beeper.beeps, 1);
}

TEST_F(EditReal, PastesAreFiltered) {
    struct Case {
        const char* name;
        QString clip;
        QString shown;
        bool beep;
    };
    QString huge;
    for (int i = 0; i < 100000; ++i)
        huge += QStringLiteral("\x01\u0663 9\t,");
    // The cases share one edit. "letters" follows "1.25" and the junk follows "3.5", yet both end
    // on "1.5": a paste that gives no number leaves the initial value, not the text before it. The
    // en dash makes the third one -7, which is raised to 0.5.
    const Case cases[] = {
        {"comma as decimal point", "1,25", "1.25", false},
        {"letters", "abc", "1.5", true},
        {"en dash as minus, below the limit", u"\u20137"_qs, "0.5", true},
        {"control characters and other digits", u"\u0001 3\u0663.\t5"_qs, "3.5", false},
        {"a megabyte of junk", huge, "1.5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, since the beeps of the one before would hide a missing or needless
        // one.
        ports.beeper.beeps = 0;
        pasteWithKey(c.clip);
        EXPECT_EQ(edit->text(), c.shown);
        EXPECT_EQ(ports.beeper.beeps > 0, c.beep);
        EXPECT_TRUE(edit->Options().CheckLimRealValue(edit->ValueReal()));
    }
}

TEST_F(EditReal, PasteHandlerAndContextMenuAreAsked) {
    int asked = 0;
    edit->OnPaste = [&asked](TEditReal*, const QString& text, bool& proceed) {
        ++asked;
        // Refuses the text "9" alone, so the later "2,5" from the menu goes through.
        proceed = text != "9";
    };
    pasteWithKey("9");
    EXPECT_EQ(edit->text(), "1.5");
    EXPECT_EQ(asked, 1);

    QApplication::clipboard()->setText("2,5");
    edit->selectAll();
    // Sent straight to the edit to open its menu, so that the menu's Paste is shown to ask the
    // same handler as the key.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    QMenu* menu = edit->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().contains("Paste"))
            paste = action;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(edit->text(), "2.5");
}

TEST_F(EditReal, AcceptClearKeepsAnEmptiedEdit) {
    edit->Options().SetAcceptClear(true);
    edit->clear();
    edit->clearFocus();
    EXPECT_EQ(edit->text(), "");
    // An edit allowed to be empty reads 0, where the same emptiness without AcceptClear reads the
    // initial value.
    EXPECT_EQ(edit->ValueReal(), 0);
    EXPECT_EQ(ports.beeper.beeps, 0);
    edit->SetValueReal(0);
    EXPECT_EQ(edit->text(), "0.5") << "a write never leaves it empty; 0 is below the limit";
}

TEST_F(EditReal, ScaleValueConvertsToAnotherUnit) {
    edit->ScaleValue("µm", 1000, 0);
    // Value and limits are multiplied alike: 1.5 mm becomes 1500 and the upper limit of 50 becomes
    // 50000.
    EXPECT_EQ(edit->text(), "1500");
    EXPECT_EQ(edit->UMtext(), "µm");
    EXPECT_EQ(edit->Options().LimMaxReal(), 50000);
}

TEST_F(EditReal, LeavingDropsTheSelectionAndPutsTheCaretFirst) {
    edit->setSelection(1, 2);
    // The event is sent by hand, so leaving is played through with a chosen reason.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &leave);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->cursorPosition(), 0);
}

TEST_F(EditReal, FocusToAPopupIsNoExit) {
    edit->selectAll();
    QTest::keyClicks(edit, "100");
    // With this reason the edit must not treat the loss of focus as leaving, so 100 stays although
    // the limit is 50.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(edit, &popup);
    EXPECT_EQ(edit->text(), "100");
    EXPECT_EQ(ports.beeper.beeps, 0);
}

} // namespace

namespace {

// The pixels between the edit's right edge and its label.
int LabelGap(const TEditReal& Edit) {
    // Uses x plus width, because QRect::right() is one pixel less and would make the gap too large
    // by one.
    return Edit.EditLabel()->x() - (Edit.geometry().x() + Edit.geometry().width());
}

TEST(EditRealDensity, LabelSpacingFollowsTheFormsDensity) {
    ProgramForm form;
    auto* edit = new TEditReal(&form);
    edit->setGeometry(10, 10, 120, 24);
    edit->SetUMtext("mm");
    form.resize(240, 60);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(LabelGap(*edit), 3);
    form.scaleForPPI(192);
    EXPECT_EQ(LabelGap(*edit), 6) << "the shown form at twice the density";
    edit->SetLabelSpacing(5);
    EXPECT_EQ(edit->LabelSpacing(), 5);
    // The spacing is kept unscaled, so 5 still reads as 5 while the label stands 5 * 2 = 10 pixels
    // away.
    EXPECT_EQ(LabelGap(*edit), 10);
    edit->move(20, 30);
    // Moving the edit has to take the label along at the same distance.
    EXPECT_EQ(LabelGap(*edit), 10);
    // A form made at a higher density before it is shown.
    ProgramForm dense;
    // Here the density is set before the edit exists, so the edit must take it from its form: 3 *
    // 2 = 6 pixels.
    dense.scaleForPPI(192);
    auto* later = new TEditReal(&dense);
    later->setGeometry(15, 15, 180, 36);
    later->SetUMtext("grad");
    dense.show();
    EXPECT_EQ(LabelGap(*later), 6);
}

} // namespace

TEST_F(EditReal, EnterDoesNotReachTheEdit) {
    int returns = 0;
    QObject::connect(edit, &QLineEdit::returnPressed, [&] { ++returns; });
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Built by hand so that its accepted flag can be read afterwards; an ignored key press is
        // what Qt passes on to the parent.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(edit, &press);
        EXPECT_FALSE(press.isAccepted()) << "it goes on to the form";
    }
    EXPECT_EQ(returns, 0);
    EXPECT_EQ(ports.beeper.beeps, 0);
    EXPECT_EQ(edit->text(), "1.5");
}
