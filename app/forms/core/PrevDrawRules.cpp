/*
 * Holds the sheet arrangement form's text table and the small rules behind its options and list.
 * The functions keep no state: the form passes in its values and applies the result. Only
 * TPrevDrawTexts::Load changes an object, replacing its two list titles from the language file.
 */
#include "PrevDrawRules.h"

#include <FisLmb.h>
#include <UnitSystems.h>

#include <algorithm>
#include <cmath>

namespace {

using enum LangTextTarget;

// Load finds its two rows by name, so FSprofPL and FSprofPT must be spelled the same here and
// there.
constexpr LangTextLine PrevDrawLines[] = {
    {270, "LabelPlnNrCol", Caption},
    {271, "LabelPlnNrRow", Caption},
    {272, "LabelPlnDistProfV", Caption},
    {273, "LabelPlnDistProfO", Caption},
    {274, "RadioGroupPlnAlign", Caption},
    {275, "RadioGroupPlnAlignItem0", Caption},
    {276, "RadioGroupPlnAlignItem1", Caption},
    {277, "RadioGroupPlnAlignItem2", Caption},
    {278, "RadioGroupPlnAlignItem3", Caption},
    {312, "LabelPlnNamePrinter", Caption},
    {314, "LabelPlnOrPag", Caption},
    {315, "LabelPlnDimPag", Caption},
    {316, "LabelPlnPrintArea", Caption},
    // The window title: the application's name, " - " and the line.
    {484, "FormPrevDraw", Text},
    {485, "ToolButtonLst_MoveUp", Hint},
    {486, "ToolButtonLst_MoveDown", Hint},
    {487, "ButtonClear", Caption},
    {488, "ButtonAranj", Caption},
    {489, "ButtonDraw", Caption},
    {490, "FSprofPL", Text},
    {491, "FSprofPT", Text},
    {492, "LabelPrevProf", Caption},
    {493, "LabelPlnNrStart", Caption},
    {641, "ZoomAll", Hint},
    {642, "ZoomIn", Hint},
    {643, "ZoomOut", Hint},
    {644, "ZoomWin", Hint},
    {645, "Pan", Hint},
};

constexpr double DistTolerance = 1e-8;

} // namespace

FormLangTable PrevDrawLangTable() {
    return PrevDrawLines;
}

void TPrevDrawTexts::Load(const TLangFile& lang) {
    FSprofPL = LangTextOf(lang, PrevDrawLangTable(), "FSprofPL", FSprofPL);
    FSprofPT = LangTextOf(lang, PrevDrawLangTable(), "FSprofPT", FSprofPT);
}

int ClampListWidth(int width) {
    return std::clamp(width, PrevDrawMinListWidth, PrevDrawMaxListWidth);
}

// An index of -1, as with nothing selected, also gives centred.
TRectAlignment PlnAlignOfItem(int index) {
    if (index == 0)
        return TRectAlignment::aLeft;
    if (index == 1)
        return TRectAlignment::aRight;
    return TRectAlignment::aCenter;
}

bool PlnDistanceChanged(double stored, double entered) {
    // Written as a negation so that a NaN counts as changed; 10 and 10.000000001 count as equal.
    return !(std::abs(entered - stored) < DistTolerance);
}

QString PaperUnitText(int tipSysUnits) {
    return tipSysUnits == UnitSystemImperial ? QStringLiteral("inch") : QStringLiteral("mm");
}

QString WithPaperUnit(const QString& caption, const QString& unit) {
    // Cuts at the first bracket, so "Distance (mm)" with inch becomes "Distance (inch)", and a
    // caption without a bracket just gets the unit added.
    return caption.section(u'(', 0, 0).trimmed() + QStringLiteral(" (") + unit + u')';
}

TListMoveButtons ListMoveButtons(int row, int count) {
    return {row > 0, row >= 0 && row < count - 1};
}

int ListMoveTarget(int row, int offset, int count) {
    const int target = row + offset;
    // The row is tested as well as the target: from row -1 an offset of 1 would otherwise give the
    // valid row 0.
    return row < 0 || target < 0 || target >= count ? -1 : target;
}
