/*
 * Answers questions about the bands of a loaded table: captions, line kinds, display lists, and
 * the conversion between full and cross-section indexes. Cross sections leave out bands 8 to 11,
 * so the added bands move down by 4 there. FillRubListPT and the two index functions must agree on
 * this shift, because a row of that list is a cross-section index. None of it changes the table.
 */
#include "FisRtb.h"

#include "FctStrEdit.h"

namespace {

// Bands 8 ... 11 exist only in longitudinal profiles.
constexpr int FirstLongOnlyBand = 8;
// Together with FirstLongOnlyBand this must end at RubFixedCount (8 + 4 = 12), as the skipped
// range is tested against that constant.
constexpr int LongOnlyBandCount = 4;

} // namespace

bool TRtbTable::InRubTable(int index) const {
    // The lists are public and could differ in length, so the index has to fit all three.
    return index >= 0 && index < Tlin.size() && index < Lmb1.size() && index < Lmb2.size();
}

QString TRtbTable::GetRubCaption(int index, int mode) const {
    if (!InRubTable(index))
        return QString();
    switch (mode) {
    case 0:
        return TrimSpaces(Lmb1[index]);
    case 1:
        return TrimSpaces(Lmb2[index]);
    case 2:
        // Without this test two empty captions would come out as a lone "/".
        if (Lmb1[index].isEmpty() && Lmb2[index].isEmpty())
            return QString();
        return TrimSpaces(Lmb1[index] + QStringLiteral(" / ") + Lmb2[index]);
    default:
        return QString();
    }
}

QString TRtbTable::GetRubCaptionByIndex(int index, int mode) const {
    return GetRubCaption(index, mode);
}

int GetRubFixedLineKind(int index, int def) {
    static constexpr int fixedKinds[RubFixedCount] = {
        lmSmallEnds, lmSmallEnds, lmNoLines,   lmSmallEnds, lmFull,      lmSmallEnds,
        lmFull,      lmSmallEnds, lmSmallEnds, lmNoLines,   lmSmallEnds, lmSmallEnds,
    };
    if (index < 0)
        return lmNoLines;
    return index < RubFixedCount ? fixedKinds[index] : def;
}

int TRtbTable::GetRubLineKind(int index) const {
    if (!InRubTable(index))
        return lmNoLines;
    // The stored kind of a predefined band is ignored, whatever the file held for it.
    return index < RubFixedCount ? GetRubFixedLineKind(index, lmNoLines) : Tlin[index];
}

void TRtbTable::FillRubListPL(TRubList& list, int mode, int colorFixed, int colorAdded) const {
    list.clear();
    for (int i = 0; i < Tlin.size(); ++i)
        list.append({GetRubCaption(i, mode), i < RubFixedCount ? colorFixed : colorAdded});
}

void TRtbTable::FillRubListPT(TRubList& list, int mode, int colorFixed, int colorAdded) const {
    list.clear();
    for (int i = 0; i < Tlin.size(); ++i) {
        // Band 12 therefore lands in row 8, which GetRubIndexFromPT turns back into 12.
        if (i >= FirstLongOnlyBand && i < RubFixedCount)
            continue;
        list.append({GetRubCaption(i, mode), i < RubFixedCount ? colorFixed : colorAdded});
    }
}

int TRtbTable::GetRubIndexFromPT(int index, bool isFull) const {
    if (Tlin.isEmpty() || index < 0)
        return -1;
    // The sum is formed in qsizetype so that a very large index cannot overflow before it is
    // compared with the table's length.
    const qsizetype full =
        isFull || index < FirstLongOnlyBand ? index : qsizetype(index) + LongOnlyBandCount;
    return full < Tlin.size() ? int(full) : -1;
}

int TRtbTable::GetRubIndexToPT(int index, bool isFull) const {
    if (Tlin.isEmpty() || index < 0)
        return -1;
    if (isFull || index < FirstLongOnlyBand)
        return index;
    // Band 12 gives 8 and band 15 gives 11. The upper end of the table is not checked here, unlike
    // in GetRubIndexFromPT.
    return index >= RubFixedCount ? index - LongOnlyBandCount : -1;
}

QString GetRubCaption(int index, int mode) {
    return RtbTable.GetRubCaption(index, mode);
}

QString GetRubCaptionByIndex(int index, int mode) {
    return RtbTable.GetRubCaptionByIndex(index, mode);
}

int GetRubLineKind(int index) {
    return RtbTable.GetRubLineKind(index);
}

void FillRubListPL(TRubList& list, int mode, int colorFixed, int colorAdded) {
    RtbTable.FillRubListPL(list, mode, colorFixed, colorAdded);
}

void FillRubListPT(TRubList& list, int mode, int colorFixed, int colorAdded) {
    RtbTable.FillRubListPT(list, mode, colorFixed, colorAdded);
}

int GetRubIndexFromPT(int index, bool isFull) {
    return RtbTable.GetRubIndexFromPT(index, isFull);
}

int GetRubIndexToPT(int index, bool isFull) {
    return RtbTable.GetRubIndexToPT(index, isFull);
}
