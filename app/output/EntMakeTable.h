#pragma once

#include <QString>

// The LISP table drawer and its parts, each definition followed by CR LF:
// EntMakeLine (ly pt1 pt2), EntMakeLinePoly (ly wpl pt1 pt2), EntMakeBoxPoly
// (ly wpl pt1 pt2 pt3 pt4), ReplLstItem (idxt item lst), GetLstWuse (LstWcol
// LstMrgCellRow irow rcut), GetHcell (hrow LstHrow LstMrgCellCol icol irow
// rcut isr0), SetHcell (hcell LstHrow LstMrgCellCol icol irow rcut) and
//
//   (DesTabelFromLst po ammpl htxt fonttitle fonttxt UseHmax Hmax SpV SpH
//    SpHcap WLext WLcap WLrow WLcol LstMrgCellRow LstMrgCellCol LstHrow
//    LstWcol LstWtxtCap LstWtxtData LstWrapColData WrapCap LstAlCapH
//    LstAlDataH LstAlLastRowH LstAlDataV AlTitleV TxtTitle1 TxtSubTitle1
//    TxtTitle2 TxtSubTitle2 LstTxtCap LstTxtData UseDraw)
//
// which draws, on layer "0", a table whose top-left corner is po: an optional
// title (two side by side when both titles are given, each with an optional
// subtitle), a caption row (LstTxtCap), the data rows (LstTxtData, one list of
// texts per row) in columns of widths LstWcol. LstHrow gives the heights of
// the title (when there is one), the caption row (when there are captions) and the data rows;
// missing ones are measured. Merges: LstMrgCellRow elements (row c1 c2) join columns c1..c2 of a
// row, LstMrgCellCol elements (col r1 r2) rows r1..r2 of a column (rows counted from 1, columns
// from 0). With UseHmax the table is cut into pieces no higher than Hmax, side by side 10.0 apart.
// Without UseDraw only the size is computed. Returns (seltbl po pomax height width). Calls
// EntMake2, LayOn, GetLngTxt, GetBoxHeight, DesText, DesMText, GetAlignMText and RoundReal.
QString LspFctDesTabelFromLst();
