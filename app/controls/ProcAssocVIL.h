#pragma once

#include "UtilImg.h"

#include <QSize>

// Image lists that follow the light or dark style and the pixel density.
// An association holds lists drawn from the light and the dark collection of
// the program's icons; ChangeAll moves them to the collection of the active
// style and sizes them for a density.

// The size a list takes at ToPPI: the source picture's size (or, without
// one, the list's own) scaled from the default density FromPPI, except that
// 13- and 15-pixel pictures become 19 and 23 pixels at 150 % (within 0.01)
// instead of the rounded products 20 and 23. A size that does not scale
// (a zero density, an overflow) is the list's own.
QSize ImageListSizeForPPI(QSize SourceSize, QSize ListSize, int ToPPI, int FromPPI);

class TProcAssocVIL {
public:
    // The lists are not owned and not touched here; nil entries are allowed.
    TProcAssocVIL(const TImageCollection* AImageCollect_LT,
                  const TImageCollection* AImageCollect_DK, const TLstVirtualImageList& ALstVIL);
    virtual ~TProcAssocVIL() = default;
    TProcAssocVIL(const TProcAssocVIL&) = delete;
    TProcAssocVIL& operator=(const TProcAssocVIL&) = delete;

    // The lists on either collection go to the active style's one (when the
    // style changed since the last call); every list is sized for ToPPI
    // (when the density changed since the last call).
    void ChangeAll(int ToPPI);

protected:
    // No collections, no lists, density 0: ChangeAll has nothing to act on.
    TProcAssocVIL() = default;
    void Associate(const TImageCollection* AImageCollect_LT,
                   const TImageCollection* AImageCollect_DK, const TLstVirtualImageList& ALstVIL);

private:
    const TImageCollection* FImageCollect_LT = nullptr;
    const TImageCollection* FImageCollect_DK = nullptr;
    TLstVirtualImageList FLstVIL;
    bool FLastDarkStyle = false;
    int FLastPPI = 0;
};

// The association a form makes: its own lists followed by the application
// data module's shared lists, on the module's two collections; empty while
// there is no data module.
class TAssocVIL : public TProcAssocVIL {
public:
    explicit TAssocVIL(const TLstVirtualImageList& ALstVIL);
};
