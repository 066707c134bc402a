#pragma once

#include "Monitors.h"
#include "ProgramForm.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// Modal results of the program's dialogs.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14
};

// The kind of a message: its title and its picture.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The buttons of the own dialog, in their order on the dialog.
enum TMsgDlgBtn : int {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose,
    mbIunderstand
};
constexpr int MsgDlgButtonCount = 13;

// A set of buttons: bit n stands for button n.
using TMsgDlgButtons = std::uint16_t;
constexpr TMsgDlgButtons ButtonSet(std::initializer_list<TMsgDlgBtn> buttons) {
    TMsgDlgButtons set = 0;
    for (TMsgDlgBtn b : buttons)
        set |= TMsgDlgButtons(1u << b);
    return set;
}
constexpr bool HasButton(TMsgDlgButtons set, TMsgDlgBtn b) {
    return (set >> b) & 1u;
}

// The texts of the message layer: English until the language set-up replaces them.
struct TMsgDlgTexts {
    QString titleInformation = QStringLiteral("Information");
    QString titleConfirm = QStringLiteral("Confirm");
    QString titleWarning = QStringLiteral("Warning");
    QString titleError = QStringLiteral("Error");
    // Button captions by TMsgDlgBtn.
    std::array<QString, MsgDlgButtonCount> captions{
        QStringLiteral("&Yes"),         QStringLiteral("&No"),    QStringLiteral("OK"),
        QStringLiteral("Cancel"),       QStringLiteral("&Abort"), QStringLiteral("&Retry"),
        QStringLiteral("&Ignore"),      QStringLiteral("&All"),   QStringLiteral("N&o to All"),
        QStringLiteral("Yes to &All"),  QStringLiteral("&Help"),  QStringLiteral("&Close"),
        QStringLiteral("I &understand")};
    QString cannotSave = QStringLiteral(
        "Unable to save the file \u201E...\u201D in directory \u201E...\u201D! Check the write "
        "permissions in this directory for this file or disk write access.");
    // The input dialog's font; empty and 0 keep the form's own font.
    QString inputFontName;
    int inputFontSize = 0;
};
TMsgDlgTexts& MsgDlgTexts();

// Set by callers that want the next messages placed over a given form; they
// set it back to none afterwards.
extern QPointer<QWidget> MessageOwnerForm;

// Places the messages shown during its lifetime over the form.
class TMessageOwnerScope {
public:
    explicit TMessageOwnerScope(QWidget* Form) : FPrevious(MessageOwnerForm) {
        MessageOwnerForm = Form;
    }
    ~TMessageOwnerScope() { MessageOwnerForm = FPrevious; }
    TMessageOwnerScope(const TMessageOwnerScope&) = delete;
    TMessageOwnerScope& operator=(const TMessageOwnerScope&) = delete;

private:
    QPointer<QWidget> FPrevious;
};

// The program's own message dialog.
class TMessageForm : public ProgramForm {
    Q_OBJECT
public:
    explicit TMessageForm(QWidget* owner = nullptr);

    QLabel* Message = nullptr;
    int HelpContext = 0;
    QString HelpFile;

    // The dialog as text: title, message and button captions between lines of dashes.
    QString ClipboardText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Builds the own dialog on the monitor without showing it. The k-th button of
// the set takes captions[k] when there is one, else its default caption.
TMessageForm* CreateMsgDialog(const MonitorInfo& monitor, const QString& text, TMsgDlgType kind,
                              TMsgDlgButtons buttons, const QStringList& captions, bool topMost);
// Builds the own dialog on the owner form's monitor, places it at (x, y) or,
// with both −1, centred on the owner form, keeps it on the monitor, shows it
// modally and returns its modal result.
int ShowMsgDialogAt(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext,
                    int x, int y, const QString& helpFile, bool topMost);
int ShowMsgDialog(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext,
                  bool topMost);

// The four messages. With ownDialog off they use the plain system box. An
// empty text shows nothing, except for a confirmation.
void ShowMsgError(const QString& text, bool ownDialog, bool topMost, bool beep);
void ShowMsgWarning(const QString& text, bool ownDialog, QWidget* anchor, bool topMost);
// The program's own warning box centred on `form` (an editor's warnings about
// what was typed into it).
void ShowMsgWarningOver(const QString& text, QWidget* form);
// Returns 6 yes, 7 no, 2 cancel or 14 yes to all.
int ShowMsgConfirm(const QString& text, bool ownDialog, bool withYesToAll, bool withCancel,
                   bool topMost);
void ShowMsgInfo(const QString& text, bool ownDialog, bool withIUnderstand, bool topMost);
// The error that a file cannot be saved, naming the file and its folder.
void ShowMsgCannotSave(const QString& fileName);

// A one-line input dialog; true and the edited text in value when confirmed.
// The edit takes at most maxLength characters (code points; 0: the edit's
// own limit).
bool InputQueryDlg(QObject* owner, const QString& caption, const QString& prompt, QString& value,
                   int maxLength, int widthInChars);
