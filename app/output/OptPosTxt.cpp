#include "OptPosTxt.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// The units a new text has room for, so that the longer numbers of the
// bands drawn after it fit its buffer.
constexpr qsizetype NewTextRoom = 16;

// The texts of the list released last on this thread (the longest of those
// released since), kept for the buffers of the next list's texts.
thread_local std::vector<PosTxtRub> releasedItems;

} // namespace

void TLstTxtRub::Release() {
    FCount = 0;
    if (FItems.size() > releasedItems.size())
        std::swap(FItems, releasedItems);
    std::vector<PosTxtRub>().swap(FItems);
}

PosTxtRub& TLstTxtRub::AddTxt(QStringView ATxt, double AXmc, double AWtxt) {
    if (FItems.empty())
        std::swap(FItems, releasedItems);
    if (FCount == FItems.size()) {
        PosTxtRub item{QString(), AXmc, AWtxt};
        item.Txt.reserve(std::max(ATxt.size(), NewTextRoom));
        item.Txt.setUnicode(ATxt.data(), ATxt.size());
        FItems.push_back(std::move(item));
    } else {
        PosTxtRub& item = FItems[FCount];
        item.Txt.setUnicode(ATxt.data(), ATxt.size());
        item.Xmc = AXmc;
        item.Wtxt = AWtxt;
    }
    return FItems[FCount++];
}

const PosTxtRub& TLstTxtRub::GetItemPosTxt(int Index) const {
    if (Index < 0 || Index >= Count()) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
    }
    return FItems[static_cast<std::size_t>(Index)];
}

void TLstTxtRub::SetItemPosTxt(int Index, const PosTxtRub& Value) {
    if (Index >= 0 && Index < Count()) {
        FItems[static_cast<std::size_t>(Index)] = Value;
    }
}

void TLstTxtRub::Optimise() {
    const int n = Count();
    const double H = Htxt;
    if (n < 2 || H < 1e-8) {
        return;
    }
    // Texts mostly come in order along the band, where a stable sort would
    // only move them all. Centres that are not numbers leave the order to it.
    const auto byCentre = [](const PosTxtRub& a, const PosTxtRub& b) { return a.Xmc < b.Xmc; };
    const auto outOfOrder = [](const PosTxtRub& a, const PosTxtRub& b) {
        return !(a.Xmc <= b.Xmc);
    };
    const auto end = FItems.begin() + n;
    if (std::adjacent_find(FItems.begin(), end, outOfOrder) != end)
        std::stable_sort(FItems.begin(), end, byCentre);
    auto X = [this](int k) -> double& { return FItems[static_cast<std::size_t>(k)].Xmc; };
    const double half = H / 2;
    const double gap = H / 8;
    double L = X(0) - DstMgStart;
    int i = 0;
    for (;;) {
        while (i < n - 1 && X(i + 1) >= X(i) + H) {
            L = X(i) + half;
            ++i;
        }
        int j = i;
        while (j < n - 1 && X(j) + H > X(j + 1)) {
            ++j;
        }
        const int c = j - i + 1;
        if (c <= 1) {
            return;
        }
        const double R = j == n - 1 ? X(n - 1) + DstMgEnd : X(j + 1) - half;
        const int m = (i + j) / 2;
        const int odd = c % 2;
        const int h = c / 2;
        for (int k = m - odd; k >= m - odd - h + 1; --k) {
            const double d = X(k) - X(k + 1) + H;
            if (d > 0) {
                double s = d + gap;
                if (c % 2 == 0 && k == m) {
                    s /= 2;
                }
                const double x = X(k) - s;
                X(k) = x - half >= L ? x : L + half + gap;
            }
        }
        for (int k = m + 1; k <= m + h; ++k) {
            const double d = X(k - 1) - X(k) + H;
            if (d > 0) {
                const double s = k == m + 1 ? d + gap / 2 : d + gap;
                const double x = X(k) + s;
                X(k) = R > x + half ? x : R - half - gap;
            }
            L = X(k) + half;
        }
        i = j;
    }
}
