#include "FisRtb.h"

#include "FctStrEdit.h"
#include "FctStrNumbers.h"
#include "FisUtil.h"
#include "ProjectTextFile.h"

QStringList RtbLmb1;
QStringList RtbLmb2;
QList<int> RtbTlin;

namespace {

void SetRubCount(qsizetype count) {
    RtbLmb1.resize(count);
    RtbLmb2.resize(count);
    RtbTlin.resize(count, lmNoLines);
}

} // namespace

bool LoadRubFile(const QString& fileName) {
    QStringList lines;
    if (!LoadListFromFile(fileName, &lines))
        return false;
    RtbLmb1.clear();
    RtbLmb2.clear();
    RtbTlin.clear();
    for (const QString& line : lines) {
        QString caption1, caption2, kind;
        SplitText3(line, u';', caption1, caption2, kind);
        RtbLmb1.append(caption1);
        RtbLmb2.append(caption2);
        RtbTlin.append(TextToIntRange(kind, lmNoLines, lmFull, lmNoLines));
    }
    if (RtbTlin.size() < RubFixedCount)
        SetRubCount(RubFixedCount);
    return true;
}

bool SaveRubFile(const QString& fileName) {
    QStringList lines;
    lines.reserve(RtbTlin.size());
    for (qsizetype i = 0; i < RtbTlin.size(); ++i)
        lines.append(RtbLmb1[i] + u';' + RtbLmb2[i] + u';' + IntToText(RtbTlin[i]));
    return SaveProjectTextFile(fileName, lines);
}

bool LoadRubRangeFromFile(const QString& fileName, int first, int count) {
    QStringList lines;
    if (!fileName.isEmpty() && !LoadListFromFile(fileName, &lines))
        return false;
    SetRubCount(qMax(count, 0));
    if (first < 0 || count <= 0 || qsizetype(first) + count > lines.size())
        return true;
    for (int k = 0; k < count; ++k) {
        QString caption1, caption2;
        SplitText2(TrimSpaces(lines[first + k]), u';', caption1, caption2);
        RtbLmb1[k] = caption1;
        RtbLmb2[k] = caption2;
        RtbTlin[k] = lmNoLines;
    }
    return true;
}

bool CopyRubFileRange(const QString& source, const QString& dest, int first, int count) {
    if (!FileExistsEx(source))
        return true;
    return LoadRubRangeFromFile(source, first, count) && SaveRubFile(dest);
}

bool TestRubFileFormat(const QString& fileName) {
    QStringList lines;
    if (!LoadListFromFile(fileName, &lines))
        return true;
    for (const QString& line : lines) {
        const QString text = TrimSpaces(line);
        if (!text.isEmpty() && text != u";")
            return false;
    }
    return true;
}

void ClearRubTexts() {
    const qsizetype count = RtbTlin.size();
    RtbLmb1.fill(QString(), count);
    RtbLmb2.fill(QString(), count);
    RtbTlin.fill(lmNoLines, count);
}
