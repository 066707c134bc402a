#pragma once

#include "FileReadResult.h"
#include "ProfCfgSectionRecords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

class TFontLst;

// Drawing units per ground unit, with which the point drawing turns the plan
// scale into sizes: 1000 (mm per m) under the metric unit system, 12 (inch per
// foot) under the imperial one. Set by TProfCfgFile::InitValCfg and by the
// configuration reader.
extern double FactRedLaScPl;

// The SHX font of a new configuration: "ROMANS.SHX" when the catalogue is not
// loaded; otherwise the first of "ROMANS.SHX", "IC-ROMANS.SHX", "IC-DIM.SHX",
// "DIM.SHX", "IC-TXT.SHX", "TXT.SHX" that it knows, else "ROMANS".
QString DefaultCfgShxFont(const TFontLst& catalogue);

// Every setting of the profile drawing: the project files, the band lists,
// the plan and point settings, longitudinal profiles and cross sections, the
// two sheets, the data export, the units and the point-joining list. After
// construction every field holds a usable value; after ReadCfgFromFile every
// numeric field read from the file lies within its range.
//
// Configuration file (".cfg"): UTF-16 LE with a byte-order mark and CR LF
// (read by its byte-order mark, ANSI without one). Lines 0 to 3 hold the four
// file names, lines 4 to 6 the band lists, lines 7 to 14 one record each
// (plan, points, longitudinal profiles, cross sections, the two sheets, the
// export, the units) as fields followed by ",", and every line from 15 on one
// entry of the point-joining list.
class TProfCfgFile {
public:
    // Takes the program folder and sets the initial values.
    TProfCfgFile();
    TProfCfgFile(const TProfCfgFile&) = delete;
    TProfCfgFile& operator=(const TProfCfgFile&) = delete;

    // True once ReadCfgFromFile has run; while true, ReadCfgFromFile does
    // nothing. Set it to false to read another file.
    bool CfgLoaded() const { return FCfgLoaded; }
    void SetCfgLoaded(bool loaded) { FCfgLoaded = loaded; }

    // Every record to its initial (metric) value, the point-joining list
    // empty, the unit-dependent sizes and FactRedLaScPl metric. Texts come
    // from the language file's defaults and the SHX font from the program's
    // font catalogue.
    void InitValCfg();
    // Reads the file into the object (after InitValCfg with reinitCfg), then
    // sets CfgLoaded. A missing or empty file leaves the values as they are.
    // Values that do not parse or lie outside their range take their
    // fallbacks, in the file's unit system; missing lines and an empty record
    // line leave their record unchanged (lines 0 to 6 always replace their
    // texts). The file names are resolved against the current and the program
    // folder and kept relative to the program folder when they lie there.
    // Throws FileReadError, and leaves CfgLoaded false, when the file exists
    // but cannot be read.
    void ReadCfgFromFile(const QString& fisCfg, bool reinitCfg);
    // ReadCfgFromFile as the readers' shared result: Read (also for a missing
    // file, which leaves the values) or Unreadable with the system's cause
    // (also for a folder or a pipe at the name); throws nothing.
    FileReadResult ReadCfg(const QString& fisCfg, bool reinitCfg);
    // True when the file ReadCfg read last had bytes that are no text in its
    // encoding: saving the configuration replaces them.
    bool CfgReadInPart() const { return FCfgReadInPart; }
    // The same over a configuration file's bytes held in memory.
    void ReadCfgFromBytes(QByteArrayView bytes, bool reinitCfg);
    // Replaces the file by every field of the object, through a temporary
    // file. False, after the cannot-save message, when it cannot be written.
    bool WriteCfgToFile(const QString& fisCfg) const;
    // The bytes WriteCfgToFile writes.
    QByteArray CfgFileBytes() const;
    // Copies the ten records and the point-joining list; CfgLoaded and the
    // program folder stay.
    void CopyFrom(const TProfCfgFile& value);

    TCfgFileRec CfgFile;
    TCfgRubRec CfgRub;
    TCfgPlanRec CfgPlan;
    TCfgPuncteRec CfgPuncte;
    TCfgPLRec CfgPL;
    TCfgPTRec CfgPT;
    TCfgPlanseRec CfgPlnPL; // the sheet of longitudinal profiles
    TCfgPlanseRec CfgPlnPT; // the sheet of cross sections
    TCfgExpDateRec CfgExpDate;
    TCfgUnitsRec CfgUnits;
    // Point code, ";" and the layer on which the multiple-join command joins
    // the points of that code.
    QStringList CfgLstJoin;

private:
    void ParseCfgLines(QStringList lines);
    QStringList CfgFileLines() const;
    void ReadCfgUnitsLine(const QString& line);
    QString ResolveCfgFileName(const QString& fileName) const;

    bool FCfgLoaded = false;
    bool FCfgReadInPart = false;
    // The program folder, with a final "/".
    QString FCaleProg;
};
