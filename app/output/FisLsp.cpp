/*
 * Collects the lines of a LISP program in memory, moves them in portions to an atomic file writer,
 * and on closing adds a last line and commits the file. Bytes pass through a chunk buffer, except
 * long runs, which go straight to the stream. The last line is held back from the early portions
 * because WriteText may still extend it. Failures while opening throw LspFileError; failures while
 * closing are shown through the message sink and return false.
 */
#include "FisLsp.h"

#include "LspAddLin.h"

#include <FctStrEscapes.h>
#include <FixedNotation.h>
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

// A line already written out cannot be changed; such an index is ignored.
void TLspContainer::SetItemLsp(int Index, const QString& Value) {
    const qsizetype held = Index - FWrittenLines;
    if (held >= 0 && held < FLstTxtFileLsp.size()) {
        FLstTxtFileLsp.replace(held, Value);
    }
}

void TLspContainer::Clear() {
    FLstTxtFileLsp.clear();
    DropWrittenAhead();
    FTooLarge = false;
}

// The counts and the chunk's fill describe the current stream, so they are reset with it; leftover
// bytes would otherwise open the next file.
void TLspContainer::DropWrittenAhead() {
    FStream.reset();
    FWrittenLines = 0;
    FWrittenBytes = 0;
    FChunkUsed = 0;
}

bool TLspContainer::StartWritingAhead() {
    // The writer stays local until its file is open, so a failure leaves FStream as it was.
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
        // The write comes before the stream is tested again because the last read is short and
        // sets the fail state: 70000 bytes arrive as 65536 and 4464. A source that did not open
        // skips the loop without reaching eof and gives false.
        if (!to.write(std::string_view(buffer.data(), std::size_t(in.gcount())))) {
            return false;
        }
    }
    return in.eof();
}

} // namespace

