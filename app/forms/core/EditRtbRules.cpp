/*
 * Moves two names and a line kind per row between a table's three parallel lists and rows of text,
 * and builds the hint for a fixed row. The first RubFixedCount positions are the fixed rows, known
 * by their place; the added ones follow. The kind is shown as one of four texts and found again by
 * comparing with them, so TableToGrids and GridsToTable need the same TEditRtbTexts for a round
 * trip.
 */
#include "EditRtbRules.h"

#include <FctStrEdit.h>
#include <FisLmb.h>

namespace {

using enum LangTextTarget;

constexpr LangTextLine EditRtbLines[] = {
    {379, "LabelRubFix", Caption},      {380, "LabelRubAdd", Caption},
    {410, "ToolButtonRowAdd", Hint},    {411, "ToolButtonRowDel", Hint},
    {412, "ToolButtonRowMoveUp", Hint}, {413, "ToolButtonRowMoveDown", Hint},
    {378, "EditorName", Text},          {381, "NameTitle", Text},
    {386, "FRtbUsedIn", Text},          {387, "FRtbAllocFor", Text},
    {388, "FRtbMsgDenPL", Text},        {389, "FRtbMsgDenPT", Text},
};

constexpr int KindsFirstLine = 382;
constexpr int AllocFirstLine = 390;
constexpr int NameTitleLine = 381;
// Bands 9 ... 12 (rows) are drawn in longitudinal profiles only.
constexpr int FirstLongOnlyRow = 9;

QString FileText(const QString& text) {
    QString value = TrimSpaces(text);
    value.replace(u';', u',');
    return value;
}

// The position of the kind text among the four; 0 when it is none.
int RtbKindOfText(const TEditRtbTexts& texts, const QString& text) {
    const QString kind = TrimSpaces(text);
    // The comparison is exact, and if two kinds share a text the first is taken.
    for (int i = 0; i < int(texts.Kinds.size()); ++i) {
        if (texts.Kinds[i] == kind)
            return i;
    }
    return 0;
}

// The lead of a hint line ("Used in") with ": " before what follows, unless
// it ends in a blank or a colon already.
QString HintLead(const QString& lead) {
    // "Used in" and "Used in:" both become "Used in: ", while "Used in " and an empty lead stay as
    // they are.
    if (lead.isEmpty() || lead.endsWith(u' '))
        return lead;
    return lead + (lead.endsWith(u':') ? QStringLiteral(" ") : QStringLiteral(": "));
}

} // namespace

FormLangTable EditRtbLangTable() {
    return EditRtbLines;
}

void TEditRtbTexts::Load(const TLangFile& lang) {
    const FormLangTable table = EditRtbLangTable();
    for (auto [name, text] :
         {std::pair{"EditorName", &EditorName}, std::pair{"NameTitle", &NameTitle},
          std::pair{"FRtbUsedIn", &FRtbUsedIn}, std::pair{"FRtbAllocFor", &FRtbAllocFor},
          std::pair{"FRtbMsgDenPL", &FRtbMsgDenPL}, std::pair{"FRtbMsgDenPT", &FRtbMsgDenPT}})
        *text = LangTextOf(lang, table, name, *text);
    const QString kindTitle = lang.GetLangHint(NameTitleLine);
    if (!kindTitle.isEmpty())
        KindTitle = kindTitle;
    for (int i = 0; i < 4; ++i) {
        const QString kind = lang.GetLangCapt(KindsFirstLine + i);
        if (!kind.isEmpty())
            Kinds[i] = kind;
    }
    // Assigned without the empty check used for the kinds, so an empty caption clears the text.
    for (int i = 0; i < RubFixedCount; ++i)
        FRtbAllocRub[i] = lang.GetLangCapt(AllocFirstLine + i);
}

QString RtbKindText(const TEditRtbTexts& texts, int kind) {
    return kind >= 0 && kind < 4 ? texts.Kinds[kind] : texts.Kinds[0];
}

TRtbGridRows TableToGrids(const TRtbTable& table, const TEditRtbTexts& texts) {
    TRtbGridRows rows;
    // value() fills in for short lists, so there are RubFixedCount fixed rows whatever the table
    // holds.
    for (int i = 0; i < RubFixedCount; ++i)
        rows.Fixed.append(TRtbRow{table.Lmb1.value(i), table.Lmb2.value(i),
                                  RtbKindText(texts, table.GetRubLineKind(i))});
    for (int i = RubFixedCount; i < table.Lmb1.size(); ++i)
        rows.Added.append(TRtbRow{table.Lmb1.value(i), table.Lmb2.value(i),
                                  RtbKindText(texts, table.GetRubLineKind(i))});
    if (rows.Added.isEmpty())
        rows.Added.append(TRtbRow{});
    return rows;
}

TRtbTable GridsToTable(const TRtbGridRows& rows, const TEditRtbTexts& texts) {
    TRtbTable table;
    // Written even when empty, because dropping one would shift the rows after it. Their kind is
    // set to 0 whatever the row shows.
    for (int i = 0; i < RubFixedCount; ++i) {
        const TRtbRow row = rows.Fixed.value(i);
        table.Lmb1.append(FileText(row[0]));
        table.Lmb2.append(FileText(row[1]));
        table.Tlin.append(0);
    }
    for (const TRtbRow& row : rows.Added) {
        const QString name1 = FileText(row[0]);
        const QString name2 = FileText(row[1]);
        // A row with neither name is dropped along with its kind, which also removes the blank row
        // TableToGrids adds.
        if (name1.isEmpty() && name2.isEmpty())
            continue;
        table.Lmb1.append(name1);
        table.Lmb2.append(name2);
        table.Tlin.append(RtbKindOfText(texts, row[2]));
    }
    return table;
}

QString RtbFixedHint(const TEditRtbTexts& texts, int row) {
    if (row < 1 || row > RubFixedCount)
        return {};
    // row counts from 1: row 8 names both kinds of drawing, row 9 only the longitudinal one.
    // FRtbAllocRub counts from 0, hence row - 1 below.
    const QString usedIn = row < FirstLongOnlyRow
                               ? texts.FRtbMsgDenPT + QStringLiteral(" & ") + texts.FRtbMsgDenPL
                               : texts.FRtbMsgDenPL;
    return HintLead(texts.FRtbUsedIn) + usedIn + u'\r' + HintLead(texts.FRtbAllocFor) +
           texts.FRtbAllocRub[row - 1];
}
