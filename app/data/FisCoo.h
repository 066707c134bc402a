#pragma once

#include "FileReadResult.h"
#include "ListProgress.h"
#include "UMconst.h"

#include <TextFile.h>

#include <QByteArray>
#include <QChar>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class TCodTable;

// Survey points in plane coordinates and their files: delimited text (a chosen
// separator, blank- or tab-separated columns), XML point files and the data
// files of survey instruments. x is the northing (the vertical axis of the
// drawing), y the easting.

// One point, or an information line kept in its place among the points.
struct TRecCoo {
    QString dp; // point name
    double x = 0;
    double y = 0;
    double z = 0;
    double xs = 0; // label anchor
    double ys = 0;
    QString cod1;           // code text as read
    QString cod2;           // code text translated through the code table
    std::uint8_t gcod = 0;  // code group: the priority of the label
    bool codOn = false;     // kept; false marks a removed duplicate
    bool codSuprap = false; // no place without overlap was found for the label
    bool codIsInfoLine = false;
    bool LabelPlaced = false; // the label anchor was set by label placement
    QString InfoLine;
    QString NmBlk; // symbol block
    QString NmShp; // symbol shape
    double SymbScale = 0;
    QString ValAttr; // attribute value
};

void ClearRecCoo(TRecCoo& rec);

// A point name is quoted in a line of a delimited file when it holds a blank,
// a comma, a semicolon or the line's separator.
bool PointNameNeedsQuotes(const QString& name, QChar sep);
// The width of the name column of tab-separated point files; a longer name is
// kept whole.
inline constexpr int PointNameColumnWidth = 40;

// The code of an information record.
inline const QString InfoLineCode = QStringLiteral("INFO_LINE");

using TChangeLabelEvent = std::function<void(const void* sender, const QString& caption)>;

// Results of loading a point list (TCoo and TGeoCoo); the numbers are those of
// the messages that report them.
enum class TCooLoadResult : int {
    Loaded = 0,
    NoFileName = 201,
    FileMissing = 202,
    NothingLoaded = 203,
    XmlKindIncompatible = 204,
    // Larger than MaxPointFileBytes: not read (error message 149).
    TooLarge = 149,
};
inline constexpr int CooLoaded = int(TCooLoadResult::Loaded);
inline constexpr int CooNoFileName = int(TCooLoadResult::NoFileName);
inline constexpr int CooFileMissing = int(TCooLoadResult::FileMissing);
inline constexpr int CooNothingLoaded = int(TCooLoadResult::NothingLoaded);
inline constexpr int CooXmlKindIncompatible = int(TCooLoadResult::XmlKindIncompatible);

// The largest point file that is read: some six million points, six times the
// largest survey files of the benchmarks (a million points in 43 MB), whose
// records take about 1.5 GB. A larger file (a sparse or runaway one) is
// refused rather than costing its size in memory (ReadPointFileBytes).
inline constexpr qint64 MaxPointFileBytes = qint64(256) << 20;

// A point list's load as the readers' shared result: its code the load's
// result, its line the fault's (0 when unknown), Cancelled when the load was
// stopped.
FileReadResult CooReadResult(TCooLoadResult result, const QString& fileName, qint64 line,
                             bool cancelled);

// The point-file types below 0; FTipFile 0 and above is the number of an
// instrument format.
enum class TCooFileType : int {
    Xml = -4,
    Tab = -3,
    Blank = -2,
    Csv = -1,
};
inline constexpr int CooTipXml = int(TCooFileType::Xml);
inline constexpr int CooTipTab = int(TCooFileType::Tab);
inline constexpr int CooTipBlank = int(TCooFileType::Blank);
inline constexpr int CooTipCsv = int(TCooFileType::Csv);

// The list is used by one thread at a time; only Terminated may be set from
// another thread (to cancel a long operation), and OnProgress is called on the
// thread that runs the operation.
class TCoo : public TListProgress {
public:
    // Empty name, separator blank, blank-separated, first two numbers
    // exchanged, 3 decimals everywhere, metres, no zeros cut.
    TCoo();
    TCoo(const QString& FileName, QChar ChCsv, int TipFile, int TipNEZ, int NrZecCoo,
         int NrZecCooMin, int NrZecCota, int NrZecCotaMin, TPlainUnits PlainUnits,
         bool ClearZerosCoo, bool ClearZerosCota);
    virtual ~TCoo();
    TCoo(const TCoo&) = delete;
    TCoo& operator=(const TCoo&) = delete;

    virtual int GetSize() const;
    // 0 or less empties the list; new records are cleared, existing ones kept.
    virtual void SetSize(int value);
    int Size() const { return GetSize(); }
    void setSize(int value) { SetSize(value); }
    void Clear();

    // i must lie in 0 .. Size() - 1 (std::out_of_range otherwise).
    TRecCoo GetE(int i) const;
    void SetE(int i, const TRecCoo& Ecoo);