void TLspContainer::OpenLspFile(const QString& LspFileName, bool UseAppend) {
    const bool loads = UseAppend && !LspFileName.isEmpty() && QFileInfo(LspFileName).isFile();
    // The program is renamed after part of it was written: that part is copied to a writer for the
    // new name. FStream is replaced only once the copy succeeded, and the counts and unwritten
    // chunk bytes carry over.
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
    FTooLarge = false;
    // The baseline for RefusalReason: a count that differs at closing means a non-finite number
    // was written since.
    FNonFiniteAtOpen = NonFiniteNumberTexts();
    // Without a file to load, the lines already held stay and become part of the newly named
    // program.
    if (!loads) {
        return;
    }
    // The file is read before anything is dropped, so a failed read throws with the held lines
    // still in place.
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

// Reserves bytes in the chunk, which the caller must fill, writing the chunk out first when they
// do not fit. A piece larger than the whole chunk gets null, but by then the earlier bytes are
// out, so the caller can write to the stream directly and keep the order.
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

// Needs an open FStream; the paths that write lines start it beforehand.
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

void TLspContainer::PutBytes(const char* bytes, qsizetype size) {
    // A run of a block's lines is mostly tens of KiB or more: the file takes
    // it without a copy through the chunk.
    if (size < StraightBytes) {
        // ChunkRoom must not return null here, so StraightBytes must stay no larger than
        // ChunkSize.
        std::memcpy(ChunkRoom(size), bytes, std::size_t(size));
        return;
    }
    // The chunk holds earlier lines, so it has to go out before the run.
    WriteChunk();
    FStream->write(std::string_view(bytes, std::size_t(size)));
}

namespace {

// Whether the file takes the line's bytes as they are, as for nearly all the
// lines of a drawing program.
bool IsPlainBytesLine(LspLines::Text line) {
    return line.kind() == LspLines::Kind::Printable ||
           (line.kind() == LspLines::Kind::Latin1 &&
            IsPlainAsciiLine(line.latin1().data(), line.size()));
}

} // namespace

// A line that is not plain bytes as the file holds it (every byte below
// 128), then CR LF.
void TLspContainer::PutEscapedLine(LspLines::Text line) {
    // UTF-16 units that are all plain ASCII are narrowed straight into the chunk, which avoids a
    // temporary array; only a line too large for the chunk needs one.
    if (line.kind() == LspLines::Kind::Utf16) {
        const QStringView text = line.utf16();
        if (IsPlainAsciiLine(text.utf16(), text.size())) {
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

// Plain byte lines that follow one another in a block, each with its CR LF,
// are written as one run.
void TLspContainer::WriteHeldLines(qsizetype end) {
    WriteLines(FLstTxtFileLsp, end);
}

// Relies on the Latin-1 lines of a block being stored with their CR LF. A run grows while the next
// line starts exactly at stop: lines of 3 and 4 bytes move stop to 5 and then 11, and the 11 bytes
// go out in one write. The kind is tested before latin1() is read.
void TLspContainer::WriteLines(const LspLines& lines, qsizetype end) {
    qsizetype i = 0;
    while (i < end) {
        const LspLines::Text first = lines.at(i++);
        if (!IsPlainBytesLine(first)) {
            PutEscapedLine(first);
            continue;
        }
        const char* start = first.latin1().data();
        const char* stop = start + first.size() + 2;
        for (; i < end; ++i) {
            const LspLines::Text next = lines.at(i);
            if (next.kind() == LspLines::Kind::Utf16 || next.latin1().data() != stop ||
                !IsPlainBytesLine(next)) {
                break;
            }
            stop += next.size() + 2;
        }
        PutBytes(start, stop - start);
    }
}

void TLspContainer::WriteAhead() {
    if (FStreamRefused || FLstTxtFileLsp.size() < 2) {
        return;
    }
    if (FTooLarge || TooLarge()) {
        // Refused at closing: nothing more goes to disk, and memory holds
        // no more than one portion.
        FTooLarge = true;
        DropWrittenAhead();
        const QString last = FLstTxtFileLsp.at(FLstTxtFileLsp.size() - 1).toString();
        FLstTxtFileLsp.clear();
        FLstTxtFileLsp.append(last);
        return;
    }
    if (!FStream && !StartWritingAhead()) {
        // The lines stay in memory and no further attempt is made here; CloseLspFile tries once
        // more.
        FStreamRefused = true;
        return;
    }
    const qsizetype end = FLstTxtFileLsp.size() - 1;
    FWrittenBytes += FLstTxtFileLsp.bytes();
    WriteHeldLines(end);
    FWrittenLines += end;
    // Copied into its own string before the list is cleared. If 1000 lines were held from the
    // start, 999 are now written and this one keeps index 999.
    const QString last = FLstTxtFileLsp.at(end).toString();
    FLstTxtFileLsp.clear();
    FLstTxtFileLsp.append(last);
}

QString TLspContainer::RefusalReason() const {
    // The shift turns bytes into MiB: 67108864 is shown as 64.
    if (FTooLarge || TooLarge())
        return QStringLiteral("the drawing program would be larger than %1 MiB")
            .arg(FMaxProgramBytes >> 20);
    if (NonFiniteNumberTexts() != FNonFiniteAtOpen)
        return QStringLiteral("the drawing program holds a number that is not finite");
    return QString();
}

bool TLspContainer::CloseLspFile() {
    FNamed = false;
    FStreamRefused = false;
    // The reason is worked out before DropWrittenAhead clears the byte count. A refused program is
    // never committed.
    if (const QString reason = RefusalReason(); !reason.isEmpty()) {
        DropWrittenAhead();
        FTooLarge = false;
        FLstTxtFileLsp.release();
        FChunk = QByteArray();
        CurrentMessageSink().showError(QString::fromUtf8(LspFileError(FLspFileName, reason).what()),
                                       true, true);
        return false;
    }
    // A program that was never written ahead gets its stream only here.
    if (!FStream && !StartWritingAhead()) {
        CurrentMessageSink().showCannotSave(FLspFileName);
        FLstTxtFileLsp.release();
        FWrittenLines = 0;
        return false;
    }
    WriteHeldLines(FLstTxtFileLsp.size());
    // A closing (princ) keeps the load from echoing the value of the last expression.
    PutLine("(princ)", 7);
    WriteChunk();
    // Noted now because DropWrittenAhead resets the count.
    const bool writtenAhead = FWrittenLines > 0;
    const bool committed = FStream->commit();
    DropWrittenAhead();
    FChunk = QByteArray();
    if (!committed) {
        // After writing ahead, only the tail of the program is in memory, so it is released; a
        // program still held whole is kept when the commit fails.
        if (writtenAhead) {
            FLstTxtFileLsp.release();
        }
        CurrentMessageSink().showCannotSave(FLspFileName);
        return false;
    }
    FLstTxtFileLsp.release();
    return true;
}

void TLspContainer::AppendLinesOf(TLspContainer& Other) {
    const LspLines& lines = Other.FLstTxtFileLsp;
    qsizetype first = 0;
    if (WritesStraight(lines)) {
        // The lines held go first, then all of Other's but the last, which
        // stays held so that WriteText can extend it.
        FWrittenBytes += FLstTxtFileLsp.bytes() + lines.bytes();
        WriteHeldLines(FLstTxtFileLsp.size());
        FWrittenLines += FLstTxtFileLsp.size();
        FLstTxtFileLsp.clear();
        first = lines.size() - 1;
        WriteLines(lines, first);
        FWrittenLines += first;
    }
    // After a straight write this appends just the last line; otherwise first is 0 and each line
    // is appended in turn.
    for (qsizetype i = first; i < lines.size(); ++i) {
        FLstTxtFileLsp.append(lines.at(i));
        LineAppended();
    }
    Other.Clear();
}

// Besides testing, this opens the stream when needed, so true means lines can be written at once.
// A negative FMaxProgramBytes means no limit.
bool TLspContainer::WritesStraight(const LspLines& Lines) {
    if (!FNamed || FStreamRefused || FTooLarge || Lines.size() < 2 ||
        (FMaxProgramBytes >= 0 &&
         FWrittenBytes + FLstTxtFileLsp.bytes() + Lines.bytes() > FMaxProgramBytes))
        return false;
    if (!FStream && !StartWritingAhead()) {
        FStreamRefused = true;
        return false;
    }
    return true;
}

// Text goes onto the last line, so an empty list first gets an empty one. Writing "(a " without
// and then "b)" with MakeNewLine gives the line "(a b)" and a fresh empty line for the next call.
void TLspContainer::WriteText(const QString& TextCmd, bool MakeNewLine) {
    if (FLstTxtFileLsp.isEmpty()) {
        AppendLine(QString());
    }
    FLstTxtFileLsp.appendToLast(TextCmd);
    if (MakeNewLine) {
        AppendLine(QString());
    }
}
