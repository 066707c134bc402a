/*
 * Drives the find and replace window by clicking its buttons and checks what reaches the program
 * behind it. The fixture hands the window callbacks that append a line to Calls, and Occurs
 * decides what the find callback reports, so a case can read the order and the flags of the calls
 * as text. The window and the last search both live outside the fixture, so they are cleared
 * between cases. The last case puts a real grid in place of the recorders.
 */
#include "FormFindReplace.h"
#include "XStringGridCore.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The dialog served through callbacks that write down their calls; the find
// callback answers what Occurs says.
class FindReplaceDialog : public ::testing::Test {
protected:
    // The last search is kept for the whole run: each case starts without one.
    FindReplaceDialog() { FindReplaceLastSearch() = TFindReplaceLastSearch(); }
    // The form has to go with the fixture: its callbacks hold this object's address and would
    // otherwise outlive it.
    ~FindReplaceDialog() override {
        FreeFormFindReplace();
        FindReplaceLastSearch() = TFindReplaceLastSearch();
    }

    // The flags are written in the order FindNext, SelectText, FromFirst, CaseSensitive,
    // InSelection, so "find x FTFFF" is a first search that selects its hit. The unnamed argument
    // is left out of the record.
    TFindEvent Find() {
        return [this](const QString& Text, bool FindNext, bool SelectText, bool FromFirst, bool,
                      bool CaseSensitive, bool InSelection, bool& HasTextInside, bool& Found) {
            Calls.push_back("find " + Text.toStdString() +
                            Flags({FindNext, SelectText, FromFirst, CaseSensitive, InSelection}));
            HasTextInside = Occurs;
            Found = Occurs;
        };
    }
    TReplaceEvent Replace(const std::string& Name) {
        return [this, Name](const QString& Text, const QString& By, bool CaseSensitive,
                            bool InSelection) {
            Calls.push_back(Name + " " + Text.toStdString() + ">" + By.toStdString() +
                            Flags({CaseSensitive, InSelection}));
        };
    }
    // Fetches Form again after opening. A case that has freed the form must come through here
    // before it touches Form, which is stale until then.
    void Show(bool ForFind, bool FindAll = false, TGetHasSelection HasSelection = {}) {
        ShowFormFindReplace(
            nullptr, ForFind, FindAll, true, QStringLiteral("note"), Find(),
            [this](const QString& Text, bool, bool, bool, bool& Found) {
                Calls.push_back("find all " + Text.toStdString());
                Found = true;
            },
            Replace("replace"), Replace("replace all"), std::move(HasSelection));
        Form = FormFindReplace();
    }
    void SetTexts(const QString& Find, const QString& By) {
        Form->LabeledEditTextToFind->setText(Find);
        Form->LabeledEditReplaceWith->setText(By);
    }
    static std::string Flags(std::initializer_list<bool> Values) {
        std::string Text = " ";
        for (bool Value : Values)
            Text += Value ? 'T' : 'F';
        return Text;
    }

    bool Occurs = true;
    std::vector<std::string> Calls;
    TFormFindReplace* Form = nullptr;
};

} // namespace

// The answer tells whether a visible window was closed: false with no form yet, true once, then
// false although the form still exists.
TEST_F(FindReplaceDialog, CloseBeforeAnyOpeningAnswersFalse) {
    EXPECT_FALSE(CloseFormFindReplace());
    Show(false);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(CloseFormFindReplace());
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(CloseFormFindReplace());
}

