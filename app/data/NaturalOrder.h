#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Natural order of point names: names compare by their text with the last
// number in them compared by value.

// The sort key of a name among names at most nameLength long: the name split
// around its last number (SplitTextNumber), the number padded with leading
// zeros to nameLength digits. An empty prefix becomes U+DBFE when there is a
// number and U+DBFF when there is none, so that names beginning with their
// number come after the names with a prefix, and empty names last. Keys
// compare by UTF-16 code units.
QString NaturalSortKey(const QString& name, int nameLength);

// The order that sorts the keys by UTF-16 code units, equal keys keeping their
// order: order[k] is the index of the key that goes to place k. Nothing when
// stop answers true; it is asked between the steps of the sort.
std::optional<std::vector<int>> SortOrderOfKeys(const std::vector<QString>& keys,
                                                const std::function<bool()>& stop);
