#pragma once

#include "FisRtb.h"

#include <QString>

#include <vector>

// One row of the table drawn under a profile. Heights are millimetres of the
// plotted sheet (inches in the imperial system) until SetDimUMtoUG gives the
// drawing-unit values.
//
// Ridx names the band's row of the band table: 0 point names, 1 point codes,
// 2 slopes, 3 levels, 4 and 5 partial and cumulative horizontal distances,
// 6 and 7 partial and cumulative distances along the slope, 8 cross-section
// numbers, 9 kilometre and hectometre marks, 10 and 11 object rows; 12 and up
// are added bands.
struct TabRubRec {
    double Hrub = 0;  // row height
    double HCtxt = 0; // caption text height
    double WCtxt = 0; // caption width factor
    double HDtxt = 0; // data text height
    double WDtxt = 0; // data width factor
    int Ridx = 0;
    QString Rlmb1; // caption in the first language
    QString Rlmb2; // caption in the second language
    TLinMode Tlin = lmNoLines;
    double HrubUG = 0; // Hrub in drawing units, 0 until converted
    double HCtxtUG = 0;
    double HDtxtUG = 0;

    bool operator==(const TabRubRec&) const = default;
};

// The bands of the slope row and of the two object rows.
inline constexpr int RubDeclivIndex = 2;
inline constexpr int RubObjDistIndex = 10;
inline constexpr int RubObjCumIndex = 11;

// The rows of a table, top to bottom.
class TLstTabRub {
public:
    int Count() const { return int(FItems.size()); }
    // Empties the list; the drawing-unit values count as not computed.
    void Clear();

    // Appends a row with drawing-unit values 0; a predefined band keeps its
    // fixed line kind, an added band takes ATlin.
    void AddLstRub(double AHrub, double AHCtxt, double AWCtxt, double AHDtxt, double AWDtxt,
                   int ARidx, const QString& ARlmb1, const QString& ARlmb2, TLinMode ATlin);
    void AddLstRub(const TabRubRec& ARub);

    // Throws std::out_of_range for an index outside the list.
    TabRubRec GetItemRubTab(int Index) const;
    // Ignored for an index outside the list.
    void SetItemRubTab(int Index, const TabRubRec& Value);

    // Once per list: every row's heights times Ammpl (drawing units per
    // plotted millimetre) into its drawing-unit values. Nothing for an empty
    // list or when they were computed since the last Clear.
    void SetDimUMtoUG(double Ammpl);
    bool IsChangedToUM() const { return FIsChangedToUM; }
    // False makes the next SetDimUMtoUG convert the heights again.
    void SetIsChangedToUM(bool Value) { FIsChangedToUM = Value; }

    bool TabHasRubObj() const;
    bool TabHasRubDecliv() const;

private:
    std::vector<TabRubRec> FItems;
    bool FIsChangedToUM = false;
};

// The fonts of one profile. ToWin names draw and measure the previews, ToCad
// names go into the LISP program; the flags tell that the CAD font is an SHX
// font. FontDefUni shows the characters the chosen fonts lack.
struct TFontsProf {
    QString FontDefUni = QStringLiteral("ARIAL");
    QString FontCapTabToWin = QStringLiteral("ARIAL");
    QString FontDateTabToWin = QStringLiteral("ARIAL");
    QString FontMarkToWin = QStringLiteral("ARIAL");
    QString FontCapTabToCad = QStringLiteral("ARIAL");
    QString FontDateTabToCad = QStringLiteral("ARIAL");
    QString FontMarkToCad = QStringLiteral("ARIAL");
    bool IsShxFontCapTab = false;
    bool IsShxFontDateTab = false;
    bool IsShxFontMark = false;

    // Every name "ARIAL", every flag false.
    void Init() { *this = TFontsProf(); }

    bool operator==(const TFontsProf&) const = default;
};
