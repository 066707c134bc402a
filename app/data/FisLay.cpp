#include "FisLay.h"

#include "FctStrEdit.h"
#include "FisUtil.h"
#include "ProjectTextFile.h"
#include "UnitSizes.h"

QList<LayRec> LayLst;
bool LayLoaded = false;

namespace {

const QString PointCategory = QStringLiteral("PCT");

LayRec LayRecFromLine(const QString& line) {
    QString category, used, name, color, on, plotted;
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
    for (const QString& line : DefPointLayers)
        table.append(LayRecFromLine(line));
    int pointLayers = 0;
    for (const QString& text : lines) {
        const QString line = TrimSpaces(text);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        const LayRec layer = LayRecFromLine(line);
        if (layer.Nume.isEmpty())
            continue;
        if (layer.Aloc != PointCategory)
            table.append(layer);
        else if (pointLayers < PointLayerCount)
            table[pointLayers++] = layer;
    }
    for (int k = 0; k < PointLayerCount; ++k)
        table[k].Util = true;
    return table;
}

// The first layer after the point layers of that category, or nullptr.
const LayRec* FindCategoryLayer(const QString& category) {
    for (qsizetype i = PointLayerCount; i < LayLst.size(); ++i) {
        if (LayLst[i].Aloc == category)
            return &LayLst[i];
    }
    return nullptr;
}

} // namespace

bool LoadLayFile(const QString& fileName) {
    if (LayLoaded)
        return true;
    QStringList lines;
    if (!fileName.isEmpty() && !LoadListFromFile(fileName, &lines))
        return false;
    LayLst = BuildLayTable(lines);
    LayLoaded = true;
    return true;
}

bool SaveLayFile(const QString& fileName) {
    QStringList lines;
    lines.reserve(LayLst.size());
    for (const LayRec& layer : LayLst)
        lines.append(LayRecToLine(layer));
    return SaveProjectTextFile(fileName, lines);
}

bool CopyLayFileRange(const QString& source, const QString& dest, int first, int count) {
    if (!FileExistsEx(source))
        return true;
    QStringList lines;
    if (!LoadListFromFile(source, &lines))
        return false;
    const bool inFile = first >= 0 && count > 0 && qsizetype(first) + count <= lines.size();
    LayLst = BuildLayTable(inFile ? lines.mid(first, count) : QStringList());
    const bool saved = SaveLayFile(dest);
    LayLoaded = false;
    return saved;
}

bool LayFileExists(const QString& fileName) {
    return !fileName.isEmpty() && FileExistsEx(fileName);
}

QString GetLayCategoryName(const QString& category) {
    const LayRec* layer = FindCategoryLayer(category);
    return layer ? layer->Nume : QString();
}

std::uint32_t GetLayCategoryColor(const QString& category) {
    const LayRec* layer = FindCategoryLayer(category);
    return AciToColor(layer ? layer->LCul : LayDefaultColor);
}
