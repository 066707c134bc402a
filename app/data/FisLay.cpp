/*
 * Keeps the table of drawing layers, reads it from comma-separated text and writes it back. Every
 * load goes through BuildLayTable, which puts the point layers in the first PointLayerCount places
 * and the other layers behind them; the category lookups rely on that split. The Loaded flag makes
 * LoadLayFile read only once, until CopyLayFileRange clears it. The free functions work on the one
 * shared LayTable.
 */
#include "FisLay.h"

#include "ProjectFileRead.h"

#include "FctStrEdit.h"
#include "FisUtil.h"
#include "ProjectTextFile.h"
#include "UnitSizes.h"

TLayTable LayTable;
// Both references name members of LayTable itself, so a change made through them is a change to
// the shared table.
QList<LayRec>& LayLst = LayTable.Lst;
bool& LayLoaded = LayTable.Loaded;

namespace {

const QString PointCategory = QStringLiteral("PCT");

LayRec LayRecFromLine(const QString& line) {
    QString category, used, name, color, on, plotted;
    // The order of the six fields must stay the same as in LayRecToLine, or saved files would be
    // read back wrongly.
    SplitText6(line, u',', category, used, name, color, on, plotted);
    LayRec layer;
    layer.Aloc = NormalizeLayCategory(category);
    layer.Util = LayYNToBool(used);
    layer.Nume = TrimSpaces(NormalizeLayerName(name));
    layer.LCul = LayColorFromText(color);
    layer.OnOff = LayYNToBool(on);
    layer.PrnOnOff = LayPrnOnOffFromYN(plotted);
    return layer;
}

QString LayRecToLine(const LayRec& layer) {
    return QStringList{NormalizeLayCategory(layer.Aloc), LayBoolToYN(layer.Util),
                       NormalizeLayerName(layer.Nume),   LayColorToText(layer.LCul),
                       LayBoolToYN(layer.OnOff),         LayPrnOnOffToYN(layer.PrnOnOff)}
        .join(u',');
}

// The point layers of DefPointLayers, then the layers of the lines.
QList<LayRec> BuildLayTable(const QStringList& lines) {
    QList<LayRec> table;
    // The defaults come first so that the point layers exist even if the text names none.
    // DefPointLayers must supply at least PointLayerCount entries, because the table is indexed up
    // to that count below.
    for (const QString& line : DefPointLayers)
        table.append(LayRecFromLine(line));
    int pointLayers = 0;
    for (const QString& text : lines) {
        const QString line = TrimSpaces(text);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        const LayRec layer = LayRecFromLine(line);
        // A layer without a name is dropped before it can use up a point layer's place.
        if (layer.Nume.isEmpty())
            continue;
        if (layer.Aloc != PointCategory)
            table.append(layer);
        else if (pointLayers < PointLayerCount)
            table[pointLayers++] = layer;
    }
    // Point layers are always in use, whatever their line says.
    for (int k = 0; k < PointLayerCount; ++k)
        table[k].Util = true;
    return table;
}

// Lines first ... first + count - 1, or none when they do not all exist.
QStringList LineRange(const QStringList& lines, int first, int count) {
    // The sum is made in qsizetype so that a large first and count cannot overflow int. With 10
    // lines, first 8 and count 3 reach 11, so no line is taken and the table keeps only the
    // defaults.
    const bool inFile = first >= 0 && count > 0 && qsizetype(first) + count <= lines.size();
    return inFile ? lines.mid(first, count) : QStringList();
}

QStringList LayTableLines(const QList<LayRec>& table) {
    QStringList lines;
    lines.reserve(table.size());
    for (const LayRec& layer : table)
        lines.append(LayRecToLine(layer));
    return lines;
}

} // namespace

bool TLayTable::LoadLayFile(const QString& fileName) {
    return ReadLayFile(fileName).ok();
}

FileReadResult TLayTable::ReadLayFile(const QString& fileName) {
    // Once loaded, the table is kept and the call succeeds whatever file name is given.
    if (Loaded)
        return {};
    const TProjectFileLines read = ReadProjectFileLines(fileName);
    // Only an unreadable file stops the load; Loaded then stays false, so a later call tries
    // again.
    if (read.result.status == FileReadStatus::Unreadable)
        return read.result;
    LoadLayLines(read.lines);
    return {};
}

void TLayTable::LoadLayBytes(QByteArrayView bytes) {
    LoadLayLines(TextLinesFromBytes(bytes));
}

void TLayTable::LoadLayLines(const QStringList& lines) {
    Lst = BuildLayTable(lines);
    Loaded = true;
}

void TLayTable::LoadLayRange(QByteArrayView bytes, int first, int count) {
    // Unlike LoadLayLines this leaves Loaded as it was, so if it was false, a later LoadLayFile
    // still reads its file.
    Lst = BuildLayTable(LineRange(TextLinesFromBytes(bytes), first, count));
}

QByteArray TLayTable::LayFileBytes() const {
    return ProjectTextBytes(LayTableLines(Lst));
}

bool TLayTable::SaveLayFile(const QString& fileName) const {
    return SaveProjectTextFile(fileName, LayTableLines(Lst));
}

bool TLayTable::CopyLayFileRange(const QString& source, const QString& dest, int first, int count) {
    // A missing source counts as success; nothing is written and the table stays unchanged.
    if (!FileExistsEx(source))
        return true;
    QStringList lines;
    if (!LoadListFromFile(source, &lines))
        return false;
    Lst = BuildLayTable(LineRange(lines, first, count));
    const bool saved = SaveLayFile(dest);
    // The table now holds the copied range, so the flag is cleared, even after a failed save, to
    // make the next LoadLayFile read its file again.
    Loaded = false;
    return saved;
}

// The first layer after the point layers of that category, or nullptr.
const LayRec* TLayTable::FindCategoryLayer(const QString& category) const {
    // The comparison is exact, so the category must be given in its normalized form. The pointer
    // leads into Lst and is valid only until the list changes.
    for (qsizetype i = PointLayerCount; i < Lst.size(); ++i) {
        if (Lst[i].Aloc == category)
            return &Lst[i];
    }
    return nullptr;
}

QString TLayTable::GetLayCategoryName(const QString& category) const {
    const LayRec* layer = FindCategoryLayer(category);
    return layer ? layer->Nume : QString();
}

std::uint32_t TLayTable::GetLayCategoryColor(const QString& category) const {
    const LayRec* layer = FindCategoryLayer(category);
    // A category without a layer gets the default colour, converted in the same way as a layer's
    // own.
    return AciToColor(layer ? layer->LCul : LayDefaultColor);
}

bool LoadLayFile(const QString& fileName) {
    return LayTable.LoadLayFile(fileName);
}

bool SaveLayFile(const QString& fileName) {
    return LayTable.SaveLayFile(fileName);
}

bool CopyLayFileRange(const QString& source, const QString& dest, int first, int count) {
    return LayTable.CopyLayFileRange(source, dest, first, count);
}

QString GetLayCategoryName(const QString& category) {
    return LayTable.GetLayCategoryName(category);
}

std::uint32_t GetLayCategoryColor(const QString& category) {
    return LayTable.GetLayCategoryColor(category);
}

bool LayFileExists(const QString& fileName) {
    return !fileName.isEmpty() && FileExistsEx(fileName);
}
