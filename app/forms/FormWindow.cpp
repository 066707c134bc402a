/*
 * Connects a form with other processes and with the program's event loop. PublishFormWindow
 * creates the platform window and records its handle as the main form's; AnnounceFormToCad sends
 * whatever MainFormOrApplicationWindow gives at that moment, so publishing belongs before
 * announcing. ShowModeForm returns at once and leaves the rest to the event loop.
 */
#include "FormWindow.h"

#include "CadLinkMessage.h"
#include "FormPlacement.h"
#include "ProgramForm.h"
#include "ProgramWindows.h"
#include "SendCAD.h"

#include <MessageQueue.h>

#include <QCoreApplication>
#include <QDialog>

#include <stdexcept>

std::unique_ptr<platform::Window> PublishFormWindow(const QWidget& form,
                                                    std::u16string_view className,
                                                    platform::MessageHandler handler) {
    platform::MessageQueue* queue = platform::MessageQueue::current();
    if (!queue)
        return nullptr;
    platform::WindowAttributes attributes;
    attributes.className = std::u16string(className);
    attributes.title = form.windowTitle().toStdU16String();
    try {
        auto window = std::make_unique<platform::Window>(*queue, attributes, std::move(handler));
        // Reached only when the window could be made; a failure leaves the recorded handle as it
        // was.
        SetMainFormWindow(window->handle());
        return window;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void AnnounceFormToCad() {
    SendCopyDataText(QString(), LinkMainWindow, CadMainWnd, MainFormOrApplicationWindow());
}

void ShowModeForm(QDialog& form, std::function<void(int)> onClosed) {
    // Queued, so onClosed and quit() run from the event loop after the dialog's own closing code
    // has returned. A quit() called before the loop runs would be lost.
    QObject::connect(
        &form, &QDialog::finished, qApp,
        [onClosed = std::move(onClosed)](int result) {
            if (onClosed)
                onClosed(result);
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    // Wherever its saved or computed place was, a mode's form opens inside
    // the work area of its screen.
    if (auto* programForm = qobject_cast<ProgramForm*>(&form);
        programForm && programForm->windowStateValue() == TWindowState::wsNormal)
        KeepFormInWorkArea(programForm);
    form.show();
}
