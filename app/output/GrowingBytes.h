#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <memory>

// Bytes with room for `Inline` of them in the object and more on the heap,
// the room doubled when it runs out. Growing and shrinking within the room
// is a store of the size: the bytes past the old end are not set.
template <qsizetype Inline> class GrowingBytes {
public:
    GrowingBytes() = default;
    // A copy points to its own bytes (a move copies too).
    GrowingBytes(const GrowingBytes& other) { append(other.data_, other.size_); }
    GrowingBytes& operator=(const GrowingBytes& other) {
        if (this != &other) {
            clear();
            append(other.data_, other.size_);
        }
        return *this;
    }

    qsizetype size() const { return size_; }
    char* data() { return data_; }
    const char* constData() const { return data_; }

    void resize(qsizetype size) {
        if (size > room_) {
            grow(size);
        }
        size_ = size;
    }
    // Room for `count` more bytes after the end, without keeping them yet:
    // where they go. setEnd() keeps those written.
    char* extend(qsizetype count) {
        if (size_ + count > room_) {
            grow(size_ + count);
        }
        return data_ + size_;
    }
    // The bytes end at `end`, within the room.
    void setEnd(const char* end) { size_ = end - data_; }
    void append(const char* bytes, qsizetype count) {
        const qsizetype start = size_;
        resize(start + count);
        std::memcpy(data_ + start, bytes, std::size_t(count));
    }
    void append(char byte) {
        resize(size_ + 1);
        data_[size_ - 1] = byte;
    }
    // Empties the bytes; the room stays.
    void clear() { size_ = 0; }

private:
    [[gnu::noinline]] void grow(qsizetype size) {
        const qsizetype room = std::max(2 * room_, size);
        auto heap = std::make_unique_for_overwrite<char[]>(std::size_t(room));
        std::memcpy(heap.get(), data_, std::size_t(size_));
        heap_ = std::move(heap);
        data_ = heap_.get();
        room_ = room;
    }

    char inline_[Inline];
    std::unique_ptr<char[]> heap_;
    char* data_ = inline_;
    qsizetype size_ = 0;
    qsizetype room_ = Inline;
};
