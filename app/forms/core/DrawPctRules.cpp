/*
 * Holds the decisions of the point drawing form as functions that take plain values, grids or
 * configuration and return results for the form to apply. DrawPctLines ties language line numbers
 * to names, and TDrawPctTexts::Load looks its texts up by those names. Other functions build the
 * run's options, the file filters and the export texts. The point number rules work as a pair,
 * with HighestPointNumber applying NextPointNumber to row after row, and two functions describe
 * duplicate names, one by given rows and one by searching.
 */
#include "DrawPctRules.h"

#include <FctStrMessages.h>
#include <FisCod.h>
#include <LangSharedTexts.h>
#include <ProfCfgFile.h>
#include <UnitSystems.h>
#include <XStringGridCore.h>

#include <QFileInfo>

#include <limits>

namespace {

using enum LangTextTarget;

constexpr LangTextLine DrawPctLines[] = {
    // The window title and the application's title: the application's name,
    // " - " and the line.
    {431, "Caption", Text},
    {432, "ButtonOpenFin", Caption},
    {433, "ButtonAddCoo", Caption},
    {434, "ButtonDelAll", Caption},
    {435, "GroupBoxFisCoo", Caption},
    {436, "LabelAntetTab", Caption},
    {440, "RadioGroupTipText", Caption},
    {441, "RadioGroupTipTextItem0", Caption},
    {442, "RadioGroupTipTextItem1", Caption},
    {443, "RadioGroupTipTextItem2", Caption},
    {444, "RadioGroupTipTextItem3", Caption},
    {445, "RadioGroupTipTextItem4", Caption},
    {446, "GroupBoxOpt", Caption},
    {447, "CheckBoxElimPcteComune", Caption},
    {448, "CheckBoxOrdonarePcte", Caption},
    {449, "CheckBoxVerDen", Caption},
    {450, "CheckBoxOptimizare", Caption},
    {451, "GroupBoxSet", Caption},
    {452, "CheckBoxDrawText", Caption},
    {453, "LabelFontPct", Caption},
    {454, "LabelHtxt", Caption},
    {455, "LabelWtxt", Caption},
    {456, "LabelUngTxt", Caption},
    {457, "LabelDpct", Caption},
    {458, "CheckBoxDrawLinMj", Caption},
    {459, "DrawCaption", Text},
    {460, "StrNrPcteElim", Text},
    {461, "Action1", Text},
    {462, "Action2", Text},
    {463, "Action3", Text},
    {464, "Action4", Text},
    {465, "Action5", Text},
    {466, "Action6", Text},
    {467, "Action7", Text},
    {468, "Action8", Text},
    {469, "Action9", Text},
    {470, "Action10", Text},
};

} // namespace

FormLangTable DrawPctLangTable() {
    return DrawPctLines;
}

void TDrawPctTexts::Load(const TLangFile& lang) {
    Caption = LangTextOf(lang, DrawPctLangTable(), "Caption", Caption);
    DrawCaption = LangTextOf(lang, DrawPctLangTable(), "DrawCaption", DrawCaption);
    StrNrPcteElim = LangTextOf(lang, DrawPctLangTable(), "StrNrPcteElim", StrNrPcteElim);
    // The names built here must match the Action1 to Action10 entries of DrawPctLines; index 0 is
    // left as it is.
    for (int i = 1; i <= 10; ++i) {
        const std::string name = "Action" + std::to_string(i);
        ActionCaptions[i] = LangTextOf(lang, DrawPctLangTable(), name, ActionCaptions[i]);
    }
}

double PlanReductionFactor(int tipSysUnits) {
    return tipSysUnits == UnitSystemImperial ? 12 : 1000;
}

CfgRapRec DrawPctCfgRap(const TProfCfgFile& cfg, int tipFont) {
    const TCfgPuncteRec& p = cfg.CfgPuncte;
    // The arguments go by position and many neighbours are plain numbers, so two swapped ones
    // could compile unnoticed. Height, width, angle and point size, for instance, follow one
    // another.
    return MakeCfgRap(cfg.CfgPlan.tipnez, p.TipText, tipFont, 0, 0, 0, cfg.CfgUnits.NrZecCoo,
                      cfg.CfgUnits.NrZecCote, cfg.CfgPlan.Scpl, p.Htxt, p.Wtxt, p.Utxt, p.Dpct,
                      cfg.CfgPlan.Dmin, PlanReductionFactor(cfg.CfgUnits.TipSysUnits),
                      p.codElimPcte, p.codOrdPcte, p.codVerDen, p.codOptPcte && p.DrawText, false,
                      false, false, QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("Z"),
                      QString(), cfg.CfgUnits.DenM);
}

TPlainUnits DrawPctPlainUnit(int tipSysUnits) {
    return tipSysUnits == UnitSystemImperial ? puIntlFoot : puMeter;
}

