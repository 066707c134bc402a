// Writing a point list as delimited, blank- or tab-separated text, as an XML
// point file or in an instrument format. Files are replaced through a
// temporary file, so a failed save leaves the old file as it was.
#include "FisCoo.h"
#include "FisInstr.h"
#include "UtilXml.h"

#include "FctStrEdit.h"
#include "FctStrNumbers.h"

#include <TextFile.h>

#include "SafeSaveFile.h"

#include <QBuffer>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Text collected before it is encoded and written.
constexpr qsizetype WriteChunkChars = 1 << 15;

bool WriteBytes(QIODevice& file, std::string_view bytes) {
    return file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// text holds whole lines, so no surrogate pair is split between two chunks.
std::string EncodeText(QStringView text, platform::TextEncoding encoding) {
    return platform::encodeText(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                    std::size_t(text.size())),
                                encoding);
}

} // namespace

bool TCoo::SaveToTipFile() {
    return SaveToTipFile(FDefaultEncoding);
}

bool TCoo::SaveToTipFile(platform::TextEncoding AEncoding) {
    if (E.empty() || TrimSpaces(FFileName).isEmpty())
        return true;
    SafeSaveFile file(FFileName);
    return SaveThrough(file, AEncoding, [&] { return file.commit(); });
}

bool TCoo::SaveToBytes(QByteArray& bytes, platform::TextEncoding AEncoding) {
    bytes.clear();
    if (E.empty())
        return true;
    QBuffer buffer(&bytes);
    return SaveThrough(buffer, AEncoding, [] { return true; });
}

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
    saved = saved && finish();
    // A cancelled save reports no end, as the other long operations.
    if (saved || !Terminated())
        EndProgress();
    return saved;
}

QString TCoo::GetLinCooTip(int i, QChar Sep, bool NameColumn) const {
    QString line;
    AppendLinCooTip(line, i, Sep, NameColumn);
    return line;
}

void TCoo::AppendLinCooTip(QString& out, int i, QChar Sep, bool NameColumn) const {
    const TRecCoo& rec = E.at(std::size_t(i));
    const qsizetype nameStart = out.size();
    if (PointNameNeedsQuotes(rec.dp, Sep)) {
        out += u'"';
        out += rec.dp;
        out += u'"';
    } else {
        out += rec.dp;
    }
    if (NameColumn && out.size() - nameStart < PointNameColumnWidth)
        out.resize(nameStart + PointNameColumnWidth, u' ');
    out += Sep;
    out += FloatToTextTrimmed(rec.x, FNrZecCoo, FNrZecCooMin, FClearZerosCoo);
    out += Sep;
    out += FloatToTextTrimmed(rec.y, FNrZecCoo, FNrZecCooMin, FClearZerosCoo);
    out += Sep;
    if (FWriteCota) {
        out += FloatToTextTrimmed(rec.z, FNrZecCoo_Cota, FNrZecCotaMin, FClearZerosCota);
        out += Sep;
    }
    out += rec.cod1;
}

bool TCoo::SaveText(QIODevice& file, platform::TextEncoding encoding) {
    const QChar sep = FTipFile == CooTipTab ? QChar(u'\t') : FIsCsv ? FChCsv : QChar(u' ');
    const bool nameColumn = FTipFile == CooTipTab;
    bool written = WriteBytes(file, platform::byteOrderMark(encoding));
    QString chunk;
    chunk.reserve(WriteChunkChars + 256);
    for (int i = 0; i < GetSize() && written; ++i) {
        if (Terminated())
            return false;
        StepProgress(i);
        const TRecCoo& rec = E[std::size_t(i)];
        if (rec.codIsInfoLine)
            chunk += rec.InfoLine;
        else
            AppendLinCooTip(chunk, i, sep, nameColumn);
        chunk += u"\r\n";
        if (chunk.size() >= WriteChunkChars) {
            written = WriteBytes(file, EncodeText(chunk, encoding));
            chunk.clear();
        }
    }
    return written && WriteBytes(file, EncodeText(chunk, encoding));
}

bool TCoo::SaveXml(QIODevice& file) {
    TXmlPointWriter writer(&file);
    writer.NewXmlPointDoc(QStringLiteral("points"), QStringLiteral("1.0"));
    writer.WriteXmlPointsHeader(5, QString(), FPlainUnits);
    for (int i = 0; i < GetSize(); ++i) {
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
        conv->setDP(rec.dp);
        conv->setN(rec.x);
        conv->setE(rec.y);
        conv->setZ(rec.z);
        conv->setCP(rec.cod1);
        if (!conv->Instr().AcceptAlphaChar && !IsIntTextInRange(rec.dp, 1, 2147483647, true)) {
            conv->setCP(rec.dp + u'-' + rec.cod1);
            conv->setDP(QString::number(i + 1));
        }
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
