/*
 * Loads the profile configuration from a text file or from bytes into the records of TProfCfgFile.
 * Both entry points do nothing once FCfgLoaded is set; otherwise they optionally reset the records
 * with InitValCfg, turn the source into lines and hand these to ParseCfgLines. That function
 * decodes the units line first, since it sets the sizes used as limits and fallbacks by the other
 * lines. It then resolves the file names, copies the band lists and walks the record lines with a
 * TCfgLineReader.
 */
#include "ProfCfgFile.h"

#include "ProjectFileRead.h"

#include "FctStrNumbers.h"
#include "FileReadError.h"
#include "FisUtil.h"
#include "ProfCfgLine.h"
#include "UnitSizes.h"
#include "UnitSystems.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The lines of the file: the four file names, the three band lists, the
// eight record lines; the point-joining list follows.
enum CfgLine : int {
    // The values index the line list directly and must match the order in which CfgFileLines
    // writes the lines.
    LineDFrtb = 0,
    LineDFcod = 1,
    LineDFlay = 2,
    LineDFlin = 3,
    LineRubPL1 = 4,
    LineRubPL2 = 5,
    LineRubPT = 6,
    LinePlan = 7,
    LinePuncte = 8,
    LinePL = 9,
    LinePT = 10,
    LinePlnPL = 11,
    LinePlnPT = 12,
    LineExpDate = 13,
    LineUnits = 14,
    CfgFixedLineCount = 15,
};

// Appends empty lines until the list has `count` lines.
void PadCfgLines(QStringList& list, int count) {
    while (list.size() < count)
        list.append(QString());
}

template <class Rec>
void readRecordLine(const QString& line, Rec& rec, void (*visit)(TCfgFieldVisitor&, Rec&)) {
    // An empty line leaves the record as it was. Any other line sets the whole record: a line
    // holding just "500" sets the first field, and the rest take their fallbacks.
    if (line.isEmpty())
        return;
    TCfgLineReader reader(SplitCfgLine(line));
    visit(reader, rec);
}

} // namespace

void TProfCfgFile::ReadCfgFromFile(const QString& fisCfg, bool reinitCfg) {
    // Only an unreadable file throws. A file decoded in part passes here and is known by
    // FCfgReadInPart alone.
    if (const FileReadResult read = ReadCfg(fisCfg, reinitCfg);
        read.status == FileReadStatus::Unreadable)
        throw FileReadError(fisCfg, read.cause, UnreadFileKeptMessage(fisCfg, read.cause));
}

FileReadResult TProfCfgFile::ReadCfg(const QString& fisCfg, bool reinitCfg) {
    if (FCfgLoaded)
        return {};
    if (reinitCfg)
        InitValCfg();
    TProjectFileLines read = ReadProjectFileLines(fisCfg);
    // Leaves before FCfgLoaded is set, so a later call tries the file again.
    if (read.result.status == FileReadStatus::Unreadable)
        return read.result;
    FCfgReadInPart = !read.decodedWhole;
    ParseCfgLines(std::move(read.lines));
    // Set for a file without lines too; the values present before the call then count as the
    // configuration.
    FCfgLoaded = true;
    return {};
}

void TProfCfgFile::ReadCfgFromBytes(QByteArrayView bytes, bool reinitCfg) {
    if (FCfgLoaded)
        return;
    if (reinitCfg)
        InitValCfg();
    ParseCfgLines(TextLinesFromBytes(bytes));
    FCfgLoaded = true;
}

void TProfCfgFile::ParseCfgLines(QStringList lines) {
    if (lines.isEmpty())
        return;
    const qsizetype lineCount = lines.size();
    // Makes every fixed index valid: a file of 5 lines gets ten empty ones.
    PadCfgLines(lines, CfgFixedLineCount);

    // The units first: the ranges and fallbacks of every other line are
    // taken in the file's unit system.
    ReadCfgUnitsLine(lines[LineUnits]);

    CfgFile.DFrtb = ResolveCfgFileName(lines[LineDFrtb]);
    CfgFile.DFcod = ResolveCfgFileName(lines[LineDFcod]);
    CfgFile.DFlay = ResolveCfgFileName(lines[LineDFlay]);
    CfgFile.DFlin = ResolveCfgFileName(lines[LineDFlin]);
    // Taken whole, commas included, and assigned even when empty, so a line missing here clears
    // its list, while a missing record line keeps its record.
    CfgRub.LstRubPL1 = lines[LineRubPL1];
    CfgRub.LstRubPL2 = lines[LineRubPL2];
    CfgRub.LstRubPT = lines[LineRubPT];

    readRecordLine(lines[LinePlan], CfgPlan, VisitCfgPlanFields);
    // Needs TipSysUnits from the units line: 1000 mm to the metre, or 12 inches to the foot.
    if (!lines[LinePlan].isEmpty())
        FactRedLaScPl = CfgUnits.TipSysUnits == UnitSystemImperial ? 12 : 1000;
    readRecordLine(lines[LinePuncte], CfgPuncte, VisitCfgPuncteFields);
    readRecordLine(lines[LinePL], CfgPL, VisitCfgPLFields);
    readRecordLine(lines[LinePT], CfgPT, VisitCfgPTFields);
    readRecordLine(lines[LinePlnPL], CfgPlnPL, VisitCfgPlanseFields);
    readRecordLine(lines[LinePlnPT], CfgPlnPT, VisitCfgPlanseFields);
    readRecordLine(lines[LineExpDate], CfgExpDate, VisitCfgExpDateFields);

    // With 17 lines in the file, the last two become the joining list; with 15 or fewer the list
    // is emptied.
    CfgLstJoin = lineCount > CfgFixedLineCount ? lines.mid(CfgFixedLineCount) : QStringList();
}

void TProfCfgFile::ReadCfgUnitsLine(const QString& line) {
    if (line.isEmpty())
        return;
    const QStringList fields = SplitCfgLine(line);
    // Picked out by position ahead of the walk, because SetUnitSizes must run before
    // VisitCfgUnitsFields takes its limits. A missing field gives an empty text and so the metric
    // system.
    CfgUnits.TipSysUnits = TextToIntRange(fields.value(CfgUnitsSystemPosition), UnitSystemMetric,
                                          UnitSystemImperial, UnitSystemMetric);
    SetUnitSizes(UnitSystemMetric, CfgUnits.TipSysUnits);
    TCfgLineReader reader(fields);
    VisitCfgUnitsFields(reader, CfgUnits);
}

QString TProfCfgFile::ResolveCfgFileName(const QString& fileName) const {
    QString resolved = fileName;
    if (FileExistsEx(fileName)) {
        resolved = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    } else {
        // A name brought from Windows separates its folders with "\".
        const qsizetype folderEnd =
            std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
        // For "D:\work\Sorvan.lay" folderEnd is 7 and the bare name "Sorvan.lay"; without a
        // separator it is -1 and the whole name stays.
        const QString bareName = fileName.mid(folderEnd + 1);
        const QString inProgramFolder = FCaleProg + bareName;
        // An empty name would otherwise test the program folder itself. A name found in neither
        // place is kept as it was read.
        if (!fileName.isEmpty() && FileExistsEx(inProgramFolder))
            resolved = inProgramFolder;
    }
    return DeleteTextPrefix(FCaleProg, resolved);
}
