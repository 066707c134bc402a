#include "FisLsp.h"

#include "LspAddLin.h"

#include <FctStrEscapes.h>
#include <MessageSink.h>
#include <TextFile.h>

#include <QtText.h>

#include "SafeSaveFile.h"
#include <QFileInfo>

#include <type_traits>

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

// Whole-line check without an early exit, so that it is vectorised.
template <typename Unit> bool IsPlainAsciiLine(const Unit* units, qsizetype size) {
    bool plain = true;
    for (qsizetype i = 0; i < size; ++i) {
        plain &= IsPlainAscii(static_cast<std::make_unsigned_t<Unit>>(units[i]));
    }
    return plain;
}

void appendLineBytes(QByteArray& bytes, const char* text, qsizetype size) {
    bytes.append(text, size);
    bytes.append("\r\n", 2);
}

// The line as the file holds it (every byte below 128), then CR LF. Lines of
// plain ASCII, nearly all of a drawing program, are copied without escaping.
void appendEscapedLine(QByteArray& bytes, LspLines::Text line) {
    switch (line.kind()) {
    case LspLines::Kind::Printable:
        appendLineBytes(bytes, line.latin1().data(), line.size());
        return;
    case LspLines::Kind::Latin1:
        if (IsPlainAsciiLine(line.latin1().data(), line.size())) {
            appendLineBytes(bytes, line.latin1().data(), line.size());
            return;
        }
        break;
    case LspLines::Kind::Utf16: {
        const QStringView text = line.utf16();
        if (!IsPlainAsciiLine(text.utf16(), text.size())) {
            break;
        }
        const qsizetype start = bytes.size();
        bytes.resize(start + text.size() + 2);
        char* out = bytes.data() + start;
        for (qsizetype i = 0; i < text.size(); ++i) {
            out[i] = static_cast<char>(text[i].unicode());
        }
        out[text.size()] = '\r';
        out[text.size() + 1] = '\n';
        return;
    }
    }
    bytes += EncodeUnicodeEscapes(line.toString()).toLatin1();
    bytes += "\r\n";
}

} // namespace

bool TLspContainer::CloseLspFile() {
    SafeSaveFile file(FLspFileName);
    if (FLspFileName.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        CurrentMessageSink().showCannotSave(FLspFileName);
        FLstTxtFileLsp.release();
        return false;
    }
    // Every escaped line is plain ASCII, so its Latin-1 bytes are its ANSI ones.
    constexpr qsizetype chunkSize = 1 << 20;
    QByteArray chunk;
    chunk.reserve(chunkSize + 4096);
    bool written = true;
    for (qsizetype i = 0; i < FLstTxtFileLsp.size(); ++i) {
        appendEscapedLine(chunk, FLstTxtFileLsp.at(i));
        if (chunk.size() >= chunkSize) {
            written = written && file.write(chunk) == chunk.size();
            chunk.clear();
        }
    }
    chunk += "(princ)\r\n";
    written = written && file.write(chunk) == chunk.size();
    if (!written || !file.commit()) {
        throw LspFileError(FLspFileName);
    }
    FLstTxtFileLsp.release();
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
