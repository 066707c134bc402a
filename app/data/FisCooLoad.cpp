// Reading a point list from a delimited, blank- or tab-separated text file, an
// XML point file or an instrument data file.
#include "FctConv.h"
#include "FileReadError.h"
#include "FisCoo.h"
#include "FisInstr.h"
#include "UtilXml.h"

#include "FctStrEdit.h"
#include "FisUtil.h"

#include <AnsiCodePage.h>
#include <Utf8.h>

#include <QFile>

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

namespace {

// Records are reserved for at most one per this many characters of text, so
// that a file of empty lines does not make the list reserve a record per line.
constexpr qsizetype MinCharsPerRecord = 16;

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    return text;
}

// The whole text of a file's bytes, its encoding taken from the byte-order
// mark (ANSI without one).
std::u16string DecodeText(const QByteArray& bytes, platform::TextEncoding& encoding) {
    const std::string_view all(bytes.constData(), std::size_t(bytes.size()));
    std::size_t markLength = 0;
    encoding = platform::detectEncoding(all, &markLength);
    const std::string_view body = all.substr(markLength);
    switch (encoding) {
    case platform::TextEncoding::Ansi:
        return platform::ansiCodePage().decode(body);
    case platform::TextEncoding::Utf8:
        return platform::utf8ToUtf16(body);
    case platform::TextEncoding::Utf16LE:
        return DecodeUtf16(body, false);
    case platform::TextEncoding::Utf16BE:
        return DecodeUtf16(body, true);
    }
    return {};
}

// Lines end at CR LF, CR or LF; a last line without a line end counts.
class LineReader {
public:
    explicit LineReader(QStringView text) : FText(text) {}

    bool Next(QStringView& line) {
        if (FPos >= FText.size())
            return false;
        qsizetype end = FPos;
        while (end < FText.size() && FText[end] != u'\r' && FText[end] != u'\n')
            ++end;
        line = FText.mid(FPos, end - FPos);
        FPos = end;
        if (FPos < FText.size()) {
            if (FText[FPos] == u'\r' && FPos + 1 < FText.size() && FText[FPos + 1] == u'\n')
                ++FPos;
            ++FPos;
        }
        return true;
    }

private:
    QStringView FText;
    qsizetype FPos = 0;
};

qsizetype CountLines(QStringView text) {
    LineReader reader(text);
    QStringView line;
    qsizetype count = 0;
    while (reader.Next(line))
        ++count;
    return count;
}

QStringView TrimBlanks(QStringView s) {
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s[first] == u' ')
        ++first;
    while (last > first && s[last - 1] == u' ')
        --last;
    return s.mid(first, last - first);
}

QString TrimmedText(QString text) {
    const QStringView trimmed = TrimBlanks(text);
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

TRecCoo PointRecord(QString name, double a, double b, double h, QString code) {
    TRecCoo rec;
    rec.dp = std::move(name);
    rec.x = a;
    rec.y = b;
    rec.z = h;
    rec.cod1 = TrimmedText(std::move(code));
    rec.codOn = true;
    return rec;
}

} // namespace

int TCoo::LoadFromFile() {
    if (TrimSpaces(FFileName).isEmpty())
        return CooNoFileName;
    if (!FileExistsEx(FFileName))
        return CooFileMissing;
    const int result = FIsXml ? LoadXml() : FTipFile >= 0 ? LoadInstrument() : LoadText();
    if (result != CooLoaded)
        return result;
    return E.empty() ? CooNothingLoaded : CooLoaded;
}

int TCoo::LoadText() {
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileReadError(FFileName);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileReadError(FFileName);
    file.close();
    const std::u16string decoded = DecodeText(bytes, FDefaultEncoding);
    const QStringView text(decoded.data(), qsizetype(decoded.size()));
    const qsizetype count = CountLines(text);
    if (count == 0)
        return CooLoaded;

    std::vector<TRecCoo> records;
    records.reserve(std::size_t(std::min(count, text.size() / MinCharsPerRecord + 1)));
    StartProgress(count);
    LineReader reader(text);
    QStringView source;
    for (qsizetype i = 0; reader.Next(source); ++i) {
        if (Terminated())
            return CooNothingLoaded;
        StepProgress(i);
        const QStringView line = TrimBlanks(source);
        if (line.isEmpty())
            continue;
        QString name;
        QString code;
        double a = 0;
        double b = 0;
        double h = 0;
        const bool ok =
            FIsCsv ? ParseDelimPointLine(line, FChCsv, name, a, b, h, code, FRecordInfoLine)
                   : ParseBlankPointLine(line, name, a, b, h, code, FRecordInfoLine);
        if (!ok && !FRecordInfoLine)
            continue;
        if (ok && FTipNEZ == 1)
            std::swap(a, b);
        TRecCoo& rec = records.emplace_back(PointRecord(std::move(name), a, b, h, std::move(code)));
        if (FRecordInfoLine && (!ok || rec.cod1 == InfoLineCode))
            MakeInfoRecord(rec, line.toString());
    }
    E.swap(records);
    EndProgress();
    return CooLoaded;
}

int TCoo::LoadXml() {
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileReadError(FFileName);
    TXmlPointReader reader;
    if (!reader.Load(&file) ||
        !reader.TestXmlRoot(QStringLiteral("points"), QString(), QStringLiteral("1.0")))
        return CooNothingLoaded;
    int count = 0;
    bool incompatible = false;
    const bool opened = reader.OpenXmlPoints(5, FPlainUnits, count, incompatible);
    if (incompatible)
        return CooXmlKindIncompatible;
    if (!opened || count == 0)
        return CooNothingLoaded;

    std::vector<TRecCoo> records;
    StartProgress(count);
    for (int i = 0; i < count; ++i) {
        if (Terminated())
            return CooNothingLoaded;
        StepProgress(i);
        QString name;
        QString code;
        double a = 0;
        double b = 0;
        double h = 0;
        if (!reader.ReadXmlPoint(FPlainUnits, i, name, a, b, h, code))
            continue;
        TRecCoo& rec = records.emplace_back(PointRecord(std::move(name), a, b, h, std::move(code)));
        if (FRecordInfoLine && rec.cod1 == InfoLineCode) {
            QString text;
            reader.ReadXmlPointText(i, text);
            MakeInfoRecord(rec, std::move(text));
        }
    }
    E.swap(records);
    EndProgress();
    return CooLoaded;
}

int TCoo::LoadInstrument() {
    const std::unique_ptr<TTradCoo> conv = TTradCoo::Create(FTipFile);
    if (!conv) {
        E.clear();
        return CooNothingLoaded;
    }
    conv->setNrPctGol(1);
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileReadError(FFileName);

    std::vector<TRecCoo> records;
    const auto addPoint = [&] {
        TRecCoo& rec = records.emplace_back(
            PointRecord(conv->DP(), conv->N(), conv->E(), conv->Z(), conv->CP()));
        rec.codIsInfoLine = false;
    };
    StartProgress(file.size());
    qint64 position = 0;
    char last = '\n';
    char buffer[65536];
    for (;;) {
        const qint64 read = file.read(buffer, sizeof buffer);
        if (read < 0)
            throw FileReadError(FFileName);
        if (read == 0)
            break;
        for (qint64 k = 0; k < read; ++k, ++position) {
            if (Terminated())
                return CooNothingLoaded;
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
    return CooLoaded;
}
