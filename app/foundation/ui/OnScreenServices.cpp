/*
 * Routes the messages and the density query of code that has no screen of its own to the message
 * boxes and the primary monitor. Confirmations offer yes and no, without cancel or yes to all.
 */
#include "OnScreenServices.h"

#include "MessageSink.h"
#include "Monitors.h"
#include "MsgDlg.h"
#include "ScreenDensity.h"

#include <QGuiApplication>

namespace {

class MessageBoxSink final : public MessageSink {
public:
    void showError(const QString& text, bool topMost, bool beep) override {
        ShowMsgError(text, true, topMost, beep);
    }
    void showInfo(const QString& text, bool topMost) override {
        ShowMsgInfo(text, true, false, topMost);
    }
    int confirm(const QString& text, bool topMost) override {
        return ShowMsgConfirm(text, true, false, false, topMost);
    }
    void showCannotSave(const QString& fileName) override { ShowMsgCannotSave(fileName); }
    void restoreArrowCursor() override {
        // Override cursors form a stack and each call removes one, hence the loop.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
};

} // namespace

void InstallOnScreenServices() {
    // Static, because the registered pointer must outlive this call.
    static MessageBoxSink sink;
    SetMessageSink(&sink);
    SetScreenPixelsPerInchSource(&Monitors::screenPixelsPerInch);
}