// One form goes through the three modes in turn, so each opening must also undo the captions and
// positions of the one before.
TEST_F(FindReplaceDialog, ModesLayTheButtonsOut) {
    Show(true);
    const int EditTop = Form->LabeledEditReplaceWith->y();
    // The distance between two rows. With the edits at 20 and 50 it is 30, so Cancel stands at 50
    // when only finding and at 80 below Find All.
    const int D = EditTop - Form->LabeledEditTextToFind->y();
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Find text"));
    EXPECT_FALSE(Form->LabeledEditReplaceWith->isVisible());
    EXPECT_FALSE(Form->ButtonReplace->isVisible());
    EXPECT_FALSE(Form->ButtonReplaceAll->isVisible());
    EXPECT_EQ(Form->ButtonCancel->y(), EditTop) << "Cancel moves up to the replace row";
    EXPECT_EQ(Form->LabelNote->text(), QStringLiteral("note"));

    Show(true, true);
    EXPECT_TRUE(Form->ButtonReplaceAll->isVisible());
    EXPECT_EQ(Form->ButtonReplaceAll->text(), QStringLiteral("Find All"));
    EXPECT_EQ(Form->ButtonReplaceAll->y(), EditTop);
    EXPECT_EQ(Form->ButtonCancel->y(), EditTop + D);
    EXPECT_TRUE(Form->ButtonReplaceAll->isEnabled());
    QTest::mouseClick(Form->ButtonReplaceAll, Qt::LeftButton);
    EXPECT_EQ(Calls.back().rfind("find all", 0), 0U);

    Show(false);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Replace texts"));
    EXPECT_EQ(Form->ButtonReplaceAll->text(), QStringLiteral("Replace All"));
    EXPECT_TRUE(Form->LabeledEditReplaceWith->isVisible());
    EXPECT_EQ(Form->ButtonReplaceAll->y(), Form->ButtonReplace->y() + D);
    EXPECT_EQ(Form->ButtonCancel->y(), Form->ButtonReplace->y() + 2 * D);
    EXPECT_LE(Form->CheckBoxCaseSensitive->x(), Form->LabelTextToFind->x());
}

TEST_F(FindReplaceDialog, LeftEditsTurnEscapesIntoCharacters) {
    const struct {
        const char* Name;
        QString Typed;
        QString Converted;
    } Cases[] = {
        {"#9", QStringLiteral("a#9b"), QStringLiteral("a\tb")},
        {"\\n", QStringLiteral("\\n"), QStringLiteral("\n")},
        {"#10 #13 \\t \\r", QStringLiteral("#10#13\\t\\r"), QStringLiteral("\n\r\t\r")},
        {"plain", QStringLiteral("a#b\\"), QStringLiteral("a#b\\")},
    };
    Show(false);
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        for (QLineEdit* Edit : {Form->LabeledEditTextToFind, Form->LabeledEditReplaceWith}) {
            Edit->setText(C.Typed);
            // setText does not send editingFinished, so the case sends the signal that leaving the
            // edit would.
            emit Edit->editingFinished();
            EXPECT_EQ(Edit->text(), C.Converted);
        }
    }
}

