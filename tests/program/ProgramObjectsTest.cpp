// What the program holds from its start to its end, seen from inside its
// run and after it: the shared colour dialog, the machine's printers, the
// hint pauses and the program's hint window, the scroll boxes' style hook.
#include "ProgramTestFixture.h"

#include "ApplicationHints.h"
#include "CfgProfFolder.h"
#include "ColorBtn.h"
#include "DialogAnswers.h"
#include "FakePrinters.h"
#include "FormChild.h"
#include "FrmCfgProf.h"
#include "HintWindowClass.h"
#include "MyHintBox.h"
#include "MyIniFis.h"
#include "Printers.h"
#include "ScrollBoxStyleHookFix.h"
#include "SharedColorDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// What the program held while its form ran.
struct HeldObjects {
    std::optional<QStringList> customColors; // none: no colour dialog
    int hintShortPause = 0;
    int hintHidePause = 0;
    bool styleHook = false;
};

HeldObjects heldNow() {
    HeldObjects held;
    if (SharedColorDialog)
        held.customColors = SharedColorDialog->CustomColors;
    held.hintShortPause = ApplicationHints::HintShortPause();
    held.hintHidePause = ApplicationHints::HintHidePause();
    held.styleHook = TScrollBoxStyleHookFix::IsRegistered();
    return held;
}

// The caption of the program's hint window after a tool tip on the widget;
// empty when none shows.
QString hintOnToolTip(QWidget& widget) {
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&widget, &help);
    const TMyHintBox* hint = HintWindowClass::CurrentHint();
    return hint ? hint->Caption() : QString();
}

// The user in the colour dialog: makes custom colour D, picks the colour.
class ColorDialogUser final : public DialogAnswerSource {
public:
    explicit ColorDialogUser(TColor color) : color_(color), previous_(CurrentDialogAnswerSource()) {
        SetDialogAnswerSource(this);
    }
    ~ColorDialogUser() override { SetDialogAnswerSource(previous_); }
    void answer(QDialog& dialog) override {
        auto* colors = qobject_cast<QColorDialog*>(&dialog);
        if (!colors) {
            dialog.reject();
            return;
        }
        ++shown;
        owner = dialog.parentWidget();
        QColorDialog::setCustomColor(3, QColor(0x11, 0x22, 0x33));
        colors->setCurrentColor(ColorToQColor(color_));
        dialog.accept();
    }
    int shown = 0;
    QWidget* owner = nullptr;

private:
    TColor color_;
    DialogAnswerSource* previous_;
};

class ProgramObjectsTest : public ProgramStartTest {
protected:
    ProgramObjectsTest() {
        installLanguage();
        WriteCfgProfFiles(programFolder);
        TIniFis ini(programFile(QStringLiteral("Sorvan.ini")), false, true);
        ini.WriteString(QStringLiteral("Custom colors"), QStringLiteral("ColorB"),
                        QStringLiteral("0000FF"));
        leaveOtherValues();
        services.printers = RecordingOfficePrinters(printerQueries);
    }
    ~ProgramObjectsTest() override { SetPrinterBackend(nullptr); }

    // What the run made of its printers and asked them.
    std::shared_ptr<PrinterQueries> printerQueries = std::make_shared<PrinterQueries>();

    // What a test before may have left; the run must replace all of it.
    static void leaveOtherValues() {
        SetPrinterBackend(std::make_unique<FakePrinters>(
            std::vector<FakePrinters::Printer>{{"Stand-in", std::nullopt, 0, ""}}, "Stand-in"));
        ApplicationHints::SetHintShortPause(1);
        ApplicationHints::SetHintHidePause(2);
    }

    QString setting(const QString& section, const QString& key) {
        const TIniFis ini(programFile(QStringLiteral("Sorvan.ini")), true, true);
        return ini.ReadString(section, key, QStringLiteral("(none)"));
    }

    // After the run: nothing of it is left.
    static void expectNothingHeld() {
        EXPECT_EQ(SharedColorDialog, nullptr);
        EXPECT_TRUE(PrinterNames().isEmpty());
        EXPECT_FALSE(TScrollBoxStyleHookFix::IsRegistered());
        QPushButton later;
        later.setToolTip(QStringLiteral("After the run"));
        EXPECT_EQ(hintOnToolTip(later), QString()) << "the hint window class is gone";
    }
};

