#include "FisRtb.h"

#include "FctStrEdit.h"

namespace {

// Bands 8 ... 11 exist only in longitudinal profiles.
constexpr int FirstLongOnlyBand = 8;
constexpr int LongOnlyBandCount = 4;

bool InRubTable(int index) {
    return index >= 0 && index < RtbTlin.size() && index < RtbLmb1.size() && index < RtbLmb2.size();
}

} // namespace

QString GetRubCaption(int index, int mode) {
    if (!InRubTable(index))
        return QString();
    switch (mode) {
    case 0:
        return TrimSpaces(RtbLmb1[index]);
    case 1:
        return TrimSpaces(RtbLmb2[index]);
    case 2:
        if (RtbLmb1[index].isEmpty() && RtbLmb2[index].isEmpty())
            return QString();
        return TrimSpaces(RtbLmb1[index] + QStringLiteral(" / ") + RtbLmb2[index]);
    default:
        return QString();
    }
}

QString GetRubCaptionByIndex(int index, int mode) {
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

int GetRubLineKind(int index) {
    if (!InRubTable(index))
        return lmNoLines;
    return index < RubFixedCount ? GetRubFixedLineKind(index, lmNoLines) : RtbTlin[index];
}

void FillRubListPL(TRubList& list, int mode, int colorFixed, int colorAdded) {
    list.clear();
    for (int i = 0; i < RtbTlin.size(); ++i)
        list.append({GetRubCaption(i, mode), i < RubFixedCount ? colorFixed : colorAdded});
}

void FillRubListPT(TRubList& list, int mode, int colorFixed, int colorAdded) {
    list.clear();
    for (int i = 0; i < RtbTlin.size(); ++i) {
        if (i >= FirstLongOnlyBand && i < RubFixedCount)
            continue;
        list.append({GetRubCaption(i, mode), i < RubFixedCount ? colorFixed : colorAdded});
    }
}

int GetRubIndexFromPT(int index, bool isFull) {
    if (RtbTlin.isEmpty() || index < 0)
        return -1;
    const qsizetype full =
        isFull || index < FirstLongOnlyBand ? index : qsizetype(index) + LongOnlyBandCount;
    return full < RtbTlin.size() ? int(full) : -1;
}

int GetRubIndexToPT(int index, bool isFull) {
    if (RtbTlin.isEmpty() || index < 0)
        return -1;
    if (isFull || index < FirstLongOnlyBand)
        return index;
    return index >= RubFixedCount ? index - LongOnlyBandCount : -1;
}
