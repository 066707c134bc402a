// Reading a point list from a delimited, blank- or tab-separated text file, an
// XML point file or an instrument data file.
#include "FctConv.h"
#include "FileReadError.h"
#include "FisCoo.h"
#include "FisCooTextLines.h"
#include "FisInstr.h"
#include "PointFileBytes.h"
#include "PointLineBytes.h"
#include "ProjectFileRead.h"
#include "UtilXml.h"

#include "FctStrEdit.h"

#include <QBuffer>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <sys/mman.h>

namespace {

// Records are reserved for at most one per this many bytes of the file, so
// that a file of empty lines does not make the list reserve a record per line.
constexpr qsizetype MinBytesPerRecord = 16;

// Asks the system to back the untouched records of a list with large pages:
// a list of a hundred thousand points fills some ten megabytes, whose first
// touch page by page costs more than reading the points. Blocks of less than
// one large page are left alone; a block inside the shared heap only changes
// how the system backs those pages.
void AdviseLargePages(const void* data, std::size_t bytes) {
    constexpr std::size_t largePageBytes = std::size_t(2) << 20;
    constexpr std::uintptr_t pageMask = 4095;
    if (bytes < largePageBytes)
        return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + pageMask) & ~pageMask;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~pageMask;
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Point codes repeat through a file: records of the same code share one text,
// which spares the memory of a text per record.
class SharedCodes {
public:
    // The shared text of a code, looked up before a text is made for it.
    QString Shared(QStringView code) {
        const auto found = FTexts.find(Key(code));
        if (found != FTexts.end())
            return found->second;
        QString text = code.toString();
        if (FTexts.size() < MaxCodes)
            FTexts.emplace(Key(text), text);
        return text;
    }

private:
    static std::u16string_view Key(QStringView text) {
        return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
    }

    static constexpr std::size_t MaxCodes = 4096;
    // The keys view the texts they map to.
    std::unordered_map<std::u16string_view, QString> FTexts;
};

QString TrimmedText(QString text) {
    const QStringView trimmed = TrimSpacesView(text);
    return trimmed.size() == text.size() ? std::move(text) : trimmed.toString();
}

void MakeInfoRecord(TRecCoo& rec, QString line) {
    rec.codIsInfoLine = true;
    rec.InfoLine = std::move(line);
    rec.x = 0;
    rec.y = 0;
    rec.z = 0;
    rec.cod1 = InfoLineCode;
}

// code: trimmed.
void FillPoint(TRecCoo& rec, QString name, double a, double b, double h, QString code) {
    rec.dp = std::move(name);
    rec.x = a;
    rec.y = b;
    rec.z = h;
    rec.cod1 = std::move(code);
    rec.codOn = true;
}

std::string_view TrimBlanks(std::string_view bytes) {
    while (!bytes.empty() && bytes.front() == ' ')
        bytes.remove_prefix(1);
    while (!bytes.empty() && bytes.back() == ' ')
        bytes.remove_suffix(1);
    return bytes;
}

// A decoded line through the point-line parsers of FctConv.h.
bool ParseTextLine(QStringView line, bool delimited, QChar separator, bool infoLines,
                   TPointLineValues& values, SharedCodes& codes) {
    QString code;
    QStringView codeField;
    const bool ok =
        delimited
            ? ParseDelimPointLineCodeField(line, separator, values.name, values.a, values.b,
                                           values.h, codeField, infoLines)
            : ParseBlankPointLine(line, values.name, values.a, values.b, values.h, code, infoLines);
    // A delimited line's code reads tabs as blanks.
    if (delimited && codeField.contains(u'\t')) {
        code = codeField.toString();
        code.replace(u'\t', u' ');
    }
    // A line that makes no record shares no code.
    const bool codeInField = delimited && code.isNull();
    if (ok || infoLines)
        values.code = TrimmedText(codes.Shared(codeInField ? codeField : QStringView(code)));
    return ok;
}

} // namespace

