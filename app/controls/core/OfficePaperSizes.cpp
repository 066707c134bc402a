/*
 * Lists the papers of two office programs, 42 each, and finds a substitute of equal size within
 * one table. A code has meaning only together with its table: 9 is A5 in the first and A4 in the
 * second. The search runs forward from the given code's entry, so the order of the entries decides
 * which substitute comes first. Calling it again with the code it returned steps through the
 * remaining papers of that size.
 */
#include "OfficePaperSizes.h"

#include <cmath>

using namespace Qt::StringLiterals;

// Sizes in inch as the names give them (millimetres / 25.4 rounded to 4
// decimals), except E size sheet 33 x 44, Envelope #12 4.75 x 11, Envelope B6
// wider than high, and the custom size 8.5 x 11.
const TPaperSizeTable WordPaperSizes = {{
    {0, 10.0, 14.0, u"10 in. x 14 in."_s},
    {1, 11.0, 17.0, u"11 in. x 17 in."_s},
    {2, 8.5, 11.0, u"Letter (8-1/2 in. x 11 in.)"_s},
    {3, 8.5, 11.0, u"Letter Small (8-1/2 in. x 11 in.)"_s},
    {4, 8.5, 14.0, u"Legal (8-1/2 in. x 14 in.)"_s},
    {5, 7.5, 10.5, u"Executive (7-1/2 in. x 10-1/2 in.)"_s},
    {6, 11.6929, 16.5354, u"A3 (297 mm x 420 mm)"_s},
    {7, 8.2677, 11.6929, u"A4 (210 mm x 297 mm)"_s},
    {8, 8.2677, 11.6929, u"A4 Small (210 mm x 297 mm)"_s},
    {9, 5.8268, 8.2677, u"A5 (148 mm x 210 mm)"_s},
    {10, 9.8425, 13.937, u"B4 (250 mm x 354 mm)"_s},
    {11, 7.1654, 10.1181, u"B5 (182 mm x 257 mm)"_s},
    {12, 17.0, 22.0, u"C size sheet (17 in. x 22 in.)"_s},
    {13, 22.0, 34.0, u"D size sheet (22 in. x 34 in.)"_s},
    {14, 33.0, 44.0, u"E size sheet (34 in. x 44 in.)"_s},
    {15, 8.5, 13.0, u"German Legal Fanfold (8-1/2 in. x 13 in.)"_s},
    {16, 8.5, 12.0, u"German Std. Fanfold 8.5 in. \u00D7 12 in."_s},
    {17, 14.875, 11.0, u"U.S. Standard Fanfold (14-7/8 in. x 11 in.)"_s},
    {18, 8.5, 13.0, u"Folio (8-1/2 in. x 13 in.)"_s},
    {19, 17.0, 11.0, u"Ledger (17 in. x 11 in.)"_s},
    {20, 8.5, 11.0, u"Note (8-1/2 in. x 11 in.)"_s},
    {21, 8.4646, 10.8268, u"Quarto (215 mm x 275 mm)"_s},
    {22, 5.5, 8.5, u"Statement (5-1/2 in. x 8-1/2 in.)"_s},
    {23, 11.0, 17.0, u"Tabloid (11 in. x 17 in.)"_s},
    {24, 3.875, 8.875, u"Envelope #9 (3-7/8 in. x 8-7/8 in.)"_s},
    {25, 4.125, 9.5, u"Envelope #10 (4-1/8 in. x 9-1/2 in.)"_s},
    {26, 4.5, 10.375, u"Envelope #11 (4-1/2 in. x 10-3/8 in.)"_s},
    {27, 4.75, 11.0, u"Envelope #12 (4-1/2 in. x 11 in.)"_s},
    {28, 5.0, 11.5, u"Envelope #14 (5 in. x 11-1/2 in.)"_s},
    {29, 9.8425, 13.8976, u"Envelope B4 (250 mm x 353 mm)"_s},
    {30, 6.9291, 9.8425, u"Envelope B5 (176 mm x 250 mm)"_s},
    {31, 6.9291, 4.9213, u"Envelope B6 (176 mm x 125 mm)"_s},
    {32, 12.7559, 18.0315, u"Envelope C3 (324 mm x 458 mm)"_s},
    {33, 9.0157, 12.7559, u"Envelope C4 (229 mm x 324 mm)"_s},
    {34, 6.378, 9.0157, u"Envelope C5 (162 mm x 229 mm)"_s},
    {35, 4.4882, 6.378, u"Envelope C6 (114 mm x 162 mm)"_s},
    {36, 4.4882, 9.0157, u"Envelope C65 (114 mm x 229 mm)"_s},
    {37, 4.3307, 8.6614, u"Envelope DL (110 mm x 220 mm)"_s},
    {38, 4.3307, 9.0551, u"Envelope Italy (110 mm x 230 mm)"_s},
    {39, 3.875, 7.5, u"Envelope Monarch (3-7/8 in. x 7-1/2 in.)"_s},
    {40, 3.625, 6.5, u"Envelope Personal (3-5/8 in. x 6-1/2 in.)"_s},
    {41, 8.5, 11.0, u"Custom size"_s},
}};

