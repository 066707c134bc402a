/*
 * Keeps the shared colours, layer names and captions of profile drawing, and one list of split
 * pieces per thread. The shared values are plain globals without a lock. The split list has to be
 * acquired on a thread before LstDrawProfSplit returns one there.
 */
#include "DrawProfModule.h"

#include "DrawProfList.h"
#include "FisLay.h"

#include <memory>

TColor PrfTabColor = 0;
TColor PrfCodesColor = 0;
QString PrfTabLayer;
QString PrfCodesLayer;
QString PrfCaptionFreeConnectedPT;
QString PrfCaptionUnconnectedPT;

namespace {

// Red 255, green 0, blue 255.
constexpr TColor Magenta = 0x00FF00FF;

// One per thread: profiles drawn on several threads each split into their
// thread's list.
std::unique_ptr<TLstDrawProf>& SplitList() {
    thread_local std::unique_ptr<TLstDrawProf> list;
    return list;
}

} // namespace

void LoadProfLayers(const QString& LayFile, TLayTable& Layers) {
    if (Layers.LoadLayFile(LayFile)) {
        PrfTabColor = Layers.GetLayCategoryColor(QStringLiteral("PRF_TAB"));
        PrfTabLayer = Layers.GetLayCategoryName(QStringLiteral("PRF_TAB"));
        PrfCodesColor = Layers.GetLayCategoryColor(QStringLiteral("PRF_CODES"));
        PrfCodesLayer = Layers.GetLayCategoryName(QStringLiteral("PRF_CODES"));
        return;
    }
    PrfTabColor = 0;
    PrfCodesColor = Magenta;
    PrfTabLayer.clear();
    PrfCodesLayer.clear();
}

TLstDrawProf* LstDrawProfSplit() {
    return SplitList().get();
}

bool AcquireLstDrawProfSplit() {
    // False tells a nested caller that the list belongs to someone further out, who still needs it
    // and releases it.
    if (SplitList())
        return false;
    SplitList() = std::make_unique<TLstDrawProf>();
    return true;
}

void ReleaseLstDrawProfSplit() {
    SplitList().reset();
}

void ResetDrawProfModuleValues() {
    PrfTabColor = 0;
    PrfCodesColor = 0;
    PrfTabLayer.clear();
    PrfCodesLayer.clear();
    PrfCaptionFreeConnectedPT.clear();
    PrfCaptionUnconnectedPT.clear();
    // Frees the list of the calling thread only; those of other threads stay.
    ReleaseLstDrawProfSplit();
}
