// The forms that make the program's hint window show their tool tips: the
// options form, the point drawing form, the profile preview, the sheet
// arrangement and the band-table editor.

#include "FakeClock.h"
#include "FrmCfgProf.h"
#include "FrmDrawPct.h"
#include "FrmEditRtb.h"
#include "FrmPrevDraw.h"
#include "FrmPrevProf.h"

#include "ApplicationHints.h"
#include "DialogAnswers.h"
#include "FisLmb.h"
#include "FormChild.h"
#include "FormsProgramFolder.h"
#include "HintWindowClass.h"
#include "LangSetup.h"
#include "MyHintBox.h"
#include "ProgramRun.h"
#include "TempProgramFolder.h"
#include "TextFileTestSupport.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Every file the forms read, in a program folder of their own.
class FormsHintWindowTest : public ::testing::Test {
protected:
    FormsHintWindowTest() { UseFormsProgramFolder(folder.path()); }
    ~FormsHintWindowTest() override {
        HintWindowClass::Uninstall();
        ProgramRun() = TProgramRun();
    }

    TempProgramFolder folder;
    ScriptedDialogAnswers answers;
    platform::FakeClock clock;
};

struct HintFormCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

} // namespace

TEST_F(FormsHintWindowTest, EachFormShowsToolTipsInTheProgramsHintWindow) {
    const QString bandFile = folder.filePath(QStringLiteral("Sorvan.rtb"));
    const HintFormCase cases[] = {
        {"options form", [] { return std::make_unique<TFormCfgProf>(); }},
        {"point drawing form", [] { return std::make_unique<TFormDrawPct>(); }},
        {"profile preview", [this] { return std::make_unique<TFormPrevProf>(nullptr, clock); }},
        {"sheet arrangement", [] { return std::make_unique<TFormPrevDraw>(); }},
        {"band-table editor",
         [&bandFile] { return std::make_unique<TFormEditRtb>(bandFile, ProgLangFile()); }},
    };
    for (const HintFormCase& c : cases) {
        SCOPED_TRACE(c.name);
        HintWindowClass::Uninstall();
        const std::unique_ptr<QWidget> form = c.make();
        QPushButton button(form.get());
        button.setToolTip(QStringLiteral("A hint"));
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), QPoint(50, 50));
        QApplication::sendEvent(&button, &help);
        const TMyHintBox* hint = HintWindowClass::CurrentHint();
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->Caption(), QStringLiteral("A hint"));
    }
}

// The view and zoom buttons of the profile preview and the sheet arrangement
// carry the hints of their language lines, and a tool tip event on each shows
// that hint in the program's hint window, which stays up 2 s and 50 ms a
// character of the hint.
TEST_F(FormsHintWindowTest, ThePreviewsViewAndZoomButtonsShowTheirHints) {
    ASSERT_TRUE(ProgLangFile().LoadLangFromFile(CopyEnglishLangFile(folder.path())));
    struct Button {
        const char* name;
        const char* hint;
    };
    const Button zoom[] = {{"ZoomAll", "Zoom to all"},
                           {"ZoomIn", "Zoom in"},
                           {"ZoomOut", "Zoom out"},
                           {"ZoomWin", "Zoom to a window"},
                           {"Pan", "Pan"}};
    const Button view[] = {{"ViewFull", "Schematic view"}, {"ViewDim", "Show the dimensions"}};
    const std::pair<HintFormCase, bool> forms[] = {
        {{"profile preview", [this] { return std::make_unique<TFormPrevProf>(nullptr, clock); }},
         true},
        {{"sheet arrangement", [] { return std::make_unique<TFormPrevDraw>(); }}, false},
    };
    for (const auto& [form, views] : forms) {
        SCOPED_TRACE(form.name);
        const std::unique_ptr<QWidget> shown = form.make();
        shown->show();
        std::vector<Button> buttons(std::begin(zoom), std::end(zoom));
        if (views)
            buttons.insert(buttons.begin(), std::begin(view), std::end(view));
        for (const Button& b : buttons) {
            SCOPED_TRACE(b.name);
            auto* button = Child<QToolButton>(*shown, b.name);
            EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.hint));
            EXPECT_TRUE(button->isEnabled());
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(button, &help);
            const TMyHintBox* hint = HintWindowClass::CurrentHint();
            ASSERT_NE(hint, nullptr);
            EXPECT_EQ(hint->Caption(), QString::fromLatin1(b.hint));
            EXPECT_EQ(ApplicationHints::HintHidePause(),
                      2000 + 50 * int(QString::fromLatin1(b.hint).size()));
        }
    }
    ProgLangFile().Clear();
}
