#pragma once

#include "FctStrTypes.h"
#include "FisRtb.h"
#include "ProgramForm.h"

#include <core/CfgBandGrid.h>

#include <QWidget>

#include <array>
#include <functional>

class QToolButton;
class TComboCellEditor;
class TEditCellEditor;
class TXStringGrid;

// A band selection grid of the options form with its toolbar: seven columns
// (numbering, band, five sizes), a drop-down of the page's band names in
// column 1 and number editors in the others. Its rows come from and go to
// the plain table of the band-list functions (CfgBandGrid.h); a row's object
// in column 1 is its band's index in the page's list + 1.
class TCfgBandGridPanel : public QWidget {
    Q_OBJECT
public:
    // isPL: the longitudinal grid ("PL" names), else the cross-section one.
    TCfgBandGridPanel(bool isPL, QWidget* parent);

    TXStringGrid* Grid() const { return FGrid; }
    void SetBandItems(const TRubList& items);
    // The three length columns' decimals and limits for the unit system.
    void SetBandCellFormats(int unitSystem);
    void SetRows(const TBandGridRows& rows);
    // The band names rewritten from remembered band-table rows (objects
    // stay), after new items were set.
    void Recaption(const QList<int>& indexes, int language, const TRtbTable& rtb);
    TBandGridRows Rows() const;
    // The widths of every column; widths above 0 are put back.
    TIntegerArray ColumnWidths() const;
    void SetColumnWidths(const TIntegerArray& widths);
    // Asked before a row with a band is deleted (question 505): true to go on.
    std::function<bool()> ConfirmDelete;
    // Every editing action ends here (the page's sample is then refreshed).
    std::function<void()> OnBandsChanged;
    // The grid's height changed with its rows.
    std::function<void()> OnHeightChanged;

    // The end of every editing action: the height and the toolbar follow the
    // rows, then OnBandsChanged.
    void BandsChanged();
    // As high as its rows need and 8/10 of a row more: the page scrolls, the
    // grid never does by itself.
    void FitHeight();
    // Columns of the designed widths and rows of the designed height at the
    // density (widths changed since keep their share); the panel fits them.
    void ApplyPPI(int ppi);
    // Value columns at least as wide as their captions need in two lines.
    void FitHeaderWidths();

private:
    void UpdateButtons();
    void AddRow();
    void DeleteRow();
    void MoveRow(int by);
    // The current item of the open drop-down changed.
    void BandChosen();
    // A band chosen for the row, with the mouse or the keyboard (item -1 for
    // none): the row's object, its name and the initial value in each empty
    // size; the sample follows.
    void ChooseBand(int row, int item, const QString& caption);
    // The edit of a cell ended: a changed band name is a band chosen, a
    // changed grid refreshes the sample.
    void EditEnded(int col, int row, bool changed, const QString& text);

    bool FIsPL;
    // Set while the panel itself changes the row count (loading, its own
    // actions report the change once, at their end).
    bool FQuietResize = false;
    int FUnitSystem = 0;
    // The density the column widths are measured at.
    int FPPI = ProgramForm::DesignPixelsPerInch;
    TXStringGrid* FGrid;
    TComboCellEditor* FBandEditor;
    std::array<TEditCellEditor*, BandValueColumnCount> FValueEditors{};
    QToolButton* FButtonAdd;
    QToolButton* FButtonDelete;
    QToolButton* FButtonUp;
    QToolButton* FButtonDown;
};
