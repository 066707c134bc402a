/*
 * Stores lists, grids, tick marks and loosely typed values in an ini section and reads them back.
 * List entries get keys made of a base name, a suffix for some kinds and an index from 0. Where
 * the reader cannot know the length, a "_Count" key holds it, and the writers consult the old
 * count to remove entries that a shorter list would leave behind. The free functions that take a
 * file name open their own TIniFis for the call.
 */
#include "MyIniFis.h"

#include "MulDiv.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace {

// How a variant is kept in the settings file.
enum class VariantKind { Integer, Real, Date, Bool, Text, Other };

// The type the variant holds decides, not its content: a QString "12" is Text. An invalid variant
// falls to Other.
VariantKind KindOfVariant(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return VariantKind::Integer;
    case QMetaType::Float:
    case QMetaType::Double:
        return VariantKind::Real;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return VariantKind::Date;
    case QMetaType::Bool:
        return VariantKind::Bool;
    case QMetaType::QString:
        return VariantKind::Text;
    default:
        return VariantKind::Other;
    }
}

// Integers of every width are kept as 32 bits, wrapping like the file's type.
qint32 VariantAsInt32(const QVariant& value) {
    // Only the low 32 bits stay: 4294967295 becomes -1 and 4294967298 becomes 2.
    return static_cast<qint32>(static_cast<quint32>(value.toULongLong()));
}

// Integer items and bool items both use this plain form ("Width0", "Width1"), so two such lists in
// one section need different base names.
QString indexed(const QString& baseName, qsizetype i) {
    return baseName + QString::number(i);
}

QString countKey(const QString& baseName) {
    return baseName + QStringLiteral("_Count");
}

QString valueKey(const QString& baseName, qsizetype i) {
    return baseName + QStringLiteral("_Value") + QString::number(i);
}

QString checkedKey(const QString& baseName, qsizetype i) {
    return baseName + QStringLiteral("_Checked") + QString::number(i);
}

} // namespace

// A missing count reads as 0, and the cap bounds the callers' loops when the file holds a huge
// number. A negative count passes through and makes those loops do nothing.
int TIniFis::readCount(const QString& section, const QString& baseName) const {
    return std::min(ReadInteger(section, countKey(baseName), 0), MaxStoredItemCount);
}

// The array's own size decides how many keys are read, as no count is stored. A missing key falls
// back to the item's present value, which is scaled like a stored one: 100 with 3 over 2 gives
// 150.
void TIniFis::ReadIntItems(const QString& section, const QString& baseName, int numerator,
                           int denominator, TIntegerArray& intItems) const {
    for (qsizetype i = 0; i < intItems.size(); ++i)
        intItems[i] =
            MulDiv(ReadInteger(section, indexed(baseName, i), intItems[i]), numerator, denominator);
}

void TIniFis::ReadIntItems(const QString& section, const QString& baseName, int numerator,
                           int denominator, IniStringGridAccess& grid, int avoidCol) const {
    for (int col = 0; col < grid.colCount(); ++col) {
        // The skipped column keeps its width, yet keys go by column number, so later columns still
        // read their own entries.
        if (col != avoidCol)
            grid.setColWidth(
                col, MulDiv(ReadInteger(section, indexed(baseName, col), grid.colWidth(col)),
                            numerator, denominator));
    }
}

void TIniFis::ReadIntItems(const QString& section, const QString& baseName, int numerator,
                           int denominator, IniColumnWidthsAccess& listView) const {
    for (int i = 0; i < listView.columnCount(); ++i)
        listView.setColumnWidth(
            i, MulDiv(ReadInteger(section, indexed(baseName, i), listView.columnWidth(i)),
                      numerator, denominator));
}

void TIniFis::WriteIntItems(const QString& section, const QString& baseName,
                            const TIntegerArray& intItems) {
    for (qsizetype i = 0; i < intItems.size(); ++i)
        WriteInteger(section, indexed(baseName, i), intItems[i]);
}

void TIniFis::WriteIntItems(const QString& section, const QString& baseName,
                            const IniStringGridAccess& grid) {
    for (int col = 0; col < grid.colCount(); ++col)
        WriteInteger(section, indexed(baseName, col), grid.colWidth(col));
}

void TIniFis::WriteIntItems(const QString& section, const QString& baseName,
                            const IniColumnWidthsAccess& listView) {
    for (int i = 0; i < listView.columnCount(); ++i)
        WriteInteger(section, indexed(baseName, i), listView.columnWidth(i));
}

