/*
 * Shows the program's error, warning, confirmation and information messages and waits for the
 * answer. The four message functions first run preamble, then either fill the plain system box or
 * hand a button set to the own dialog, which ShowMsgDialogAt builds, places, runs modally and
 * destroys. The system box takes its titles and captions from the shared table behind MsgDlgTexts.
 * The form that the own dialog is placed over comes from messageOwner, which prefers the shared
 * MessageOwnerForm.
 */
#include "MsgDlg.h"

#include "ArrowCursor.h"
#include "DialogAnswers.h"
#include "FctStrMessages.h"
#include "SaveRefusalTexts.h"
#include "SharedHint.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <memory>
#include <tuple>

// A QPointer turns null when its widget is destroyed, so a form deleted while still set here makes
// messageOwner fall back instead of using a dead pointer.
QPointer<QWidget> MessageOwnerForm;

TMsgDlgTexts& MsgDlgTexts() {
    // Created at the first call and shared from then on; a change made through the reference shows
    // in the next message.
    static TMsgDlgTexts texts;
    return texts;
}

namespace {

// What every message does first: no hint stays up, and the program comes to
// the front when it is not the active one (with a beep unless it is an error).
void preamble(bool beepWhenInactive) {
    HideHintBox();
    // Runs pending events before the active window is read. Other handlers of the program can
    // therefore run inside a message call, before its box is up.
    QCoreApplication::processEvents();
    if (QApplication::activeWindow())
        return;
    if (beepWhenInactive)
        QApplication::beep();
    if (QWidget* main = ProgramForm::mainForm()) {
        main->raise();
        main->activateWindow();
    }
}

// Picks the form set by the caller, else the active window, else the main form. The result can be
// null when there is none of them, so callers must test it.
QWidget* messageOwner() {
    if (MessageOwnerForm)
        return MessageOwnerForm;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return ProgramForm::mainForm();
}

// The plain system box: a title, the icon of the message's kind, the text and
// the given buttons.
int showSystemBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                  QMessageBox::StandardButtons buttons, bool topMost) {
    QMessageBox box(icon, title, text, buttons);
    // Left to itself, Qt may take a text with tags in it for rich text and not show it literally.
    box.setTextFormat(Qt::PlainText);
    if (topMost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // The buttons take the captions of the own dialog's buttons.
    const std::tuple<QMessageBox::StandardButton, const char*, TMsgDlgBtn> names[] = {
        {QMessageBox::Ok, "OK", mbOK},
        {QMessageBox::Yes, "Yes", mbYes},
        {QMessageBox::No, "No", mbNo},
        {QMessageBox::Cancel, "Cancel", mbCancel}};
    // The box gives null for a button it was not built with, so such rows are skipped.
    for (const auto& [standard, name, own] : names)
        if (QAbstractButton* button = box.button(standard)) {
            button->setObjectName(QString::fromLatin1(name));
            button->setText(MsgDlgTexts().captions[own]);
        }
    ExecModal(box);
    // A box that closes without one of these buttons ends as mrCancel, even when it shows no
    // Cancel button; ShowMsgConfirm allows for that.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return mrOk;
    case QMessageBox::Yes:
        return mrYes;
    case QMessageBox::No:
        return mrNo;
    default:
        return mrCancel;
    }
}

// Where a warning under its anchor goes: the anchor's lower-left corner, or
// (−1, −1) for centred when that point lies outside the work-area size of
// the monitor that holds it.
QPoint anchorPoint(const QWidget* anchor) {
    if (!anchor)
        return {-1, -1};
    const QPoint p = anchor->mapToGlobal(QPoint(0, anchor->height()));
    // With a work area of 1920 x 1040 at the origin, a corner at (300, 1060) fails because 1060 >
    // 1040, and the warning is centred instead.
    const ScreenRect wa = Monitors::nearestToPoint(p).workArea;
    if (p.x() < 0 || p.y() < 0 || p.x() > wa.width() || p.y() > wa.height())
        return {-1, -1};
    return p;
}

} // namespace

int ShowMsgDialogAt(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext,
                    int x, int y, const QString& helpFile, bool topMost) {
    QWidget* owner = messageOwner();
    // The monitor follows from the owner, not from x and y; the form is built for it and the
    // limits below are taken from it.
    const MonitorInfo monitor = owner ? MonitorOfWidget(owner) : Monitors::primary();
    std::unique_ptr<TMessageForm> form(
        CreateMsgDialog(monitor, text, kind, buttons, QStringList(), topMost));
    form->HelpContext = helpContext;
    form->HelpFile = helpFile;

    ScreenRect r = form->bounds();
    const ScreenRect& m = monitor.bounds;
    // A coordinate counts only when it is not before the monitor's edge. On a monitor starting at
    // (0, 0) the pair (−1, −1) fails both tests and, given an owner, reaches the centring below.
    if (x >= m.left)
        r = r.withTopLeft(x, r.top);
    if (y >= m.top)
        r = r.withTopLeft(r.left, y);
    if (x < m.left && y < m.top && owner) {
        // The frame includes the title bar. An owner 800 wide at x = 100 and a dialog 300 wide
        // give 100 + 500 / 2 = 350.
        const QRect o = owner->frameGeometry();
        r = r.withTopLeft(o.x() + (o.width() - r.width()) / 2,
                          o.y() + (o.height() - r.height()) / 2);
    }
    if (r.left < m.left)
        r = r.withTopLeft(m.left, r.top);
    if (r.top < m.top)
        r = r.withTopLeft(r.left, m.top);
    // With the monitor's left at 0 and a work area 1920 wide, a dialog 400 wide at x = 1700 would
    // end at 2100, so it moves to 1920 - 400 - 1 = 1519.
    if (r.right > m.left + monitor.workArea.width())
        r = r.withTopLeft(m.left + monitor.workArea.width() - r.width() - 1, r.top);
    if (r.bottom > m.top + monitor.workArea.height())
        r = r.withTopLeft(r.left, m.top + monitor.workArea.height() - r.height() - 1);
    form->move(r.left, r.top);
    return ExecModal(*form);
}

