#include "ControlPorts.h"

#include "CommandLine.h"
#include "Process.h"
#include "QtText.h"

#include <QApplication>
#include <QCursor>
#include <QStringList>

#include <chrono>

namespace {

class TDesktopBeeper final : public TBeeper {
public:
    void Beep() override { QApplication::beep(); }
};

class TDesktopScreenCursor final : public TScreenCursorPort {
public:
    void SetScreenCursor(TScreenCursor Cursor) override {
        const bool wait = Cursor == TScreenCursor::crHourGlass;
        if (wait == FWaiting)
            return;
        FWaiting = wait;
        if (wait)
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QApplication::restoreOverrideCursor();
    }

private:
    bool FWaiting = false;
};

TDesktopBeeper desktopBeeper;
TDesktopScreenCursor desktopScreenCursor;
TBeeper* installedBeeper = nullptr;
TScreenCursorPort* installedScreenCursor = nullptr;
TDocumentOpener* installedOpener = nullptr;

bool quotable(const QString& Text) {
    return !Text.isEmpty() && !Text.contains(u'"');
}

std::u16string commandOf(const char16_t* Program, const QStringList& Arguments) {
    std::vector<std::u16string> arguments;
    for (const QString& argument : Arguments)
        arguments.push_back(platform::toU16String(argument));
    return platform::buildCommandLine(Program, arguments);
}

} // namespace

bool TXdgDocumentOpener::OpenDocument(const QString& FileName) {
    if (!quotable(FileName))
        return false;
    return FLauncher.startDetached(commandOf(u"xdg-open", {FileName}));
}

bool TXdgDocumentOpener::IsProgramRegistered(const QString& MediaType) {
    if (!quotable(MediaType))
        return false;
    const auto process = FLauncher.start(commandOf(u"xdg-mime", {"query", "default", MediaType}));
    if (!process || !process->waitFor(std::chrono::seconds(5)))
        return false;
    return process->exitCode() == 0;
}

TBeeper& Beeper() {
    return installedBeeper ? *installedBeeper : desktopBeeper;
}

void SetBeeper(TBeeper* Beeper) {
    installedBeeper = Beeper;
}

TScreenCursorPort& ScreenCursor() {
    return installedScreenCursor ? *installedScreenCursor : desktopScreenCursor;
}

void SetScreenCursorPort(TScreenCursorPort* Port) {
    installedScreenCursor = Port;
}

TDocumentOpener& DocumentOpener() {
    if (installedOpener)
        return *installedOpener;
    static TXdgDocumentOpener desktopOpener(platform::processLauncher());
    return desktopOpener;
}

void SetDocumentOpener(TDocumentOpener* Opener) {
    installedOpener = Opener;
}
