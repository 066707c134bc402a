/*
 * Hands out the desktop services through replaceable global pointers: each getter returns the
 * installed object, or the desktop's own while the pointer is null. The setters only store the
 * pointer and take no ownership. The document opener works by running the xdg tools through the
 * process launcher.
 */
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
        // Qt keeps override cursors on a stack. Passing on only real changes means hourglass,
        // hourglass, default makes one push and one pop; with two pushes the wait cursor would
        // stay.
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
TDesktopTaskbar desktopTaskbar;
TTaskbar* installedTaskbar = nullptr;

// The answer of "xdg-mime query default" is one .desktop file name.
constexpr std::size_t MaxDesktopNameBytes = 4096;
constexpr QLatin1String DesktopSuffix(".desktop");

// An empty text is refused too, so neither tool is started without its file name or media type.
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
    // xdg-mime also ends with 0 when no program is registered, printing
    // nothing; a registered one is named by its .desktop file.
    const auto output =
        FLauncher.runForOutput(commandOf(u"xdg-mime", {"query", "default", MediaType}),
                               MaxDesktopNameBytes, std::chrono::seconds(5));
    // No output, a failing exit code or an answer cut off at the size limit all count as not
    // registered.
    if (!output || output->exitCode != 0 || output->truncated)
        return false;
    // The tool ends its answer with a line break, which would make the suffix test below fail.
    const QString Name = QString::fromUtf8(output->text).trimmed();
    // The name must be longer than the suffix, so a bare ".desktop" does not count as a program.
    return Name.size() > DesktopSuffix.size() && Name.endsWith(DesktopSuffix);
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
    // Built on the first call that finds no installed opener, then kept for the rest of the run.
    static TXdgDocumentOpener desktopOpener(platform::processLauncher());
    return desktopOpener;
}

void SetDocumentOpener(TDocumentOpener* Opener) {
    installedOpener = Opener;
}

TTaskbar& Taskbar() {
    return installedTaskbar ? *installedTaskbar : desktopTaskbar;
}

void SetTaskbarPort(TTaskbar* Port) {
    installedTaskbar = Port;
}
