#pragma once

#include "EntitySchema.h"
#include "ExtendedData.h"
#include "Group.h"
#include "StoredGroups.h"

#include <memory>
#include <string>

namespace cadhost {

// An object's own data in the form the database keeps: the type's schema,
// the groups in canonical order (common entity groups first, no handles,
// owners or subclass markers) and the extended data.
struct ObjectBody {
    const EntitySchema* schema = nullptr;
    GroupList groups;
    ExtendedData xdata;
    bool paperSpace = false;
};

// Extended data as a drawing keeps them: out of line, so that the many
// objects without any take one pointer each.
class StoredExtendedData {
public:
    StoredExtendedData() = default;
    StoredExtendedData(ExtendedData data)
        : data_(data.empty() ? nullptr : std::make_unique<const ExtendedData>(std::move(data))) {}
    StoredExtendedData(const StoredExtendedData& other) : StoredExtendedData(other.get()) {}
    StoredExtendedData& operator=(const StoredExtendedData& other) {
        if (this != &other)
            *this = StoredExtendedData(other);
        return *this;
    }
    StoredExtendedData(StoredExtendedData&&) noexcept = default;
    StoredExtendedData& operator=(StoredExtendedData&&) noexcept = default;

    const ExtendedData& get() const;
    operator const ExtendedData&() const { return get(); }
    ExtendedData::const_iterator begin() const { return get().begin(); }
    ExtendedData::const_iterator end() const { return get().end(); }
    friend bool operator==(const StoredExtendedData& a, const ExtendedData& b) {
        return a.get() == b;
    }

private:
    std::unique_ptr<const ExtendedData> data_;
};

// An object's body as the drawing keeps it: the groups packed into the
// drawing's GroupArena.
struct StoredBody {
    const EntitySchema* schema = nullptr;
    StoredGroups groups;
    StoredExtendedData xdata;
    bool paperSpace = false;
};

// A body of the type with the groups given (no extended data, model space).
ObjectBody makeBody(std::string_view type, GroupList groups);

// Rank of a group code within a type (common entity groups first); -1 for a
// code the type does not keep.
int groupRank(const EntitySchema& schema, int code);

// Sorts groups into canonical order; groups of equal rank keep their order.
void sortGroups(const EntitySchema& schema, GroupList& groups);

// Replaces, rank by rank, the groups of existing by those of update.
GroupList mergeGroups(const EntitySchema& schema, const GroupList& existing,
                      const GroupList& update);

} // namespace cadhost
