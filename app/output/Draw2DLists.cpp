/*
 * Holds the list operations that check their input first and quietly do nothing for a bad index, a
 * short polyline or a null pointer.
 */
#include "Draw2DLists.h"

void TLineLst::SetLine(int Index, const LineRec& Value) {
    if (Index < 0 || Index >= Count())
        return;
    FItems[std::size_t(Index)] = Value;
}

void TObjPoly::AddVxClose() {
    if (FVertices.size() < 2)
        return;
    const Point2DRec first = FVertices.front();
    FVertices.push_back(first);
}

void TPolyLst::AddPoly(std::unique_ptr<TObjPoly> AObjPoly) {
    if (AObjPoly)
        FItems.push_back(std::move(AObjPoly));
}
