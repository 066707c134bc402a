/*
 * Runs arbitrary bytes through the loaders of layer files, band tables, code files and geographic
 * point lists, and aborts as soon as a loaded table breaks one of its rules. Each target loads
 * from memory, checks the result and tries its look-ups or layouts; all but the code target also
 * save the table and load it again to compare. The tables are local to a call, so one input cannot
 * influence the next.
 */
#include "DataFileFuzzTargets.h"

#include "FctStrEdit.h"
#include "FisCod.h"
#include "FisGeoCoo.h"
#include "FisLay.h"
#include "FisRtb.h"

#include "FisUtil.h"

#include <QByteArray>

#include <TextFile.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The number of codes and input lines whose texts are translated.
constexpr int TextsTried = 64;

// Unlike assert, this also works in builds with NDEBUG, and libFuzzer records the abort as a crash
// with its input.
void check(bool condition) {
    if (!condition)
        std::abort();
}

// The input's bytes, not copied.
QByteArray inputBytes(const std::uint8_t* data, std::size_t size) {
    // The array points into the caller's data and must not be used after the target returns.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

void checkLayTable(const TLayTable& table) {
    // Holds for any input, even an empty one: loading has to end with at least the point layers in
    // place.
    check(table.Loaded && table.Lst.size() >= PointLayerCount);
    for (qsizetype i = 0; i < table.Lst.size(); ++i) {
        const LayRec& layer = table.Lst[i];
        // Normalizing a stored category or name again must change nothing, otherwise a saved table
        // would not load back the same.
        check(layer.Aloc == NormalizeLayCategory(layer.Aloc));
        check(layer.Nume == NormalizeLayerName(layer.Nume));
        check(layer.LCul >= 1 && layer.LCul <= 255);
        // The leading point layers must be marked as used. Those after them need a name and may
        // not claim the category PCT.
        check(i >= PointLayerCount ? !layer.Nume.isEmpty() && layer.Aloc != u"PCT" : layer.Util);
        const QString name = table.GetLayCategoryName(layer.Aloc);
        check(i < PointLayerCount || !name.isEmpty());
        // The colour is not checked; the call only has to get through every category a file can
        // bring.
        table.GetLayCategoryColor(layer.Aloc);
    }
}

void checkRubTable(const TRtbTable& table) {
    const qsizetype count = table.Tlin.size();
    // The three lists are parallel, one entry per band, and later code indexes them with the same
    // number.
    check(count >= RubFixedCount && table.Lmb1.size() == count && table.Lmb2.size() == count);
    TRubList list;
    table.FillRubListPL(list, 2, 1, 2);
    check(list.size() == count);
    table.FillRubListPT(list, 0, 1, 2);
    // The PT list leaves out four bands: a table of 21 gives 17 entries.
    check(list.size() == count - 4);
    // Index and mode both run one step or more outside their ranges, so the look-ups must also
    // answer for -1 and for the index just past the end.
    for (int i = -1; i <= count; ++i) {
        for (int mode = -1; mode <= 3; ++mode) {
            const QString caption = table.GetRubCaption(i, mode);
            check(!caption.startsWith(u' ') && !caption.endsWith(u' '));
        }
        const int kind = table.GetRubLineKind(i);
        check(kind >= lmNoLines && kind <= lmFull);
        const int pt = table.GetRubIndexToPT(i, false);
        // A negative result means that the band has no PT index. Any other must lead back to the
        // same band; indexes outside the table are exempt.
        check(pt < 0 || i >= count || table.GetRubIndexFromPT(pt, false) == i);
    }
}

} // namespace

int FuzzLayFile(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = inputBytes(data, size);
    TLayTable table;
    table.LoadLayBytes(bytes);
    checkLayTable(table);

    // What is saved loads back the same.
    TLayTable again;
    again.LoadLayBytes(table.LayFileBytes());
    check(again.Lst == table.Lst);

    // A file read whole is its text: written back in its encoding it gives
    // the same bytes.
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    // The byte-order mark is not part of the decoded text, so it is put back in front before
    // comparing. Input that was not decoded whole is let through, as its bytes cannot be
    // recovered.
    platform::TextEncoding encoding{};
    bool whole = false;
    const std::u16string text = platform::decodeText(view, &encoding, &whole);
    check(!whole ||
          std::string(platform::byteOrderMark(encoding)) + platform::encodeText(text, encoding) ==
              view);

    // The language-file route over a few ranges of the same lines.
    for (const int first : {-1, 0, 2}) {
        // The range as loaded is not checked itself; the rules are applied to what comes back
        // after saving it. The start of -1 lies before the first line.
        TLayTable range;
        range.LoadLayRange(bytes, first, 14);
        TLayTable saved;
        saved.LoadLayBytes(range.LayFileBytes());
        checkLayTable(saved);
    }
    return 0;
}

int FuzzRubFile(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = inputBytes(data, size);
    TRtbTable table;
    table.LoadRubBytes(bytes);
    checkRubTable(table);
    // For bytes this test accepts, both label lists must stay empty in every band, and only Tlin
    // may carry something from the file.
    if (TestRubBytesFormat(bytes)) {
        for (qsizetype i = 0; i < table.Tlin.size(); ++i)
            check(table.Lmb1[i].isEmpty() && table.Lmb2[i].isEmpty());
    }

    // What is saved loads back the same.
    TRtbTable again;
    again.LoadRubBytes(table.RubFileBytes());
    check(again.Lmb1 == table.Lmb1 && again.Lmb2 == table.Lmb2 && again.Tlin == table.Tlin);

    // The same table is loaded over and over, so each call must bring all three lists to exactly
    // 21 entries, whatever they held before and however few lines the input has.
    for (const int first : {-1, 0, 3}) {
        table.LoadRubRangeFromBytes(bytes, first, 21);
        check(table.Tlin.size() == 21 && table.Lmb1.size() == 21 && table.Lmb2.size() == 21);
    }
    table.ClearRubTexts();
    return 0;
}

