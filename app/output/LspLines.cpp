/*
 * Packs lines end to end into blocks and keeps for each a small record pointing into them. A new
 * line is first written as Latin-1 with CR LF straight into the block; if a unit from 256 up turns
 * up, that space is handed back and the line is written again as UTF-16. Adding blocks moves only
 * their owning pointers, so the records stay valid. Space can be handed back only right after it
 * was taken, because giveBack() just winds the counters back.
 */
#include "LspLines.h"

#include <LargeBlock.h>

#include <algorithm>
#include <cstring>

namespace {

// Blocks start small, so that a short program holds little memory, and grow
// to 4 MiB (whole huge pages), or to the line when longer.
constexpr qsizetype firstBlockSize = qsizetype(1) << 16;
constexpr qsizetype largestBlockSize = qsizetype(1) << 22;

void CopyUnits(char* to, QStringView text) {
    if (!text.isEmpty()) {
        std::memcpy(to, text.utf16(), static_cast<std::size_t>(text.size()) * sizeof(char16_t));
    }
}

// The line as UTF-16, whatever it is kept as.
void WidenCopy(char* to, LspLines::Text text) {
    if (text.kind() == LspLines::Kind::Utf16) {
        CopyUnits(to, text.utf16());
        return;
    }
    // Latin-1 bytes equal the first 256 code points, so widening is a plain copy; the unsigned
    // cast keeps 0xE9 from becoming 0xFFE9.
    auto* units = reinterpret_cast<char16_t*>(to);
    const char* bytes = text.latin1().data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        units[i] = static_cast<unsigned char>(bytes[i]);
    }
}

} // namespace

// Copied line by line, since the other list's records point into its own blocks.
LspLines::LspLines(const LspLines& other) {
    reserve(other.size());
    for (qsizetype i = 0; i < other.size(); ++i) {
        append(other.at(i));
    }
}

void LspLines::append(Text line) {
    if (line.kind_ != Kind::Utf16) {
        char* place = takeLine(line.length_);
        std::memcpy(place, line.text_, static_cast<std::size_t>(line.length_));
        lines_.emplace_back(place, line.length_, line.kind_);
        return;
    }
    // UTF-16 units are read in place later, so they must start at an even offset.
    char* place = take(line.length_ * 2, true);
    if (line.length_ > 0) {
        std::memcpy(place, line.text_, static_cast<std::size_t>(line.length_) * 2);
    }
    lines_.emplace_back(place, line.length_, line.kind_);
}

LspLines& LspLines::operator=(const LspLines& other) {
    if (this != &other) {
        *this = LspLines(other);
    }
    return *this;
}

void LspLines::clear() {
    lines_.clear();
    current_ = 0;
    used_ = 0;
    // Filling restarts at the first block; after release() there is none, and zero room makes the
    // next take() allocate.
    room_ = blocks_.empty() ? 0 : blockSize(0);
    taken_ = 0;
}

void LspLines::release() {
    decltype(lines_)().swap(lines_);
    decltype(blocks_)().swap(blocks_);
    clear();
}

char* LspLines::take(qsizetype bytes, bool even) {
    const qsizetype padding = even ? (used_ & 1) : 0;
    if (blocks_.empty() || bytes + padding > room_) {
        // The next free block when it is large enough, else a new one in
        // front of it.
        const std::size_t next = blocks_.empty() ? 0 : current_ + 1;
        // A free block that is too small stays behind the new one for later lines. Sizes double:
        // 64 KiB, 128 KiB and so on up to 4 MiB, while a 5 MiB line gets a block of exactly its
        // size.
        if (next == blocks_.size() || blockSize(next) < bytes) {
            const qsizetype last = blocks_.empty() ? 0 : blockSize(current_);
            const qsizetype size =
                std::max(std::clamp(2 * last, firstBlockSize, largestBlockSize), bytes);
            blocks_.insert(blocks_.begin() + std::ptrdiff_t(next),
                           platform::allocateLargeArray<char>(std::size_t(size)));
        }
        current_ = next;
        used_ = 0;
        room_ = blockSize(next);
        // The new block has room and starts at offset 0, so this call needs no padding and
        // recurses no further.
        return take(bytes, false);
    }
    char* place = blockStart() + used_ + padding;
    used_ += padding + bytes;
    room_ -= padding + bytes;
    taken_ += padding + bytes;
    return place;
}

void LspLines::makeRoom(qsizetype bytes) {
    // Taking and giving back leaves the counters as they were, except that the current block may
    // now be a later one.
    take(bytes, false);
    giveBack(bytes);
}

char* LspLines::takeLine(qsizetype length) {
    char* place = take(length + 2, false);
    place[length] = '\r';
    place[length + 1] = '\n';
    // A line of 10 characters uses 12 bytes of the block but counts as 10 in taken_.
    taken_ -= 2;
    return place;
}

void LspLines::giveBackLine(qsizetype length) {
    giveBack(length + 2);
    taken_ += 2;
}

LspLines::Line LspLines::store(QStringView text) {
    char* place = takeLine(text.size());
    const Kind kind = narrowCopy(place, text);
    if (kind != Kind::Utf16) {
        return Line(place, text.size(), kind);
    }
    giveBackLine(text.size());
    place = take(text.size() * 2, true);
    CopyUnits(place, text);
    return Line(place, text.size(), kind);
}

bool LspLines::endsBlock(const Line& line) const {
    // CR LF follows only the 8-bit kinds, so a UTF-16 line ends right at its last unit.
    const qsizetype bytes = line.kind == Kind::Utf16 ? line.length * 2 : line.length + 2;
    return !blocks_.empty() && line.text + bytes == blockStart() + used_;
}

void LspLines::appendToLast(QStringView text) {
    Line& last = lines_.back();
    if (endsBlock(last)) {
        if (last.kind != Kind::Utf16 && text.size() <= room_) {
            // The text goes over the line's CR LF, which moves behind it.
            char* end = take(text.size(), false) - 2;
            const Kind kind = narrowCopy(end, text);
            end[text.size()] = '\r';
            end[text.size() + 1] = '\n';
            if (kind != Kind::Utf16) {
                last.length += text.size();
                // The joined line is Printable only when both parts are.
                last.kind = last.kind == Kind::Printable ? kind : Kind::Latin1;
                return;
            }
            giveBack(text.size()); // the line is copied whole below
        } else if (last.kind == Kind::Utf16 && text.size() * 2 <= room_) {
            CopyUnits(take(text.size() * 2, false), text);
            last.length += text.size();
            return;
        }
    }
    // The block the line sits in stays: the old text is copied from it.
    const Text old = at(size() - 1);
    const qsizetype length = old.size() + text.size();
    char* place = takeLine(length);
    if (old.kind() != Kind::Utf16) {
        std::memcpy(place, old.latin1().data(), static_cast<std::size_t>(old.size()));
        const Kind kind = narrowCopy(place + old.size(), text);
        if (kind != Kind::Utf16) {
            const Kind joined = old.kind() == Kind::Printable ? kind : Kind::Latin1;
            last = Line(place, length, joined);
            return;
        }
    }
    // Nothing was taken since takeLine(), so the narrow attempt can be undone before the wide
    // copy.
    giveBackLine(length);
    place = take(length * 2, true);
    WidenCopy(place, old);
    CopyUnits(place + old.size() * 2, text);
    last = Line(place, length, Kind::Utf16);
}
