#pragma once

#include "CellEditor.h"

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QFocusEvent;
class QLineEdit;
class TInplaceLink;
class TXStringGrid;

// Events of the cell editors. Sender is the grid for the entry and exit
// exchange, the in-place control for the key hooks and the double click.
using TColumnEditEnterEvent =
    std::function<void(QObject* Sender, int ACol, int ARow, int ComboItemIdx, QString& Text)>;
using TColumnEditExitEvent = std::function<void(QObject* Sender, int ACol, int ARow,
                                                int ComboItemIdx, bool Changed, QString& Text)>;
using TEditKeyEvent =
    std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift, bool& EndEdit)>;
using TEditKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;
using TDblClickComboEvent = std::function<void(QObject* Sender, const QString& Text)>;

// The base of the cell editors that edit in a widget of their own: a QObject
// placed beside its grid, bound to columns of that grid, owning one in-place
// control that is made on first use as a child of the grid's viewport and
// reused for every cell.
class TMetaCellEditor : public QObject, public TCellEditor {
    Q_OBJECT
public:
    TMetaCellEditor(QObject* Owner, const QString& Name);
    ~TMetaCellEditor() override;

    // The widget that shows the bound grid; none while unbound.
    TXStringGrid* GridView() const;
    // The in-place control; none before the first edit.
    QWidget* Editor() const;

    // Makes the in-place control on the grid's viewport; raises
    // ECellEditorError "Cell Editor not of type TCellEditor" without a grid
    // widget or a control.
    void Init() override;
    // Places the control over Rect, shows and focuses it.
    void Draw(const QRect& Rect) override;
    // Hides the control; the grid has no current editor and leaves editor mode.
    void Clear() override;
    void FinishEdit() override;
    void GridWindowDestroyed() override;
    // Writes Value into the cell where editing was last started.
    void SetCellText(const QString& Value);

    // The grid's edit text of its current cell.
    QString CurrentCellText() const;
    // Whether the grid's current column is locked for changes.
    bool CurrentColumnLocked() const;

    QString DefaultText;
    TColumnEditEnterEvent OnEnterEdit;
    TColumnEditExitEvent OnExitEdit;
    TEditKeyEvent OnEditKeyDown;
    TEditKeyEvent OnEditKeyUp;
    TEditKeyPressEvent OnEditKeyPress;
    TDblClickComboEvent OnDblClickCombo;

protected:
    // The concrete editor's in-place control, made on Parent.
    virtual TInplaceLink* CreateEditor(QWidget* Parent) = 0;
    TInplaceLink* Link() const;
    // Makes the control when there is none or no grid.
    void EnsureEditor();

private:
    QPointer<QWidget> FEditor;
    TInplaceLink* FLink = nullptr;
};

// What every in-place control shares: the entry exchange, the exit handling,
// the leaving keys, the key-up hook and the dropped character codes. Each
// in-place control inherits it beside its widget class.
class TInplaceLink {
public:
    TInplaceLink(QWidget& Control, TMetaCellEditor& CellEditor);
    virtual ~TInplaceLink() = default;
    TInplaceLink(const TInplaceLink&) = delete;
    TInplaceLink& operator=(const TInplaceLink&) = delete;

