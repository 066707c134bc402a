#pragma once

#include <LargeBlock.h>

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// The lines of a LISP program, kept end to end in large blocks instead of one
// string each: adding a line costs no allocation of its own, and the lines
// are written out in the order they sit in memory. A line whose characters
// are all below 256 is kept as Latin-1 bytes followed by CR LF (so that runs
// of lines can be written from their blocks as they are), any other as UTF-16
// without them. Emptied,
// the lines keep their blocks for the next ones (fresh memory costs the
// system a page clearing), until release().
class LspLines {
public:
    // What a line holds, from which the writer picks its way of writing it.
    enum class Kind : std::uint8_t {
        Printable, // ASCII from 32 to 127 only: the file's bytes as they are
        Latin1,
        Utf16,
    };

    // The text of one line as it was added.
    class Text {
    public:
        Kind kind() const { return kind_; }
        qsizetype size() const { return length_; }
        // For Printable and Latin1; CR LF follows the text.
        QLatin1StringView latin1() const { return {text_, length_}; }
        // For Utf16.
        QStringView utf16() const { return {reinterpret_cast<const char16_t*>(text_), length_}; }
        QString toString() const {
            return kind_ == Kind::Utf16 ? utf16().toString() : latin1().toString();
        }

    private:
        friend class LspLines;
        Text(const char* text, qsizetype length, Kind kind)
            : text_(text), length_(length), kind_(kind) {}
        const char* text_;
        qsizetype length_;
        Kind kind_;
    };

    // Copies `text` to `to` as Latin-1 and tells what it holds; characters
    // from 256 up make it Utf16 (and the bytes copied useless). One pass
    // without an early exit, so that it is vectorised.
    static Kind narrowCopy(char* to, QStringView text) {
        const char16_t* from = text.utf16();
        char16_t any = 0;
        char16_t lowest = 0xFFFF;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t unit = from[i];
            to[i] = static_cast<char>(unit);
            any |= unit;
            lowest = std::min(lowest, unit);
        }
        if (any >= 256) {
            return Kind::Utf16;
        }
        return any < 128 && lowest >= 32 ? Kind::Printable : Kind::Latin1;
    }

    LspLines() = default;
    // A copy holds the lines end to end in blocks of its own.
    LspLines(const LspLines& other);
    LspLines& operator=(const LspLines& other);
    LspLines(LspLines&&) noexcept = default;
    LspLines& operator=(LspLines&&) noexcept = default;
    ~LspLines() = default;

    qsizetype size() const { return static_cast<qsizetype>(lines_.size()); }
    // The bytes the lines take in their blocks, without the CR LF after them.
    qsizetype bytes() const { return taken_; }
    bool isEmpty() const { return lines_.empty(); }
    // Drops the lines; their memory stays for those added next.
    void clear();
    // Drops the lines and gives their memory back.
    void release();
    void reserve(qsizetype count) { lines_.reserve(static_cast<std::size_t>(count)); }

    Text at(qsizetype index) const {
        const Line& line = lines_[static_cast<std::size_t>(index)];
        return {line.text, line.length, line.kind};
    }
    void append(QStringView line) { lines_.push_back(store(line)); }
    // A line of other lines, kept as it is kept there.
    void append(Text line);
    void append(const QStringList& lines) {
        for (const QString& line : lines) {
            append(line);
        }
    }
    void replace(qsizetype index, QStringView line) {
        lines_[static_cast<std::size_t>(index)] = store(line);
    }
    // Appends `text` to the last line, which must exist.
    void appendToLast(QStringView text);
    // Appends the line that `write(char* out)` writes as bytes, printable
    // ASCII only, from `out` on, returning the end of what it wrote: at most
    // `room` bytes, in place in the block.
    template <typename Writer> void appendPrintable(qsizetype room, Writer write) {
        if (room + 2 > room_) {
            makeRoom(room + 2);
        }
        char* const place = blockStart() + used_;
        const qsizetype length = write(place) - place;
        place[length] = '\r';
        place[length + 1] = '\n';
        used_ += length + 2;
        room_ -= length + 2;
        taken_ += length;
        lines_.emplace_back(place, length, Kind::Printable);
    }

private:
    struct Line {
        Line(const char* text, qsizetype length, Kind kind)
            : text(text), length(length), kind(kind) {}
        const char* text;
        qsizetype length : 62;
        Kind kind : 2;
    };
    static_assert(sizeof(Line) == 16);

    // The line copied to the end of the current block.
    Line store(QStringView text);
    // Room for `bytes` bytes at the end of the current block, in a new block
    // when it has too little; `even` starts it at an even address.
    char* take(qsizetype bytes, bool even);
    // Room for `bytes` bytes at the end of the current block, taking none.
    void makeRoom(qsizetype bytes);
    // Room for a line of `length` bytes with CR LF already after it.
    char* takeLine(qsizetype length);
    void giveBackLine(qsizetype length);
    // Takes back the last `bytes` bytes taken.
    void giveBack(qsizetype bytes) {
        used_ -= bytes;
        room_ += bytes;
        taken_ -= bytes;
    }
    bool endsBlock(const Line& line) const;
    char* blockStart() const { return blocks_[current_].get(); }
    qsizetype blockSize(std::size_t index) const {
        return qsizetype(blocks_[index].get_deleter().bytes);
    }

    // The lines' records, on large pages once they are many.
    std::vector<Line, platform::LargeBlockAllocator<Line>> lines_;
    std::vector<platform::LargeArray<char>> blocks_;
    std::size_t current_ = 0; // the block being filled; those after it are free
    qsizetype used_ = 0;      // of the current block
    qsizetype room_ = 0;      // left in the current block
    qsizetype taken_ = 0;     // by all lines, with padding
};
