#pragma once

#include "FormLangTable.h"

#include <geometry/FctRect.h>

#include <QString>

class TLangFile;

// The sheet arrangement form without its widgets: its texts and the rules of
// its options and list.

// The list titles for longitudinal profiles and for cross sections.
struct TPrevDrawTexts {
    QString FSprofPL = QStringLiteral("Profile longitudinale:");
    QString FSprofPT = QStringLiteral("Profile transversale:");

    // The texts of the language's lines that are not empty.
    void Load(const TLangFile& lang);
};

// The left panel's width: designed, and the range it is kept in.
inline constexpr int PrevDrawDesignListWidth = 330;
inline constexpr int PrevDrawMinListWidth = 260;
inline constexpr int PrevDrawMaxListWidth = 500;
int ClampListWidth(int width);

// Each item of the alignment group takes this height (at 96 pixels per inch),
// so the group of longitudinal profiles, without the last item, is that much
// lower.
inline constexpr int PlnAlignItemHeight = 16;

// The placement's alignment of an item of the alignment group: left, right,
// centred for any other.
TRectAlignment PlnAlignOfItem(int index);

// A distance entered that differs from the stored one by less than 1e-8 is the
// same distance.
bool PlnDistanceChanged(double stored, double entered);

// The paper unit's text for the unit system; a distance label ends with it in
// brackets, whatever it ended with before.
QString PaperUnitText(int tipSysUnits);
QString WithPaperUnit(const QString& caption, const QString& unit);

// The list's move buttons for the selected row (-1 for none) of count items,
// and where a move by offset takes the row (-1: nowhere).
struct TListMoveButtons {
    bool Up = false;
    bool Down = false;
};
TListMoveButtons ListMoveButtons(int row, int count);
int ListMoveTarget(int row, int offset, int count);

FormLangTable PrevDrawLangTable();
