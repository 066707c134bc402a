#pragma once

#include "CellFormat.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

class TXStringGridCore;

// "%s is allready assigned to %s": an editor bound to a second grid.
class ECellEditorError : public std::runtime_error {
public:
    explicit ECellEditorError(const QString& Message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// The editor of one or more columns of one grid: it owns the columns' value
// rule and counts the columns it serves. The in-place editing belongs to the
// concrete editors.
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

private:
    QString FName;
    TCellFormat FCellFormat;
    TXStringGridCore* FGrid = nullptr;
    int FReferences = 0;
};
