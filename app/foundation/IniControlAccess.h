#pragma once

#include <QString>

// What the settings file reads from and writes to the program's controls.
// The controls implement these views of themselves.

// A string grid: cells in rows and columns, the first fixedRows rows and
// fixedCols columns being fixed (headings), and the widths of its columns.
class IniStringGridAccess {
public:
    virtual ~IniStringGridAccess() = default;
    virtual int fixedRows() const = 0;
    virtual int fixedCols() const = 0;
    virtual int rowCount() const = 0;
    virtual int colCount() const = 0;
    virtual void setRowCount(int count) = 0;
    virtual QString cell(int col, int row) const = 0;
    virtual void setCell(int col, int row, const QString& text) = 0;
    virtual int colWidth(int col) const = 0;
    virtual void setColWidth(int col, int width) = 0;
};

// The columns of a list view.
class IniColumnWidthsAccess {
public:
    virtual ~IniColumnWidthsAccess() = default;
    virtual int columnCount() const = 0;
    virtual int columnWidth(int index) const = 0;
    virtual void setColumnWidth(int index, int width) = 0;
};

// A check list box: items with a text and a tick.
class IniCheckListAccess {
public:
    virtual ~IniCheckListAccess() = default;
    virtual int itemCount() const = 0;
    virtual QString itemText(int index) const = 0;
    virtual bool isChecked(int index) const = 0;
    virtual void setChecked(int index, bool checked) = 0;
};
