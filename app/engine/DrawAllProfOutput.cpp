// The profile job's outputs: the LISP program, the preview's tree and list,
// and the table of all profiles for the exports.

#include "DrawAllProf.h"

#include "DrawProfModule.h"
#include "FctStrGrid.h"

#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Stands in NumericDecimals for each column whose type is not vtNumericDecimals, so that list
// keeps one entry per column like the other three.
constexpr int NoDecimals = -1;

// One column's settings in the export.
struct ColumnSettings {
    TAlignment Align = taLeftJustify;
    int Width = 12;
    TValueType Type = vtText;
    int Decimals = NoDecimals;
};

// A band column's settings by the band's kind.
ColumnSettings BandColumn(int Ridx, int NrZecCote, int NrZecDist) {
    // The case numbers must stay in step with FillBandColumn, which writes the texts for the same
    // Ridx; a kind added in one switch only would get either default settings or no texts.
    switch (Ridx) {
    case 0:
        return {taCenter, 8};
    case 1:
        return {taCenter, 12};
    case 2:
        return {taRightJustify, 15};
    // Elevations and distances are the numeric kinds, each with its own number of decimals handed
    // in by the caller.
    case 3:
        return {taRightJustify, 12, vtNumericDecimals, NrZecCote};
    case 4:
    case 5:
    case 6:
    case 7:
        return {taRightJustify, 10, vtNumericDecimals, NrZecDist};
    // An unlisted kind keeps the defaults of ColumnSettings: left-aligned text, 12 wide, no
    // decimals. FillBandColumn writes nothing for it, so its column stays in the table with a
    // caption only.
    default:
        return {};
    }
}

// A band's texts of one profile into its column.
void FillBandColumn(const TDrawProf& Prof, int Ridx, int Col, int Row, TStringsGrid& Grid) {
    switch (Ridx) {
    case 0:
        Prof.GridSetRubPcte(Col, Row, Grid);
        break;
    case 1:
        Prof.GridSetRubCods(Col, Row, Grid);
        break;
    case 2:
        Prof.GridSetRubDclv(Col, Row, Grid);
        break;
    case 3:
        Prof.GridSetRubCote(Col, Row, Grid);
        break;
    // Kinds 4 and 6 share one method, as do 5 and 7; only the last argument tells the two of a
    // pair apart.
    case 4:
        Prof.GridSetRubDstP(Col, Row, Grid, false);
        break;
    case 5:
        Prof.GridSetRubDcum(Col, Row, Grid, false);
        break;
    case 6:
        Prof.GridSetRubDstP(Col, Row, Grid, true);
        break;
    case 7:
        Prof.GridSetRubDcum(Col, Row, Grid, true);
        break;
    default:
        break;
    }
}

} // namespace

// Writes the text styles, then all profiles, and returns what closing the file reports. With
// ReleasesProfiles the profiles are given up once written, so the list cannot serve the tree, the
// list box or the table afterwards.
bool TDrawAllProf::SaveAllProfToLspFile(const QString& ALspFile, bool CalcInsPnt, bool UseAppend,
                                        bool ReleasesProfiles) {
    FAllLspContainer.OpenLspFile(ALspFile, UseAppend);
    MakeFontTextStyle(FAllLspContainer, FAllFontAndFileDefUni);
    FAllLspContainer.MakeTextStyle(QStringLiteral("ARIAL"), QStringLiteral("ARIAL.TTF"));
    FAllDrawProf.LspContainer = &FAllLspContainer;
    // Passed by address, so it has to outlive the call below. Without CalcInsPnt a null pointer
    // goes in and no stacking start is given.
    const TLspStacking stacking{PinsX, PinsY};
    FAllDrawProf.WriteProfilesToLsp(nullptr, CalcInsPnt ? &stacking : nullptr);
    if (!ReleasesProfiles)
        return FAllLspContainer.CloseLspFile();
    // Ownership moves out of the list into this local vector, so the freeing thread works on
    // profiles that the list no longer owns.
    std::vector<std::unique_ptr<TDrawProf>> written = FAllDrawProf.TakeAllItems();
    std::jthread freeing; // joined on return, before `written` goes
    try {
        // The profiles are freed while this thread closes the file. That holds only as long as
        // closing reads nothing from a profile and nothing here touches `written` after the thread
        // has started.
        freeing = std::jthread([&written] { written.clear(); });
    } catch (const std::system_error&) {
        // No thread to be had: they are freed here, after closing.
    }
    return FAllLspContainer.CloseLspFile();
}