FileReadResult CooReadResult(TCooLoadResult result, const QString& fileName, qint64 line,
                             bool cancelled) {
    const int code = int(result);
    switch (result) {
    case TCooLoadResult::Loaded:
        return {};
    case TCooLoadResult::NoFileName:
        return {FileReadStatus::NoFile, code, QStringLiteral("No file name"), 0};
    case TCooLoadResult::FileMissing:
        return {FileReadStatus::NoFile, code, QStringLiteral("No file %1").arg(fileName), 0};
    case TCooLoadResult::XmlKindIncompatible:
        return {FileReadStatus::BadContent, code,
                QStringLiteral("%1 holds points of the other kind of coordinates").arg(fileName),
                0};
    case TCooLoadResult::TooLarge:
        return {FileReadStatus::BadContent, code,
                QStringLiteral("%1 is larger than %2 MiB: no point file is read")
                    .arg(fileName)
                    .arg(MaxPointFileBytes >> 20),
                0};
    case TCooLoadResult::NothingLoaded:
        break;
    }
    if (cancelled)
        return {FileReadStatus::Cancelled, code, QStringLiteral("Cancelled"), 0};
    if (line > 0)
        return {FileReadStatus::BadContent, code,
                QStringLiteral("%1: line %2 is not well-formed").arg(fileName).arg(line), line};
    return {FileReadStatus::BadContent, code, QStringLiteral("No point read from %1").arg(fileName),
            0};
}

TCooLoadResult TCoo::Load() {
    const FileReadResult result = ReadFile();
    if (result.status == FileReadStatus::Unreadable)
        throw FileReadError(FFileName);
    return TCooLoadResult(result.code);
}

FileReadResult TCoo::ReadFile() {
    try {
        const TCooLoadResult result = LoadOrThrow();
        return CooReadResult(result, FFileName, FErrorLine, Terminated());
    } catch (const FileReadError& error) {
        return FileReadResult::unreadable(FFileName, CooNothingLoaded, error.Cause());
    }
}

TCooLoadResult TCoo::LoadOrThrow() {
    FErrorLine = 0;
    if (TrimSpaces(FFileName).isEmpty())
        return TCooLoadResult::NoFileName;
    // Read whole rather than mapped: a mapped file that another program
    // truncates ends the process at the first page read beyond its new end.
    const TPointFileBytes read = ReadPointFileBytes(FFileName);
    switch (read.Result) {
    case TPointFileRead::Read:
        break;
    case TPointFileRead::NoFile:
        return TCooLoadResult::FileMissing;
    case TPointFileRead::TooLarge:
        return TCooLoadResult::TooLarge;
    case TPointFileRead::Unreadable:
        throw FileReadError(FFileName, FileReadCause(read.Error));
    }
    return LoadFromBytes(read.Bytes());
}

TCooLoadResult TCoo::LoadFromBytes(const QByteArray& bytes) {
    if (!FIsXml && FTipFile < 0)
        return LoadOf([&] { return LoadText(bytes); });
    QBuffer buffer;
    buffer.setData(bytes);
    if (FIsXml)
        return LoadOf([&] { return LoadXml(buffer); });
    return LoadOf([&] { return LoadInstrument(buffer); });
}

TCooLoadResult TCoo::LoadOf(const std::function<TCooLoadResult()>& load) {
    FErrorLine = 0;
    const TCooLoadResult result = load();
    if (result != TCooLoadResult::Loaded)
        return result;
    return E.empty() ? TCooLoadResult::NothingLoaded : TCooLoadResult::Loaded;
}

void TCoo::OpenForReading(QIODevice& device) const {
    if (!device.open(QIODevice::ReadOnly))
        throw FileReadError(FFileName);
}

