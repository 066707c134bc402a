#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

// Elements copied as bytes, with room for `Inline` of them in the object and
// more on the heap, the room doubled when it runs out. Growing and shrinking
// within the room is a store of the size: the elements past the old end are
// not set.
template <typename T, qsizetype Inline> class GrowingArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // The room never shrinks below the elements held in the object.
    static constexpr qsizetype inlineRoom = Inline;

    GrowingArray() = default;
    // A copy points to its own elements (a move copies too).
    GrowingArray(const GrowingArray& other) { append(other.data_, other.size_); }
    GrowingArray& operator=(const GrowingArray& other) {
        if (this != &other) {
            clear();
            append(other.data_, other.size_);
        }
        return *this;
    }

    qsizetype size() const { return size_; }
    const T* constData() const { return data_; }
    T& last() { return data_[size_ - 1]; }
    const T& operator[](qsizetype index) const { return data_[index]; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    void resize(qsizetype size) {
        if (size > room_) {
            grow(size);
        }
        size_ = size;
    }
    // Room for `count` more elements after the end, without keeping them
    // yet: where they go. setEnd() keeps those written.
    T* extend(qsizetype count) {
        if (size_ + count > room_) {
            grow(size_ + count);
        }
        return data_ + size_;
    }
    // The elements end at `end`, within the room.
    void setEnd(const T* end) { size_ = end - data_; }
    void append(const T* elements, qsizetype count) {
        const qsizetype start = size_;
        resize(start + count);
        std::memcpy(data_ + start, elements, std::size_t(count) * sizeof(T));
    }
    void append(T element) {
        T* const place = extend(1);
        *place = element;
        size_ += 1;
    }
    // Empties the array; the room stays.
    void clear() { size_ = 0; }

private:
    [[gnu::noinline]] void grow(qsizetype size) {
        const qsizetype room = std::max(2 * room_, size);
        auto heap = std::make_unique_for_overwrite<T[]>(std::size_t(room));
        std::memcpy(heap.get(), data_, std::size_t(size_) * sizeof(T));
        heap_ = std::move(heap);
        data_ = heap_.get();
        room_ = room;
    }

    T inline_[Inline];
    std::unique_ptr<T[]> heap_;
    T* data_ = inline_;
    qsizetype size_ = 0;
    qsizetype room_ = Inline;
};
