#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// One text of a profile-table band: its text, the centre along the band and
// its width across the band (kept for the caller).
struct PosTxtRub {
    QString Txt;
    double Xmc = 0;
    double Wtxt = 0;
};

// The texts of one band, drawn across the band, so that along the band each
// takes up the text height. Optimise moves them apart along the band so that
// neighbours do not overlap, within the band's margins.
class TLstTxtRub {
public:
    double Ymc = 0;
    double Htxt = 0;
    double DstMgStart = 15;
    double DstMgEnd = 15;

    int Count() const { return static_cast<int>(FCount); }
    // Empties the list; the texts' buffers stay for the texts added next.
    void Clear() { FCount = 0; }
    // Clear, with the texts' memory handed on: their buffers go to the next
    // list that takes texts on this thread.
    void Release();
    // The text added, its units copied into the buffer of a text cleared
    // before, which grows only when it is too short or not the list's alone.
    PosTxtRub& AddTxt(QStringView ATxt, double AXmc, double AWtxt);
    // Throws std::out_of_range for an index outside 0..Count-1.
    const PosTxtRub& GetItemPosTxt(int Index) const;
    // Ignores an index outside 0..Count-1.
    void SetItemPosTxt(int Index, const PosTxtRub& Value);
    // Sorts the texts by their centres and moves crowded runs apart; with fewer
    // than two texts or no height nothing changes.
    void Optimise();

private:
    // The first FCount items are the list; those after them keep buffers.
    std::vector<PosTxtRub> FItems;
    std::size_t FCount = 0;
};
