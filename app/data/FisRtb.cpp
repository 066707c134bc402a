/*
 * Loads, saves and copies the band table, held as three parallel lists. Loading from a file or
 * from bytes comes down to LoadRubLines, which replaces the whole table, or to LoadRubRange, which
 * resizes it and overwrites entries in place. Saving goes the other way through RubFileLines. The
 * three lists must always change length together, since the code takes the count from Tlin and
 * indexes the others with it. The free functions at the end work on the shared RtbTable.
 */
#include "FisRtb.h"

#include "ProjectFileRead.h"

#include "FctStrEdit.h"
#include "FctStrNumbers.h"
#include "FisUtil.h"
#include "ProjectTextFile.h"

TRtbTable RtbTable;
// These references must stay below RtbTable, which has to be constructed before they are used.
// Assigning a new table to RtbTable keeps them valid, because its lists remain the same objects.
QStringList& RtbLmb1 = RtbTable.Lmb1;
QStringList& RtbLmb2 = RtbTable.Lmb2;
QList<int>& RtbTlin = RtbTable.Tlin;

void TRtbTable::SetRubCount(qsizetype count) {
    Lmb1.resize(count);
    Lmb2.resize(count);
    Tlin.resize(count, lmNoLines);
}

void TRtbTable::LoadRubLines(const QStringList& lines) {
    Lmb1.clear();
    Lmb2.clear();
    Tlin.clear();
    for (const QString& line : lines) {
        QString caption1, caption2, kind;
        SplitText3(line, u';', caption1, caption2, kind);
        Lmb1.append(caption1);
        Lmb2.append(caption2);
        // A kind outside 0 to 3 is stored as 0, so "A;B;7" gives a band without lines.
        Tlin.append(TextToIntRange(kind, lmNoLines, lmFull, lmNoLines));
    }
    // Only extends: 5 lines give 12 entries, 15 lines stay 15.
    if (Tlin.size() < RubFixedCount)
        SetRubCount(RubFixedCount);
}

bool TRtbTable::LoadRubFile(const QString& fileName) {
    return ReadRubFile(fileName).ok();
}

FileReadResult TRtbTable::ReadRubFile(const QString& fileName) {
    const TProjectFileLines read = ReadProjectFileLines(fileName);
    // Returning before LoadRubLines is what keeps the old table when the file cannot be read.
    if (read.result.status == FileReadStatus::Unreadable)
        return read.result;
    LoadRubLines(read.lines);
    return {};
}

void TRtbTable::LoadRubBytes(QByteArrayView bytes) {
    LoadRubLines(TextLinesFromBytes(bytes));
}

QStringList TRtbTable::RubFileLines() const {
    QStringList lines;
    lines.reserve(Tlin.size());
    for (qsizetype i = 0; i < Tlin.size(); ++i)
        lines.append(Lmb1[i] + u';' + Lmb2[i] + u';' + IntToText(Tlin[i]));
    return lines;
}

QByteArray TRtbTable::RubFileBytes() const {
    return ProjectTextBytes(RubFileLines());
}

bool TRtbTable::SaveRubFile(const QString& fileName) const {
    return SaveProjectTextFile(fileName, RubFileLines());
}

void TRtbTable::LoadRubRange(const QStringList& lines, int first, int count) {
    // The length is set before the range is checked, so a bad range still resizes the table but
    // leaves the surviving entries as they were. With 680 lines, first 671 and count 21 end at 692
    // and nothing is copied.
    SetRubCount(qMax(count, 0));
    if (first < 0 || count <= 0 || qsizetype(first) + count > lines.size())
        return;
    for (int k = 0; k < count; ++k) {
        QString caption1, caption2;
        SplitText2(TrimSpaces(lines[first + k]), u';', caption1, caption2);
        Lmb1[k] = caption1;
        Lmb2[k] = caption2;
        Tlin[k] = lmNoLines;
    }
}

bool TRtbTable::LoadRubRangeFromFile(const QString& fileName, int first, int count) {
    QStringList lines;
    // An empty name skips the reading and leaves no lines, so the table only takes its new length.
    if (!fileName.isEmpty() && !LoadListFromFile(fileName, &lines))
        return false;
    LoadRubRange(lines, first, count);
    return true;
}

void TRtbTable::LoadRubRangeFromBytes(QByteArrayView bytes, int first, int count) {
    LoadRubRange(TextLinesFromBytes(bytes), first, count);
}

bool TRtbTable::CopyRubFileRange(const QString& source, const QString& dest, int first, int count) {
    if (!FileExistsEx(source))
        return true;
    // The table itself serves as the buffer of the copy, so the bands of source stay loaded
    // afterwards. When the reading fails, dest is not written.
    return LoadRubRangeFromFile(source, first, count) && SaveRubFile(dest);
}

void TRtbTable::ClearRubTexts() {
    const qsizetype count = Tlin.size();
    Lmb1.fill(QString(), count);
    Lmb2.fill(QString(), count);
    Tlin.fill(lmNoLines, count);
}

namespace {

bool HoldNoBandNames(const QStringList& lines) {
    for (const QString& line : lines) {
        const QString text = TrimSpaces(line);
        if (!text.isEmpty() && text != u";")
            return false;
    }
    return true;
}

} // namespace

bool TestRubFileFormat(const QString& fileName) {
    QStringList lines;
    return !LoadListFromFile(fileName, &lines) || HoldNoBandNames(lines);
}

bool TestRubBytesFormat(QByteArrayView bytes) {
    return HoldNoBandNames(TextLinesFromBytes(bytes));
}

bool LoadRubFile(const QString& fileName) {
    return RtbTable.LoadRubFile(fileName);
}

bool SaveRubFile(const QString& fileName) {
    return RtbTable.SaveRubFile(fileName);
}

bool LoadRubRangeFromFile(const QString& fileName, int first, int count) {
    return RtbTable.LoadRubRangeFromFile(fileName, first, count);
}

bool CopyRubFileRange(const QString& source, const QString& dest, int first, int count) {
    return RtbTable.CopyRubFileRange(source, dest, first, count);
}

void ClearRubTexts() {
    RtbTable.ClearRubTexts();
}
