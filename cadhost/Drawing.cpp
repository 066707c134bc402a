/*
 * Keeps a drawing's objects in one array, where an EntityName is the index plus one, and answers
 * entity, handle and variable requests from it. store() packs a body, puts the object in its
 * container's order and enters its handle in the index; visitList() turns the packed object back
 * into an entity list and adds the groups that follow from its place. Containers 0 and 1 both
 * stand for drawingOrder_, higher numbers index blocks_. Erasing sets a flag and leaves the object
 * where it is, so names and positions stay good and next() and last() skip what is erased.
 */
#include "Drawing.h"

#include "TextCase.h"

#include <algorithm>

namespace cadhost {

namespace {

// Handles from here up are not taken from a file or a caller: new ones are
// given instead.
constexpr Handle LargestHandle = Handle(1) << 62;

} // namespace

// The delegated constructor runs with loading_ set, so the objects it stores for the two spaces
// have handle 0 and are not in the index. loading_ has to be cleared first, or takeHandle() would
// go on returning 0 in the loop.
Drawing::Drawing(const HostProfile& profile) : Drawing(profile, EmptyDrawing{}) {
    loading_ = false;
    addDefaultRecords();
    for (StoredObject& object : objects_)
        if (object.handle == 0) {
            object.handle = takeHandle();
            byHandle_.insert(object.handle,
                             EntityName(static_cast<std::uint32_t>(&object - objects_.data() + 1)),
                             objects_);
        }
}

// Makes the spaces as blocks 0 and 1, the numbers that sequence() and the tests for container < 2
// rely on. No other definition may come before them in blocks_.
Drawing::Drawing(const HostProfile& profile, EmptyDrawing) : variables_(profile), loading_(true) {
    for (const char* space : {"*Model_Space", "*Paper_Space"}) {
        BlockDefinition definition;
        definition.name = space;
        // The record is stored first because BLOCK and ENDBLK name it as their owner. None of the
        // three sits in a container's order.
        definition.record = store(makeBody("BLOCK_RECORD", {{2, std::string(space)}}), 0,
                                  StoredObject::NoContainer, {}, {});
        ObjectBody begin = makeBody("BLOCK", {{8, std::string("0")}, {2, std::string(space)}});
        completeBody(begin, defaults());
        definition.begin =
            store(std::move(begin), 0, StoredObject::NoContainer, definition.record, {});
        ObjectBody end = makeBody("ENDBLK", {{8, std::string("0")}});
        definition.end = store(std::move(end), 0, StoredObject::NoContainer, definition.record, {});
        // The size before push_back is the index the definition is about to get: 0 for the first
        // space, 1 for the second.
        blockIndex_[toUpperAscii(space)] = blocks_.size();
        blocks_.push_back(std::move(definition));
    }
}

// The name is worked out before the object exists: with 7 objects stored, the next one is name 8
// at index 7. Sub-entities must be stored straight after their main entity, because erase() finds
// them by position; childCount is left at 0 here.
EntityName Drawing::store(ObjectBody&& body, Handle preferred, std::uint32_t container,
                          EntityName owner, EntityName parent) {
    StoredBody kept = keep(std::move(body));
    const EntityName name(static_cast<std::uint32_t>(objects_.size() + 1));
    std::uint32_t position = 0;
    if (container != StoredObject::NoContainer) {
        std::vector<EntityName>& order = sequence(container);
        // The size before the append is the entity's own index in the order, from which next() and
        // erase() start.
        position = static_cast<std::uint32_t>(order.size());
        order.push_back(name);
    }
    // Made in its place: a large drawing's objects are not moved once more.
    StoredObject& stored = objects_.emplace_back();
    stored.body = std::move(kept);
    stored.owner = owner;
    stored.parent = parent;
    stored.container = container;
    stored.position = position;
    if (preferred != 0 && preferred < LargestHandle) {
        stored.handle = preferred;
        // With nextHandle_ at 1, a free preferred handle 0x2A moves nextHandle_ to 0x2B. One that
        // another object already holds is not kept, and the code below replaces it.
        if (byHandle_.insertNew(preferred, name, objects_)) {
            nextHandle_ = std::max(nextHandle_, preferred + 1);
            return name;
        }
    }
    stored.handle = takeHandle();
    // Handle 0 means that loading is still going on; the object stays out of the index until it
    // gets a real handle.
    if (stored.handle != 0)
        byHandle_.insert(stored.handle, name, objects_);
    return name;
}

StoredBody Drawing::keep(ObjectBody&& body) {
    return {body.schema, arena_.store(body.groups), std::move(body.xdata), body.paperSpace};
}

// Outside loading it steps over handles in use: with nextHandle_ at 5 and both 5 and 6 taken, it
// returns 7 and leaves 8.
Handle Drawing::takeHandle() {
    if (loading_)
        return 0; // given when the whole file is in, so that no later handle of it is taken
    while (byHandle_.contains(nextHandle_, objects_))
        ++nextHandle_;
    return nextHandle_++;
}

// The two spaces share one list, and the paperSpace flag of a body tells them apart. A caller has
// to rule out NoContainer first, as next() does, since other numbers index blocks_ directly.
std::vector<EntityName>& Drawing::sequence(std::uint32_t container) {
    return container < 2 ? drawingOrder_ : blocks_[container].entities;
}

const std::vector<EntityName>& Drawing::sequence(std::uint32_t container) const {
    return container < 2 ? drawingOrder_ : blocks_[container].entities;
}

const StoredObject* Drawing::object(EntityName name) const {
    // Valid ids run from 1 to objects_.size(). Erased objects are returned too, so callers that
    // mind must test the flag.
    if (!name || name.id() > objects_.size())
        return nullptr;
    return &objects_[name.id() - 1];
}

StoredObject* Drawing::objectRef(EntityName name) {
    return const_cast<StoredObject*>(std::as_const(*this).object(name));
}

bool Drawing::isErased(EntityName name) const {
    const StoredObject* o = object(name);
    // A null or unknown name counts as erased.
    return !o || o->erased;
}

std::optional<GroupList> Drawing::get(EntityName name,
                                      const std::vector<std::string>& applications) const {
    GroupList list;
    // The 12 is spare room for the groups added around the stored ones; the list may still grow
    // past it.
    if (const StoredObject* o = object(name))
        list.reserve(o->body.groups.size() + 12);
    if (!visitList(name, applications, [&list](const Group& group) { list.push_back(group); }))
        return std::nullopt;
    return list;
}

bool Drawing::visitList(EntityName name, const std::vector<std::string>& applications,
                        const GroupVisitor& visit) const {
    const StoredObject* o = object(name);
    if (!o || o->erased)
        return false;
    const EntitySchema& schema = *o->body.schema;
    visit(Group(-1, name));
    visit(Group(0, std::string(schema.type)));
    // A sub-entity gives its main entity as group 330; the block record is given when there is no
    // parent.
    if (o->parent)
        visit(Group(330, o->parent));
    else if (o->owner)
        visit(Group(330, o->owner));
    visit(Group(5, formatHandle(o->handle)));
    if (schema.objectClass == ObjectClass::TableRecord) {
        visit(Group(100, std::string("AcDbSymbolTableRecord")));
        forEachWithSubclassMarkers(schema, o->body.groups, visit);
    } else {
        visit(Group(100, std::string("AcDbEntity")));
        // Entities of block definitions fail this test, and so do BLOCK and ENDBLK, whose
        // NoContainer is a large number; they get neither a space nor a layout group.
        if (o->container < 2) {
            visit(Group(67, static_cast<std::int16_t>(o->body.paperSpace ? 1 : 0)));
            visit(Group(410, o->body.paperSpace ? paperLayoutName_ : std::string("Model")));
        }
        if (schema.objectClass == ObjectClass::BlockBegin) {
            // The block's first entity (-2) follows its base point.
            const EntityName first = firstBlockEntity(name);
            // An empty definition counts as already given, so it has no -2 at all. Otherwise -2
            // follows the first group 10, or comes last when there is no group 10.
            bool firstGiven = !first;
            forEachWithSubclassMarkers(schema, o->body.groups, [&](const Group& group) {
                visit(group);
                if (!firstGiven && group.code == 10) {
                    visit(Group(-2, first));
                    firstGiven = true;
                }
            });
            if (!firstGiven)
                visit(Group(-2, first));
        } else {
            forEachWithSubclassMarkers(schema, o->body.groups, visit);
        }
        if (schema.type == "SEQEND")
            visit(Group(-2, o->parent));
    }
    forEachExtendedGroup(o->body.xdata, applications, visit);
    return true;
}

// begin must name the BLOCK of a definition in blocks_, as the search result is used directly. The
// result is null when the definition is empty or all its entities are erased.
EntityName Drawing::firstBlockEntity(EntityName begin) const {
    const auto& definition = *std::find_if(
        blocks_.begin(), blocks_.end(), [&](const BlockDefinition& d) { return d.begin == begin; });
    const auto first = std::find_if(definition.entities.begin(), definition.entities.end(),
                                    [&](EntityName e) { return !isErased(e); });
    return first != definition.entities.end() ? *first : EntityName{};
}

EntityName Drawing::next(EntityName name) const {
    if (!name) {
        for (EntityName e : drawingOrder_)
            if (!isErased(e))
                return e;
        return {};
    }
    const StoredObject* o = object(name);
    if (!o)
        return {};
    // A BLOCK sits in no container, so this case must come before the NoContainer test, which
    // would end the walk.
    if (o->body.schema->objectClass == ObjectClass::BlockBegin) {
        for (const BlockDefinition& definition : blocks_)
            if (definition.begin == name)
                for (EntityName e : definition.entities)
                    if (!isErased(e))
                        return e;
        return {};
    }
    if (o->container == StoredObject::NoContainer)
        return {};
    const std::vector<EntityName>& order = sequence(o->container);
    // The stored position lets the walk go on without searching for name, even when name itself is
    // erased.
    for (std::size_t i = o->position + 1; i < order.size(); ++i)
        if (!isErased(order[i]))
            return order[i];
    return {};
}

EntityName Drawing::last() const {
    for (auto it = drawingOrder_.rbegin(); it != drawingOrder_.rend(); ++it) {
        const StoredObject& o = *object(*it);
        // After a POLYLINE with its vertices and SEQEND, the POLYLINE is the answer, since the
        // others have a parent.
        if (!o.erased && !o.parent)
            return *it;
    }
    return {};
}

EntityName Drawing::fromHandle(std::string_view handle) const {
    const auto value = parseHandle(handle);
    if (!value)
        return {};
    return byHandle_.find(*value, objects_);
}

std::string Drawing::erase(EntityName name) {
    StoredObject* o = objectRef(name);
    if (!o)
        return "no such entity";
    // NoContainer is also at least 2, so the second test covers objects outside any order as well
    // as the entities of block definitions.
    if (o->body.schema->objectClass != ObjectClass::Entity || o->container >= 2)
        return "only entities of the drawing can be erased, not a " + std::string(o->type());
    // The main entity's new state is written to its sub-entities instead of flipping each, so that
    // they end up alike. At position 5 with childCount 4, places 5 to 9 of the order are set.
    const bool erased = !o->erased;
    const std::vector<EntityName>& order = sequence(o->container);
    for (std::uint32_t i = 0; i <= o->childCount; ++i)
        objects_[order[o->position + i].id() - 1].erased = erased;
    return {};
}

// Code that changes variables_ must reset defaults_, or later bodies would be completed with the
// old layer, text style or text size.
const DrawingDefaults& Drawing::defaults() const {
    if (!defaults_)
        defaults_ = DrawingDefaults{variables_.text("CLAYER"), variables_.text("TEXTSTYLE"),
                                    variables_.real("TEXTSIZE")};
    return *defaults_;
}

std::optional<SysVarValue> Drawing::getVar(std::string_view name) const {
    return variables_.get(name);
}

SetVarStatus Drawing::setVar(std::string_view name, const SysVarValue& value) {
    defaults_.reset();
    const std::string key = toUpperAscii(name);
    const std::string* text = std::get_if<std::string>(&value);
    if (text && variables_.type(key) == SysVarType::String) {
        if (key == "CLAYER") {
            const EntityName record = findRecord(TableKind::Layer, *text);
            if (!record)
                return SetVarStatus::InvalidValue;
            // The value set is the record's own name, not the caller's text, so CLAYER takes the
            // spelling of the table.
            return variables_.set(key, std::string(*findString(object(record)->body.groups, 2)));
        }
        if (key == "TEXTSTYLE") {
            const EntityName record = findRecord(TableKind::Style, *text);
            if (!record)
                return SetVarStatus::InvalidValue;
            return variables_.set(key, std::string(*findString(object(record)->body.groups, 2)));
        }
        // BYLAYER and BYBLOCK need no linetype record. An accepted name goes on to the last line
        // of the method as the caller wrote it.
        if (key == "CELTYPE" && !equalsIgnoringCase(*text, "BYLAYER") &&
            !equalsIgnoringCase(*text, "BYBLOCK") && !findRecord(TableKind::Linetype, *text))
            return SetVarStatus::InvalidValue;
        if (key == "CTAB") {
            if (equalsIgnoringCase(*text, "Model"))
                return variables_.set(key, std::string("Model"));
            if (equalsIgnoringCase(*text, paperLayoutName_))
                return variables_.set(key, paperLayoutName_);
            return SetVarStatus::InvalidValue;
        }
        if (key == "CECOLOR") {
            const std::string upper = toUpperAscii(*text);
            int colour = 0;
            // The order of the terms matters: length and digits are tested before stoi, which
            // therefore cannot throw. "007" is set as "7" and "bylayer" as "BYLAYER", while "0",
            // "256" and an empty text are refused.
            const bool number = !upper.empty() && upper.size() <= 3 &&
                                std::all_of(upper.begin(), upper.end(),
                                            [](char c) { return c >= '0' && c <= '9'; }) &&
                                (colour = std::stoi(upper)) >= 1 && colour <= 255;
            if (upper != "BYLAYER" && upper != "BYBLOCK" && !number)
                return SetVarStatus::InvalidValue;
            return variables_.set(key, number ? std::to_string(colour) : upper);
        }
    }
    return variables_.set(key, value);
}

void Drawing::setFilePath(const std::string& path) {
    defaults_.reset();
    // "/plans/house.dwg" gives DWGNAME "house.dwg" and DWGPREFIX "/plans/", with its slash.
    // Without a slash the whole path is the name and the prefix is empty.
    const std::size_t slash = path.find_last_of('/');
    variables_.setInternal("DWGNAME", slash == std::string::npos ? path : path.substr(slash + 1));
    variables_.setInternal("DWGPREFIX",
                           slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
}

void Drawing::setView(const Point3& centre, double height) {
    defaults_.reset();
    variables_.setInternal("VIEWCTR", centre);
    variables_.setInternal("VIEWSIZE", height);
}

} // namespace cadhost