void TIniFis::ReadValueGrid(const QString& section, const QString& baseName,
                            IniStringGridAccess& grid) const {
    if (!SectionExists(section))
        return;
    const int count = readCount(section, baseName);
    const int cols = grid.colCount() - grid.fixedCols();
    // Without stored values or free columns the grid stays as it is; this also keeps the divisions
    // by cols below from dividing by zero.
    if (count <= 0 || cols <= 0)
        return;
    // Only whole rows are made: 7 values in 3 columns give 2 rows, and the seventh, which would
    // fall in a third, ends the loop below.
    grid.setRowCount(count / cols + grid.fixedRows());
    for (int i = 0; i < count; ++i) {
        const int row = grid.fixedRows() + i / cols;
        if (row >= grid.rowCount())
            break;
        grid.setCell(grid.fixedCols() + i % cols, row,
                     ReadString(section, valueKey(baseName, i), QString()));
    }
}

void TIniFis::WriteValueGrid(const QString& section, const QString& baseName,
                             const IniStringGridAccess& grid) {
    // Must be read before the new count overwrites it below.
    const int stored = readCount(section, baseName);
    for (int i = 0; i < stored; ++i)
        DeleteKey(section, valueKey(baseName, i));
    const int rows = std::max(grid.rowCount() - grid.fixedRows(), 0);
    const int cols = std::max(grid.colCount() - grid.fixedCols(), 0);
    WriteInteger(section, countKey(baseName), rows * cols);
    int i = 0;
    // Row by row, the order ReadValueGrid undoes with i / cols and i % cols: with 3 free columns,
    // _Value4 lies in the second free row and second free column.
    for (int row = grid.fixedRows(); row < grid.rowCount(); ++row) {
        for (int col = grid.fixedCols(); col < grid.colCount(); ++col)
            WriteString(section, valueKey(baseName, i++), grid.cell(col, row));
    }
}

// With useStrItems ticks are found by text, so they survive a reordered list; otherwise by
// position. Without the section the list keeps its present ticks.
void TIniFis::ReadValueItems(const QString& section, const QString& baseName, bool useStrItems,
                             IniCheckListAccess& checkList) const {
    if (!SectionExists(section))
        return;
    for (int item = 0; item < checkList.itemCount(); ++item)
        checkList.setChecked(item, false);
    const int count = readCount(section, baseName);
    for (int i = 0; i < count; ++i) {
        int item = -1;
        if (useStrItems) {
            // A missing key must not read as an empty text, which could tick an item whose text is
            // empty.
            if (ValueExists(section, valueKey(baseName, i))) {
                const QString text = ReadString(section, valueKey(baseName, i), QString());
                for (int candidate = 0; candidate < checkList.itemCount(); ++candidate) {
                    if (checkList.itemText(candidate).compare(text, Qt::CaseInsensitive) == 0) {
                        item = candidate;
                        break;
                    }
                }
            }
        } else {
            item = ReadInteger(section, checkedKey(baseName, i), -1);
        }
        // Drops the -1 of no match and positions past the end of a list that has become shorter.
        if (item >= 0 && item < checkList.itemCount())
            checkList.setChecked(item, true);
    }
}

void TIniFis::WriteValueItems(const QString& section, const QString& baseName, bool useStrItems,
                              const IniCheckListAccess& checkList) {
    const int stored = readCount(section, baseName);
    // Both key forms are removed, since the previous save may have used the other useStrItems.
    for (int i = 0; i < stored; ++i) {
        DeleteKey(section, valueKey(baseName, i));
        DeleteKey(section, checkedKey(baseName, i));
    }
    WriteInteger(section, countKey(baseName), CountTickedItems(checkList));
    int i = 0;
    for (int item = 0; item < checkList.itemCount(); ++item) {
        if (!checkList.isChecked(item))
            continue;
        if (useStrItems)
            WriteString(section, valueKey(baseName, i), checkList.itemText(item));
        else
            WriteInteger(section, checkedKey(baseName, i), item);
        // Advances for ticked items only, so the keys have no gaps: items 1 and 4 ticked by
        // position give _Count=2, _Checked0=1 and _Checked1=4.
        ++i;
    }
}

void TIniFis::ReadBoolItems(const QString& section, const QString& baseName,
                            TLstBool* lstBool) const {
    if (!lstBool)
        return;
    lstBool->Clear();
    const int count = readCount(section, baseName);
    for (int i = 0; i < count; ++i)
        lstBool->AddBool(ReadBool(section, indexed(baseName, i), false));
}

void TIniFis::WriteBoolItems(const QString& section, const QString& baseName,
                             const TLstBool* lstBool) {
    if (!lstBool)
        return;
    const int stored = readCount(section, baseName);
    WriteInteger(section, countKey(baseName), lstBool->Count());
    for (int i = 0; i < lstBool->Count(); ++i)
        WriteBool(section, indexed(baseName, i), lstBool->GetBool(i));
    // Entries below the new count were overwritten, so only the tail goes: with 5 stored and 3
    // now, indexes 3 and 4.
    for (int i = lstBool->Count(); i < stored; ++i)
        DeleteKey(section, indexed(baseName, i));
}

