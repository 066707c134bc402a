/*
 * Feeds arbitrary bytes to the layer, band, code and geographic point readers and aborts when a
 * result breaks a rule. A target writes its input to a temporary file, loads it, checks the loaded
 * table and removes the files at the end; the layer, band and point targets also save and reload
 * to compare. Layers and bands live in global tables, so their checks read those globals and
 * copies must be taken before a reload, while codes and points use local objects.
 */
#include "DataFileFuzzTargets.h"

#include "FctStrEdit.h"
#include "FisCod.h"
#include "FisGeoCoo.h"
#include "FisLay.h"
#include "FisRtb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <TextFile.h>

#include <cmath>
#include <cstdlib>

namespace {

// The number of codes and input lines whose texts are translated.
constexpr int TextsTried = 64;

// Aborting makes a broken rule a crash that a fuzzer records with its input, and unlike assert it
// stays active when NDEBUG is defined.
void check(bool condition) {
    if (!condition)
        std::abort();
}

// The bytes as the file "<kind>" in the temporary folder; its name.
QString writeInput(const char* kind, const std::uint8_t* data, std::size_t size) {
    // The process id keeps parallel runs apart and the kind keeps the targets of one process
    // apart. Two calls of the same target in one process share the name, so they must not overlap.
    const QString fileName = QDir::tempPath() + QStringLiteral("/sorvan-fuzz-") +
                             QString::number(QCoreApplication::applicationPid()) + u'.' +
                             QLatin1String(kind);
    QFile file(fileName);
    // The name is reused from input to input, so a longer file left behind by an aborted run has
    // to be cut, or its tail would follow the new bytes.
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A short write must stop the run, since the reader would otherwise be judged on other bytes
    // than the input. The data reaches the disk when the local QFile is destroyed on return,
    // before the caller opens the name.
    check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    return fileName;
}

QString savedName(const QString& fileName) {
    return fileName + QStringLiteral(".saved");
}

void removeFiles(const QString& fileName) {
    QFile::remove(fileName);
    QFile::remove(savedName(fileName));
}

void checkLayTable() {
    // The callers clear LayLoaded before a direct load, so finding it set there proves that this
    // load set it.
    check(LayLoaded && LayLst.size() >= PointLayerCount);
    for (qsizetype i = 0; i < LayLst.size(); ++i) {
        const LayRec& layer = LayLst[i];
        // Stored categories and names must already be in normal form: normalising them again may
        // change nothing.
        check(layer.Aloc == NormalizeLayCategory(layer.Aloc));
        check(layer.Nume == NormalizeLayerName(layer.Nume));
        check(layer.LCul >= 1 && layer.LCul <= 255);
        // The first PointLayerCount rows are fixed point layers and must be in use. Rows after
        // them come from the file: they need a name and may not take the category PCT.
        check(i >= PointLayerCount ? !layer.Nume.isEmpty() && layer.Aloc != u"PCT" : layer.Util);
        const QString name = GetLayCategoryName(layer.Aloc);
        check(i < PointLayerCount || !name.isEmpty());
        // The colour is not compared; the call only has to return for whatever category the input
        // produced.
        GetLayCategoryColor(layer.Aloc);
    }
}

void checkRubTable() {
    const qsizetype count = RtbTlin.size();
    // The three lists are parallel, one entry per band, so a differing length would pair captions
    // with the wrong line kind.
    check(count >= RubFixedCount && RtbLmb1.size() == count && RtbLmb2.size() == count);
    TRubList list;
    FillRubListPL(list, 2, 1, 2);
    check(list.size() == count);
    FillRubListPT(list, 0, 1, 2);
    check(list.size() == count - 4);
    // Both loops step outside the table on purpose: with 21 bands, i runs from -1 to 21, and
    // captions and line kinds must still be well formed at both ends.
    for (int i = -1; i <= count; ++i) {
        for (int mode = -1; mode <= 3; ++mode) {
            const QString caption = GetRubCaption(i, mode);
            check(!caption.startsWith(u' ') && !caption.endsWith(u' '));
        }
        const int kind = GetRubLineKind(i);
        check(kind >= lmNoLines && kind <= lmFull);
        const int pt = GetRubIndexToPT(i, false);
        // A negative pt means the band has no place in the other numbering. Otherwise the way back
        // must lead to the same band, except for the index just past the end.
        check(pt < 0 || i >= count || GetRubIndexFromPT(pt, false) == i);
    }
}

} // namespace