TCooLoadResult TCoo::LoadText(const QByteArray& bytes) {
    TCooTextLines reader(bytes);
    if (reader.IsEmpty()) {
        FDefaultEncoding = reader.Encoding();
        return TCooLoadResult::NothingLoaded;
    }

    std::vector<TRecCoo> records;
    const qsizetype estimate = reader.EstimatedLineCount();
    records.reserve(
        std::size_t(std::min(estimate + estimate / 16, bytes.size() / MinBytesPerRecord + 1)));
    AdviseLargePages(records.data(), records.capacity() * sizeof(TRecCoo));
    StartProgress(bytes.size());
    SharedCodes codes;
    // The encoding as far as the lines read decided it: until a byte beyond
    // ASCII, every line reads the same in each.
    TPointLineBytes byteLines(platform::TextEncoding::Utf8NoMark, FIsCsv, FChCsv, FRecordInfoLine);
    bool encodingDecided = false;
    TPointLineValues values;
    // A record of the line's values; lineText gives the line as text, for a
    // line kept as information.
    const auto add = [&](bool ok, const auto& lineText) {
        if (!ok && !FRecordInfoLine)
            return;
        if (ok && FTipNEZ == 1)
            std::swap(values.a, values.b);
        TRecCoo& rec = records.emplace_back();
        FillPoint(rec, ok ? std::move(values.name) : lineText(), values.a, values.b, values.h,
                  std::move(values.code));
        if (FRecordInfoLine && (!ok || rec.cod1 == InfoLineCode))
            MakeInfoRecord(rec, lineText());
    };
    for (;;) {
        std::string_view lineBytes;
        QStringView source;
        if (reader.IsSingleByte() ? !reader.NextBytes(lineBytes) : !reader.Next(source))
            break;
        if (Terminated()) {
            FDefaultEncoding = reader.Encoding();
            return TCooLoadResult::NothingLoaded;
        }
        StepProgressTo(reader.Position());
        if (!encodingDecided && reader.EncodingDecided()) {
            byteLines.SetEncoding(reader.Encoding());
            encodingDecided = true;
        }
        if (reader.IsSingleByte()) {
            lineBytes = TrimBlanks(lineBytes);
            if (lineBytes.empty())
                continue;
            const TPointLineBytes::Outcome outcome = byteLines.Parse(lineBytes, values);
            if (outcome != TPointLineBytes::Outcome::NeedsText) {
                add(outcome == TPointLineBytes::Outcome::Point,
                    [&] { return byteLines.Text(lineBytes); });
                continue;
            }
            source = reader.Decode(lineBytes);
        }
        const QStringView line = TrimSpacesView(source);
        if (line.isEmpty())
            continue;
        add(ParseTextLine(line, FIsCsv, FChCsv, FRecordInfoLine, values, codes),
            [&] { return line.toString(); });
    }
    FDefaultEncoding = reader.Encoding();
    E.swap(records);
    EndProgress();
    return TCooLoadResult::Loaded;
}

TCooLoadResult TCoo::LoadXml(QIODevice& device) {
    OpenForReading(device);
    TXmlPointReader reader;
    if (!reader.Load(&device)) {
        FErrorLine = reader.ErrorLine();
        return TCooLoadResult::NothingLoaded;
    }
    if (!reader.TestXmlRoot(QStringLiteral("points"), QString(), QStringLiteral("1.0")))
        return TCooLoadResult::NothingLoaded;
    int count = 0;
    bool incompatible = false;
    const bool opened = reader.OpenXmlPoints(5, FPlainUnits, count, incompatible);
    if (incompatible)
        return TCooLoadResult::XmlKindIncompatible;
    if (!opened || count == 0)
        return TCooLoadResult::NothingLoaded;

    std::vector<TRecCoo> records;
    StartProgress(count);
    for (int i = 0; i < count; ++i) {
        if (Terminated())
            return TCooLoadResult::NothingLoaded;
        StepProgress(i);
        QString name;
        QString code;
        double a = 0;
        double b = 0;
        double h = 0;
        if (!reader.ReadXmlPoint(FPlainUnits, i, name, a, b, h, code))
            continue;
        TRecCoo& rec = records.emplace_back();
        FillPoint(rec, std::move(name), a, b, h, TrimmedText(std::move(code)));
        if (FRecordInfoLine && rec.cod1 == InfoLineCode) {
            QString text;
            reader.ReadXmlPointText(i, text);
            MakeInfoRecord(rec, std::move(text));
        }
    }
    E.swap(records);
    EndProgress();
    return TCooLoadResult::Loaded;
}

TCooLoadResult TCoo::LoadInstrument(QIODevice& device) {
    const std::unique_ptr<TTradCoo> conv = TTradCoo::Create(FTipFile);
    if (!conv) {
        E.clear();
        return TCooLoadResult::NothingLoaded;
    }
    conv->setNrPctGol(1);
    OpenForReading(device);

    std::vector<TRecCoo> records;
    const auto addPoint = [&] {
        FillPoint(records.emplace_back(), conv->DP(), conv->N(), conv->E(), conv->Z(),
                  TrimmedText(conv->CP()));
    };
    StartProgress(device.size());
    qint64 position = 0;
    char last = '\n';
    char buffer[65536];
    for (;;) {
        const qint64 read = device.read(buffer, sizeof buffer);
        if (read < 0)
            throw FileReadError(FFileName);
        if (read == 0)
            break;
        for (qint64 k = 0; k < read; ++k, ++position) {
            if (Terminated())
                return TCooLoadResult::NothingLoaded;
            StepProgress(position);
            last = buffer[k];
            const QChar ch(char16_t(static_cast<unsigned char>(last)));
            if (conv->AddCh(ch) && ch == u'\n')
                addPoint();
        }
    }
    // A last line without a line feed is a line too.
    if (last != '\n' && conv->AddCh(QChar(u'\n')))
        addPoint();
    E.swap(records);
    EndProgress();
    return TCooLoadResult::Loaded;
}