void TIniFis::ListSections(const QString& pattern, QStringList* list) const {
    ListIniSectionsMatching(*this, pattern, list);
}

void ListIniSectionsMatching(const MemIniFile& ini, const QString& pattern, QStringList* list) {
    if (!list)
        return;
    list->clear();
    if (pattern.startsWith(u'*') || pattern.endsWith(u'*')) {
        QString rest = pattern;
        rest.remove(u'*');
        // Section lines keep their brackets, which anchor the match: "*Grid" looks for "Grid]" at
        // the end of a name, "Grid*" for "[Grid" at its start.
        const QString search = pattern.startsWith(u'*') ? rest + u']' : u'[' + rest;
        for (const QString& line : ini.GetStrings()) {
            if (!line.startsWith(u'[') || !line.contains(search))
                continue;
            const QString name = line.mid(1, line.size() - 2);
            if (ini.SectionExists(name))
                list->append(name);
        }
    } else if (pattern.endsWith(u'#')) {
        const QString stem = pattern.left(pattern.size() - 1);
        // Stops at the first gap: with Col0, Col1 and Col3 present, "Col#" lists Col0 and Col1.
        for (int n = 0; ini.SectionExists(stem + QString::number(n)); ++n)
            list->append(stem + QString::number(n));
    } else if (ini.SectionExists(pattern)) {
        list->append(pattern);
    }
}

void TIniFis::WriteVariant(const QString& section, const QString& name, const QVariant& value) {
    switch (KindOfVariant(value)) {
    case VariantKind::Integer:
        WriteInteger(section, name, VariantAsInt32(value));
        break;
    case VariantKind::Real:
        WriteExtended(section, name, value.toDouble());
        break;
    case VariantKind::Date:
        // A QDateTime loses its time of day here.
        WriteDate(section, name, value.toDate());
        break;
    case VariantKind::Bool:
        WriteBool(section, name, value.toBool());
        break;
    case VariantKind::Text:
        WriteString(section, name, value.toString());
        break;
    // Nothing is written for such a type, and an old value under the name stays.
    case VariantKind::Other:
        break;
    }
}

void ListIniSections(const QString& fileName, const QString& pattern, QStringList* list) {
    TIniFis(fileName, false).ListSections(pattern, list);
}

void EraseIniSection(const QString& fileName, const QString& section) {
    TIniFis ini(fileName, false);
    if (ini.SectionExists(section))
        ini.EraseSection(section);
}

void WriteIniValue(const QString& fileName, const QString& section, const QString& name,
                   const QVariant& value) {
    TIniFis(fileName, false).WriteVariant(section, name, value);
}

// The type of def selects how the text is read, and an integer default is wrapped to 32 bits as on
// writing. Without the section, or for a type not kept, def comes back unchanged.
QVariant ReadIniValue(const QString& fileName, const QString& section, const QString& name,
                      const QVariant& def) {
    const TIniFis ini(fileName, true);
    if (!ini.SectionExists(section))
        return def;
    switch (KindOfVariant(def)) {
    case VariantKind::Integer:
        return ini.ReadInteger(section, name, VariantAsInt32(def));
    case VariantKind::Real:
        return ini.ReadExtended(section, name, def.toDouble());
    case VariantKind::Date:
        return ini.ReadDate(section, name, def.toDate());
    case VariantKind::Bool:
        return ini.ReadBool(section, name, def.toBool());
    case VariantKind::Text:
        return ini.ReadString(section, name, def.toString());
    case VariantKind::Other:
        break;
    }
    return def;
}

// Saves only when the choices differ from what was shown: both callbacks write into one in-memory
// copy, and equal lines mean no change. Values shown but absent from the file, such as defaults,
// thus cause no save by themselves. writeChosen may run twice, so it must write the same each
// time.
void WriteUserChoices(const QString& fileName, const std::function<void(TIniFis&)>& writeShown,
                      const std::function<void(TIniFis&)>& writeChosen) {
    {
        // Compared as the file would hold them, in an instance never saved.
        TIniFis compared(fileName, true, true, TIniWait::Never);
        writeShown(compared);
        const QStringList shown = compared.GetStrings();
        writeChosen(compared);
        if (compared.GetStrings() == shown)
            return;
    }
    TIniFis ini(fileName, false);
    writeChosen(ini);
}

// Uses the same isChecked test as the loop in WriteValueItems, so the stored count matches the
// entries written there.
int CountTickedItems(const IniCheckListAccess& checkList) {
    int count = 0;
    for (int item = 0; item < checkList.itemCount(); ++item)
        count += checkList.isChecked(item) ? 1 : 0;
    return count;
}