    // The records are replaced once reading has begun; when Terminated is set
    // during the reading the list is left as it was and the result is
    // NothingLoaded. An XML file that is not well-formed gives NothingLoaded
    // and ErrorLine the line where it went wrong. A file larger than
    // MaxPointFileBytes gives TooLarge, unread; anything there that is no
    // regular file (a folder, a FIFO) gives FileMissing. Throws FileReadError
    // when the file exists but cannot be read.
    TCooLoadResult Load();
    // Load as the readers' shared result, which also tells an unreadable file
    // (code NothingLoaded) and the fault's line; throws nothing.
    FileReadResult ReadFile();
    // Load's result as its message number.
    int LoadFromFile() { return int(Load()); }
    // The line of the fault that ended the last Load early; 0 when there was
    // none or the reader cannot tell.
    qint64 ErrorLine() const { return FErrorLine; }
    // Load over a file's bytes held in memory, in the list's file type (no
    // name needed).
    TCooLoadResult LoadFromBytes(const QByteArray& bytes);
    // Writes the list in the file type, text files in DefaultEncoding or the
    // given one. Nothing is written (true) for an empty list or name. False,
    // with the file unchanged, when a value does not fit an instrument field,
    // the instrument is unknown, the file cannot be written or Terminated was
    // set.
    bool SaveToTipFile();
    bool SaveToTipFile(platform::TextEncoding AEncoding);
    // The bytes SaveToTipFile would write, into bytes (emptied first); the
    // same results, with the same progress reports.
    bool SaveToBytes(QByteArray& bytes, platform::TextEncoding AEncoding);
    // The line of point i in a delimited file; NameColumn pads the name to 40
    // characters (a longer one is kept whole).
    QString GetLinCooTip(int i, QChar Sep, bool NameColumn) const;

    // The processed-points file, read by the CAD side: one line per record of
    // 13 fields separated by "|" (name, x, y, z, code, translated code,
    // overlap "D" or "N", label x, label y, block, shape, symbol scale,
    // attribute); a "|" inside a text field is written "-".
    QString GetLinCooPozProcesata(int i) const;
    // Writes it to FileName in DefaultEncoding, through a temporary file.
    // Nothing happens (true) for an empty name; false when it cannot be
    // written.
    bool SaveToPozProcFile();
    // Translates every code (cod2, gcod) and measures the report maxima of the
    // code-table unit (MaxLenCod, MaxLenDP, NrCifXY, NrCifZ).
    void TradCodAndSetMinMaxChar(const TCodTable& codTable);
    // The extent of x and y; all four 0 for an empty list.
    void GetMinMax(double& xmin, double& ymin, double& xmax, double& ymax) const;
    // Removes coincident points (closer than Dmin in x, y and z, strictly;
    // with IncludeTestDP also of equal name), keeping the first of each group
    // in list order; a removed point removes no others. OnChangeLabel gets
    // StrInfo filled with the count after each removal. When nothing is
    // removed the records whose codOn was false stay; otherwise they go too.
    // Cancelled through Terminated: no record is removed.
    void ElimPcteComune(double Dmin, bool IncludeTestDP, const QString& StrInfo,
                        const TChangeLabelEvent& OnChangeLabel);
    // Dmin = 1 / 10^NrZec.
    void ElimPcteComune(int NrZec, bool IncludeTestDP, const QString& StrInfo,
                        const TChangeLabelEvent& OnChangeLabel);
    // Sorts the list by point name, the last number in a name compared by
    // value; names beginning with their number follow the others, empty names
    // come last. Cancelled through Terminated: the order is left as it was.
    void ReordoneazaPcte();
    // Places the label of every point next to it without overlap where it can
    // (xs, ys, codSuprap, LabelPlaced), groups 1 ... MaxGrCod first; records
    // of other groups get their default place. Cancelled through Terminated:
    // the records are left as they were.
    void RaportarePuncte(bool Optimizare, int TipFont, int tipplan, int nrzeccota, double scpl,
                         double Htxt, double Wtxt, double Utxt, double Dpct, double FactRedLaScPl,
                         int MaxGrCod);

    bool RecordInfoLine() const { return FRecordInfoLine; }
    void setRecordInfoLine(bool value) { FRecordInfoLine = value; }
    bool WriteCota() const { return FWriteCota; }
    void setWriteCota(bool value) { FWriteCota = value; }
    platform::TextEncoding DefaultEncoding() const { return FDefaultEncoding; }
    const QString& FileName() const { return FFileName; }
    void setFileName(const QString& value) { FFileName = value; }

    int TipFile() const { return FTipFile; }
    int TipNEZ() const { return FTipNEZ; }
    QChar ChCsv() const { return FChCsv; }
    TPlainUnits PlainUnits() const { return FPlainUnits; }

private:
    // Text from the file's bytes; XML and instrument data from a device that
    // is not open yet (an unreadable one throws FileReadError).
    TCooLoadResult LoadText(const QByteArray& bytes);
    TCooLoadResult LoadXml(QIODevice& device);
    TCooLoadResult LoadInstrument(QIODevice& device);
    TCooLoadResult LoadOf(const std::function<TCooLoadResult()>& load);
    // The file's load; throws FileReadError when it cannot be read.
    TCooLoadResult LoadOrThrow();
    void OpenForReading(QIODevice& device) const;
    // Writes the list to an open device, between the progress reports.
    bool SaveThrough(QIODevice& device, platform::TextEncoding encoding,
                     const std::function<bool()>& finish);
    bool SaveXml(QIODevice& device);
    bool SaveText(QIODevice& device, platform::TextEncoding encoding);
    bool SaveInstrument(QIODevice& device);
    // The pieces of point i's line in a delimited file, added to out.
    template <class Out> void AddLinCooTip(Out& out, int i, QChar Sep, bool NameColumn) const;

    QString FFileName;
    platform::TextEncoding FDefaultEncoding = platform::TextEncoding::Utf16LE;
    int FTipFile = CooTipBlank;
    qint64 FErrorLine = 0;
    int FTipNEZ = 1;
    int FNrZecCoo = 3;
    int FNrZecCooMin = 3;
    int FNrZecCota = 3;
    int FNrZecCotaMin = 3;
    int FNrZecCoo_Cota = 3;
    bool FClearZerosCoo = false;
    bool FClearZerosCota = false;
    TPlainUnits FPlainUnits = puMeter;
    bool FIsXml = false;
    bool FIsCsv = false;
    QChar FChCsv = u' ';
    bool FRecordInfoLine = false;
    bool FWriteCota = true;
    std::vector<TRecCoo> E;
};
