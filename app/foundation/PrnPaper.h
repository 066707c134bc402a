#pragma once

#include "PageUM.h"

#include <QString>

class TIniFis;

// The geometry of a sheet for drawing: page, printable area and frame area,
// the left and top printer and frame margins and the frame line width, scaled
// into drawing lengths.
struct TPaperProp {
    double Wpag = 0, Hpag = 0;
    double Wprn = 0, Hprn = 0;
    double Wchen = 0, Hchen = 0;
    double MgPrinStg = 0, MgPrinSus = 0;
    double MgChenStg = 0, MgChenSus = 0;
    double GrChen = 0;
};

// One page setup: printer, paper and bin, orientation, the printer's
// unprintable margins, and the frame the program draws on the sheet. Paper
// sizes and printer margins are in inch; the frame margins and the frame line
// width are in the page unit. A plain value, copied by assignment.
struct TPrnPaper {
    TPrnPaper() { Init(puMM, false); }

    QString PrinterName; // "None" when no printer is chosen
    int PaperSource = 0; // the printer's paper bin; 0 the driver's default
    int Orientation = 0; // 0 portrait, 1 landscape
    QString PaperName;   // the driver's name of the paper
    QString PrintArea;   // the printable area as shown, e.g. "209.51 x 296.51 mm"
    double WpagInch = 0, HpagInch = 0;
    // Unprintable margins: left, right, top, bottom.
    double MgPrinStgInch = 0, MgPrinDreInch = 0, MgPrinSusInch = 0, MgPrinJosInch = 0;
    // Frame margins: left, right, top, bottom.
    double MgChenStg = 0, MgChenDre = 0, MgChenSus = 0, MgChenJos = 0;
    double GrChen = 0;      // frame line width
    double CorAreaInch = 0; // half of it widens each printer margin
    bool DrawChen = false;  // the sheet gets a frame

    TPageUM PageUM() const { return FPageUM; }
    // Converts the frame margins (not the line width) into the new unit.
    void SetPageUM(TPageUM pageUM);

    // Letter in inch or A4 in millimetres, no printer, with the frame margins
    // of a map plan (and its frame) or of a profile sheet (without frame).
    void Init(TPageUM pageUM, bool isMapPlan);
    // Every field equal; reals within 1e-12, texts case-sensitively.
    bool IsEqualWith(const TPrnPaper& other) const;
    // With a frame, raises each frame margin to the printer margin plus half
    // the correction and half the line width, and puts a margin that leaves no
    // room for the frame back to that minimum. Printer values are taken in
    // `pageUM`.
    void VerValPlnMargini(TPageUM pageUM);
    // Printer, paper, bin, sizes, margins, orientation and printable area of
    // the current printer. A printer whose driver does not tell its papers
    // keeps the paper, bin, sizes and margins as they were.
    void ReadFromPrinter();
    // The sheet in drawing lengths at scale 1:scFact: metres for a millimetre
    // page (mm × scFact / 1000), feet for an inch page (inch × scFact / 12).
    TPaperProp GetPaperProp(double scFact) const;
    // Distance in mm of a report footer of that height from the bottom edge:
    // 3 mm above the footer's room within the bottom frame margin, or just
    // inside the printable area when that is lower.
    double GetFooterMarginMM(double footerHeightMM) const;
    bool IsPaperPortraitA4() const;
    bool IsPaperLandscapeA3() const;
    // "A4", "A3" or empty.
    QString GetPaperA4OrA3() const;
    // Turns a portrait sheet a quarter clockwise: margins move round with it.
    void ChangePageToLandscape();
    // Width and height inside the frame margins, in inch.
    double GetWchenInch() const;
    double GetHchenInch() const;

    // The page setup's keys in a settings section; the current values are the
    // defaults (after Init(puMM, false) with useInit). Nothing for no file.
    void ReadFromIniFile(const TIniFis* iniFis, const QString& section, bool useInit);
    void WriteToIniFile(TIniFis* iniFis, const QString& section) const;

private:
    TPageUM FPageUM = puMM;
};
