#pragma once

#include "FileReadResult.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Point codes: survey points carry a code text of one or more point codes
// ("AX-STL", "K1 B3"). The code table gives each point code its translated
// code (the text written in tables and reports), a degree and the symbol the
// points are drawn with; it is read from the code file (".cod").
//
// Code file: a text file read by its byte-order mark (ANSI without one),
// written by the code editor as UTF-16 LE with a byte-order mark. Each line is
// taken without blanks at both ends; empty lines and lines beginning with ";"
// are skipped. Any other line is a code line of six fields separated by "=":
// code, translated code, degree (1 ... 9), kind ("BLK", "SHP", "LIN", "INFO",
// any case), symbol name, scale. Fields are taken by position without blanks
// at both ends; missing fields are empty. A line counts only when the code and
// its translation are both non-empty (so the editor's "Group>" lines do not).

// The kinds of symbol of a code.
enum TCodKind : int {
    CodKindNone = 0,
    CodKindBlock = 1,    // "BLK"
    CodKindShape = 2,    // "SHP"
    CodKindLinetype = 3, // "LIN"
    CodKindInfo = 4,     // "INFO": a block that receives the value after the code
};

// One code of the table.
struct CodRec {
    QString CodCod;      // the point code, compared exactly
    QString CodTrad;     // the translated code
    int CodGrad = 0;     // the degree 1 ... 9
    int CodTip = 0;      // the kind, TCodKind
    QString CodDen;      // the block, shape or linetype name
    double CodScara = 0; // the symbol's scale; a linetype's thickness

    bool operator==(const CodRec&) const = default;
};

// Results of loading the code file; the matching error message is the
// number minus 4.
enum class TCodFileResult : int {
    Loaded = 0,
    Missing = 109,
    WithoutCodes = 110,
};
inline constexpr int CodFileLoaded = int(TCodFileResult::Loaded);
inline constexpr int CodFileMissing = int(TCodFileResult::Missing);
inline constexpr int CodFileWithoutCodes = int(TCodFileResult::WithoutCodes);

// The code table. A plain value: whoever loads it owns it, and a job that
// runs on another thread receives its own copy (copies share their data until
// one of them is loaded again, so a copy is cheap and never changes under its
// reader).
class TCodTable {
public:
    static constexpr int MaxCodes = 1000;
    static constexpr int MaxCodesInText = 16;

    // Replaces the table by the code lines of the file, at most MaxCodes of
    // them; codes without a valid degree take CodGradMax. An empty name gives
    // CodFileLoaded and an empty table; a missing file CodFileMissing; a file
    // without a code line that counts CodFileWithoutCodes. A file that exists
    // but cannot be read throws FileReadError and leaves the table empty.
    TCodFileResult Load(const QString& fileName);
    // Load as the readers' shared result (code the TCodFileResult, Missing for
    // an unreadable file); throws nothing.
    FileReadResult Read(const QString& fileName);
    // Load's result as its message number.
    int LoadCodFile(const QString& fileName) { return int(Load(fileName)); }
    // Load over a code file's bytes held in memory: Loaded or WithoutCodes.
    TCodFileResult LoadCodBytes(QByteArrayView bytes);

    // The translated code text (the translations of the known codes and the
    // other codes unchanged, joined by "-") and the lowest degree of the known
    // codes (CodGradMax when none is known). The code after an INFO code is
    // its value and is left out.
    void TradCod(const QString& codeText, QString& translated, int& degree) const;
    // The symbol of the first code of the text that has a block, shape or
    // INFO block: blockName (block or INFO block) or shapeName, its scale and,
    // for an INFO block, the value that follows it. Empty names and scale 1
    // when there is none.
    void GetCodSymbol(const QString& codeText, QString& blockName, QString& shapeName,
                      QString& infoValue, double& scale) const;

    int CodNr() const { return int(FCodes.size()); }
    const CodRec& Cod(int index) const { return FCodes.at(index); }
    // The highest degree read, at least 1.
    int CodGradMax() const { return FCodGradMax; }

private:
    TCodFileResult LoadCodLines(const QStringList& lines);
    const CodRec* FindCode(const QString& code) const;
    const CodRec* FindSymbol(const QString& code) const;

    QList<CodRec> FCodes;
    int FCodGradMax = 1;
    // The first entry of each code, and the first with a block, shape or INFO
    // block, as indexes into FCodes.
    QHash<QString, int> FFirstCode;
    QHash<QString, int> FFirstSymbol;
};

// Column widths of the point report, measured by TCoo::TradCodAndSetMinMaxChar
// and read by the report. Program-wide: one list measures at a time.
extern int MaxLenCod; // longest translated code text
extern int MaxLenDP;  // longest point name (kept between measurings)
extern int NrCifXY;   // integer digits of the largest x or y
extern int NrCifZ;    // integer digits of the largest z

// The code text without blanks at both ends and without the separators
// (blank, ",", "-", ";", "_") at both ends; a text made only of separators
// keeps its last character.
QString TrimCodeText(const QString& text);
// Blanks at both ends removed; every blank, ",", ";" and "_" becomes "-".
QString NormalizeCodeSeparators(const QString& text);
// The codes of a text (both steps above, split at "-", empty pieces skipped),
// at most TCodTable::MaxCodesInText; returns their number.
int SplitCodes(const QString& text, QStringList& codes);
// True when the code, normalised as above, is not empty and is one of the
// codes of codeText.
bool CodTextHasCode(const QString& code, const QString& codeText);
