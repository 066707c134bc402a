#include "LspLines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace {

// Characters of a block: 4 MiB, or the line when longer.
constexpr qsizetype blockSize = qsizetype(1) << 21;

void copyText(char16_t* to, QStringView text) {
    if (!text.isEmpty()) {
        std::memcpy(to, text.utf16(), static_cast<std::size_t>(text.size()) * sizeof(char16_t));
    }
}

// Blocks are whole huge pages where the system offers them: a page fault
// then makes 2 MiB instead of 4 KiB.
constexpr std::size_t hugePage = std::size_t(1) << 21;

std::size_t BlockBytes(qsizetype size) {
    const std::size_t bytes = static_cast<std::size_t>(size) * sizeof(char16_t);
    return (bytes + hugePage - 1) / hugePage * hugePage;
}

char16_t* NewBlock(qsizetype size) {
    const std::size_t bytes = BlockBytes(size);
    // Mapped with room to start on a huge-page boundary; the rest is given back.
    void* mapped = ::mmap(nullptr, bytes + hugePage, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + hugePage - 1) & ~(hugePage - 1);
    if (aligned > start) {
        ::munmap(mapped, aligned - start);
    }
    if (const std::uintptr_t end = start + bytes + hugePage; end > aligned + bytes) {
        ::munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
    }
    ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<char16_t*>(aligned);
}

} // namespace

void LspLines::FreeBlock::operator()(char16_t* block) const {
    ::munmap(block, BlockBytes(size));
}

LspLines::LspLines(const LspLines& other) {
    reserve(other.size());
    for (qsizetype i = 0; i < other.size(); ++i) {
        append(other.at(i));
    }
}

LspLines& LspLines::operator=(const LspLines& other) {
    if (this != &other) {
        *this = LspLines(other);
    }
    return *this;
}

void LspLines::clear() {
    std::vector<Line>().swap(lines_);
    std::vector<std::unique_ptr<char16_t[], FreeBlock>>().swap(blocks_);
    used_ = 0;
    room_ = 0;
}

char16_t* LspLines::take(qsizetype length) {
    if (blocks_.empty() || length > room_) {
        const qsizetype size = std::max(blockSize, length);
        blocks_.emplace_back(NewBlock(size), FreeBlock{size});
        used_ = 0;
        room_ = size;
    }
    char16_t* place = blocks_.back().get() + used_;
    used_ += length;
    room_ -= length;
    return place;
}

void LspLines::append(QStringView line) {
    char16_t* place = take(line.size());
    copyText(place, line);
    lines_.push_back({place, line.size()});
}

void LspLines::replace(qsizetype index, QStringView line) {
    char16_t* place = take(line.size());
    copyText(place, line);
    lines_[static_cast<std::size_t>(index)] = {place, line.size()};
}

void LspLines::appendToLast(QStringView text) {
    Line& last = lines_.back();
    const bool atEnd = !blocks_.empty() && last.text + last.length == blocks_.back().get() + used_;
    if (atEnd && text.size() <= room_) {
        copyText(take(text.size()), text);
        last.length += text.size();
        return;
    }
    // The block the line sits in stays: the old text is copied from it.
    const QStringView old(last.text, last.length);
    char16_t* place = take(old.size() + text.size());
    copyText(place, old);
    copyText(place + old.size(), text);
    last = {place, old.size() + text.size()};
}