// CFG with the program's options form: its preview-colour button opens the
// shared dialog (by Space) over the form with the settings' custom colours,
// the chosen colour is the previews' and kept at OK, the custom colour made
// in the dialog is saved at the end; a tool tip shows the program's hint.
TEST_F(ProgramObjectsTest, CfgRunsTheOptionsFormWithTheProgramsObjects) {
    ColorDialogUser user(0x336699);
    HeldObjects held;
    QString hint;
    TColor chosen = 0;
    QWidget* form = nullptr;
    const FormFactory create = DefaultProgramServices().forms.at(ProgramMode::Cfg);
    services.forms[ProgramMode::Cfg] = [&] {
        QTimer::singleShot(0, [&] {
            form = ProgramForm::mainForm();
            ASSERT_NE(dynamic_cast<TFormCfgProf*>(form), nullptr);
            held = heldNow();
            auto* button = Child<TColorBtn>(*form, "ColorBtnGen_SelCulPrev");
            button->setToolTip(QStringLiteral("The previews' background"));
            hint = hintOnToolTip(*button);
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                QApplication::sendEvent(button, &space);
            }
            chosen = button->SelectedColor();
            Child<QPushButton>(*form, "ButtonOK")->click();
        });
        return create();
    };

    EXPECT_EQ(run({"CFG", "@"}), ExitNormal);

    ASSERT_TRUE(held.customColors);
    ASSERT_EQ(held.customColors->size(), CustomColorCount);
    EXPECT_EQ(held.customColors->at(0), QStringLiteral("ColorA=FFFFFF"));
    EXPECT_EQ(held.customColors->at(1), QStringLiteral("ColorB=0000FF"));
    EXPECT_EQ(held.hintShortPause, 75);
    EXPECT_EQ(held.hintHidePause, 16000);
    EXPECT_TRUE(held.styleHook);
    EXPECT_EQ(hint, QStringLiteral("The previews' background"));
    EXPECT_EQ(user.shown, 1);
    EXPECT_EQ(user.owner, form);
    EXPECT_EQ(chosen, 0x336699u);
    EXPECT_EQ(setting(QStringLiteral("FormCfgProf setting"), QStringLiteral("Preview BgrColor")),
              QString::number(0x336699));
    EXPECT_EQ(setting(QStringLiteral("Custom colors"), QStringLiteral("ColorB")),
              QStringLiteral("0000FF"));
    EXPECT_EQ(setting(QStringLiteral("Custom colors"), QStringLiteral("ColorD")),
              QStringLiteral("332211"));
    expectNothingHeld();
}

// Every mode holds the same objects, the custom colours white outside CFG,
// and lets them go also when its form fails.
TEST_F(ProgramObjectsTest, OtherModesHoldTheObjectsUntilTheirEndWhateverTheEnd) {
    struct Case {
        const char* name;
        QStringList arguments;
        bool formThrows;
        int exitCode;
    };
    const Case cases[] = {
        {"about box", {"ABO", "@"}, false, ExitNormal},
        {"profile preview failing", {"PRV", "@"}, true, ExitException},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveOtherValues();
        std::optional<HeldObjects> held;
        const FormFactory record = [&]() -> std::unique_ptr<QWidget> {
            held = heldNow();
            if (c.formThrows)
                throw std::runtime_error("the form failed");
            return nullptr;
        };
        services.forms[ProgramMode::Abo] = record;
        services.forms[ProgramMode::Prv] = record;

        EXPECT_EQ(run(c.arguments), c.exitCode);

        ASSERT_TRUE(held);
        ASSERT_TRUE(held->customColors);
        EXPECT_EQ(held->customColors->value(1), QStringLiteral("ColorB=FFFFFF"));
        EXPECT_EQ(printerQueries->made, 0) << "a form that shows no printer asks for none";
        EXPECT_EQ(held->hintShortPause, 75);
        EXPECT_TRUE(held->styleHook);
        expectNothingHeld();
    }
}

// The batch jobs and ENV show no printer: their start neither makes the
// printers nor asks the printing system anything.
TEST_F(ProgramObjectsTest, BatchJobsAndTheEnvironmentModeAskNoPrinters) {
    services.addToSystemPath = [](int) { return true; };
    const QStringList runs[] = {{"QDR", handle}, {"TCS", handle}, {"TXL", handle}, {"ENV"}};
    for (const QStringList& arguments : runs) {
        SCOPED_TRACE(arguments.front().toStdString());
        leaveOtherValues();
        run(arguments);
        EXPECT_EQ(printerQueries->made, 0);
        EXPECT_EQ(printerQueries->asked, 0);
        expectNothingHeld();
    }
}

} // namespace
