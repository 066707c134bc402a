#pragma once

#include "Draw2DTypes.h"

#include <QString>

// Small routines of the profile engine: rounding of reference levels,
// chainage texts, text justification, slopes and the preview pen of a CAD
// line type.

// X rounded down to N decimals (N < 0 rounds to tens, hundreds, ...): the
// integer part of X·10^N, one less for a negative X, divided by 10^N. X·10^N
// within a relative 1e-9 of a whole number counts as that number, so 0.29
// keeps 2 decimals as 0.29; a negative multiple of 10^-N still goes one step
// lower (-2.5 with N = 1 gives -2.6).
double FloorToDec(double X, int N);

// The chainage text "[" DenKm km sign metres DenM "]": km the whole
// kilometres of |Dist| (FactKm per kilometre), with "-" in front for a
// negative Dist; the sign "-" for a negative Dist, else "+"; the metres left
// with NrZecM decimals, zero-padded to NrCharM characters. 1234.5 with 1000,
// 2, 6, "Km", "" gives "[Km1+234.50]", -1234.5 gives "[Km-1-234.50]". A
// kilometre length that gives no finite count of kilometres counts none.
QString FormatKmM(double Dist, double FactKm, int NrZecM, int NrCharM, const QString& DenKm,
                  const QString& DenM);

// The settings' text positions 0 ... 8 as the CAD host's justification: H 0
// left, 1 centre, 2 right; V 0 baseline, 2 middle, 3 top. Anything else is
// (0, 0).
inline void TextAlignToJustify(int Align, int& H, int& V) {
    if (Align < 0 || Align > 8) {
        H = 0;
        V = 0;
        return;
    }
    constexpr int rows[] = {0, 2, 3};
    H = Align % 3;
    V = rows[Align / 3];
}

// (ZB - ZA) / |D| in percent, or per mille; 0 when |D| <= 1e-10.
double SlopeBetween(double ZA, double ZB, double D, bool PerMille);
// The length along the slope of a horizontal distance D rising ZB - ZA.
double Dist3D(double ZA, double ZB, double D);

// The pen that previews a CAD line type: solid for none or "CONTINUOUS" (any
// case), dash-dot when the name holds "AX" (any case), else dotted.
TPenStyle LineTypePenStyle(const QString& Name);

// The drawing font that the CAD font catalogue selects for the name of
// "name;file".
QString CatalogueDrawFont(const QString& NameAndFile);
// True when "name;file" names an SHX font.
bool IsShxFontSpec(const QString& NameAndFile);
