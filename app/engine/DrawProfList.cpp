/*
 * Keeps the profiles in a vector of owning pointers and hands out plain pointers, which stay valid
 * while the list grows but not after their profile is deleted or the list cleared. Appending a
 * profile binds it to the list's current view and LISP program, whereas inserting leaves its
 * bindings alone. The zoom box is reset by Clear, widened while pieces are drawn and passed to the
 * view by ZoomAll.
 */
#include "DrawProfList.h"

#include "PreviewView.h"
#include "RealLimits.h"

TLstDrawProf::TLstDrawProf() {
    Clear();
}

TLstDrawProf::~TLstDrawProf() = default;

void TLstDrawProf::Clear() {
    FItems.clear();
    // The box starts inside out, so the first piece taken in by min and max replaces all four
    // values.
    XZoomMin = RealMaxVal;
    YZoomMin = RealMaxVal;
    XZoomMax = RealMinVal;
    YZoomMax = RealMinVal;
}

TDrawProf* TLstDrawProf::GetItem(int Index) const {
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FItems[std::size_t(Index)].get();
}

// Copies the values of this moment: a LspContainer set on the list later does not reach profiles
// already in it, unlike a view given through SetDraw2D.
void TLstDrawProf::Bind(TDrawProf& ADrawProf) const {
    ADrawProf.SetDraw2D(FDraw2D);
    ADrawProf.LspContainer = LspContainer;
    ADrawProf.IsLspContainer = IsLspContainer;
}

TDrawProf* TLstDrawProf::AddItemProf() {
    return AddItemProf(std::make_unique<TDrawProf>());
}

TDrawProf* TLstDrawProf::AddItemProf(std::unique_ptr<TDrawProf> ADrawProf) {
    Bind(*ADrawProf);
    FItems.push_back(std::move(ADrawProf));
    return FItems.back().get();
}

bool TLstDrawProf::InsertItemProf(int Index, std::unique_ptr<TDrawProf>&& ADrawProf) {
    if (Index < 0 || Index > Count() || !ADrawProf)
        return false;
    FItems.insert(FItems.begin() + Index, std::move(ADrawProf));
    return true;
}

void TLstDrawProf::DeleteItemProf(int Index) {
    if (Index >= 0 && Index < Count())
        FItems.erase(FItems.begin() + Index);
}

std::vector<std::unique_ptr<TDrawProf>> TLstDrawProf::TakeAllItems() {
    std::vector<std::unique_ptr<TDrawProf>> taken = std::move(FItems);
    // Besides making sure the vector is empty after the move, this resets the zoom box.
    Clear();
    return taken;
}

TDrawProf* TLstDrawProf::FindProf(const QString& Hnd, const QString& NrProf) const {
    std::vector<TDrawProf*> profs;
    profs.reserve(FItems.size());
    for (const auto& prof : FItems)
        profs.push_back(prof.get());
    return FindProf(profs, Hnd, NrProf);
}

TDrawProf* TLstDrawProf::FindProf(const std::vector<TDrawProf*>& Profs, const QString& Hnd,
                                  const QString& NrProf) {
    if (Hnd.isEmpty())
        return nullptr;
    TDrawProf* lastWithHandle = nullptr;
    for (TDrawProf* prof : Profs) {
        if (!prof || prof->Hnd != Hnd)
            continue;
        if (prof->NrProfil == NrProf)
            return prof;
        lastWithHandle = prof;
    }
    return lastWithHandle;
}

void TLstDrawProf::SetDraw2D(TPreviewView* Value) {
    FDraw2D = Value;
    for (const auto& prof : FItems)
        prof->SetDraw2D(Value);
}

void TLstDrawProf::ZoomAll() {
    if (FDraw2D)
        FDraw2D->DoZoomAll(XZoomMin, YZoomMin, XZoomMax, YZoomMax);
}