// The order is tied to PointFileKindOfFilter, which takes the third entry as CSV. Each entry ends
// with a bar so that the entries can be joined into one filter string.
QStringList PointFileFilters(const QString& coordinateCaption) {
    // The CSV pair of the language's filter of CSV and XML point files; the
    // design text while no language gave it.
    QString csv = FormFileTexts().csvXmlFilter.section(u'|', 0, 1);
    if (csv.isEmpty())
        csv = QStringLiteral("Text comma separated value (*.csv)|*.csv");
    return {QStringLiteral("(*.*)|*.*|"), coordinateCaption + QStringLiteral(" (*.coo)|*.coo|"),
            csv + u'|'};
}

int PointFileKindOfFilter(int filterIndex) {
    return filterIndex == 3 ? CooTipCsv : CooTipBlank;
}

bool IsTemporaryPointFile(const QString& fileName) {
    return QFileInfo(fileName).suffix().compare(QStringLiteral("TMP"), Qt::CaseInsensitive) == 0;
}

// A number equal to lastNr is accepted, so "7" after 7 gives 7. Blank text and "12a" do not parse;
// 4000000000 parses in 64 bits but is refused because it would not fit the int returned.
std::optional<int> NextPointNumber(const QString& text, int lastNr) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > std::numeric_limits<int>::max() || value < lastNr)
        return std::nullopt;
    return int(value);
}

// Row 0 is the header. Passing the running highest as the lower limit makes each accepted number
// the new highest: from 5, the names 3, 12 and 7 give 12.
int HighestPointNumber(const TXStringGridCore& grid, int lastNr) {
    int highest = lastNr;
    for (int row = 1; row < grid.RowCount(); ++row)
        if (const std::optional<int> number = NextPointNumber(grid.Cells(1, row), highest))
            highest = *number;
    return highest;
}

// The text is trimmed only to test for emptiness; the lookup gets the cell as it stands. The
// degree is required by TradCod and dropped here.
QString CodeHintText(const TCodTable& codes, int col, int row, const QString& cellText) {
    constexpr int CodeColumn = 5;
    if (col != CodeColumn || row < 1 || cellText.trimmed().isEmpty())
        return QString();
    QString translated;
    int degree = 0;
    codes.TradCod(cellText, translated, degree);
    return translated;
}

TDrawPctExportTexts DrawPctExportTexts(const QString& inputFile, const QString& programName,
                                       const QString& version) {
    // The language's texts; the design texts while no language gave them.
    const TFormFileTexts& language = FormFileTexts();
    const auto text = [](const QString& given, const char* design) {
        return given.isEmpty() ? QString::fromLatin1(design) : given;
    };
    TDrawPctExportTexts texts;
    texts.SheetName = text(language.tableSheetName, "Points");
    // Only the last extension is removed: "site.v2.csv" gives "site.v2".
    texts.WordCaption = QFileInfo(inputFile).completeBaseName();
    texts.Author = FillPlaceholderIf(text(language.tableAuthor, "Created with ..."),
                                     programName + QStringLiteral(" V") + version);
    texts.PageFooterPattern = text(language.tableFooter, "Page ... of ...");
    return texts;
}

// Expects equal names to stand together, as after sorting, and compares them exactly, without
// trimming. For rows 1 to 4 holding A, B, B, B with r1 = 2 and r2 = 3, the block is 2 to 4 and the
// placeholder " 2 - 3 ... ".
TDuplicateMark DuplicateMark(const QStringList& names, int r1, int r2) {
    TDuplicateMark mark;
    mark.FirstRow = r1;
    mark.LastRow = r1;
    // An r1 outside the data rows is never used as an index; the block then stays at that single
    // row.
    if (r1 > 0 && r1 < names.size())
        while (mark.LastRow + 1 < names.size() && names[mark.LastRow + 1] == names[r1])
            ++mark.LastRow;
    mark.Placeholder = QStringLiteral(" %1 - %2").arg(r1).arg(r2);
    if (r2 < mark.LastRow)
        mark.Placeholder += QStringLiteral(" ... ");
    return mark;
}

// Equal names may be scattered here, so all matching rows are gathered first. If they are 1, 3 and
// 4, the placeholder reads " 1 - 3 ... " but the block is row 1 alone, because row 2 holds another
// name.
TDuplicateMark DuplicateMarkInOrder(const QStringList& names, const QString& duplicated) {
    QList<int> rows;
    for (int row = 1; row < names.size(); ++row)
        if (names[row].trimmed() == duplicated.trimmed())
            rows << row;
    TDuplicateMark mark;
    if (rows.size() < 2)
        return mark;
    mark.FirstRow = rows[0];
    mark.LastRow = rows[0];
    // Stops at the first gap, so later matches count for the placeholder but never extend the
    // block.
    for (qsizetype i = 1; i < rows.size() && rows[i] == mark.LastRow + 1; ++i)
        mark.LastRow = rows[i];
    mark.Placeholder = QStringLiteral(" %1 - %2").arg(rows[0]).arg(rows[1]);
    if (rows.size() > 2)
        mark.Placeholder += QStringLiteral(" ... ");
    return mark;
}
