// Writing a point list as delimited, blank- or tab-separated text, as an XML
// point file or in an instrument format. Files are replaced through a
// temporary file, so a failed save leaves the old file as it was.
#include "FisCoo.h"
#include "FisCooTextLines.h"
#include "FisInstr.h"
#include "UtilXml.h"

#include "FctStrEdit.h"
#include "FctStrNumbers.h"
#include "FixedNotation.h"

#include <TextFile.h>

#include "SafeSaveFile.h"

#include <QBuffer>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Bytes collected before they are written.
constexpr std::size_t WriteChunkBytes = std::size_t(1) << 16;

// A short write is a failure too, not only the -1 that a device returns on error.
bool WriteBytes(QIODevice& file, std::string_view bytes) {
    return file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// Pieces are whole texts, so no surrogate pair is split between two of them.
std::string EncodeText(QStringView text, platform::TextEncoding encoding) {
    return platform::encodeText(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                    std::size_t(text.size())),
                                encoding);
}

// A line's pieces as the file's bytes: ASCII copied as it is in the
// single-byte and UTF-8 encodings, any other text encoded.
class EncodedLines {
public:
    explicit EncodedLines(platform::TextEncoding encoding)
        : FEncoding(encoding), FAsciiAsIs(encoding != platform::TextEncoding::Utf16LE &&
                                          encoding != platform::TextEncoding::Utf16BE) {
        // The room beyond the chunk size takes the line that crosses the limit, usually without a
        // reallocation.
        FBytes.reserve(WriteChunkBytes + 4096);
    }

    void add(QStringView text) {
        if (FAsciiAsIs) {
            // Copied while checked; taken back when a unit is not ASCII.
            const std::size_t at = FBytes.size();
            FBytes.resize(at + std::size_t(text.size()));
            char* out = FBytes.data() + at;
            const char16_t* units = text.utf16();
            char16_t seen = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                // The units are ORed together instead of tested one by one: the result stays below
                // 0x80 only if each unit does. For "aé", 0x61 | 0xE9 gives 0xE9, so the copied
                // bytes are dropped and the whole piece is encoded.
                seen |= units[i];
                out[i] = char(units[i]);
            }
            if (seen < 0x80)
                return;
            FBytes.resize(at);
        }
        FBytes += EncodeText(text, FEncoding);
    }
    // The view points at the parameter, which lives until the call has copied it.
    void add(QChar ch) { add(QStringView(&ch, 1)); }
    void addSpaces(qsizetype count) {
        for (qsizetype i = 0; i < count; ++i)
            add(u' ');
    }
    const std::string& bytes() const { return FBytes; }
    void clear() { FBytes.clear(); }

private:
    platform::TextEncoding FEncoding;
    bool FAsciiAsIs;
    std::string FBytes;
};

// The same pieces as text.
class TextLine {
public:
    void add(QStringView text) { FText += text; }
    void add(QChar ch) { FText += ch; }
    void addSpaces(qsizetype count) { FText.resize(FText.size() + count, u' '); }
    const QString& text() const { return FText; }

private:
    QString FText;
};

template <class Out>
void AddNumber(Out& out, double value, int decimals, int minDecimals, bool trim) {
    // text must outlive the view taken from it; both kinds of out copy the characters before it
    // goes out of scope.
    const FixedText text(value, 1, decimals);
    out.add(trim ? FixedTextTrimmed(text.view(), minDecimals) : text.view());
}

} // namespace

bool TCoo::SaveToTipFile() {
    return SaveToTipFile(FDefaultEncoding);
}

bool TCoo::SaveToTipFile(platform::TextEncoding AEncoding) {
    // An empty list or blank name succeeds before the file is opened, so an existing file is not
    // replaced by an empty one.
    if (E.empty() || TrimSpaces(FFileName).isEmpty())
        return true;
    SafeSaveFile file(FFileName);
    // The commit is handed over as the last step and runs only when the whole content was written.
    return SaveThrough(file, AEncoding, [&] { return file.commit(); });
}

// An empty list gives empty bytes, without even a byte-order mark. After false, bytes may hold
// part of the output.
bool TCoo::SaveToBytes(QByteArray& bytes, platform::TextEncoding AEncoding) {
    bytes.clear();
    if (E.empty())
        return true;
    QBuffer buffer(&bytes);
    return SaveThrough(buffer, AEncoding, [] { return true; });
}

// Common frame of both saves: opens the device, picks the format and calls finish. XML goes before
// an instrument format, and text is left for a negative FTipFile. The encoding reaches SaveText
// alone.
bool TCoo::SaveThrough(QIODevice& device, platform::TextEncoding encoding,
                       const std::function<bool()>& finish) {
    StartProgress(GetSize() - 1);
    bool saved = device.open(QIODevice::WriteOnly);
    if (saved && FIsXml)
        saved = SaveXml(device);
    else if (saved && FTipFile >= 0)
        saved = SaveInstrument(device);
    else if (saved)
        saved = SaveText(device, encoding);
    // finish is skipped after a failure or a cancel, so the temporary file does not take the place
    // of the old one.
    saved = saved && finish();
    // A cancelled save reports no end, as the other long operations.
    if (saved || !Terminated())
        EndProgress();
    return saved;
}

QString TCoo::GetLinCooTip(int i, QChar Sep, bool NameColumn) const {
    TextLine line;
    AddLinCooTip(line, i, Sep, NameColumn);
    return line.text();
}

