#pragma once

#include <QString>

namespace platform {
class ProcessLauncher;
}

// The desktop services the controls reach: the warning beep, the screen
// cursor, the program that opens a document and the taskbar button's
// progress. Each is an interface with the desktop's implementation installed
// by default; tests install recording ones.

class TBeeper {
public:
    virtual ~TBeeper() = default;
    virtual void Beep() = 0;
};

// The screen cursor is one value, not a stack: setting the default cursor
// after any number of hourglasses restores it.
enum class TScreenCursor { crDefault, crHourGlass };

class TScreenCursorPort {
public:
    virtual ~TScreenCursorPort() = default;
    virtual void SetScreenCursor(TScreenCursor Cursor) = 0;
};

class TDocumentOpener {
public:
    virtual ~TDocumentOpener() = default;
    // Opens the file with the program the desktop registers for it; false
    // when that cannot be started.
    virtual bool OpenDocument(const QString& FileName) = 0;
    // True when the desktop names a program for the media type.
    virtual bool IsProgramRegistered(const QString& MediaType) = 0;
};

// The desktop opener: "xdg-open FILE" and "xdg-mime query default TYPE",
// started without a shell. A name holding a double quote cannot be passed on
// a command line and is refused.
class TXdgDocumentOpener final : public TDocumentOpener {
public:
    explicit TXdgDocumentOpener(platform::ProcessLauncher& Launcher) : FLauncher(Launcher) {}
    bool OpenDocument(const QString& FileName) override;
    bool IsProgramRegistered(const QString& MediaType) override;

private:
    platform::ProcessLauncher& FLauncher;
};

enum class TTaskBarProgressState { None, Indeterminate, Normal, Error, Paused };

// The progress shown on the taskbar button of a form, and the small picture
// over the program's button.
class TTaskbar {
public:
    virtual ~TTaskbar() = default;
    virtual void SetProgressState(TTaskBarProgressState State) = 0;
    virtual void SetProgressMaxValue(int Value) = 0;
    virtual void SetProgressValue(int Value) = 0;
    // The icon resource shown over the button of the main form; a taskbar
    // that always combines its buttons, or a main form without a button,
    // shows none.
    virtual void SetOverlayIcon(const QString& IconName) = 0;
};

// This desktop's taskbar shows no progress and no overlay: every call does
// nothing.
class TDesktopTaskbar final : public TTaskbar {
public:
    void SetProgressState(TTaskBarProgressState) override {}
    void SetProgressMaxValue(int) override {}
    void SetProgressValue(int) override {}
    void SetOverlayIcon(const QString&) override {}
};

// The installed services; nullptr installs the desktop's again. An installed
// service must outlive its use.
TBeeper& Beeper();
void SetBeeper(TBeeper* Beeper);
TScreenCursorPort& ScreenCursor();
void SetScreenCursorPort(TScreenCursorPort* Port);
TDocumentOpener& DocumentOpener();
void SetDocumentOpener(TDocumentOpener* Opener);
TTaskbar& Taskbar();
void SetTaskbarPort(TTaskbar* Port);
