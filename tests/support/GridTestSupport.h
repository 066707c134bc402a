/*
 * Test doubles and helpers stand in for what a grid talks to, so that a test can compare results
 * as plain text and numbers. The recorder turns its notifications into lines in call order, the
 * measurer makes widths depend on text length alone, and the clipboard plays a scripted run of
 * refusals while it counts opens, closes, waits and beeps. A grid is filled from rows of strings
 * and read back as joined strings, both counted from the first cell that is not fixed.
 */
#pragma once

// Helpers of the grid tests: a recorder that writes down every call, a text
// measurer with a fixed advance per character, and a grid filled from rows.

#include "GridClipboard.h"
#include "GridUndoRecorder.h"
#include "XStringGridCore.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class TRecordingRecorder : public TSGUndoRedo {
public:
    TRecordingRecorder() { SetStopRecord(false); }
    std::vector<std::string> Calls;
    int ClearCalls = 0;

    void ApplyMaxMemSize(std::uint64_t Value) override { Log("ApplyMaxMemSize", Value); }
    // Counted apart and not written to Calls, so a clear leaves no line among the logged ones.
    // Unlike the logging overrides, it also runs the base class's version.
    void Clear() override {
        ++ClearCalls;
        TSGUndoRedo::Clear();
    }
    void BeginRecord(bool Flag) override { Log("BeginRecord", Flag); }
    void EndRecord(bool Flag) override { Log("EndRecord", Flag); }
    void SelectionMoved(TXStringGridCore*, const TGridRect& OldSel,
                        const TGridRect& NewSel) override {
        Log("SelectionMoved", Rect(OldSel), Rect(NewSel));
    }
    void CellObjectChanged(int ACol, int ARow, TCellObject Old, TCellObject New) override {
        Log("CellObjectChanged", ACol, ARow, Old, New);
    }
    void CellChanged(int ACol, int ARow, const QString& Old, const QString& New) override {
        Log("CellChanged", ACol, ARow, Old.toStdString(), New.toStdString());
    }
    // Only the name is logged here and in the three control overrides below: a test can check that
    // the call came and in what order, but not with which values.
    void CellStreamChanged(int, int, const QByteArray&, const QByteArray&) override {
        Log("CellStreamChanged");
    }
    void ControlStreamChanged(QObject*, const QByteArray&, const QByteArray&) override {
        Log("ControlStreamChanged");
    }
    void ControlTextChanged(QObject*, const QString&, const QString&) override {
        Log("ControlTextChanged");
    }
    void ControlPointChanged(QObject*, const QPoint&, const QPoint&) override {
        Log("ControlPointChanged");
    }
    void RowMoved(int From, int To) override { Log("RowMoved", From, To); }
    void ColumnMoved(int From, int To) override { Log("ColumnMoved", From, To); }
    void ColWidthsChanged() override { Log("ColWidthsChanged"); }
    void SizeChanged(int OldCols, int OldRows, int NewCols, int NewRows) override {
        Log("SizeChanged", OldCols, OldRows, NewCols, NewRows);
    }
    void InsertRow(int ARow) override { Log("InsertRow", ARow); }
    void DeleteRow(int ARow, bool DelRow1, bool SelectRow) override {
        Log("DeleteRow", ARow, DelRow1, SelectRow);
    }
    void SwapRows(int From, int To, bool Move) override { Log("SwapRows", From, To, Move); }
    void SwapColumns(int From, int To, bool Move) override { Log("SwapColumns", From, To, Move); }
    void SelectionChangedSaveOld(const TGridRect& R) override {
        Log("SelectionChangedSaveOld", Rect(R));
    }
    void SelectionChangedSaveNewTo(const TGridRect& R) override {
        Log("SelectionChangedSaveNewTo", Rect(R));
    }
    void SelectionChangedSaveNew() override { Log("SelectionChangedSaveNew"); }
    void CutSelectionSaveOld(const TGridRect& R) override { Log("CutSelectionSaveOld", Rect(R)); }
    void CutSelectionSaveNew() override { Log("CutSelectionSaveNew"); }

    // Spaces separate the four numbers because commas separate a line's arguments: a selection
    // from column 1, row 2 to column 3, row 4 reads "[1 2 3 4]". It is public, so a test can build
    // the expected text with it.
    static std::string Rect(const TGridRect& R) {
        return "[" + std::to_string(R.Left) + " " + std::to_string(R.Top) + " " +
               std::to_string(R.Right) + " " + std::to_string(R.Bottom) + "]";
    }

