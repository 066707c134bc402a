#pragma once

#include "DrawProfModel.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class WorkProgress;

// Where a LISP program of profiles stacks them: the insertion point.
struct TLspStacking {
    double PinsX = 0;
    double PinsY = 0;
};
class TLspContainer;
class TPreviewView;

// The profiles of a job, or the pieces of a split profile: owned, bound to
// one preview view and one LISP program, sorted in the product's order and
// found by handle and number.
class TLstDrawProf {
public:
    TLstDrawProf();
    ~TLstDrawProf();
    TLstDrawProf(const TLstDrawProf&) = delete;
    TLstDrawProf& operator=(const TLstDrawProf&) = delete;

    int Count() const { return int(FItems.size()); }
    // Frees every profile; the zoom box becomes empty (minima 1.6e306,
    // maxima -1.6e306).
    void Clear();

    // The profile, or none for an index outside the list.
    TDrawProf* GetItem(int Index) const;
    TDrawProf* DrawProfItems(int Index) const { return GetItem(Index); }

    // A new profile bound to the list's view, LISP program and output choice.
    TDrawProf* AddItemProf();
    // Binds the profile in the same way and appends it.
    TDrawProf* AddItemProf(std::unique_ptr<TDrawProf> ADrawProf);
    // Inserts the profile unbound at 0 <= Index <= Count and takes it; for
    // any other index it is left with the caller and false is returned.
    bool InsertItemProf(int Index, std::unique_ptr<TDrawProf>&& ADrawProf);
    // Frees and removes the profile; nothing for an index outside the list.
    void DeleteItemProf(int Index);
    // Empties the list and hands over its profiles in order, still bound.
    std::vector<std::unique_ptr<TDrawProf>> TakeAllItems();

    // None when the list is empty or Hnd is; else the first profile whose
    // handle and number both match, else the last one whose handle matches.
    TDrawProf* FindProf(const QString& Hnd, const QString& NrProf) const;
    // The same search among profiles that no list holds, in their order.
    static TDrawProf* FindProf(const std::vector<TDrawProf*>& Profs, const QString& Hnd,
                               const QString& NrProf);
    // Sorts by CompareProfs; profiles that compare equal keep no fixed order.
    void SortProfs();
    // Shows the zoom box in the bound view; nothing without one.
    void ZoomAll();
    // The pieces of a split profile into the bound view's emptied display
    // list: each piece of more than one station is computed, widens the zoom
    // box and is drawn with its dimensions. A full display list is emptied
    // after message 113.
    void LoadSplitPL_ToContainer();

    // Writes every profile, last to first, into the LISP program of the list
    // (appended to an existing file with UseAppend), each drawn in full as
    // LISP at its insertion point; each font of AFontsAndFiles ("name;file")
    // becomes a text style first, a name given again once. False without a
    // LISP program or when the file could not be written; the file errors of
    // the LISP program pass on.
    bool SaveToLspFile(const QString& ALspFile, bool UseAppend, const QStringList& AFontsAndFiles,
                       WorkProgress* Progress);
    // The profiles part of that program: "(qvip N)", every profile last to
    // first drawn in full as LISP, each followed by "(qvcp)", then "(qvsp)";
    // nothing for an empty list. Each of the three calls ends the line
    // written before it. With Stacking each profile is placed at a
    // height that starts at Stacking's PinsY and rises after a profile by
    // its drawn height and DistProfV; the pieces of a split profile (those
    // not at Stacking's PinsX) stand at one height, and their step is the
    // tallest piece's. Profiles drawn as blocks are drawn on LspThreads
    // threads when stacked.
    void WriteProfilesToLsp(WorkProgress* Progress, const TLspStacking* Stacking);

    TPreviewView* Draw2D() const { return FDraw2D; }
    // Binds the list and every profile to the view.
    void SetDraw2D(TPreviewView* Value);

    TLspContainer* LspContainer = nullptr;
    // The threads that draw a stacked program's profiles; 0: as many as the
    // process has CPUs. The program is the same for any number.
    unsigned LspThreads = 0;
    bool IsLspContainer = false;
    // The box that holds all profiles in the view.
    double XZoomMin = 0;
    double YZoomMin = 0;
    double XZoomMax = 0;
    double YZoomMax = 0;

private:
    void Bind(TDrawProf& ADrawProf) const;

    std::vector<std::unique_ptr<TDrawProf>> FItems;
    TPreviewView* FDraw2D = nullptr;
};

// The text style of a font given as "name;file" (both trimmed; no ";": the
// whole text is the name and the file is empty).
void MakeFontTextStyle(TLspContainer& Lsp, const QString& FontAndFile);

// The product's order of profiles, negative when A comes first: longitudinal
// profiles by name (a piece of a split profile by the name before "/" and
// its piece number after the whole profile), then connected cross sections by
// chainage, then unconnected ones by name. Names compare by prefix, number
// and suffix (ProfNameKey).
int CompareProfs(const TDrawProf& A, const TDrawProf& B);

// A name cut for sorting: blanks trimmed; a name ending in a digit has the
// trailing decimal digits as number and the rest (trimmed) as prefix; any
// other has the trailing non-digits as suffix, the digits before them as
// number and the rest (trimmed) as prefix, and when both prefix and number
// are empty the suffix becomes the prefix. Digits are Unicode decimal
// digits; a missing number, or one beyond 64 bits, counts as 0.
struct ProfNameKey {
    QString Prefix;
    quint64 Number = 0;
    QString Suffix;
};
ProfNameKey GetProfNameKey(const QString& Name);
