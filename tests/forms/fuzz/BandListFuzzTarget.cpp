#include <FisRtb.h>
#include <FuzzCheck.h>
#include <core/CfgBandGrid.h>

#include <QString>

#include <cstddef>
#include <cstdint>

// A band-list text as a configuration holds it: whatever the text, its grid
// stored again keeps every row that fits in order and reports the others, and
// the stored text loads and stores unchanged. The first byte chooses the page
// (longitudinal or cross sections), the unit system and the language.
int FuzzBandList(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool isPL = (data[0] & 1) != 0;
    const int unitSystem = (data[0] >> 1) & 1;
    const int language = ((data[0] >> 2) & 3) % 3;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    TRtbTable rtb;
    for (int i = 0; i < 14; ++i) {
        rtb.Lmb1 << QStringLiteral("B%1").arg(i);
        rtb.Lmb2 << QStringLiteral("R%1").arg(i);
        rtb.Tlin << i % 4;
    }

    TBandGridRows grid;
    BandListToGrid(text, language, isPL, rtb, grid);
    FuzzCheck(!grid.isEmpty());
    TBandListTexts stored;
    const bool unique = GridToBandList(grid, isPL, rtb, unitSystem, stored);
    FuzzCheck(unique == (stored.FirstRow == 0));
    FuzzCheck(stored.List1.size() <= BandListFieldLength);
    FuzzCheck(stored.List2.size() <= BandListFieldLength && (isPL || stored.List2.isEmpty()));
    const QString whole = stored.List1 + stored.List2;
    FuzzCheck(whole.count(u';') + stored.Dropped.size() == grid.size());

    TBandGridRows back;
    BandListToGrid(whole, language, isPL, rtb, back);
    qsizetype next = 0;
    for (qsizetype row = 0; row < grid.size(); ++row) {
        if (stored.Dropped.contains(int(row) + 1))
            continue;
        FuzzCheck(next < back.size() && back[next].Object == grid[row].Object);
        ++next;
    }
    TBandListTexts again;
    GridToBandList(back, isPL, rtb, unitSystem, again);
    FuzzCheck(again.List1 == stored.List1 && again.List2 == stored.List2);
    FuzzCheck(again.Dropped.isEmpty());
    return 0;
}
