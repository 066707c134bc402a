// The forms that keep their display frozen from their creation to their first
// activation: the options form, the point drawing form, the about box and the
// first-run message.

#include "FrmAboutBox.h"
#include "FrmCfgProf.h"
#include "FrmDrawPct.h"
#include "FrmMsgIni.h"

#include "DialogAnswers.h"
#include "FctStyle.h"
#include "FormsProgramFolder.h"
#include "ProgramRun.h"
#include "SharedImageListsKept.h"
#include "StartupFormTexts.h"
#include "TempProgramFolder.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Every file the forms read, in a program folder of their own.
class FormsFreezeUntilActivationTest : public ::testing::Test {
protected:
    FormsFreezeUntilActivationTest() {
        UseFormsProgramFolder(folder.path());
        FormMsgIniTexts().programFolder = folder.path() + u'/';
    }
    ~FormsFreezeUntilActivationTest() override {
        ProgramRun() = TProgramRun();
        FormMsgIniTexts() = TFormMsgIniTexts();
        ApplyVclStyle(nullptr, QStringLiteral("Windows"));
    }

    // The forms adapt the data module's shared lists to their style and
    // density; the next test finds them as this one did.
    SharedImageListsKept sharedLists;
    TempProgramFolder folder;
    ScriptedDialogAnswers answers;
};

struct FrozenFormCase {
    const char* name;
    std::function<std::unique_ptr<ProgramForm>()> make;
};

const FrozenFormCase FrozenForms[] = {
    {"options form", [] { return std::make_unique<TFormCfgProf>(); }},
    {"point drawing form", [] { return std::make_unique<TFormDrawPct>(); }},
    {"about box", [] { return std::make_unique<TFormAboutBox>(); }},
    {"first-run message", [] { return std::make_unique<TFormMsgIni>(true); }},
};

} // namespace

// Each form builds without running work queued before it, draws nothing (and
// under a dark style stays invisible) until its first activation, and then
// shows itself whole.
TEST_F(FormsFreezeUntilActivationTest, TheFormsDrawOnlyFromTheirFirstActivation) {
    for (const bool dark : {false, true}) {
        ApplyVclStyle(nullptr, dark ? QStringLiteral("Windows10 Dark") : QStringLiteral("Windows"));
        for (const FrozenFormCase& frozen : FrozenForms) {
            SCOPED_TRACE(std::string(frozen.name) + (dark ? ", dark" : ", light"));
            bool ran = false;
            QMetaObject::invokeMethod(
                qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
            const std::unique_ptr<ProgramForm> form = frozen.make();
            EXPECT_FALSE(ran);
            EXPECT_FALSE(form->updatesEnabled());
            EXPECT_EQ(form->transparentColor(), dark);
            form->show();
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            EXPECT_TRUE(ran);
            EXPECT_TRUE(form->updatesEnabled());
            EXPECT_FALSE(form->transparentColor());
            EXPECT_EQ(form->windowOpacity(), 1.0);
        }
    }
}
