/*
 * Keeps the symbol tables for layers, linetypes, text styles and applications, and the lookup of
 * blocks by name. Each table pairs a list of records in the order they were made with an index
 * keyed by the upper-case name, so searches ignore ASCII case while records keep their spelling.
 * makeTableRecord is where records enter both; setLayer, registerApplication and addDefaultRecords
 * build group lists that end up there. A null EntityName means that nothing was found.
 */
#include "Drawing.h"

#include "TextCase.h"

#include <cstdlib>

namespace cadhost {

namespace {

// The position is cast straight to TableKind, so this order must match the enumerators.
constexpr std::string_view TableNames[] = {"LAYER", "LTYPE", "STYLE", "APPID"};

// Frozen and locked together give 5; layer() takes the same two bits apart again.
std::int16_t layerFlags(const LayerInfo& info) {
    return static_cast<std::int16_t>((info.frozen ? 1 : 0) | (info.locked ? 4 : 0));
}

} // namespace

std::optional<TableKind> Drawing::tableKind(std::string_view table) const {
    for (std::size_t i = 0; i < std::size(TableNames); ++i)
        if (equalsIgnoringCase(table, TableNames[i]))
            return static_cast<TableKind>(i);
    return std::nullopt;
}

EntityName Drawing::findRecord(TableKind kind, std::string_view name) const {
    const SymbolTable& table = tables_[static_cast<std::size_t>(kind)];
    const auto it = table.byName.find(toUpperAscii(name));
    return it == table.byName.end() ? EntityName{} : it->second;
}

const std::vector<EntityName>& Drawing::tableRecords(TableKind kind) const {
    return tables_[static_cast<std::size_t>(kind)].records;
}

const BlockDefinition* Drawing::block(std::string_view name) const {
    const auto it = blockIndex_.find(toUpperAscii(name));
    return it == blockIndex_.end() ? nullptr : &blocks_[it->second];
}

// Validates a record and enters it in its table. Names must be unique without regard to case, so
// with Walls present WALLS is refused, from files as well.
MakeResult Drawing::makeTableRecord(ObjectBody body, const MakeOptions& options) {
    MakeResult result;
    const EntitySchema& schema = *body.schema;
    const auto kind = tableKind(schema.type);
    // BLOCK_RECORD has a schema but no entry in TableNames, so it ends here; endBlock stores those
    // itself.
    if (!kind) {
        result.error = "block records are made by BLOCK and ENDBLK";
        return result;
    }
    if (std::string error = completeBody(body, defaults()); !error.empty()) {
        result.error = error;
        return result;
    }
    // A copy, because the body is moved into the store before the name is used as the key.
    const std::string name = *findString(body.groups, 2);
    if (!isValidSymbolName(name)) {
        result.error = "invalid " + std::string(schema.type) + " name \"" + name + "\"";
        return result;
    }
    if (findRecord(*kind, name)) {
        result.error = std::string(schema.type) + " " + name + " already exists";
        return result;
    }
    if (*kind == TableKind::Layer) {
        const auto colour = findInteger(body.groups, 62).value_or(7);
        // Negative colours mark layers that are off, so the range is -255 to 255 without 0.
        if (colour == 0 || std::abs(colour) > 255) {
            result.error = "invalid layer colour " + std::to_string(colour);
            return result;
        }
        if (const auto weight = findInteger(body.groups, 370);
            weight && (*weight < -3 || *weight > 211)) {
            result.error = "invalid lineweight " + std::to_string(*weight);
            return result;
        }
        const std::string& linetype = *findString(body.groups, 6);
        if (!findRecord(TableKind::Linetype, linetype)) {
            if (!options.fromFile) {
                result.error = "the linetype " + linetype + " is not defined";
                return result;
            }
            // A file's layer is kept with Continuous in place of the unknown linetype. Linetypes
            // therefore have to be added before the layers that use them, or the layers lose them.
            for (Group& g : body.groups)
                if (g.code == 6)
                    g.value = std::string("Continuous");
        }
    }
    SymbolTable& table = tables_[static_cast<std::size_t>(*kind)];
    result.name = store(std::move(body), options.handle, StoredObject::NoContainer, {}, {});
    table.records.push_back(result.name);
    table.byName[toUpperAscii(name)] = result.name;
    result.status = MakeStatus::Created;
    return result;
}

// Adds just the records that are absent, so those already present keep their properties. Results
// are not looked at and makeObject refuses table records while something is open, so call this
// with no block or sequence pending.
void Drawing::addDefaultRecords() {
    const auto add = [&](GroupList list) {
        const std::string name = *findString(list, 2);
        const auto kind = tableKind(*findString(list, 0));
        if (!findRecord(*kind, name))
            makeObject(list, {});
    };
    // Linetypes go in before the layer, which would be refused if its linetype had no record.
    add({{0, std::string("LTYPE")}, {2, std::string("ByBlock")}});
    add({{0, std::string("LTYPE")}, {2, std::string("ByLayer")}});
    add({{0, std::string("LTYPE")},
         {2, std::string("Continuous")},
         {3, std::string("Solid line")}});
    add({{0, std::string("LAYER")}, {2, std::string("0")}});
    add({{0, std::string("STYLE")}, {2, std::string("Standard")}});
    add({{0, std::string("APPID")}, {2, std::string("ACAD")}});
}

// Returns the record's list without its entity name, owner, handle, subclass markers, space and
// layer, or nothing if there is no such record.
std::optional<GroupList> Drawing::tableSearch(std::string_view table, std::string_view name) const {
    const EntityName record = tableObject(table, name);
    if (!record)
        return std::nullopt;
    auto list = get(record);
    if (!list)
        return std::nullopt;
    std::erase_if(*list, [](const Group& g) {
        return g.code == -1 || g.code == 330 || g.code == 5 || g.code == 100 || g.code == 67 ||
               g.code == 8;
    });
    return list;
}

// For BLOCK the result is the BLOCK object that opens the definition, not its BLOCK_RECORD.
EntityName Drawing::tableObject(std::string_view table, std::string_view name) const {
    if (equalsIgnoringCase(table, "BLOCK")) {
        const BlockDefinition* definition = block(name);
        return definition ? definition->begin : EntityName{};
    }
    const auto kind = tableKind(table);
    return kind ? findRecord(*kind, name) : EntityName{};
}

// New applications are stored in upper case, so Acme is entered as ACME and later searches match
// either spelling.
RegisterStatus Drawing::registerApplication(std::string_view name) {
    if (!isValidSymbolName(name))
        return RegisterStatus::InvalidName;
    if (findRecord(TableKind::Appid, name))
        return RegisterStatus::AlreadyRegistered;
    const MakeResult made = makeObject({{0, std::string("APPID")}, {2, toUpperAscii(name)}}, {});
    return made.ok() ? RegisterStatus::Registered : RegisterStatus::InvalidName;
}

bool Drawing::isApplicationRegistered(std::string_view name) const {
    return static_cast<bool>(findRecord(TableKind::Appid, name));
}

// Reads the record back into a LayerInfo, the reverse of setLayer. Groups 2 and 6 are read without
// a test, which relies on makeTableRecord having completed the body.
std::optional<LayerInfo> Drawing::layer(std::string_view name) const {
    const EntityName record = findRecord(TableKind::Layer, name);
    if (!record)
        return std::nullopt;
    const StoredGroups& g = object(record)->body.groups;
    LayerInfo info;
    info.name = *findString(g, 2);
    // A stored -3 reads as colour 3 with the layer off.
    const int colour = findInteger(g, 62).value_or(7);
    info.colour = std::abs(colour);
    info.on = colour >= 0;
    info.trueColour = findInteger(g, 420);
    info.linetype = *findString(g, 6);
    info.lineweight = findInteger(g, 370).value_or(-3);
    const int flags = findInteger(g, 70).value_or(0);
    info.frozen = flags & 1;
    info.locked = flags & 4;
    info.plottable = findInteger(g, 290).value_or(1) != 0;
    return info;
}

// Creates the layer or updates the one of that name, and returns an empty string on success. The
// colour has to be positive here, since being off is given by info.on: colour 5 with on false is
// written as -5.
std::string Drawing::setLayer(const LayerInfo& info) {
    if (info.colour < 1 || info.colour > 255)
        return "invalid layer colour " + std::to_string(info.colour);
    GroupList list = {{0, std::string("LAYER")},
                      {2, info.name},
                      {70, layerFlags(info)},
                      {62, static_cast<std::int16_t>(info.on ? info.colour : -info.colour)},
                      {6, info.linetype},
                      {290, static_cast<std::int16_t>(info.plottable ? 1 : 0)},
                      {370, static_cast<std::int16_t>(info.lineweight)}};
    // Keeps the lower 24 bits, one byte for each colour component.
    if (info.trueColour)
        list.emplace_back(420, *info.trueColour & 0xFFFFFF);
    const EntityName record = findRecord(TableKind::Layer, info.name);
    if (!record) {
        // Bypasses makeObject so that a layer can be added while a block or sequence is open, as
        // checkReferences needs.
        const MakeResult made = makeTableRecord(readEntityList(list).body, {});
        return made.error;
    }
    // Group -1 tells modify which record to change.
    list.emplace_back(-1, record);
    // modify merges the list into the stored groups, so leaving out group 420 would not remove an
    // old true colour; it is taken out of the record first.
    if (!info.trueColour) {
        StoredGroups& stored = objectRef(record)->body.groups;
        GroupList groups = stored;
        std::erase_if(groups, [](const Group& g) { return g.code == 420; });
        stored = arena_.store(groups);
    }
    return modify(list);
}

} // namespace cadhost
