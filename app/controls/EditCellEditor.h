#pragma once

#include "MetaCellEditor.h"

#include <QClipboard>
#include <QFont>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

class TEditCellEditor;
class TMaskEditCellEditor;

// The ellipsis button at the right end of a text cell editor.
class TInplaceSpeedButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
};

// The text editor's in-place edit: borderless, with a margin of 2 pixels
// around its text and an optional ellipsis button beside it. Typed
// characters pass the column's typing filter and the decimal-point rule;
// pasted text (paste key, context menu, middle click) is cleaned by the
// column's cell type.
class TEditInplace : public TInplaceControl<QLineEdit> {
    Q_OBJECT
public:
    TEditInplace(QWidget* Parent, TEditCellEditor& CellEditor);
    ~TEditInplace() override;

    TInplaceSpeedButton* Button() const { return FButton.data(); }
    void ExitEditing() override;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    // The character after the typing filter and the decimal-point rule; null
    // when refused.
    QChar AdmitTyped(QChar Key);
    // The decimal-point rule of real and angle columns; false when refused
    // (the text may have lost its old point, which the typed one replaces).
    bool AdmitPoint();
    void Paste(QClipboard::Mode Mode);

    TEditCellEditor& FEditor;
    QPointer<TInplaceSpeedButton> FButton;
};

// The text editor of a column: a borderless edit over the cell, with an
// optional ellipsis button (a square of the cell's height at its right end)
// that runs OnElipsisClick. Escape keeps what was typed.
class TEditCellEditor : public TMetaCellEditor {
    Q_OBJECT
public:
    explicit TEditCellEditor(QObject* Owner = nullptr, const QString& Name = QString());

    bool hasElipsis() const { return FhasElipsis; }
    // Takes effect when the in-place edit is next made.
    void SethasElipsis(bool Value) { FhasElipsis = Value; }
    QString ElipsisCaption() const { return FElipsisCaption; }
    void SetElipsisCaption(const QString& Value);
    // Caption, font and hint of the button, which takes them at once while
    // it exists.
    const QFont& ElipsisFont() const { return FElipsisFont; }
    void SetElipsisFont(const QFont& Value);
    QString ElipsisHint() const { return FElipsisHint; }
    void SetElipsisHint(const QString& Value);
    // The most characters (code points) the edit takes; 0 for the edit's own
    // limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    std::function<void(QObject* Sender)> OnElipsisClick;

    TEditInplace* Inplace() const;
    void StartEdit() override;
    void EndEdit() override;
    void Draw(const QRect& Rect) override;
    void Clear() override;
    bool IsTextEditor() const override { return true; }
    void SelectText(int Start, int Length) override;

protected:
    TInplaceLink* CreateEditor(QWidget* Parent) override;

private:
    void ApplyElipsis() const;

    bool FhasElipsis = false;
    QString FElipsisCaption;
    QFont FElipsisFont;
    QString FElipsisHint;
    int FMaxLength = 0;
};

// The masked editor's in-place edit: Enter leaves, Tab is dropped, typed
// characters pass the typing filter; no decimal-point rule, no paste
// clean-up, no beep.
class TMaskEditInplace : public TInplaceControl<QLineEdit> {
    Q_OBJECT
public:
    TMaskEditInplace(QWidget* Parent, TMaskEditCellEditor& CellEditor);
    void ExitEditing() override;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;

private:
    TMaskEditCellEditor& FEditor;
};

// The text editor over a masked edit. EditMask takes the mask syntax the
// forms know (MaskToInputMask below).
class TMaskEditCellEditor : public TMetaCellEditor {
    Q_OBJECT
public:
    explicit TMaskEditCellEditor(QObject* Owner = nullptr, const QString& Name = QString());

    QString EditMask() const { return FEditMask; }
    void SetEditMask(const QString& Value);

    // A text written into a selection: one that fills the mask.
    bool AcceptsSelectionText(const QString& Value) const override;

    TMaskEditInplace* Inplace() const;
    void StartEdit() override;
    void EndEdit() override;
    void Draw(const QRect& Rect) override;

protected:
    TInplaceLink* CreateEditor(QWidget* Parent) override;

private:
    QString FEditMask;
};

// The toolkit's input mask for an edit mask of the forms' syntax:
// "mask;keep-literals;blank". The subset taken: 0 a digit, 9 an optional
// digit, # an optional digit or sign, L a letter, l an optional letter, A a
// letter or digit, a an optional one, C any character, c an optional one,
// > upper case, < lower case, <> neither, \ the next character literal; the
// blank character of the third field. "!" (leading blanks) and the
// keep-literals field are left out: the text is always written with its
// literals. Any other character is a literal.
QString MaskToInputMask(const QString& EditMask);
