#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Natural order of point names: names compare by their text with the last
// number in them compared by value.
//
// The sort key of a name among names at most nameLength long: the name split
// around its last number (SplitTextNumber), the number padded with leading
// zeros to nameLength digits. An empty prefix becomes U+DBFE when there is a
// number and U+DBFF when there is none, so that names beginning with their
// number come after the names with a prefix, and empty names last. Keys
// compare by UTF-16 code units.
class NaturalSortKeys {
public:
    explicit NaturalSortKeys(int nameLength) : FNameLength(nameLength) {}

    void Reserve(std::size_t names, std::size_t units);
    // Adds the key of the next name.
    void Add(const QString& name);
    int Count() const { return int(FSpans.size()); }
    QString Key(int index) const;

    // The order that sorts the keys, equal keys keeping their order: the
    // result's element k is the index of the key that goes to place k.
    // Nothing when stop answers true; it is asked between the steps of the
    // sort.
    std::optional<std::vector<int>> SortOrder(const std::function<bool()>& stop) const;

private:
    // A key is stored without the zeros that pad its number: prefix, number
    // and suffix units from begin, the zeros counted after the prefix.
    struct Span {
        std::size_t begin;
        std::int64_t prefix;
        std::int64_t zeros;
        std::int64_t stored;

        std::int64_t Length() const { return zeros + stored; }
    };

    char16_t UnitAt(const Span& span, std::int64_t position) const;
    std::uint64_t Chunk(const Span& span, std::int64_t first) const;

    int FNameLength;
    std::vector<char16_t> FUnits; // every key, one after the other
    std::vector<Span> FSpans;
};