// Code and index differ here, so an entry must be looked up by its id: A4 has code 9 at index 3,
// while index 9 holds the D size sheet with code 25. Codes 1 to 41 occur once each. The
// user-defined size has to stay last, because the search treats the last entry specially by
// position, not by code; 41 is an ordinary paper in this table. Removing an entry without changing
// the array size would leave a zeroed one at the end.
const TPaperSizeTable ExcelPaperSizes = {{
    {16, 10.0, 14.0, u"10 in. x 14 in."_s},
    {17, 11.0, 17.0, u"11 in. x 17 in."_s},
    {8, 11.6929, 16.5354, u"A3 (297 mm x 420 mm)"_s},
    {9, 8.2677, 11.6929, u"A4 (210 mm x 297 mm)"_s},
    {10, 8.2677, 11.6929, u"A4 Small (210 mm x 297 mm)"_s},
    {11, 5.8268, 8.2677, u"A5 (148 mm x 210 mm)"_s},
    {12, 9.8425, 13.937, u"B4 (250 mm x 354 mm)"_s},
    {13, 7.1654, 10.1181, u"B5 (182 mm x 257 mm)"_s},
    {24, 17.0, 22.0, u"C size sheet (17 in. x 22 in.)"_s},
    {25, 22.0, 34.0, u"D size sheet (22 in. x 34 in.)"_s},
    {20, 4.125, 9.5, u"Envelope #10 (4-1/8 in. x 9-1/2 in.)"_s},
    {21, 4.5, 10.375, u"Envelope #11 (4-1/2 in. x 10-3/8 in.)"_s},
    {22, 4.75, 11.0, u"Envelope #12 (4-1/2 in. x 11 in.)"_s},
    {23, 5.0, 11.5, u"Envelope #14 (5 in. x 11-1/2 in.)"_s},
    {19, 3.875, 8.875, u"Envelope #9 (3-7/8 in. x 8-7/8 in.)"_s},
    {33, 9.8425, 13.8976, u"Envelope B4 (250 mm x 353 mm)"_s},
    {34, 6.9291, 9.8425, u"Envelope B5 (176 mm x 250 mm)"_s},
    {35, 6.9291, 4.9213, u"Envelope B6 (176 mm x 125 mm)"_s},
    {29, 12.7559, 18.0315, u"Envelope C3 (324 mm x 458 mm)"_s},
    {30, 9.0157, 12.7559, u"Envelope C4 (229 mm x 324 mm)"_s},
    {28, 6.378, 9.0157, u"Envelope C5 (162 mm x 229 mm)"_s},
    {31, 4.4882, 6.378, u"Envelope C6 (114 mm x 162 mm)"_s},
    {32, 4.4882, 9.0157, u"Envelope C65 (114 mm x 229 mm)"_s},
    {27, 4.3307, 8.6614, u"Envelope DL (110 mm x 220 mm)"_s},
    {36, 4.3307, 9.0551, u"Envelope (110 mm x 230 mm)"_s},
    {37, 3.875, 7.5, u"Envelope Monarch (3-7/8 in. x 7-1/2 in.)"_s},
    {38, 3.625, 6.5, u"Envelope (3-5/8 in. x 6-1/2 in.)"_s},
    {26, 33.0, 44.0, u"E size sheet (34 in. x 44 in.)"_s},
    {7, 7.5, 10.5, u"Executive (7-1/2 in. x 10-1/2 in.)"_s},
    {41, 8.5, 13.0, u"German Legal Fanfold (8-1/2 in. x 13 in.)"_s},
    {40, 8.5, 12.0, u"German Std. Fanfold 8.5 in. \u00D7 12 in."_s},
    {39, 14.875, 11.0, u"U.S. Standard Fanfold (14-7/8 in. x 11 in.)"_s},
    {14, 8.5, 13.0, u"Folio (8-1/2 in. x 13 in.)"_s},
    {4, 17.0, 11.0, u"Ledger (17 in. x 11 in.)"_s},
    {5, 8.5, 14.0, u"Legal (8-1/2 in. x 14 in.)"_s},
    {1, 8.5, 11.0, u"Letter (8-1/2 in. x 11 in.)"_s},
    {2, 8.5, 11.0, u"Letter Small (8-1/2 in. x 11 in.)"_s},
    {18, 8.5, 11.0, u"Note (8-1/2 in. x 11 in.)"_s},
    {15, 8.4646, 10.8268, u"Quarto (215 mm x 275 mm)"_s},
    {6, 5.5, 8.5, u"Statement (5-1/2 in. x 8-1/2 in.)"_s},
    {3, 11.0, 17.0, u"Tabloid (11 in. x 17 in.)"_s},
    {256, 8.5, 11.0, u"User-defined"_s},
}};

// Letter in the word processor's table goes from code 2 to 3, then 20, then 41, and the next call
// returns false. Each hit lies further down the table, so a caller that repeats the call while it
// returns true comes to an end.
bool FindEqualPaperSize(const TPaperSizeTable& Table, int& Code) {
    // Table sizes have at most four decimals, so different ones are at least 0.0001 apart and this
    // tolerance cannot mix them up. B4 and Envelope B4, 13.937 and 13.8976 high, stay distinct.
    constexpr double tolerance = 1e-8;
    // The last entry is never a starting point.
    std::size_t found = Table.size();
    for (std::size_t i = 0; i + 1 < Table.size(); ++i)
        if (Table[i].id == Code) {
            found = i;
            break;
        }
    // The table size serves as the "not found" mark. An unknown code ends here, and so does the
    // code of the last entry.
    if (found == Table.size())
        return false;
    const TPaperSizeItem& item = Table[found];
    // This loop does include the last entry, so the custom size can be a result though not a
    // start. Width and height must both agree, so Ledger, 17 x 11, does not match Tabloid, 11 x
    // 17.
    for (std::size_t i = found + 1; i < Table.size(); ++i)
        if (std::abs(Table[i].WpagInch - item.WpagInch) < tolerance &&
            std::abs(Table[i].HpagInch - item.HpagInch) < tolerance) {
            // The only write to the caller's code, made once a match is certain.
            Code = Table[i].id;
            return true;
        }
    return false;
}