int FuzzLayFile(const std::uint8_t* data, std::size_t size) {
    const QString fileName = writeInput("lay", data, size);
    LayLoaded = false;
    check(LoadLayFile(fileName));
    checkLayTable();

    // What is saved loads back the same.
    const QList<LayRec> loaded = LayLst;
    check(SaveLayFile(savedName(fileName)));
    LayLoaded = false;
    check(LoadLayFile(savedName(fileName)));
    check(LayLst == loaded);

    // The language-file route over a few ranges of the same lines.
    for (const int first : {-1, 0, 2}) {
        // A start of -1 lies before the first line and must still give a loadable file. Each pass
        // overwrites the saved copy, so it is loaded and checked before the next one.
        check(CopyLayFileRange(fileName, savedName(fileName), first, 14));
        check(LoadLayFile(savedName(fileName)));
        checkLayTable();
    }
    removeFiles(fileName);
    return 0;
}

int FuzzRubFile(const std::uint8_t* data, std::size_t size) {
    const QString fileName = writeInput("rtb", data, size);
    check(LoadRubFile(fileName));
    checkRubTable();
    // When the format test accepts the file, loading must leave both caption lists blank in each
    // row.
    if (TestRubFileFormat(fileName)) {
        for (qsizetype i = 0; i < RtbTlin.size(); ++i)
            check(RtbLmb1[i].isEmpty() && RtbLmb2[i].isEmpty());
    }

    // What is saved loads back the same.
    const QStringList captions1 = RtbLmb1;
    // Copies are needed because the reload below replaces the global lists.
    const QStringList captions2 = RtbLmb2;
    const QList<int> kinds = RtbTlin;
    check(SaveRubFile(savedName(fileName)));
    check(LoadRubFile(savedName(fileName)));
    check(RtbLmb1 == captions1 && RtbLmb2 == captions2 && RtbTlin == kinds);

    for (const int first : {-1, 0, 3}) {
        check(LoadRubRangeFromFile(fileName, first, 21));
        // The range loader has to deliver the 21 rows asked for, however few lines the input
        // holds.
        check(RtbTlin.size() == 21 && RtbLmb1.size() == 21 && RtbLmb2.size() == 21);
    }
    ClearRubTexts();
    removeFiles(fileName);
    return 0;
}

int FuzzCodFile(const std::uint8_t* data, std::size_t size) {
    const QString fileName = writeInput("cod", data, size);
    TCodTable table;
    const int result = table.LoadCodFile(fileName);
    // The result must follow from the count: a readable file with no usable code line is reported
    // as CodFileWithoutCodes, not as loaded.
    check(result == (table.CodNr() == 0 ? CodFileWithoutCodes : CodFileLoaded));
    check(table.CodNr() <= TCodTable::MaxCodes);
    check(table.CodGradMax() >= 1 && table.CodGradMax() <= 9);

    QStringList texts;
    for (int i = 0; i < table.CodNr(); ++i) {
        const CodRec& cod = table.Cod(i);
        check(!cod.CodCod.isEmpty() && !cod.CodTrad.isEmpty());
        check(cod.CodGrad >= 1 && cod.CodGrad <= table.CodGradMax());
        check(cod.CodTip >= CodKindNone && cod.CodTip <= CodKindInfo);
        check(cod.CodScara >= 0);
        // A scale near zero is allowed only without a symbol kind or for a linetype. A block,
        // shape or information code with scale 0 in the file must have received another value.
        check(cod.CodScara >= 1e-8 || cod.CodTip == CodKindNone || cod.CodTip == CodKindLinetype);
        // A code gives two texts, itself alone and its translation followed by itself. With at
        // most 64 codes and 64 input lines, no more than 192 texts are tried.
        if (i < TextsTried)
            texts << cod.CodCod << cod.CodTrad + u' ' + cod.CodCod;
    }
    // The input's own texts as code texts.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& line : bytes.split('\n').mid(0, TextsTried))
        texts << QString::fromUtf8(line);

    for (const QString& text : texts) {
        QString translated;
        int degree = 0;
        table.TradCod(text, translated, degree);
        check(degree >= 1 && degree <= table.CodGradMax());
        QString block, shape, info;
        double scale = 0;
        table.GetCodSymbol(text, block, shape, info, scale);
        // One text yields a block or a shape, not both.
        check(block.isEmpty() || shape.isEmpty());
        QStringList codes;
        // SplitCodes and CodTextHasCode must cut a text at the same places, so each part found by
        // the first has to be found again by the second.
        check(SplitCodes(text, codes) <= TCodTable::MaxCodesInText);
        for (const QString& code : codes)
            check(!code.isEmpty() && CodTextHasCode(code, text));
    }
    removeFiles(fileName);
    return 0;
}