// Writes the pieces straight into out, so saving a large list builds no text for the whole line.
// The line end is left to the caller.
template <class Out> void TCoo::AddLinCooTip(Out& out, int i, QChar Sep, bool NameColumn) const {
    const TRecCoo& rec = E.at(std::size_t(i));
    const QString name = OneLineText(rec.dp);
    const bool quoted = PointNameNeedsQuotes(name, Sep);
    if (quoted)
        out.add(u'"');
    out.add(name);
    if (quoted)
        out.add(u'"');
    // The quotes count towards the column: a name of 10 characters in quotes takes 12, so a column
    // of 40 gets 28 blanks.
    const qsizetype nameLength = name.size() + (quoted ? 2 : 0);
    if (NameColumn && nameLength < PointNameColumnWidth)
        out.addSpaces(PointNameColumnWidth - nameLength);
    out.add(Sep);
    AddNumber(out, rec.x, FNrZecCoo, FNrZecCooMin, FClearZerosCoo);
    out.add(Sep);
    AddNumber(out, rec.y, FNrZecCoo, FNrZecCooMin, FClearZerosCoo);
    out.add(Sep);
    // Without heights the separator goes too, and the code becomes the fourth field instead of the
    // fifth.
    if (FWriteCota) {
        AddNumber(out, rec.z, FNrZecCoo_Cota, FNrZecCotaMin, FClearZerosCota);
        out.add(Sep);
    }
    out.add(OneLineText(rec.cod1));
}

bool TCoo::SaveText(QIODevice& file, platform::TextEncoding encoding) {
    // The tab layout wins over the CSV flag, and it alone pads the names to a column.
    const QChar sep = FTipFile == CooTipTab ? QChar(u'\t') : FIsCsv ? FChCsv : QChar(u' ');
    const bool nameColumn = FTipFile == CooTipTab;
    bool written = WriteBytes(file, platform::byteOrderMark(encoding));
    EncodedLines chunk(encoding);
    for (int i = 0; i < GetSize() && written; ++i) {
        if (Terminated())
            return false;
        StepProgress(i);
        const TRecCoo& rec = E[std::size_t(i)];
        if (rec.codIsInfoLine)
            chunk.add(InfoLineText(rec.InfoLine));
        else
            AddLinCooTip(chunk, i, sep, nameColumn);
        chunk.add(u"\r\n");
        // Checked after whole lines, so a chunk may exceed the limit by part of a line but does
        // not split one.
        if (chunk.bytes().size() >= WriteChunkBytes) {
            written = WriteBytes(file, chunk.bytes());
            chunk.clear();
        }
    }
    // Writes what remains below the chunk size. After a failed write this is skipped; when the
    // last chunk was just written, writing zero bytes still succeeds.
    return written && WriteBytes(file, chunk.bytes());
}

bool TCoo::SaveXml(QIODevice& file) {
    TXmlPointWriter writer(&file);
    writer.NewXmlPointDoc(QStringLiteral("points"), QStringLiteral("1.0"));
    writer.WriteXmlPointsHeader(5, QString(), FPlainUnits);
    for (int i = 0; i < GetSize(); ++i) {
        // Leaving here skips Finish; the false result keeps the incomplete document from being
        // committed.
        if (Terminated())
            return false;
        StepProgress(i);
        const TRecCoo& rec = E[std::size_t(i)];
        if (rec.codIsInfoLine)
            writer.WriteXmlPointText(5, rec.InfoLine);
        else
            writer.WriteXmlPoint(5, rec.dp, rec.x, rec.y, rec.z, rec.cod1, FNrZecCoo,
                                 FNrZecCoo_Cota);
    }
    return writer.Finish();
}

// Collects the output of all points in memory and writes it once at the end, so a cancel or a
// point that does not fit returns before anything is written. The bytes are in the ANSI code page
// whatever encoding the save was given.
bool TCoo::SaveInstrument(QIODevice& file) {
    const std::unique_ptr<TTradCoo> conv = TTradCoo::Create(FTipFile);
    if (!conv)
        return false;
    conv->setNrZecCoo(std::max(FNrZecCoo, FNrZecCota));
    const auto ansiBytes = [](const QString& text) {
        return EncodeText(text, platform::TextEncoding::Ansi);
    };
    std::string bytes = ansiBytes(conv->GetLinIniTx());
    for (int i = 0; i < GetSize(); ++i) {
        if (Terminated())
            return false;
        StepProgress(i);
        const TRecCoo& rec = E[std::size_t(i)];
        const QString name = OneLineText(rec.dp);
        const QString code = OneLineText(rec.cod1);
        conv->setDP(name);
        // x is passed as N and y as E; exchanging them would mirror the points.
        conv->setN(rec.x);
        conv->setE(rec.y);
        conv->setZ(rec.z);
        conv->setCP(code);
        // An instrument without letters takes only whole numbers from 1 to 2147483647 as names.
        // Any other name moves in front of the code and the place in the list stands in for it:
        // the fifth point A7 with code TREE becomes point 5 with code A7-TREE.
        if (!conv->Instr().AcceptAlphaChar && !IsIntTextInRange(name, 1, 2147483647, true)) {
            conv->setCP(name + u'-' + code);
            conv->setDP(QString::number(i + 1));
        }
        // A point may take several lines; one that reports no space ends the whole save.
        for (int lin = 0; lin < conv->GetCountLinMax(); ++lin) {
            bool errNoSpace = false;
            const QString line = conv->GetLinCooTx(lin, errNoSpace);
            if (errNoSpace)
                return false;
            bytes += ansiBytes(line);
        }
    }
    bytes += ansiBytes(conv->GetLinFinTx());
    return WriteBytes(file, bytes);
}