    QWidget& Control() const { return FControl; }
    TMetaCellEditor& CellEditor() const { return FCellEditor; }
    // The control's exit handling, run by a focus change away from it, a
    // leaving key or the grid.
    virtual void ExitEditing() = 0;

protected:
    // Focus changes to a popup (an opened list, the control's own or
    // another's) or to another window are no entry or exit.
    bool IsPassingFocus(const QFocusEvent* Event) const;
    // The common entry: the cell remembered and OnEnterEdit asked. True when
    // the handler ran; Text is then its answer, already written into the cell.
    bool EnterEditing(int ComboItemIdx, QString& Text);
    // The common exit: EndEdit, Clear, OnExitEdit and the grid's exit when
    // the focus left the grid. CurrentCell: the grid's current cell at exit
    // instead of the remembered one.
    void ExitCommon(int ComboItemIdx, bool CurrentCell = false);
    // The key-down hook for a key; Leaves is the control's decision. Runs the
    // leave when EndEdit; returns the key for the control (0 when taken).
    int KeyDownHook(QKeyEvent* Event, bool Leaves, bool BaseKeys = false);
    // The key-up hook; true when it ended editing and took the key.
    bool KeyUpHook(QKeyEvent* Event, bool BaseKeys = false);
    // OnEditKeyPress, then the codes 6, 15 and 19 dropped when DropCodes; a
    // null character when dropped.
    QChar KeyPressHook(QChar Key, bool DropCodes);
    // How a control treats a key press after its leaving decision.
    struct TKeyRules {
        bool BaseKeys = false;   // leaving keys go to the grid's base handling
        bool EnterAndTab = true; // Enter hands the focus to the grid, Tab is dropped
        bool Filter = true;      // typed characters pass the column's typing filter
        bool DropCodes = true;   // the codes 6, 15 and 19 are dropped
    };
    // The key-down hook and the leave, then the character rules; what stays
    // goes to Inherited (the widget's own handling). Text: the control's text
    // for the typing filter.
    void KeyPress(QKeyEvent* Event, bool Leaves, const QString& Text, const TKeyRules& Rules,
                  const std::function<void(QKeyEvent*)>& Inherited);
    // Exit, the key to the grid (its base handling when BaseKeys), the grid
    // focused.
    void LeaveByKey(int Key, Qt::KeyboardModifiers Shift, bool BaseKeys);
    // The grid takes the focus when it can.
    void FocusGrid() const;
    // A Tab or Shift+Tab press, which the controls take in their event
    // handling so that the grid's goTabs decides instead of the focus chain.
    static bool IsTabPress(const QEvent* Event);
    // Rules of the leaving-keys table: Tab with goTabs, Enter and the search
    // keys leave every control; Left and Right leave an edit at its edge.
    bool TabLeaves() const;
    bool CommonLeaves(int Key, Qt::KeyboardModifiers Shift) const;
    static bool AtEdge(const QLineEdit& Edit, int Key);
    static bool IsSearchKey(int Key, Qt::KeyboardModifiers Shift);
    // The character a key press types: Ctrl with a letter alone gives its
    // control code (Ctrl+O 15) whatever text the platform put in the event.
    static QString TypedText(const QKeyEvent* Event);
    // A key event of the same kind for another key, text or modifiers.
    static QKeyEvent Rewritten(const QKeyEvent* Event, int Key, const QString& Text);

    QString FValueOnEnter;
    int FInCol = 0;
    int FInRow = 0;

private:
    QWidget& FControl;
    TMetaCellEditor& FCellEditor;
    bool FExiting = false;
};

// An in-place control: the widget with the link. It takes Tab in its event
// handling, passes key releases through the key-up hook and runs the exit on
// a focus change away that is no passing one.
template <class TWidget> class TInplaceControl : public TWidget, public TInplaceLink {
public:
    TInplaceControl(QWidget* Parent, TMetaCellEditor& CellEditor)
        : TWidget(Parent), TInplaceLink(*this, CellEditor) {}

protected:
    bool event(QEvent* Event) override {
        if (!IsTabPress(Event))
            return TWidget::event(Event);
        this->keyPressEvent(static_cast<QKeyEvent*>(Event));
        return true;
    }
    void keyReleaseEvent(QKeyEvent* Event) override {
        if (!KeyUpHook(Event))
            TWidget::keyReleaseEvent(Event);
    }
    void focusOutEvent(QFocusEvent* Event) override {
        if (!IsPassingFocus(Event))
            ExitEditing();
        TWidget::focusOutEvent(Event);
    }
};
