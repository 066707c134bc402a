#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

// Clipboard text for the grid, tolerant of a clipboard that another program
// holds open for a moment: opening is tried three times, waiting 100 ms and
// then 200 ms in between.

// The clipboard as the grid sees it; tests give a fake one.
class TClipboardPort {
public:
    virtual ~TClipboardPort() = default;
    // True once open; false with the system's text of the error when the
    // clipboard is held by someone else.
    virtual bool Open(QString& Error) = 0;
    virtual void Close() = 0;
    virtual bool HasText() const = 0;
    virtual QString Text() const = 0;
    // False when the text could not be placed.
    virtual bool SetText(const QString& Text) = 0;
    virtual void Wait(int Milliseconds) = 0;
    virtual void Beep() = 0;
};

// "Cannot open clipboard: %s" with the system's text of the last error.
class EClipboardError : public std::runtime_error {
public:
    explicit EClipboardError(const QString& Message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// Opens the clipboard and tells whether it holds text; raises
// EClipboardError at the third failed attempt.
bool ClipboardOpen(TClipboardPort& Port, bool& HasText);
// Puts the text on the clipboard; when it could not, beeps and returns false.
bool ClipboardSetText(TClipboardPort& Port, const QString& Text);
// The clipboard's text; empty when it holds none or cannot be opened.
QString ClipboardGetText(TClipboardPort& Port);
// Whether the clipboard holds text; false when it cannot be opened.
bool ClipboardHasText(TClipboardPort& Port);

// The system clipboard (a GUI application must exist). The toolkit's
// clipboard is never held by another program, so opening always succeeds.
class TSystemClipboardPort : public TClipboardPort {
public:
    explicit TSystemClipboardPort(std::function<void()> BeepSound = {});
    bool Open(QString& Error) override;
    void Close() override {}
    bool HasText() const override;
    QString Text() const override;
    bool SetText(const QString& Text) override;
    void Wait(int Milliseconds) override;
    void Beep() override;

private:
    std::function<void()> FBeepSound;
};