// The fonts behind the text styles of the LISP program. The ARIAL entry joins the style name and
// font file that SaveAllProfToLspFile passes to MakeTextStyle, so both places must change
// together. Repeated names are not removed, for instance when both configurations use the same
// font.
QStringList TDrawAllProf::TextStyleFonts() const {
    return {FAllFontAndFileDefUni, QStringLiteral("ARIAL;ARIAL.TTF"),
            FAllCfgPL.FontCapTab,  FAllCfgPL.FontDateTab,
            FAllCfgPL.FontMark,    FAllCfgPT.FontCapTab,
            FAllCfgPT.FontDateTab};
}

// Builds the tree in two passes: first each longitudinal profile with its cross sections below it,
// then the cross sections left over, in up to two groups. Profile nodes carry the address of their
// profile, group headings carry null.
void TDrawAllProf::LoadToTreeView(TProfTreeTarget& ATreeView) {
    ATreeView.Clear();
    const int count = FAllDrawProf.Count();
    for (int i = 0; i < count; ++i) {
        TDrawProf& pl = *FAllDrawProf.GetItem(i);
        if (!pl.IsProfLong)
            continue;
        const int node = ATreeView.AddNode(ProfTreeTop, pl.GetStrItemWithZref(), &pl);
        // The whole list is searched for each longitudinal profile, so the order of the profiles
        // does not matter. A cross section whose HndPL1 and HndPL2 name two different longitudinal
        // profiles appears under both.
        for (int j = 0; j < count; ++j) {
            TDrawProf& pt = *FAllDrawProf.GetItem(j);
            if (pt.IsProfLong || !pt.IsConectedPT)
                continue;
            // The tests for empty handles keep a cross section without a link from matching a
            // longitudinal profile whose own Hnd is empty.
            const bool under = (!pt.HndPL1.isEmpty() && pt.HndPL1 == pl.Hnd) ||
                               (!pt.HndPL2.isEmpty() && pt.HndPL2 == pl.Hnd);
            if (!under)
                continue;
            ATreeView.AddNode(node, pt.GetStrItemWithZref(), &pt);
            // Read by the second pass, which leaves out cross sections already placed here.
            pt.IsUsedPT = true;
        }
    }
    // The two groups of cross sections of no longitudinal profile.
    for (const bool connected : {true, false}) {
        // ProfTreeTop means that the heading does not exist yet. It is added with the first member
        // found, so a group without members leaves no empty heading.
        int group = ProfTreeTop;
        for (int j = 0; j < count; ++j) {
            TDrawProf& pt = *FAllDrawProf.GetItem(j);
            if (pt.IsProfLong || pt.IsConectedPT != connected || pt.IsUsedPT)
                continue;
            if (group == ProfTreeTop)
                group = ATreeView.AddNode(
                    ProfTreeTop, connected ? PrfCaptionFreeConnectedPT : PrfCaptionUnconnectedPT,
                    nullptr);
            ATreeView.AddNode(group, pt.GetStrItemWithZref(), &pt);
        }
    }
}

void TDrawAllProf::LoadToListBox(TProfListTarget& AListBox, TProfViewMode AViewMode) {
    AListBox.Clear();
    for (int i = 0; i < FAllDrawProf.Count(); ++i) {
        TDrawProf& prof = *FAllDrawProf.GetItem(i);
        // The mode is stored in the profile itself and remains after the list is filled.
        prof.ViewMode = AViewMode;
        AListBox.AddItem(prof.GetStrItem(), &prof);
    }
}

