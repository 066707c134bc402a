/*
 * Builds object bodies and keeps their groups in the order set by the schema's ranks. mergeGroups
 * ends with sortGroups, while makeBody takes the groups as they come, so a caller with unordered
 * groups has to sort them.
 */
#include "ObjectBody.h"

#include <algorithm>
#include <limits>

namespace cadhost {

ObjectBody makeBody(std::string_view type, GroupList groups) {
    ObjectBody body;
    body.schema = findSchema(type);
    body.groups = std::move(groups);
    return body;
}

const ExtendedData& StoredExtendedData::get() const {
    // One shared empty value, so the reference stays valid and begin() and end() come from the
    // same vector.
    static const ExtendedData none;
    return data_ ? *data_ : none;
}

int groupRank(const EntitySchema& schema, int code) {
    return schema.rank(code);
}

void sortGroups(const EntitySchema& schema, GroupList& groups) {
    // Most lists come in order: that is checked with each rank looked up once.
    int previous = std::numeric_limits<int>::min();
    for (const Group& group : groups) {
        const int rank = schema.rank(group.code);
        if (rank < previous) {
            // The first step down in rank sorts the whole list, so the scan ends here.
            std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
                return schema.rank(a.code) < schema.rank(b.code);
            });
            return;
        }
        previous = rank;
    }
}

GroupList mergeGroups(const EntitySchema& schema, const GroupList& existing,
                      const GroupList& update) {
    GroupList merged;
    for (const Group& group : existing) {
        const int rank = groupRank(schema, group.code);
        // Compared by rank, not code: a single updated group drops all existing groups of its
        // rank, even three of them.
        const bool replaced = std::any_of(update.begin(), update.end(), [&](const Group& u) {
            return groupRank(schema, u.code) == rank;
        });
        if (!replaced)
            merged.push_back(group);
    }
    merged.insert(merged.end(), update.begin(), update.end());
    sortGroups(schema, merged);
    return merged;
}

} // namespace cadhost
