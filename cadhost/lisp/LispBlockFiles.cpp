/*
 * Defines a block from a drawing file by loading it into a second Drawing and replaying its
 * objects as group lists through Drawing::make. Table records go first, then named blocks, then
 * model space as one BLOCK to ENDBLK sequence, because later lists refer by name to what earlier
 * ones define. Where the target already has a record or named block of the same name, its own
 * definition stays.
 */
#include "LispBlockFiles.h"

#include "DxfFile.h"
#include "TextCase.h"

#include <filesystem>

namespace cadhost::lisp {

namespace {

using cadhost::Drawing;
using cadhost::EntityName;
using cadhost::GroupList;

// A stored object's list as entmake takes it: without its name, handle,
// owner and layout groups.
GroupList makeList(const Drawing& drawing, EntityName name) {
    GroupList list = drawing.get(name, {"*"}).value_or(GroupList{});
    // These groups tie the object to the source drawing, where its name, handle and owner have
    // their meaning; the target assigns its own.
    std::erase_if(list, [](const cadhost::Group& g) {
        return g.code == -1 || g.code == -2 || g.code == 5 || g.code == 330 || g.code == 410 ||
               g.code == 67;
    });
    return list;
}

// A main entity with its sub-entities, as entmake makes them in sequence.
std::vector<GroupList> entityLists(const Drawing& drawing, EntityName name) {
    std::vector<GroupList> lists{makeList(drawing, name)};
    // Sub-entities directly follow their main entity, so the first object with another parent ends
    // the run. An entity with two of them gives three lists.
    for (EntityName sub = drawing.next(name); sub; sub = drawing.next(sub)) {
        const cadhost::StoredObject* object = drawing.object(sub);
        if (!object || object->parent != name) {
            break;
        }
        lists.push_back(makeList(drawing, sub));
    }
    return lists;
}

// Feeds the lists to the target in order and stops at the first refusal. An empty string means
// that all were accepted.
std::string makeAll(Drawing& target, const std::vector<GroupList>& lists) {
    for (const GroupList& list : lists) {
        const cadhost::MakeResult result = target.make(list);
        if (!result.ok()) {
            target.make({}); // cancel what is pending
            return result.error;
        }
    }
    return {};
}

void copyTables(Drawing& target, const Drawing& source) {
    // The order matters: a layer names its linetype, so LTYPE comes before LAYER, and APPID comes
    // first because extended data names its application.
    const std::pair<cadhost::TableKind, const char*> tables[] = {
        {cadhost::TableKind::Appid, "APPID"},
        {cadhost::TableKind::Linetype, "LTYPE"},
        {cadhost::TableKind::Style, "STYLE"},
        {cadhost::TableKind::Layer, "LAYER"},
    };
    for (const auto& [kind, table] : tables) {
        for (EntityName record : source.tableRecords(kind)) {
            const std::optional<GroupList> list = source.get(record);
            const std::string* name = list ? cadhost::findString(*list, 2) : nullptr;
            // A record the target already has is kept as it is: a layer in both drawings keeps the
            // target's properties.
            if (name && !target.tableObject(table, *name)) {
                target.make(makeList(source, record));
            }
        }
    }
}

// The block's BLOCK list, its entities and ENDBLK, under a given name.
std::vector<GroupList> blockLists(const Drawing& source, const cadhost::BlockDefinition& block,
                                  const std::string& name, const cadhost::Point3& base) {
    GroupList begin = makeList(source, block.begin);
    // Name and base point are replaced by the caller's; the remaining groups of the BLOCK list
    // stay as the source has them.
    std::erase_if(begin, [](const cadhost::Group& g) { return g.code == 2 || g.code == 10; });
    begin.push_back({2, name});
    begin.push_back({10, base});
    std::vector<GroupList> lists{begin};
    for (EntityName entity : block.entities) {
        if (!source.isErased(entity)) {
            for (GroupList& list : entityLists(source, entity)) {
                lists.push_back(std::move(list));
            }
        }
    }
    lists.push_back({{0, std::string("ENDBLK")}});
    return lists;
}

// Named blocks of the source that the target lacks, each once its own
// references are defined.
void copyNamedBlocks(Drawing& target, const Drawing& source) {
    std::vector<const cadhost::BlockDefinition*> missing;
    // Starts at 2 because index 0 is model space, which defineBlockFromFile handles itself, and
    // index 1 is left out as well. Names starting with '*' are not copied.
    for (std::size_t i = 2; i < source.blocks().size(); ++i) {
        const cadhost::BlockDefinition& block = source.blocks()[i];
        if (!block.name.starts_with('*') && !target.block(block.name)) {
            missing.push_back(&block);
        }
    }
    // Repeated passes resolve nesting without sorting. If A inserts B but is listed first, pass
    // one can fail on A and still define B, and pass two then defines A. A pass that defines
    // nothing ends the loop, so blocks that refer to each other in a circle cannot keep it
    // running; they stay undefined.
    bool progress = true;
    while (progress && !missing.empty()) {
        progress = false;
        for (auto it = missing.begin(); it != missing.end();) {
            // Reads the block's own base point back, because blockLists drops group 10 and writes
            // the one it is given.
            const cadhost::Point3 base =
                cadhost::findPoint(makeList(source, (*it)->begin), 10).value_or(cadhost::Point3{});
            if (makeAll(target, blockLists(source, **it, (*it)->name, base)).empty()) {
                it = missing.erase(it);
                progress = true;
            } else {
                ++it;
            }
        }
    }
}

} // namespace

std::string defineBlockFromFile(Drawing& target, const std::string& name, const std::string& path) {
    std::filesystem::path file(path);
    // The comparison ignores case, but the new extension is lower case: "PLAN.DWG" becomes
    // "PLAN.dxf", which matters on a case-sensitive file system. Other extensions are loaded as
    // given.
    if (cadhost::equalsIgnoringCase(file.extension().string(), ".dwg")) {
        file.replace_extension(".dxf");
    }
    cadhost::DxfReadResult read = cadhost::loadDxfFile(file.string());
    if (!read.ok()) {
        return read.error;
    }
    const Drawing& source = *read.drawing;
    copyTables(target, source);
    copyNamedBlocks(target, source);

    // Works on a copy, since source is const. The entity list is rebuilt from the drawing order,
    // without erased and paper-space objects; the copy still supplies the BLOCK list.
    cadhost::BlockDefinition modelSpace = source.blocks()[0];
    modelSpace.entities.clear();
    for (EntityName entity : source.drawingOrder()) {
        const cadhost::StoredObject* object = source.object(entity);
        if (object && !object->erased && !object->body.paperSpace) {
            modelSpace.entities.push_back(entity);
        }
    }
    // The origin stands in when INSBASE is missing or is not a 3D point.
    cadhost::Point3 base{};
    if (const std::optional<cadhost::SysVarValue> insbase = source.getVar("INSBASE")) {
        if (const auto* p = std::get_if<cadhost::Point3>(&*insbase)) {
            base = *p;
        }
    }
    return makeAll(target, blockLists(source, modelSpace, name, base));
}

} // namespace cadhost::lisp
