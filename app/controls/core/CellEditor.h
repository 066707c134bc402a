#pragma once

#include "CellFormat.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <stdexcept>

class TXStringGridCore;

// "%s is allready assigned to %s": an editor bound to a second grid;
// "Cell Editor not of type TCellEditor": its in-place control could not be made.
class ECellEditorError : public std::runtime_error {
public:
    explicit ECellEditorError(const QString& Message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// The editor of one or more columns of one grid: it owns the columns' value
// rule and counts the columns it serves. The in-place editing belongs to the
// concrete editors; the editing cycle below does nothing for an editor
// without an in-place control.
class TCellEditor {
public:
    explicit TCellEditor(const QString& Name = QString());
    TCellEditor(const TCellEditor&) = delete;
    TCellEditor& operator=(const TCellEditor&) = delete;
    // Every column of the grid that uses this editor is left without one.
    virtual ~TCellEditor();

    const QString& Name() const { return FName; }
    TXStringGridCore* Grid() const { return FGrid; }
    int References() const { return FReferences; }

    TCellFormat& CellFormat() { return FCellFormat; }
    const TCellFormat& CellFormat() const { return FCellFormat; }
    // Copies the given rules into the editor's own format.
    void SetCellFormat(const TCellFormat& Format) { FCellFormat.Assign(Format); }

    // One more column of Grid; raises ECellEditorError, changing nothing, when
    // the editor already serves another grid.
    virtual void AttachToGrid(TXStringGridCore* Grid);
    // One column fewer; the grid is released with the last.
    virtual void DetachFromGrid();

    // Whether a text written into a whole selection under edit permission
    // suits this editor; a text editor asks its format.
    virtual bool AcceptsSelectionText(const QString& Value) const;
    // The items of a drop-down editor; none for the others.
    virtual const QStringList* DropDownItems() const { return nullptr; }
    // The position of Value among the drop-down items (exact comparison; an
    // editor may match otherwise), -1 when it is none of them.
    virtual int FindIndex(const QString& Value) const;

    // The editing cycle the grid drives: StartEdit fills the in-place
    // control from the current cell, Draw shows it over a rectangle,
    // EndEdit writes its value into the cell, Clear hides it.
    virtual void Init() { FIsInEditMode = false; }
    virtual void StartEdit() {}
    virtual void EndEdit() {}
    virtual void Draw(const QRect&) {}
    virtual void Clear() {}
    // Ends a running edit as a focus change away from the control would.
    virtual void FinishEdit() {}
    // The grid's window went: the in-place control goes with it.
    virtual void GridWindowDestroyed() {}
    bool IsInEditMode() const { return FIsInEditMode; }
    // Whether the control is a text edit, whose characters SelectText
    // selects (Length characters from Start) while it is open.
    virtual bool IsTextEditor() const { return false; }
    virtual void SelectText(int /*Start*/, int /*Length*/) {}
    // Set by the grid after a search opened the editor on the found text:
    // the control's leaving then does not pass through the grid (no exit of
    // the grid). Each entry into the control clears it.
    bool StopRefocus = false;
    // The font the in-place control takes at start (the column's data font).
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& Value) { FFont = Value; }

protected:
    bool FIsInEditMode = false;

private:
    QString FName;
    TCellFormat FCellFormat;
    TXStringGridCore* FGrid = nullptr;
    int FReferences = 0;
    QFont FFont;
};
