#include "FisLsp.h"

#include "LspAddLin.h"

#include <FctStrEscapes.h>
#include <MessageSink.h>
#include <TextFile.h>

#include <QtText.h>

#include <QFileInfo>

#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>
#include <type_traits>

QString TLspContainer::ItemLsp(int Index) const {
    const qsizetype held = Index - FWrittenLines;
    return held >= 0 && held < FLstTxtFileLsp.size() ? FLstTxtFileLsp.at(held).toString()
                                                     : QString();
}

void TLspContainer::SetItemLsp(int Index, const QString& Value) {
    const qsizetype held = Index - FWrittenLines;
    if (held >= 0 && held < FLstTxtFileLsp.size()) {
        FLstTxtFileLsp.replace(held, Value);
    }
}

void TLspContainer::Clear() {
    FLstTxtFileLsp.clear();
    DropWrittenAhead();
}

void TLspContainer::DropWrittenAhead() {
    FStream.reset();
    FWrittenLines = 0;
    FChunkUsed = 0;
}

bool TLspContainer::StartWritingAhead() {
    auto stream = std::make_unique<platform::AtomicFileWriter>();
    if (FLspFileName.isEmpty() || !stream->open(platform::toPath(FLspFileName))) {
        return false;
    }
    FStream = std::move(stream);
    return true;
}

namespace {

// The bytes of the file `from` appended to `to`.
bool CopyFileBytes(const std::filesystem::path& from, platform::AtomicFileWriter& to) {
    std::ifstream in(from, std::ios::binary);
    std::array<char, 1 << 16> buffer{};
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        if (!to.write(std::string_view(buffer.data(), std::size_t(in.gcount())))) {
            return false;
        }
    }
    return in.eof();
}

} // namespace

void TLspContainer::OpenLspFile(const QString& LspFileName, bool UseAppend) {
    const bool loads = UseAppend && !LspFileName.isEmpty() && QFileInfo(LspFileName).isFile();
    if (!loads && FStream && LspFileName != FLspFileName) {
        auto moved = std::make_unique<platform::AtomicFileWriter>();
        if (LspFileName.isEmpty() || !moved->open(platform::toPath(LspFileName)) ||
            !CopyFileBytes(FStream->temporaryPath(), *moved)) {
            throw LspFileError(LspFileName);
        }
        FStream = std::move(moved);
    }
    FLspFileName = LspFileName;
    FNamed = true;
    FStreamRefused = false;
    if (!loads) {
        return;
    }
    const auto text = platform::readTextFile(platform::toPath(LspFileName));
    if (!text) {
        throw LspFileError(LspFileName);
    }
    DropWrittenAhead();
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

} // namespace

char* TLspContainer::ChunkRoom(qsizetype bytes) {
    if (FChunk.size() != ChunkSize) {
        FChunk.resize(ChunkSize);
    }
    if (FChunkUsed + bytes > ChunkSize) {
        WriteChunk();
    }
    if (bytes > ChunkSize) {
        return nullptr;
    }
    char* room = FChunk.data() + FChunkUsed;
    FChunkUsed += bytes;
    return room;
}

void TLspContainer::WriteChunk() {
    FStream->write(std::string_view(FChunk.constData(), std::size_t(FChunkUsed)));
    FChunkUsed = 0;
}

void TLspContainer::PutLine(const char* text, qsizetype size) {
    if (char* out = ChunkRoom(size + 2)) {
        std::memcpy(out, text, std::size_t(size));
        out[size] = '\r';
        out[size + 1] = '\n';
        return;
    }
    FStream->write(std::string_view(text, std::size_t(size)));
    FStream->write("\r\n");
}

// The line as the file holds it (every byte below 128), then CR LF. Lines of
// plain ASCII, nearly all of a drawing program, are copied without escaping.
void TLspContainer::PutEscapedLine(LspLines::Text line) {
    switch (line.kind()) {
    case LspLines::Kind::Printable:
        PutLine(line.latin1().data(), line.size());
        return;
    case LspLines::Kind::Latin1:
        if (IsPlainAsciiLine(line.latin1().data(), line.size())) {
            PutLine(line.latin1().data(), line.size());
            return;
        }
        break;
    case LspLines::Kind::Utf16: {
        const QStringView text = line.utf16();
        if (!IsPlainAsciiLine(text.utf16(), text.size())) {
            break;
        }
        char* out = ChunkRoom(text.size() + 2);
        if (!out) {
            const QByteArray bytes = text.toLatin1();
            PutLine(bytes.constData(), bytes.size());
            return;
        }
        for (qsizetype i = 0; i < text.size(); ++i) {
            out[i] = static_cast<char>(text[i].unicode());
        }
        out[text.size()] = '\r';
        out[text.size() + 1] = '\n';
        return;
    }
    }
    // Every escaped line is plain ASCII, so its Latin-1 bytes are its ANSI ones.
    const QByteArray escaped = EncodeUnicodeEscapes(line.toString()).toLatin1();
    PutLine(escaped.constData(), escaped.size());
}

void TLspContainer::WriteHeldLines(qsizetype end) {
    for (qsizetype i = 0; i < end; ++i) {
        PutEscapedLine(FLstTxtFileLsp.at(i));
    }
}

void TLspContainer::WriteAhead() {
    if (FStreamRefused || FLstTxtFileLsp.size() < 2) {
        return;
    }
    if (!FStream && !StartWritingAhead()) {
        FStreamRefused = true;
        return;
    }
    const qsizetype end = FLstTxtFileLsp.size() - 1;
    WriteHeldLines(end);
    FWrittenLines += end;
    const QString last = FLstTxtFileLsp.at(end).toString();
    FLstTxtFileLsp.clear();
    FLstTxtFileLsp.append(last);
}

bool TLspContainer::CloseLspFile() {
    FNamed = false;
    FStreamRefused = false;
    if (!FStream && !StartWritingAhead()) {
        CurrentMessageSink().showCannotSave(FLspFileName);
        FLstTxtFileLsp.release();
        FWrittenLines = 0;
        return false;
    }
    WriteHeldLines(FLstTxtFileLsp.size());
    PutLine("(princ)", 7);
    WriteChunk();
    const bool writtenAhead = FWrittenLines > 0;
    const bool committed = FStream->commit();
    DropWrittenAhead();
    FChunk = QByteArray();
    if (!committed) {
        if (writtenAhead) {
            FLstTxtFileLsp.release();
        }
        CurrentMessageSink().showCannotSave(FLspFileName);
        return false;
    }
    FLstTxtFileLsp.release();
    return true;
}

void TLspContainer::WriteText(const QString& TextCmd, bool MakeNewLine) {
    if (FLstTxtFileLsp.isEmpty()) {
        AppendLine(QString());
    }
    FLstTxtFileLsp.appendToLast(TextCmd);
    if (MakeNewLine) {
        AppendLine(QString());
    }
}