namespace {

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray FileBytes(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A delimited line needs a name; a blank-separated one may quote an empty one.
void checkGeoRecords(const TGeoCoo& list, qsizetype lineCount, bool isCsv) {
    check(list.Size() <= lineCount);
    for (int i = 0; i < list.Size(); ++i) {
        const TRecGeoCoo rec = list.GetE(i);
        check(rec.Cod == TrimSpaces(rec.Cod));
        // An information line carries its trimmed text under the fixed code, with zero
        // coordinates. A point record must hold real numbers; NaN is refused.
        if (rec.codIsInfoLine)
            check(rec.Cod == InfoLineCode && rec.Phi == 0 && rec.Lam == 0 && rec.He == 0 &&
                  !rec.InfoLine.isEmpty() && rec.InfoLine == TrimSpaces(rec.InfoLine));
        else
            check((!isCsv || !rec.DP.isEmpty()) && !std::isnan(rec.Phi) && !std::isnan(rec.Lam) &&
                  !std::isnan(rec.He));
    }
}

} // namespace

int FuzzGeoCooFile(const std::uint8_t* data, std::size_t size) {
    const QString fileName = writeInput("geo", data, size);
    // CR and LF are counted separately, so a CRLF counts twice and the sum is an upper bound:
    // "a\r\nb" gives 3 for two lines.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Every record comes from a line of its own.
    const qsizetype lineCount = bytes.count('\n') + bytes.count('\r') + 1;
    const struct {
        QChar sep;
        bool isCsv;
        bool invPL;
        bool writeGrdDec;
    } layouts[] = {
        {u';', true, false, false},
        {u',', true, true, true},
        {u' ', false, false, true},
        {u'\t', false, true, false},
    };
    for (const auto& layout : layouts) {
        for (const bool infoLines : {false, true}) {
            TGeoCoo list(fileName, layout.writeGrdDec, layout.sep, layout.isCsv, layout.invPL,
                         infoLines);
            // Set before loading, and set alike on the second list, so that both reads treat lines
            // that are no points the same way.
            list.setRecordInfoLine(infoLines);
            const int result = list.LoadFromFile();
            check(result == (list.Size() > 0 ? CooLoaded : CooNothingLoaded));
            checkGeoRecords(list, lineCount, layout.isCsv);
            if (result != CooLoaded)
                continue;

            // Saved and loaded again: with information lines every line comes
            // back as a record, and an information line as the same one.
            list.setFileName(savedName(fileName));
            check(list.SaveToFile());
            TGeoCoo again(savedName(fileName), layout.writeGrdDec, layout.sep, layout.isCsv,
                          layout.invPL, infoLines);
            again.setRecordInfoLine(infoLines);
            const int resultAgain = again.LoadFromFile();
            // An ANSI file whose first line begins with the characters of a
            // byte-order mark reads back in another encoding, as other lines.
            const QByteArray saved = FileBytes(savedName(fileName));
            // For example, an ANSI file starting with the bytes EF BB BF is detected as UTF-8.
            // Only the comparison is skipped; the first load has been checked by then.
            if (platform::detectEncoding(std::string_view(
                    saved.constData(), std::size_t(saved.size()))) != list.DefaultEncoding())
                continue;
            // The first list's size now serves as the line limit, since a record is saved as one
            // line.
            checkGeoRecords(again, list.Size(), layout.isCsv);
            if (!infoLines)
                continue;
            check(resultAgain == CooLoaded && again.Size() == list.Size());
            for (int i = 0; i < list.Size(); ++i) {
                const TRecGeoCoo rec = list.GetE(i);
                // Only information lines must come back equal; points are held to the count and
                // the record rules.
                check(!rec.codIsInfoLine || again.GetE(i) == rec);
            }
        }
    }
    removeFiles(fileName);
    return 0;
}
