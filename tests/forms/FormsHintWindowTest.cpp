// The forms that make the program's hint window show their tool tips: the
// options form, the point drawing form, the profile preview, the sheet
// arrangement and the band-table editor.

#include "FakeClock.h"
#include "FrmCfgProf.h"
#include "FrmDrawPct.h"
#include "FrmEditRtb.h"
#include "FrmPrevDraw.h"
#include "FrmPrevProf.h"

#include "DialogAnswers.h"
#include "FormsProgramFolder.h"
#include "HintWindowClass.h"
#include "LangSetup.h"
#include "MyHintBox.h"
#include "ProgramRun.h"
#include "TempProgramFolder.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