void TDrawAllProf::SaveAllProfToDataGrid(bool AddCapTab, bool AddColCode, bool AddKmToNr,
                                         bool AddEmptyRow, const QString& DenColNrProf,
                                         const QString& DenColCodPct, TAlignments& ColAlign,
                                         TColXlWidths& ColXlWidths, TValueTypes& ValueTypes,
                                         TNumericDecimals& NumericDecimals,
                                         TMergedFromRow& MergedFromRow, TMergedRows& MergedRows,
                                         TStringsGrid& StringsGrid) {
    const int profCount = FAllDrawProf.Count();
    // Returns before anything is changed: without profiles the grid and all the output lists keep
    // what the caller had in them.
    if (profCount == 0)
        return;
    const TLstTabRub& bands = FAllLstTabRubPT;
    std::vector<TabRubRec> rubs;
    for (int i = 0; i < bands.Count(); ++i) {
        rubs.push_back(bands.GetItemRubTab(i));
        // A band of kind 1 is filled by GridSetRubCods, just like the separate code column, so
        // that column is dropped to avoid showing the codes twice.
        if (rubs.back().Ridx == 1)
            AddColCode = false;
    }
    // Column 0 is the profile number, column 1 the codes if wanted, then the bands in their
    // configured order. With five bands and a code column the bands start at 2 and there are 7
    // columns.
    const int firstBandCol = AddColCode ? 2 : 1;
    const int colCount = firstBandCol + int(rubs.size());
    // One row per station, plus the caption and one empty row between neighbouring profiles. Two
    // profiles of 10 and 8 stations with caption and empty row need 1 + 18 + 1 = 20 rows.
    int rowCount = AddCapTab ? 1 : 0;
    for (int i = 0; i < profCount; ++i)
        rowCount += FAllDrawProf.GetItem(i)->LstDateProf().Count();
    if (AddEmptyRow)
        rowCount += profCount - 1;
    // Going through zero rows drops the rows of an earlier export, so cells not written below,
    // such as those of the separating rows, do not show old texts.
    SetGridRowCount(StringsGrid, 0);
    SetGridRowCount(StringsGrid, rowCount);
    SetGridColCount(StringsGrid, colCount);

    if (AddCapTab) {
        TStringsArray& caption = StringsGrid[0];
        caption[0] = DenColNrProf;
        if (AddColCode)
            caption[1] = DenColCodPct;
        for (size_t b = 0; b < rubs.size(); ++b)
            caption[firstBandCol + int(b)] =
                rubs[b].Rlmb2.isEmpty() ? rubs[b].Rlmb1
                                        : rubs[b].Rlmb1 + QStringLiteral(" / ") + rubs[b].Rlmb2;
    }

    // One entry per column, first with defaults, then overwritten by position; the indexes must
    // follow the same layout as the caption and the texts.
    std::vector<ColumnSettings> columns(size_t(colCount), ColumnSettings{});
    // The column is wider when the number is followed by the kilometre position.
    columns[0] = {taCenter, AddKmToNr ? 15 : 8};
    if (AddColCode)
        columns[1] = {taCenter, 12};
    for (size_t b = 0; b < rubs.size(); ++b)
        columns[size_t(firstBandCol) + b] =
            BandColumn(rubs[b].Ridx, FAllCfgPT.NrZecCote, FAllCfgPT.NrZecDist);
    ColAlign.clear();
    ColXlWidths.clear();
    ValueTypes.clear();
    NumericDecimals.clear();
    for (const ColumnSettings& c : columns) {
        ColAlign.append(c.Align);
        ColXlWidths.append(c.Width);
        ValueTypes.append(c.Type);
        NumericDecimals.append(c.Decimals);
    }

    MergedFromRow.clear();
    MergedRows.clear();
    // Walks down the grid with the same caption, station and empty-row rules that gave rowCount;
    // the two must change together or texts land outside the grid.
    int row = AddCapTab ? 1 : 0;
    for (int i = 0; i < profCount; ++i) {
        const TDrawProf& prof = *FAllDrawProf.GetItem(i);
        const int stations = prof.LstDateProf().Count();
        const QString number =
            AddKmToNr ? prof.NrProfil + u' ' + prof.GetKmMFormatated(prof.KMM) : prof.NrProfil;
        prof.GridSetValue(0, row, StringsGrid, number);
        if (AddColCode)
            prof.GridSetRubCods(1, row, StringsGrid);
        for (size_t b = 0; b < rubs.size(); ++b)
            FillBandColumn(prof, rubs[b].Ridx, firstBandCol + int(b), row, StringsGrid);
        // Each pair gives a profile's first row and its number of rows. In the example of 10 and 8
        // stations with caption and empty row, the pairs are (1, 10) and (12, 8).
        MergedFromRow.append(row);
        MergedRows.append(stations);
        // After the last profile this also steps over an empty row that rowCount does not contain;
        // nothing is written there.
        row += stations + (AddEmptyRow ? 1 : 0);
    }
}

// For callers that need the texts only: the column settings and merge ranges are computed by the
// full overload and then dropped.
void TDrawAllProf::SaveAllProfToDataGrid(bool AddCapTab, bool AddColCode, bool AddKmToNr,
                                         bool AddEmptyRow, const QString& DenColNrProf,
                                         const QString& DenColCodPct, TStringsGrid& StringsGrid) {
    TAlignments aligns;
    TColXlWidths widths;
    TValueTypes types;
    TNumericDecimals decimals;
    TMergedFromRow mergedFrom;
    TMergedRows mergedRows;
    SaveAllProfToDataGrid(AddCapTab, AddColCode, AddKmToNr, AddEmptyRow, DenColNrProf, DenColCodPct,
                          aligns, widths, types, decimals, mergedFrom, mergedRows, StringsGrid);
}
