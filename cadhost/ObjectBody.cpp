#include "ObjectBody.h"

#include <algorithm>

namespace cadhost {

ObjectBody makeBody(std::string_view type, GroupList groups) {
    ObjectBody body;
    body.schema = findSchema(type);
    body.groups = std::move(groups);
    return body;
}

int groupRank(const EntitySchema& schema, int code) {
    if (schema.objectClass != ObjectClass::TableRecord)
        if (const FieldSpec* spec = commonEntityField(code))
            return spec->rank;
    const FieldSpec* spec = schema.field(code);
    return spec ? spec->rank : -1;
}

void sortGroups(const EntitySchema& schema, GroupList& groups) {
    std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
        return groupRank(schema, a.code) < groupRank(schema, b.code);
    });
}

GroupList mergeGroups(const EntitySchema& schema, const GroupList& existing,
                      const GroupList& update) {
    GroupList merged;
    for (const Group& group : existing) {
        const int rank = groupRank(schema, group.code);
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
