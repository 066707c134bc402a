/*
 * Keeps exceptions from leaving the event loop and settles how the program behaves without a
 * screen. ChooseDisplayPlatform sets the variable that Qt reads while the application object is
 * built, so it must run before that. RunsWithoutDisplay then asks which platform was really
 * loaded, and InstallDisplayServices acts on that answer.
 */
#include "ProgramApplication.h"

#include "DialogAnswers.h"
#include "MessageSink.h"
#include "OnScreenServices.h"

#include <exception>

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        CurrentMessageSink().showError(QString::fromUtf8(error.what()), true, true);
    } catch (...) {
        CurrentMessageSink().showError(QStringLiteral("Unknown error"), true, true);
    }
    // Reached only after a caught exception: the event then counts as not handled.
    return false;
}

bool RunsWithoutDisplay() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void ChooseDisplayPlatform(bool modeRunsWithoutDisplay) {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    const bool displayAvailable =
        qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (modeRunsWithoutDisplay || !displayAvailable)
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

namespace {

class RejectingDialogAnswers final : public DialogAnswerSource {
public:
    void answer(QDialog& dialog) override { dialog.reject(); }
};

} // namespace

void InstallDisplayServices() {
    if (!RunsWithoutDisplay()) {
        InstallOnScreenServices();
        return;
    }
    // Static, because only its address is handed over and must stay valid after this function
    // returns.
    static RejectingDialogAnswers rejecting;
    SetDialogAnswerSource(&rejecting);
}