private:
    static std::string Text(const std::string& Value) { return Value; }
    // For a bool this exact match wins over the template below, so flags read "T" or "F" and not
    // "1" or "0".
    static std::string Text(bool Value) { return Value ? "T" : "F"; }
    template <typename Number> static std::string Text(Number Value) {
        return std::to_string(Value);
    }
    // Builds "Name(a,b)" from the values, or the bare name when there are none. A changed cell at
    // column 1, row 2, from empty to "x", gives "CellChanged(1,2,,x)": the empty old text keeps
    // its place between two commas.
    template <typename... Args> void Log(const std::string& Name, const Args&... Values) {
        std::string Line = Name;
        if constexpr (sizeof...(Values) > 0) {
            // A comma is put in only once Joined holds something, so the first value gets none
            // before it.
            std::string Joined;
            ((Joined += (Joined.empty() ? "" : ",") + Text(Values)), ...);
            Line += "(" + Joined + ")";
        }
        Calls.push_back(Line);
    }
};

// Every character is Advance pixels wide, whatever the font and density.
class TFixedAdvanceMeasurer : public TGridTextMeasurer {
public:
    explicit TFixedAdvanceMeasurer(int Advance) : FAdvance(Advance) {}
    int TextWidth(const QString& Text, const QFont&, int) const override {
        // With an advance of 7, "abcd" measures 28. The length is counted in UTF-16 units, so a
        // character outside the basic plane counts twice.
        return FAdvance * static_cast<int>(Text.size());
    }

private:
    int FAdvance;
};

// Data rows written from row FixedRows and column FixedCols on; the row
// count follows the rows given (at least one data row).
inline void FillRows(TXStringGridCore& Grid, const std::vector<QStringList>& Rows) {
    // Sized before any cell is written. With one fixed row, three rows given make 4 and none given
    // make 2; in the latter case the loop does not run and the data row keeps what it held.
    Grid.SetRowCount(Grid.FixedRows() + std::max<int>(1, static_cast<int>(Rows.size())));
    // Rows may differ in length: cells past the end of a short one are left as they were. The
    // column count is not touched, so the caller sets it to fit.
    for (int i = 0; i < static_cast<int>(Rows.size()); ++i)
        for (int j = 0; j < Rows[static_cast<std::size_t>(i)].size(); ++j)
            Grid.SetCells(Grid.FixedCols() + j, Grid.FixedRows() + i,
                          Rows[static_cast<std::size_t>(i)][j]);
}

// The data cells of a row joined with "|".
inline QString RowText(const TXStringGridCore& Grid, int ARow) {
    // Empty cells keep their place: "a", "" and "c" give "a||c".
    QStringList Cells;
    for (int Col = Grid.FixedCols(); Col < Grid.ColCount(); ++Col)
        Cells.append(Grid.Cells(Col, ARow));
    return Cells.join(u'|');
}

// RowText of every data row.
inline QStringList DataRowTexts(const TXStringGridCore& Grid) {
    QStringList Rows;
    for (int Row = Grid.FixedRows(); Row < Grid.RowCount(); ++Row)
        Rows.append(RowText(Grid, Row));
    return Rows;
}

// A clipboard held by another program for the first Busy attempts (−1: for
// ever); waits are only added up.
class TFakeClipboard : public TClipboardPort {
public:
    // Set to 2, the first two calls of Open fail and the third succeeds; a negative value is not
    // counted down.
    int Busy = 0;
    // When false, SetText reports failure and Held keeps its earlier text.
    bool Accepts = true;
    QString Held;
    int WaitedMs = 0;
    int Beeps = 0;
    // Counts successful opens only, so a test can compare it with CloseCount to see that each was
    // closed.
    int OpenCount = 0;
    int CloseCount = 0;

    bool Open(QString& Error) override {
        if (Busy != 0) {
            if (Busy > 0)
                --Busy;
            Error = QStringLiteral("Access is denied");
            return false;
        }
        ++OpenCount;
        return true;
    }
    void Close() override { ++CloseCount; }
    bool HasText() const override { return !Held.isEmpty(); }
    QString Text() const override { return Held; }
    bool SetText(const QString& Text) override {
        if (Accepts)
            Held = Text;
        return Accepts;
    }
    void Wait(int Milliseconds) override { WaitedMs += Milliseconds; }
    void Beep() override { ++Beeps; }
};
