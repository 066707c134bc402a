#include "FisLsp.h"

#include "LspAddLin.h"

#include <FctStrEscapes.h>
#include <MessageSink.h>
#include <TextFile.h>

#include <QtText.h>

#include "SafeSaveFile.h"
#include <QFileInfo>

QString TLspContainer::ItemLsp(int Index) const {
    return Index >= 0 && Index < CountLines() ? FLstTxtFileLsp[Index] : QString();
}

void TLspContainer::SetItemLsp(int Index, const QString& Value) {
    if (Index >= 0 && Index < CountLines()) {
        FLstTxtFileLsp[Index] = Value;
    }
}

void TLspContainer::OpenLspFile(const QString& LspFileName, bool UseAppend) {
    FLspFileName = LspFileName;
    if (!UseAppend || LspFileName.isEmpty() || !QFileInfo(LspFileName).isFile()) {
        return;
    }
    const auto text = platform::readTextFile(platform::toPath(LspFileName));
    if (!text) {
        throw LspFileError(LspFileName);
    }
    FLstTxtFileLsp.clear();
    FLstTxtFileLsp.reserve(static_cast<qsizetype>(text->lines.size()));
    for (const std::u16string& line : text->lines) {
        FLstTxtFileLsp.append(platform::toQString(line));
    }
}

namespace {

bool IsPlainAscii(char16_t unit) {
    return (unit >= 32 && unit < 128) || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

// The line as the file holds it (every byte below 128), then CR LF. Lines of
// plain ASCII, nearly all of a drawing program, are copied without escaping.
void appendEscapedLine(QByteArray& bytes, const QString& line) {
    const qsizetype start = bytes.size();
    bytes.resize(start + line.size());
    char* out = bytes.data() + start;
    for (const QChar c : line) {
        const char16_t unit = c.unicode();
        if (!IsPlainAscii(unit)) {
            bytes.resize(start);
            bytes += EncodeUnicodeEscapes(line).toLatin1();
            bytes += "\r\n";
            return;
        }
        *out++ = static_cast<char>(unit);
    }
    bytes += "\r\n";
}

} // namespace

bool TLspContainer::CloseLspFile() {
    SafeSaveFile file(FLspFileName);
    if (FLspFileName.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        CurrentMessageSink().showCannotSave(FLspFileName);
        FLstTxtFileLsp.clear();
        return false;
    }
    // Every escaped line is plain ASCII, so its Latin-1 bytes are its ANSI ones.
    constexpr qsizetype chunkSize = 1 << 20;
    QByteArray chunk;
    chunk.reserve(chunkSize + 4096);
    bool written = true;
    auto writeLine = [&](const QString& line) {
        appendEscapedLine(chunk, line);
        if (chunk.size() >= chunkSize) {
            written = written && file.write(chunk) == chunk.size();
            chunk.clear();
        }
    };
    for (const QString& line : std::as_const(FLstTxtFileLsp)) {
        writeLine(line);
    }
    writeLine(QStringLiteral("(princ)"));
    written = written && file.write(chunk) == chunk.size();
    if (!written || !file.commit()) {
        throw LspFileError(FLspFileName);
    }
    FLstTxtFileLsp.clear();
    return true;
}

void TLspContainer::WriteText(const QString& TextCmd, bool MakeNewLine) {
    if (FLstTxtFileLsp.isEmpty()) {
        FLstTxtFileLsp.append(QString());
    }
    FLstTxtFileLsp.last() += TextCmd;
    if (MakeNewLine) {
        FLstTxtFileLsp.append(QString());
    }
}
