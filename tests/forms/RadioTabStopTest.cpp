// Tab and Shift+Tab reach a group of radio buttons at its checked button:
// the rule on a small form of its own, and every radio group of the forms.

#include "RadioTabStop.h"
#include "FormBuilder.h"

#include "DataModuleSRN.h"
#include "DialogAnswers.h"
#include "FormChild.h"
#include "FormMakers.h"
#include "FormsProgramFolder.h"
#include "GridTyping.h"
#include "PrevDrawJob.h"
#include "ProfCfgFile.h"
#include "ProgramRun.h"
#include "SharedImageListsKept.h"
#include "TempProgramFolder.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A line edit, a group of three radio buttons and another line edit, the
// buttons auto-exclusive or in a button group.
struct RadioTabForm {
    QWidget window;
    QLineEdit* before;
    QRadioButton* items[3];
    QLineEdit* after;

    explicit RadioTabForm(bool buttonGroup) {
        const FormBuilder make(&window);
        auto* layout = new QVBoxLayout(&window);
        before = make.make<QLineEdit>("EditBefore");
        layout->addWidget(before);
        auto* group = make.make<QGroupBox>("RadioGroupTest");
        auto* inGroup = new QVBoxLayout(group);
        auto* buttons = buttonGroup ? new QButtonGroup(&window) : nullptr;
        for (int i = 0; i < 3; ++i) {
            items[i] = make.in(group).make<QRadioButton>("RadioGroupTestItem");
            inGroup->addWidget(items[i]);
            if (buttons)
                buttons->addButton(items[i], i);
        }
        layout->addWidget(group);
        after = make.make<QLineEdit>("EditAfter");
        layout->addWidget(after);
    }

    QWidget* tabFrom(QWidget* start, bool next) {
        start->setFocus(Qt::TabFocusReason);
        PressKey(start, next ? Qt::Key_Tab : Qt::Key_Backtab,
                 next ? Qt::NoModifier : Qt::ShiftModifier);
        return QApplication::focusWidget();
    }
};

bool IsTabStop(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

} // namespace

// Checked by the program, by a click or by an arrow key, the checked button is
// the group's one tab stop, from before and from after the group; with the
// checked button disabled the first enabled one is.
TEST(RadioTabStop, TabReachesTheGroupAtItsCheckedButton) {
    for (const bool buttonGroup : {false, true}) {
        SCOPED_TRACE(buttonGroup ? "button group" : "auto-exclusive");
        RadioTabForm form(buttonGroup);
        ASSERT_TRUE(ActivateForTyping(form.window));
        struct Step {
            const char* name;
            std::function<void()> check;
            int stop;
        };
        const Step steps[] = {
            {"none checked", [] {}, 0},
            {"checked by the program", [&] { form.items[2]->setChecked(true); }, 2},
            {"clicked",
             [&] {
                 QTest::mouseClick(form.items[1], Qt::LeftButton, {},
                                   QPoint(6, form.items[1]->height() / 2));
             },
             1},
            {"arrow key",
             [&] {
                 form.items[1]->setFocus(Qt::TabFocusReason);
                 PressKey(form.items[1], Qt::Key_Down);
             },
             2},
            {"focused without a check", [&] { form.items[0]->setFocus(Qt::MouseFocusReason); }, 2},
            {"checked one disabled", [&] { form.items[2]->setEnabled(false); }, 0},
            {"enabled again", [&] { form.items[2]->setEnabled(true); }, 2},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.check();
            EXPECT_EQ(form.tabFrom(form.before, true), form.items[step.stop]);
            EXPECT_EQ(form.tabFrom(form.after, false), form.items[step.stop]);
            EXPECT_EQ(form.tabFrom(form.items[step.stop], true), form.after)
                << "Tab leaves the group at once";
        }
    }
}

namespace {

class FormsRadioTabStopTest : public ::testing::Test {
protected:
    FormsRadioTabStopTest() {
        UseFormsProgramFolder(folder.path());
        if (!DataModuleSRN())
            CreateDataModuleSRN();
    }
    ~FormsRadioTabStopTest() override { ProgramRun() = TProgramRun(); }

    SharedImageListsKept sharedLists;
    TempProgramFolder folder;
    ScriptedDialogAnswers answers;
};

// Every radio button of the form is a tab stop exactly when it is the checked
// one of its group; each group has one.
void ExpectTabStopsOnCheckedRadios(const QWidget& form) {
    const QList<QRadioButton*> radios = form.findChildren<QRadioButton*>();
    EXPECT_FALSE(radios.isEmpty());
    for (const QRadioButton* radio : radios) {
        SCOPED_TRACE(radio->objectName().toStdString());
        EXPECT_EQ(IsTabStop(radio), radio->isChecked());
    }
}

} // namespace

TEST_F(FormsRadioTabStopTest, EveryRadioGroupOfTheFormsIsReachedAtItsCheckedButton) {
    TProfCfgFile cfg;
    cfg.CfgPuncte.TipText = 2;
    ASSERT_TRUE(cfg.WriteCfgToFile(ProgramRun().files.configFile));
    ASSERT_TRUE(WritePrevDrawFolder(folder.path(), {PrevDrawCross(QStringLiteral("1"), 6)}));
    for (const auto& [name, make] : FormsWithOptionGroups()) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QWidget> form = make();
        ExpectTabStopsOnCheckedRadios(*form);
    }
}
