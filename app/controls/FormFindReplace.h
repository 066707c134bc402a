#pragma once

#include "ProgramForm.h"

#include <QPointer>
#include <QString>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The callbacks through which the find-and-replace dialog searches and
// replaces in the control it serves; it knows nothing else about it.
// TFindEvent reports in HasTextInside whether the text occurs anywhere in the
// searched area, in TextFinded whether this call found and showed it.
using TFindEvent = std::function<void(const QString& TextToFind, bool FindNext, bool SelectText,
                                      bool StartFromFirstPos, bool OnlyAscii, bool CaseSensitive,
                                      bool InSelection, bool& HasTextInside, bool& TextFinded)>;
using TFindAllEvent = std::function<void(const QString& TextToFind, bool OnlyAscii,
                                         bool CaseSensitive, bool InSelection, bool& TextFinded)>;
using TReplaceEvent = std::function<void(const QString& TextToFind, const QString& TextForReplace,
                                         bool CaseSensitive, bool InSelection)>;
// Whether the served control has a selection of more than one cell.
using TGetHasSelection = std::function<bool()>;

// What the dialog keeps between uses for the whole run: the last texts and
// options, which "find next" without the dialog searches with again.
struct TFindReplaceLastSearch {
    QString TextToFind;
    QString ReplaceWith;
    bool OnlyAscii = false;
    bool CaseSensitive = false;
    bool InSelection = false;
};
TFindReplaceLastSearch& FindReplaceLastSearch();

// The program's one modeless find-and-replace dialog (ShowFormFindReplace
// makes it on first use). Buttons whose callbacks are missing are disabled.
// While it shows, the form that was active when it appeared has its
// activation held.
class TFormFindReplace : public ProgramForm {
    Q_OBJECT
public:
    explicit TFormFindReplace(QWidget* owner = nullptr);

    bool UsedToFindAll() const { return FUsedToFindAll; }
    // The third button becomes "Find All" or "Replace All".
    void SetUsedToFindAll(bool Value);
    bool UsedForFindText() const { return FUsedForFindText; }
    // The caption becomes the find or the replace caption.
    void SetUsedForFindText(bool Value);

    // Above the control, the client areas' left edges aligned, when it is
    // another control than last time; centred on the main form when there
    // is none; then inside the monitor's work area.
    void SetFormPosition(QWidget* UserControl);
    // The form whose control the dialog serves: the dialog stays above it and
    // takes input while that form is modal (none: the dialog has no owner).
    void SetOwnerWindow(QWidget* OwnerForm);
    // The button layout of the mode and the enabling rules.
    void LayoutButtons();
    void UpdateButtons();

    bool IsFirstStart = true;
    TFindEvent FindEvent;
    TFindAllEvent FindAllEvent;
    TReplaceEvent ReplaceEvent;
    TReplaceEvent ReplaceAllEvent;
    TGetHasSelection GetHasSelection;
    // Runs each time the dialog hides; a new opening clears it.
    std::function<void()> OnHidden;

    QLabel* LabelNote;
    QFrame* BevelTop;
    QLabel* LabelTextToFind;
    QLineEdit* LabeledEditTextToFind;
    QLabel* LabelReplaceWith;
    QLineEdit* LabeledEditReplaceWith;
    QPushButton* ButtonFindNext;
    QPushButton* ButtonReplace;
    QPushButton* ButtonReplaceAll;
    QPushButton* ButtonCancel;
    QCheckBox* CheckBoxCaseSensitive;
    QCheckBox* CheckBoxInSelection;

protected:
    bool event(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void ButtonFindNextClick();
    void ButtonReplaceClick();
    void ButtonReplaceAllClick();
    // The options, and with the replacement the texts, kept for the next opening.
    void StoreLastOptions(bool WithReplacement);
    // The in-selection box follows the served control's selection.
    void FollowSelection();

    bool FTextIsFinded = false;
    bool FUsedToFindAll = false;
    bool FUsedForFindText = false;
    QPointer<ProgramForm> FActiveForm;
    QPointer<QWidget> FUserControl;
    bool FUserControlSet = false;
};

// Text escapes of an edit left by the user: "#9", "#10", "#13", then "\t",
// "\n", "\r" become tab, line feed and carriage return.
QString ConvertFindEscapes(const QString& Text);

void ShowFormFindReplace(QWidget* UserControl, bool UsedForFindText, bool UsedToFindAll,
                         bool InSelectionVisible, const QString& Note, TFindEvent FindEvent,
                         TFindAllEvent FindAllEvent, TReplaceEvent ReplaceEvent,
                         TReplaceEvent ReplaceAllEvent, TGetHasSelection GetHasSelection);
// Hides the dialog when it shows: true then, else false.
bool CloseFormFindReplace();
// The dialog once made, else none.
TFormFindReplace* FormFindReplace();
// Frees the dialog (at the application's end; the last texts and options stay).
void FreeFormFindReplace();
