/*
 * Gives the grid clipboard text through a TClipboardPort, retrying when the port does not open.
 * ClipboardOpen holds the retry loop and throws when it gives up; WithOpenClipboard turns that
 * exception into false and closes the port after use. The set, get and has-text functions run
 * their work inside it, so a clipboard that stays shut reaches their callers as a plain result.
 * TSystemClipboardPort maps the port onto Qt's clipboard.
 */
#include "GridClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

#include <utility>

namespace {

constexpr int OpenAttempts = 3;
constexpr int RetryStepMs = 100;

// Runs Use on the open clipboard and closes it; false when it did not open.
template <typename Use> bool WithOpenClipboard(TClipboardPort& Port, Use&& UseClipboard) {
    bool HasText = false;
    try {
        if (!ClipboardOpen(Port, HasText))
            return false;
    } catch (const EClipboardError&) {
        return false;
    }
    UseClipboard(HasText);
    Port.Close();
    return true;
}

} // namespace

// toStdString encodes as UTF-8, which Message() decodes again.
EClipboardError::EClipboardError(const QString& Message)
    : std::runtime_error(Message.toStdString()) {}

bool ClipboardOpen(TClipboardPort& Port, bool& HasText) {
    QString Error;
    for (int Failures = 1;; ++Failures) {
        if (Port.Open(Error)) {
            HasText = Port.HasText();
            return true;
        }
        // The last failure throws at once, without a wait, so waiting adds at most 300 ms.
        if (Failures == OpenAttempts)
            throw EClipboardError(QStringLiteral("Cannot open clipboard: %1").arg(Error));
        Port.Wait(RetryStepMs * Failures);
    }
}

bool ClipboardSetText(TClipboardPort& Port, const QString& Text) {
    // Stays false both when the port did not open and when SetText failed, so either case beeps.
    bool Placed = false;
    WithOpenClipboard(Port, [&](bool) { Placed = Port.SetText(Text); });
    if (!Placed)
        Port.Beep();
    return Placed;
}

QString ClipboardGetText(TClipboardPort& Port) {
    QString Text;
    WithOpenClipboard(Port, [&](bool HasText) {
        if (HasText)
            Text = Port.Text();
    });
    return Text;
}

bool ClipboardHasText(TClipboardPort& Port) {
    bool Result = false;
    WithOpenClipboard(Port, [&](bool HasText) { Result = HasText; });
    return Result;
}

TSystemClipboardPort::TSystemClipboardPort(std::function<void()> BeepSound)
    : FBeepSound(std::move(BeepSound)) {}

bool TSystemClipboardPort::Open(QString& Error) {
    if (QGuiApplication::clipboard() != nullptr)
        return true;
    Error = QStringLiteral("no clipboard");
    return false;
}

// Uses the clipboard pointer unchecked, as Text and SetText do, so Open must have succeeded first.
bool TSystemClipboardPort::HasText() const {
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    return Data != nullptr && Data->hasText();
}

QString TSystemClipboardPort::Text() const {
    return QGuiApplication::clipboard()->text();
}

bool TSystemClipboardPort::SetText(const QString& Text) {
    QGuiApplication::clipboard()->setText(Text);
    // QClipboard::setText reports no result, so reading the text back is the test of success.
    return QGuiApplication::clipboard()->text() == Text;
}

void TSystemClipboardPort::Wait(int Milliseconds) {
    QThread::msleep(Milliseconds);
}

void TSystemClipboardPort::Beep() {
    // Calling an empty std::function would throw; without a sound the port stays silent.
    if (FBeepSound)
        FBeepSound();
}
