#include "FisLsp.h"

#include "LspAddLin.h"

#include <FctStrEscapes.h>
#include <MessageSink.h>
#include <TextFile.h>

#include <QtText.h>

#include "SafeSaveFile.h"
#include <QFileInfo>

QString TLspContainer::ItemLsp(int Index) const {
    return Index >= 0 && Index < CountLines() ? FLstTxtFileLsp.at(Index).toString() : QString();
}

void TLspContainer::SetItemLsp(int Index, const QString& Value) {
    if (Index >= 0 && Index < CountLines()) {
        FLstTxtFileLsp.replace(Index, Value);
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
        FLstTxtFileLsp.append(QStringView(line));
    }
}

namespace {

bool IsPlainAscii(char16_t unit) {
    return (unit >= 32 && unit < 128) || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

// Whole-line check and copy without an early exit, so that both loops are
// vectorised.
bool IsPlainAsciiLine(QStringView line) {
    bool plain = true;
    for (const QChar c : line) {
        plain &= IsPlainAscii(c.unicode());
    }
    return plain;
}

// The line as the file holds it (every byte below 128), then CR LF. Lines of
// plain ASCII, nearly all of a drawing program, are copied without escaping.
void appendEscapedLine(QByteArray& bytes, QStringView line) {
    if (!IsPlainAsciiLine(line)) {
        bytes += EncodeUnicodeEscapes(line.toString()).toLatin1();
        bytes += "\r\n";
        return;
    }
    const qsizetype start = bytes.size();
    bytes.resize(start + line.size() + 2);
    char* out = bytes.data() + start;
    const QChar* in = line.constData();
    for (qsizetype i = 0; i < line.size(); ++i) {
        out[i] = static_cast<char>(in[i].unicode());
    }
    out[line.size()] = '\r';
    out[line.size() + 1] = '\n';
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
    auto writeLine = [&](QStringView line) {
        appendEscapedLine(chunk, line);
        if (chunk.size() >= chunkSize) {
            written = written && file.write(chunk) == chunk.size();
            chunk.clear();
        }
    };
    for (qsizetype i = 0; i < FLstTxtFileLsp.size(); ++i) {
        writeLine(FLstTxtFileLsp.at(i));
    }
    writeLine(u"(princ)");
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
    FLstTxtFileLsp.appendToLast(TextCmd);
    if (MakeNewLine) {
        FLstTxtFileLsp.append(QString());
    }
}
