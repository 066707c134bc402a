/*
 * Implements the settings file's control interfaces over plain vectors, so that control state can
 * be read and written without creating widgets. Sizes are reported from the containers and
 * elements are indexed unchecked, so callers must stay within the reported counts. Only the grid
 * can change its size, and only in rows.
 */
#pragma once

#include "IniControlAccess.h"

#include <QStringList>

#include <vector>

// Controls held in memory for the settings file to read and write: a string
// grid, a check list box and the columns of a list view.
class MemoryGrid final : public IniStringGridAccess {
public:
    MemoryGrid(int cols, int rows, int fixedCols, int fixedRows)
        : cols_(cols), fixedCols_(fixedCols), fixedRows_(fixedRows), widths_(cols, 64) {
        setRowCount(rows);
    }
    int fixedRows() const override { return fixedRows_; }
    int fixedCols() const override { return fixedCols_; }
    int rowCount() const override { return int(cells_.size()); }
    int colCount() const override { return cols_; }
    // Growing adds rows of empty cells, shrinking drops the last rows, and the rows kept retain
    // their texts.
    void setRowCount(int count) override { cells_.resize(count, std::vector<QString>(cols_)); }
    // Cells are stored row first, so cell(2, 0) reads cells_[0][2].
    QString cell(int col, int row) const override { return cells_[row][col]; }
    void setCell(int col, int row, const QString& text) override { cells_[row][col] = text; }
    int colWidth(int col) const override { return widths_[col]; }
    void setColWidth(int col, int width) override { widths_[col] = width; }

private:
    int cols_, fixedCols_, fixedRows_;
    std::vector<std::vector<QString>> cells_;
    std::vector<int> widths_;
};

class MemoryCheckList final : public IniCheckListAccess {
public:
    // checked_ takes its size from items_, because the parameter has been moved from by then;
    // items_ must therefore stay declared first. Every item starts unchecked.
    explicit MemoryCheckList(QStringList items)
        : items_(std::move(items)), checked_(items_.size()) {}
    int itemCount() const override { return int(items_.size()); }
    QString itemText(int index) const override { return items_[index]; }
    bool isChecked(int index) const override { return checked_[index]; }
    void setChecked(int index, bool checked) override { checked_[index] = checked; }

private:
    QStringList items_;
    std::vector<bool> checked_;
};

class MemoryColumns final : public IniColumnWidthsAccess {
public:
    explicit MemoryColumns(std::vector<int> widths) : widths_(std::move(widths)) {}
    int columnCount() const override { return int(widths_.size()); }
    int columnWidth(int index) const override { return widths_[index]; }
    void setColumnWidth(int index, int width) override { widths_[index] = width; }

private:
    std::vector<int> widths_;
};