int ShowMsgDialog(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext,
                  bool topMost) {
    return ShowMsgDialogAt(text, kind, buttons, helpContext, -1, -1, QString(), topMost);
}

void ShowMsgError(const QString& text, bool ownDialog, bool topMost, bool beep) {
    // No beep here, since the own dialog's beep below is the caller's choice. An empty text still
    // hides the hint and raises the program.
    preamble(false);
    if (text.isEmpty())
        return;
    ArrowCursor cursor;
    if (!ownDialog) {
        showSystemBox(QMessageBox::Critical, MsgDlgTexts().titleError, text, QMessageBox::Ok,
                      topMost);
        return;
    }
    if (beep)
        QApplication::beep();
    ShowMsgDialog(text, TMsgDlgType::mtError, ButtonSet({mbOK}), 0, topMost);
}

void ShowMsgWarning(const QString& text, bool ownDialog, QWidget* anchor, bool topMost) {
    preamble(true);
    if (text.isEmpty())
        return;
    ArrowCursor cursor;
    if (!ownDialog) {
        showSystemBox(QMessageBox::Warning, MsgDlgTexts().titleWarning, text, QMessageBox::Ok,
                      topMost);
        return;
    }
    // The anchor matters only here; the system box above ignores it.
    const QPoint at = anchorPoint(anchor);
    ShowMsgDialogAt(text, TMsgDlgType::mtWarning, ButtonSet({mbOK}), 0, at.x(), at.y(), QString(),
                    topMost);
}

void ShowMsgWarningOver(const QString& text, QWidget* form) {
    // Named, so that it lives until the modal box has closed and only then puts the previous owner
    // back.
    const TMessageOwnerScope owner(form);
    ShowMsgWarning(text, true, nullptr, false);
}

int ShowMsgConfirm(const QString& text, bool ownDialog, bool withYesToAll, bool withCancel,
                   bool topMost) {
    preamble(true);
    ArrowCursor cursor;
    if (!ownDialog) {
        const int result =
            showSystemBox(QMessageBox::Question, MsgDlgTexts().titleConfirm, text,
                          QMessageBox::Yes | QMessageBox::No |
                              (withCancel ? QMessageBox::Cancel : QMessageBox::NoButton),
                          topMost);
        // Without a Cancel button the caller expects yes or no, so a box closed without an answer
        // counts as no.
        return result == mrCancel && !withCancel ? int(mrNo) : result;
    }
    TMsgDlgButtons buttons = ButtonSet({mbYes, mbNo});
    if (withYesToAll)
        buttons |= ButtonSet({mbYesToAll});
    if (withCancel)
        buttons |= ButtonSet({mbCancel});
    return ShowMsgDialog(text, TMsgDlgType::mtConfirmation, buttons, 0, topMost);
}

void ShowMsgInfo(const QString& text, bool ownDialog, bool withIUnderstand, bool topMost) {
    preamble(true);
    if (text.isEmpty())
        return;
    ArrowCursor cursor;
    if (!ownDialog) {
        showSystemBox(QMessageBox::Information, MsgDlgTexts().titleInformation, text,
                      QMessageBox::Ok, topMost);
        return;
    }
    ShowMsgDialog(text, TMsgDlgType::mtInformation,
                  withIUnderstand ? ButtonSet({mbIunderstand}) : ButtonSet({mbOK}), 0, topMost);
}

void ShowMsgCannotSave(const QString& fileName) {
    // The folder without a final delimiter (the root keeps its own).
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    // "/home/a/b.txt" gives "/home/a", "/b.txt" gives "/", and a bare "b.txt" gives an empty
    // folder.
    const QString folder = slash < 0 ? QString() : fileName.left(std::max<qsizetype>(slash, 1));
    const QString refused = SaveRefusalText(fileName);
    // A specific refusal text wins. Otherwise the name is filled in first and the folder second,
    // so a translated text has to name them in that order.
    const QString text =
        !refused.isEmpty()
            ? refused
            : FillPlaceholder(FillPlaceholder(MsgDlgTexts().cannotSave, fileName.mid(slash + 1)),
                              folder);
    ShowMsgError(text, true, true, true);
}