int FuzzCodFile(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = inputBytes(data, size);
    TCodTable table;
    const TCodFileResult result = table.LoadCodBytes(bytes);
    // The result must agree with the table: without codes exactly when none was taken in.
    check(result == (table.CodNr() == 0 ? TCodFileResult::WithoutCodes : TCodFileResult::Loaded));
    check(table.CodNr() <= TCodTable::MaxCodes);
    check(table.CodGradMax() >= 1 && table.CodGradMax() <= 9);

    QStringList texts;
    for (int i = 0; i < table.CodNr(); ++i) {
        const CodRec& cod = table.Cod(i);
        check(!cod.CodCod.isEmpty() && !cod.CodTrad.isEmpty());
        check(cod.CodGrad >= 1 && cod.CodGrad <= table.CodGradMax());
        check(cod.CodTip >= CodKindNone && cod.CodTip <= CodKindInfo);
        check(cod.CodScara >= 0);
        // A scale of 0 is allowed only for codes without a kind and for line types; the other
        // kinds need at least 1e-8.
        check(cod.CodScara >= 1e-8 || cod.CodTip == CodKindNone || cod.CodTip == CodKindLinetype);
        // Each code is tried alone and behind its translation. With the input lines added below,
        // at most 64 * 2 + 64 = 192 texts are translated, which bounds the time per input.
        if (i < TextsTried)
            texts << cod.CodCod << cod.CodTrad + u' ' + cod.CodCod;
    }
    // The input's own texts as code texts.
    for (const QByteArray& line : bytes.split('\n').mid(0, TextsTried))
        texts << QString::fromUtf8(line);

    for (const QString& text : texts) {
        QString translated;
        int degree = 0;
        table.TradCod(text, translated, degree);
        // The degree starts at 0, so TradCod has to set it even for an empty text or one without a
        // known code.
        check(degree >= 1 && degree <= table.CodGradMax());
        QString block, shape, info;
        double scale = 0;
        table.GetCodSymbol(text, block, shape, info, scale);
        // A text gives a block or a shape, never both.
        check(block.isEmpty() || shape.isEmpty());
        QStringList codes;
        check(SplitCodes(text, codes) <= TCodTable::MaxCodesInText);
        // Splitting and searching must agree: each code split off has to be found again in the
        // same text.
        for (const QString& code : codes)
            check(!code.isEmpty() && CodTextHasCode(code, text));
    }
    return 0;
}

namespace {

// A delimited line needs a name; a blank-separated one may quote an empty one.
void checkGeoRecords(const TGeoCoo& list, qsizetype lineCount, bool isCsv) {
    // The count is an upper bound, as the target counts both line-end characters: "a\r\nb" is two
    // lines but counts as 3.
    check(list.Size() <= lineCount);
    for (int i = 0; i < list.Size(); ++i) {
        const TRecGeoCoo rec = list.GetE(i);
        check(rec.Cod == TrimSpaces(rec.Cod));
        // An information line carries its text only; its coordinates must be zero and its text
        // trimmed and not empty.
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
    const QByteArray bytes = inputBytes(data, size);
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
    // Four layouts, each with and without information lines, make eight lists from the same bytes.
    for (const auto& layout : layouts) {
        for (const bool infoLines : {false, true}) {
            TGeoCoo list(QString(), layout.writeGrdDec, layout.sep, layout.isCsv, layout.invPL,
                         infoLines);
            list.setRecordInfoLine(infoLines);
            const TCooLoadResult result = list.LoadFromBytes(bytes);
            check(result ==
                  (list.Size() > 0 ? TCooLoadResult::Loaded : TCooLoadResult::NothingLoaded));
            checkGeoRecords(list, lineCount, layout.isCsv);
            if (result != TCooLoadResult::Loaded)
                continue;

            // Saved and loaded again: with information lines every line comes
            // back as a record, and an information line as the same one.
            std::string saved;
            check(list.FileBytes(list.DefaultEncoding(), saved));
            TGeoCoo again(QString(), layout.writeGrdDec, layout.sep, layout.isCsv, layout.invPL,
                          infoLines);
            again.setRecordInfoLine(infoLines);
            const TCooLoadResult resultAgain =
                again.LoadFromBytes(QByteArrayView(saved.data(), qsizetype(saved.size())));
            // An ANSI file whose first line begins with the characters of a
            // byte-order mark reads back in another encoding, as other lines.
            if (platform::detectEncoding(saved) != list.DefaultEncoding())
                continue;
            // Saving writes one line per record, so the number of records takes the place of the
            // line count as the limit.
            checkGeoRecords(again, list.Size(), layout.isCsv);
            if (!infoLines)
                continue;
            check(resultAgain == TCooLoadResult::Loaded && again.Size() == list.Size());
            for (int i = 0; i < list.Size(); ++i) {
                const TRecGeoCoo rec = list.GetE(i);
                // Only information lines are compared whole; for points, the number of records and
                // the rules above must hold.
                check(!rec.codIsInfoLine || again.GetE(i) == rec);
            }
        }
    }
    return 0;
}
