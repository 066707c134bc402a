/*
 * Replaces the contents of an existing object with those of an edited list, which names its target
 * in group -1. modify builds the merged body aside and runs the completion and reference checks on
 * it, so the target's own body is exchanged only in the last step. Identity is fixed: type, symbol
 * name and attached children stay as they were.
 */
#include "Drawing.h"

#include "TextCase.h"

namespace cadhost {

// Returns an empty string on success and otherwise the reason for refusing.
std::string Drawing::modify(const GroupList& list) {
    const Group* nameGroup = findGroup(list, -1);
    const auto name = nameGroup ? nameValue(nameGroup->value) : std::nullopt;
    StoredObject* target = name ? objectRef(*name) : nullptr;
    if (!target || target->erased)
        return "the list names no entity (group -1)";
    const EntitySchema& schema = *target->body.schema;
    EntityListReading reading = readEntityList(list, &schema);
    if (!reading.error.empty())
        return reading.error;
    if (reading.body.schema != &schema)
        return "the type of a " + std::string(schema.type) + " cannot change";
    if (schema.type == "BLOCK_RECORD" || schema.objectClass == ObjectClass::BlockEnd)
        return "a " + std::string(schema.type) + " cannot be modified";

    const std::string oldName(findString(target->body.groups, 2).value_or(""));
    const std::string* newName = findString(reading.body.groups, 2);
    const bool named = schema.objectClass == ObjectClass::TableRecord ||
                       schema.objectClass == ObjectClass::BlockBegin;
    // A change of case alone passes this test, but the old spelling is put back before storing.
    if (named && newName && !equalsIgnoringCase(oldName, *newName))
        return "renaming a " + std::string(schema.type) + " is not supported";

    ObjectBody updated;
    updated.schema = &schema;
    updated.groups = mergeGroups(schema, target->body.groups, reading.body.groups);
    updated.xdata = target->body.xdata;
    mergeExtendedData(updated.xdata, reading.body.xdata);
    updated.paperSpace = target->body.paperSpace;
    // Group 66 follows the children actually stored, whatever the list says, so an edit cannot
    // announce attributes that are not there.
    if (schema.type == "INSERT") {
        std::erase_if(updated.groups, [](const Group& g) { return g.code == 66; });
        if (target->childCount > 0)
            updated.groups.emplace_back(66, std::int16_t{1});
    }
    if (std::string error = completeBody(updated, defaults()); !error.empty())
        return error;
    // Table records skip checkReferences, which expects an entity's layer in group 8.
    if (schema.objectClass != ObjectClass::TableRecord) {
        if (std::string error = checkReferences(updated, {}); !error.empty())
            return error;
    } else if (schema.type == "LAYER") {
        const auto colour = findInteger(updated.groups, 62).value_or(7);
        // The sign is the on/off switch, so -7 is a valid colour of a layer turned off, while 0
        // could carry no sign.
        if (colour == 0 || colour > 255 || colour < -255)
            return "invalid layer colour " + std::to_string(colour);
        if (!findRecord(TableKind::Linetype, *findString(updated.groups, 6)))
            return "the linetype " + *findString(updated.groups, 6) + " is not defined";
    }
    target = objectRef(*name); // checkReferences may have added records
    // Containers from 2 up are real block definitions. If A holds this INSERT and C inserts A,
    // pointing it at C is refused.
    if (schema.type == "INSERT" && target->container >= 2) {
        const std::string& used = *findString(updated.groups, 2);
        const std::string& owner = blocks_[target->container].name;
        const auto it = blockIndex_.find(toUpperAscii(used));
        if (equalsIgnoringCase(used, owner) ||
            (it != blockIndex_.end() && blockUses(it->second, owner)))
            return "the block " + owner + " cannot contain itself";
    }
    // The space changes only when the list itself gives group 67, and not for an entity inside a
    // block or a child of a sequence.
    if (reading.body.paperSpace != target->body.paperSpace && findGroup(list, 67) &&
        target->container < 2 && !target->parent)
        updated.paperSpace = reading.body.paperSpace;
    if (named && newName)
        for (Group& g : updated.groups)
            if (g.code == 2)
                g.value = oldName;
    target->body = keep(std::move(updated));
    return {};
}

} // namespace cadhost