// With case ignored, replacing "Abc" by "Abc" can still change an "ABC"; with case respected it
// changes nothing, so both replace buttons go off.
TEST_F(FindReplaceDialog, EqualTextsCannotReplaceWhenCaseMatters) {
    Show(false);
    SetTexts(QStringLiteral("Abc"), QStringLiteral("Abc"));
    Form->CheckBoxCaseSensitive->setChecked(false);
    Form->UpdateButtons();
    EXPECT_TRUE(Form->ButtonReplace->isEnabled());
    EXPECT_TRUE(Form->ButtonReplaceAll->isEnabled());
    QTest::mouseClick(Form->CheckBoxCaseSensitive, Qt::LeftButton);
    EXPECT_FALSE(Form->ButtonReplace->isEnabled());
    EXPECT_FALSE(Form->ButtonReplaceAll->isEnabled());
    SetTexts(QString(), QString());
    // This click clears the case box again, so the rule about equal texts no longer applies and
    // the empty search text alone must turn Replace off.
    QTest::mouseClick(Form->CheckBoxCaseSensitive, Qt::LeftButton);
    EXPECT_FALSE(Form->ButtonReplace->isEnabled()) << "both texts empty";
    EXPECT_TRUE(Form->ButtonFindNext->isEnabled()) << "an empty search text still finds";

    // Opened without callbacks: good texts alone must not enable a button. Form is not fetched
    // again, so the case counts on the window being reused.
    ShowFormFindReplace(nullptr, false, false, true, QString(), {}, {}, {}, {}, {});
    SetTexts(QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_FALSE(Form->ButtonFindNext->isEnabled());
    EXPECT_FALSE(Form->ButtonReplace->isEnabled());
    EXPECT_FALSE(Form->ButtonReplaceAll->isEnabled());
}

// Replace changes text only when the search before it had a hit. It then looks for the next one at
// once, which is why the second press records both a replace and a find with FindNext set.
TEST_F(FindReplaceDialog, FirstReplaceOnlyFinds) {
    Show(false);
    SetTexts(QStringLiteral("x"), QStringLiteral("y"));
    QTest::mouseClick(Form->ButtonReplace, Qt::LeftButton);
    EXPECT_EQ(Calls, (std::vector<std::string>{"find x FTFFF"}));
    QTest::mouseClick(Form->ButtonReplace, Qt::LeftButton);
    EXPECT_EQ(Calls, (std::vector<std::string>{"find x FTFFF", "replace x>y FF", "find x TTFFF"}));
    // After a find that found nothing the next press only finds again.
    Occurs = false;
    QTest::mouseClick(Form->ButtonFindNext, Qt::LeftButton);
    QTest::mouseClick(Form->ButtonReplace, Qt::LeftButton);
    EXPECT_EQ(Calls.back(), "find x TTFFF");
    // The first two presses made three calls; Find Next and the last Replace add one find each. A
    // replace without a hit would make it six.
    EXPECT_EQ(Calls.size(), 5U);
}

// Replace All searches first, and FFTFF means from the first place with nothing selected. The
// replace-all callback runs only if that search reports the text.
TEST_F(FindReplaceDialog, ReplaceAllOnlyWhenTheTextOccurs) {
    Show(false);
    SetTexts(QStringLiteral("x"), QStringLiteral("y"));
    Occurs = false;
    QTest::mouseClick(Form->ButtonReplaceAll, Qt::LeftButton);
    EXPECT_EQ(Calls, (std::vector<std::string>{"find x FFTFF"}));
    Occurs = true;
    QTest::mouseClick(Form->ButtonReplaceAll, Qt::LeftButton);
    EXPECT_EQ(Calls.back(), "replace all x>y FF");
}

TEST_F(FindReplaceDialog, ReopeningShowsTheLastSearch) {
    bool HasSelection = true;
    Show(false, false, [&] { return HasSelection; });
    SetTexts(QStringLiteral("last"), QStringLiteral("by"));
    Form->CheckBoxCaseSensitive->setChecked(true);
    QTest::mouseClick(Form->ButtonReplace, Qt::LeftButton);
    EXPECT_EQ(Calls.back(), "find last FTFTF");
    EXPECT_TRUE(Form->CheckBoxInSelection->isChecked()) << "follows the control's selection";
    CloseFormFindReplace();
    // The form is destroyed and not just closed, so the texts must come back from the stored last
    // search and not from edits that survived.
    FreeFormFindReplace();

    HasSelection = false;
    Show(false, false, [&] { return HasSelection; });
    EXPECT_EQ(Form->LabeledEditTextToFind->text(), QStringLiteral("last"));
    EXPECT_EQ(Form->LabeledEditReplaceWith->text(), QStringLiteral("by"));
    EXPECT_TRUE(Form->CheckBoxCaseSensitive->isChecked());
    EXPECT_TRUE(Form->IsFirstStart);
    // The selection box is looked at once the window is active: unlike the texts and the case box
    // it follows HasSelection, now false, and not its last state.
    QApplication::setActiveWindow(Form);
    EXPECT_FALSE(Form->CheckBoxInSelection->isChecked());
}

TEST_F(FindReplaceDialog, ServedFormRunsItsActivationAgainAfterHiding) {
    ProgramForm Served;
    int Activations = 0;
    Served.onActivate = [&] { ++Activations; };
    Served.show();
    QApplication::setActiveWindow(&Served);
    // Show names no owner, so the window can find the form it serves only by its being the active
    // one.
    ASSERT_EQ(ProgramForm::activeForm(), &Served);
    Activations = 0;
    Show(true);
    EXPECT_TRUE(Served.activationHeld());
    QEvent Activate(QEvent::WindowActivate);
    QApplication::sendEvent(&Served, &Activate);
    EXPECT_EQ(Activations, 0);
    CloseFormFindReplace();
    EXPECT_FALSE(Served.activationHeld());
    // The same event goes in twice: it is held back while the window is open and counted after
    // closing. A total of one also shows that closing alone runs no activation.
    QApplication::sendEvent(&Served, &Activate);
    EXPECT_EQ(Activations, 1);
}

TEST_F(FindReplaceDialog, DrivesAGrid) {
    TXStringGridCore Grid;
    Grid.SetCells(1, 1, QStringLiteral("ab"));
    Grid.SetCells(2, 2, QStringLiteral("xaby"));
    Grid.SetCells(3, 3, QStringLiteral("AB"));
    int Replaced = 0;
    ShowFormFindReplace(
        nullptr, false, false, true, QString(),
        [&](const QString& Text, bool FindNext, bool SelectText, bool FromFirst, bool OnlyAscii,
            bool CaseSensitive, bool InSelection, bool& HasTextInside, bool& Found) {
            // FindText takes the flags in another order than the callback gets them, and two
            // swapped bools would still compile.
            Found = Grid.FindText(Text, HasTextInside, OnlyAscii, CaseSensitive, FindNext,
                                  SelectText, FromFirst, InSelection);
        },
        {},
        [&](const QString& Text, const QString& By, bool CaseSensitive, bool) {
            int Count = 0;
            // Works on the current cell, so it depends on the search before it having moved the
            // cursor to the hit.
            Grid.ReplaceTextInCell(Grid.Col(), Grid.Row(), Text, By, CaseSensitive, false, Count);
        },
        [&](const QString& Text, const QString& By, bool CaseSensitive, bool InSelection) {
            Grid.ReplaceTextInAllCells(Text, By, CaseSensitive, InSelection, Replaced);
        },
        [&] { return !GridRectIsCell(Grid.SelRect()); });
    Form = FormFindReplace();
    SetTexts(QStringLiteral("ab"), QStringLiteral("-"));
    Form->CheckBoxCaseSensitive->setChecked(true);
    // The cursor starts in row 1 to the right of the "ab" in column 1, so the search goes on to
    // "xaby" in row 2.
    Grid.FocusCell(2, 1);
    QTest::mouseClick(Form->ButtonReplace, Qt::LeftButton);
    EXPECT_EQ(Grid.Row(), 2) << "found from the cursor on";
    QTest::mouseClick(Form->ButtonReplace, Qt::LeftButton);
    EXPECT_EQ(Grid.Cells(2, 2), QStringLiteral("x-y"));
    EXPECT_EQ(Grid.Cells(1, 1), QStringLiteral("ab")) << "before the start: not reached";
    Form->CheckBoxCaseSensitive->setChecked(false);
    QTest::mouseClick(Form->ButtonReplaceAll, Qt::LeftButton);
    EXPECT_EQ(Grid.Cells(1, 1), QStringLiteral("-"));
    EXPECT_EQ(Grid.Cells(3, 3), QStringLiteral("-"));
    // "x-y" no longer holds the text and case is now ignored, so the two replacements are "ab" and
    // "AB".
    EXPECT_EQ(Replaced, 2);
}
