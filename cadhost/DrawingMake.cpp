/*
 * Turns group lists into stored drawing objects, one list per call. makeObject reads the list and
 * sends it on by object class: table records and simple entities outside a block are stored at
 * once, while a BLOCK, a POLYLINE or an INSERT with attributes waits in pendingBlock_ or
 * pendingEntity_ until ENDBLK or SEQEND stores it whole. An entity goes through completeBody
 * before checkReferences, because the checks read groups such as the layer without testing that
 * they exist. MakeOptions::fromFile decides whether a bad reference is repaired or refused.
 */
#include "Drawing.h"

#include "TextCase.h"

#include <algorithm>

namespace cadhost {

namespace {

// Only exact members of the list pass: 13 is accepted, 14 is not.
bool isValidLineweight(int weight) {
    static constexpr int Valid[] = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                                    50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    return std::find(std::begin(Valid), std::end(Valid), weight) != std::end(Valid);
}

void eraseGroup(GroupList& groups, int code) {
    std::erase_if(groups, [&](const Group& g) { return g.code == code; });
}

// A caller that keeps no notes passes null, and the repair then goes unrecorded.
void note(std::vector<std::string>* notes, std::string text) {
    if (notes)
        notes->push_back(std::move(text));
}

// Needs both the low bit of group 70 and a leading '*'. A name such as *U5 without the bit counts
// as an ordinary name, which isValidSymbolName then refuses because of its '*'. Group 2 must be
// present, so call this on a completed body.
bool isAnonymousBlock(const ObjectBody& begin) {
    const std::string& name = *findString(begin.groups, 2);
    return (findInteger(begin.groups, 70).value_or(0) & 1) && !name.empty() && name[0] == '*';
}

} // namespace

// Accepts 1 to 255 bytes; the limit counts bytes, not characters.
bool isValidSymbolName(std::string_view name) {
    if (name.empty() || name.size() > 255)
        return false;
    // Without the cast, bytes above 127, as in UTF-8 text, would be negative where char is signed
    // and would be refused as control characters.
    return std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 32 ||
               std::string_view("<>/\\\":;?*=`").find(c) != std::string_view::npos;
    });
}

MakeResult Drawing::make(const GroupList& list) {
    return makeObject(list, {});
}

// Reads one list and dispatches it. A refused list sets result.error, while Pending means the
// object was accepted but is not stored yet, so result.name is still null.
MakeResult Drawing::makeObject(const GroupList& list, const MakeOptions& options) {
    MakeResult result;
    // An empty list is the way to abandon an open sequence or block; everything collected for it
    // is dropped.
    if (list.empty()) {
        pendingEntity_.reset();
        pendingBlock_.reset();
        result.status = MakeStatus::Cancelled;
        return result;
    }
    EntityListReading reading = readEntityList(list);
    if (!reading.error.empty()) {
        result.error = reading.error;
        return result;
    }
    ObjectBody body = std::move(reading.body);
    // A layout name other than Model, in any case, puts the entity in paper space even when its
    // other groups do not say so.
    if (reading.layout && !equalsIgnoringCase(*reading.layout, "Model"))
        body.paperSpace = true;
    const EntitySchema& schema = *body.schema;
    const bool sequencePending = pendingEntity_.has_value();
    switch (schema.objectClass) {
    case ObjectClass::TableRecord:
        if (sequencePending || pendingBlock_) {
            result.error = "a table record cannot be made while a sequence is open";
            return result;
        }
        return makeTableRecord(std::move(body), options);
    case ObjectClass::BlockBegin: {
        if (sequencePending || pendingBlock_) {
            result.error = "a block definition cannot start while a sequence is open";
            return result;
        }
        // pendingBlock_ is set only after the body and the name have passed, so a refused BLOCK
        // leaves nothing open.
        if (std::string error = completeBody(body, defaults()); !error.empty()) {
            result.error = error;
            return result;
        }
        const std::string& name = *findString(body.groups, 2);
        if (!isAnonymousBlock(body) && !isValidSymbolName(name)) {
            result.error = "invalid block name \"" + name + "\"";
            return result;
        }
        body.paperSpace = false;
        // The handle waits with the body, because the BLOCK object itself is not stored until
        // ENDBLK arrives.
        pendingBlock_ = PendingBlock{std::move(body), options.handle, {}};
        result.status = MakeStatus::Pending;
        return result;
    }
    case ObjectClass::BlockEnd:
        return endBlock(options);
    case ObjectClass::SubEntity:
        // SEQEND is a subentity too and must be caught here: makeEntity would treat it as a child
        // of an INSERT.
        if (schema.is("SEQEND"))
            return endSequence(options);
        break;
    case ObjectClass::Entity:
        break;
    }
    return makeEntity(std::move(body), options);
}

// Checks an entity or subentity and puts it in one of three places: the children of the open
// sequence, the entities of the open block, or the drawing itself.
MakeResult Drawing::makeEntity(ObjectBody&& body, const MakeOptions& options) {
    MakeResult result;
    const EntitySchema& schema = *body.schema;
    const bool isSub = schema.objectClass == ObjectClass::SubEntity;
    if (isSub) {
        const std::string_view expected = schema.is("VERTEX") ? "POLYLINE" : "INSERT";
        // A mismatch leaves the open sequence as it was, so a later list can still continue or end
        // it.
        if (!pendingEntity_ || pendingEntity_->body.schema->type != expected) {
            result.error = std::string(schema.type) + " needs a pending " + std::string(expected);
            return result;
        }
        // A VERTEX without a layer takes that of its POLYLINE. This has to come before
        // completeBody, after which group 8 is taken to be present.
        if (schema.is("VERTEX") && !findGroup(body.groups, 8))
            body.groups.emplace_back(8, *findString(pendingEntity_->body.groups, 8));
    } else if (pendingEntity_) {
        result.error = std::string(schema.type) + " cannot follow the pending " +
                       std::string(pendingEntity_->body.schema->type);
        return result;
    }
    if (std::string error = completeBody(body, defaults()); !error.empty()) {
        result.error = error;
        return result;
    }
    if (std::string error = checkReferences(body, options); !error.empty()) {
        result.error = error;
        return result;
    }
    // Entities of a block definition belong to neither space, so whatever the list said is
    // overridden.
    if (pendingBlock_)
        body.paperSpace = false;
    result.status = MakeStatus::Pending;
    if (isSub) {
        body.paperSpace = pendingEntity_->body.paperSpace;
        pendingEntity_->children.emplace_back(std::move(body), options.handle);
        return result;
    }
    // A POLYLINE opens a sequence unconditionally, an INSERT only when group 66 is 1.
    const bool opensSequence =
        schema.is("POLYLINE") ||
        (schema.is("INSERT") && findInteger(body.groups, 66).value_or(0) == 1);
    if (!opensSequence && !pendingBlock_) {
        // Entries 0 and 1 of blocks_ stand for model space and paper space. Both store with
        // container 0; the owner record tells them apart.
        const EntityName space = blocks_[body.paperSpace ? 1 : 0].record;
        result.name = store(std::move(body), options.handle, 0, space, {});
        result.status = MakeStatus::Created;
        return result;
    }
    PendingEntity entity{std::move(body), options.handle, {}};
    if (opensSequence)
        pendingEntity_ = std::move(entity);
    else
        pendingBlock_->entities.push_back(std::move(entity));
    return result;
}

// Closes the open POLYLINE or INSERT and moves it on to the open block or the drawing. A POLYLINE
// without vertices is refused and stays open.
MakeResult Drawing::endSequence(const MakeOptions& options) {
    MakeResult result;
    if (!pendingEntity_) {
        result.error = "SEQEND needs a pending POLYLINE or INSERT";
        return result;
    }
    PendingEntity& entity = *pendingEntity_;
    const bool isInsert = entity.body.schema->is("INSERT");
    if (!isInsert && entity.children.empty()) {
        result.error = "a POLYLINE needs at least one VERTEX";
        return result;
    }
    // An INSERT that announced attributes but received none becomes a plain one: group 66 is
    // removed and no SEQEND is stored.
    if (isInsert && entity.children.empty()) {
        eraseGroup(entity.body.groups, 66);
    } else {
        ObjectBody seqend = makeBody("SEQEND", {{8, *findString(entity.body.groups, 8)}});
        seqend.paperSpace = entity.body.paperSpace;
        completeBody(seqend, defaults());
        entity.children.emplace_back(std::move(seqend), options.handle);
    }
    // The entity is moved out before the reset, since the reference above points into
    // pendingEntity_.
    PendingEntity finished = std::move(entity);
    pendingEntity_.reset();
    result.status = MakeStatus::Pending;
    if (pendingBlock_) {
        pendingBlock_->entities.push_back(std::move(finished));
        return result;
    }
    const bool paper = finished.body.paperSpace;
    result.name = storeEntity(std::move(finished), 0, blocks_[paper ? 1 : 0].record);
    result.status = MakeStatus::Created;
    return result;
}

// Stores the head first, because the children need its name as their parent, then the children in
// the order they came. The count includes the SEQEND: a POLYLINE with three vertices gets
// childCount 4.
EntityName Drawing::storeEntity(PendingEntity entity, std::uint32_t container, EntityName owner) {
    const std::uint32_t childCount = static_cast<std::uint32_t>(entity.children.size());
    const EntityName main = store(std::move(entity.body), entity.handle, container, owner, {});
    for (auto& [child, handle] : entity.children)
        store(std::move(child), handle, container, owner, main);
    // The head is looked up again by name here instead of keeping a pointer to it while the
    // children are being stored.
    objectRef(main)->childCount = childCount;
    return main;
}

// Counts on until the name is free: with the counter at 4 and *U5 already defined, the letter u
// gives *U6. The counter is shared by all letters.
std::string Drawing::uniqueAnonymousName(char letter) {
    std::string name;
    do
        name = std::string("*") + upperAscii(letter) + std::to_string(++anonymousCounter_);
    while (blockIndex_.contains(toUpperAscii(name)));
    return name;
}

// Names the collected definition, stores or replaces it, and then stores its entities. An entity
// sequence still open is refused without touching the block.
MakeResult Drawing::endBlock(const MakeOptions& options) {
    MakeResult result;
    if (!pendingBlock_) {
        result.error = "ENDBLK needs a pending BLOCK";
        return result;
    }
    if (pendingEntity_) {
        result.error = "ENDBLK cannot end the block while its " +
                       std::string(pendingEntity_->body.schema->type) + " is open";
        return result;
    }
    PendingBlock pending = std::move(*pendingBlock_);
    // From here on the definition is no longer pending, so if the duplicate test below refuses it,
    // its entities are dropped with it.
    pendingBlock_.reset();
    std::string name = *findString(pending.begin.groups, 2);
    const auto existing = blockIndex_.find(toUpperAscii(name));
    // An anonymous block made by a caller gets a new name whatever it was called. One from a file
    // keeps its own, such as *D12, unless that is taken or has fewer than three characters; a bare
    // "*" falls back to the letter U.
    if (isAnonymousBlock(pending.begin) &&
        (!options.fromFile || existing != blockIndex_.end() || name.size() < 3))
        name = uniqueAnonymousName(name.size() > 1 ? name[1] : 'U');
    else if (existing != blockIndex_.end() && (options.fromFile || existing->second < 2)) {
        result.error = "the block " + name + " is defined twice";
        return result;
    }
    // Groups 2 and 3 both carry the name and must follow a newly generated one.
    for (Group& g : pending.begin.groups)
        if (g.code == 2 || g.code == 3)
            g.value = name;

    ObjectBody end = makeBody("ENDBLK", {{8, *findString(pending.begin.groups, 8)}});
    completeBody(end, defaults());
    std::size_t index = 0;
    // Looked up again because the name may have changed since the first search.
    const auto redefined = blockIndex_.find(toUpperAscii(name));
    // A redefinition keeps the index, the record and the BLOCK and ENDBLK objects and swaps only
    // their bodies. INSERTs refer to blocks by name, so existing ones show the new contents.
    if (redefined != blockIndex_.end()) {
        index = redefined->second;
        BlockDefinition& definition = blocks_[index];
        // Old entities are flagged, not removed, so code that walks stored objects has to test
        // erased.
        for (EntityName e : definition.entities)
            objectRef(e)->erased = true;
        definition.entities.clear();
        objectRef(definition.begin)->body = keep(std::move(pending.begin));
        objectRef(definition.end)->body = keep(std::move(end));
    } else {
        // Taken before the push_back, so it is the position the new definition will get.
        index = blocks_.size();
        BlockDefinition definition;
        definition.name = name;
        definition.record =
            store(makeBody("BLOCK_RECORD", {{2, name}}), 0, StoredObject::NoContainer, {}, {});
        definition.begin = store(std::move(pending.begin), pending.handle,
                                 StoredObject::NoContainer, definition.record, {});
        definition.end =
            store(std::move(end), options.handle, StoredObject::NoContainer, definition.record, {});
        blocks_.push_back(std::move(definition));
        blockIndex_[toUpperAscii(name)] = index;
    }
    // The entities come last because they need the index and record of a definition already
    // entered in blocks_.
    const EntityName record = blocks_[index].record;
    for (PendingEntity& entity : pending.entities)
        storeEntity(std::move(entity), static_cast<std::uint32_t>(index), record);
    result.status = MakeStatus::BlockDefined;
    result.blockName = name;
    return result;
}

// Tells whether the block at blockIndex inserts the named block, directly or through others. If A
// inserts B and B inserts C, asking A about c gives true. The starting block's own name is not
// compared, so callers test that themselves.
bool Drawing::blockUses(std::size_t blockIndex, std::string_view name) const {
    // Depth-first over the blocks the definition inserts, each block once.
    std::vector<bool> visited(blocks_.size(), false);
    std::vector<std::size_t> pending = {blockIndex};
    visited[blockIndex] = true;
    while (!pending.empty()) {
        const std::size_t current = pending.back();
        pending.pop_back();
        for (EntityName e : blocks_[current].entities) {
            const StoredObject& o = *object(e);
            if (o.erased || o.type() != "INSERT")
                continue;
            const std::string_view used = *findString(o.body.groups, 2);
            if (equalsIgnoringCase(used, name))
                return true;
            // A name without a definition can still match above but has nothing to follow. Marking
            // a block when it is queued makes the search end even if blocks form a cycle.
            const auto it = blockIndex_.find(toUpperAscii(used));
            if (it != blockIndex_.end() && !visited[it->second]) {
                visited[it->second] = true;
                pending.push_back(it->second);
            }
        }
    }
    return false;
}

// Returns an empty string when the INSERT may stand. References from a file pass unchecked, as the
// block may be defined later in the file.
std::string Drawing::checkBlockReference(const ObjectBody& body, const MakeOptions& options) const {
    if (options.fromFile)
        return {};
    const std::string& name = *findString(body.groups, 2);
    const auto it = blockIndex_.find(toUpperAscii(name));
    // Indexes below 2 are the two layout blocks, which cannot be inserted.
    if (it == blockIndex_.end() || it->second < 2)
        return "the block " + name + " is not defined";
    // The open block is not in blockIndex_ under its new contents yet, so this matters when a
    // block is redefined: if B inserts A, then an INSERT of B in a new A is refused. An anonymous
    // block gets a fresh name at ENDBLK, which no existing block can be using.
    if (pendingBlock_ && !isAnonymousBlock(pendingBlock_->begin)) {
        const std::string& defining = *findString(pendingBlock_->begin.groups, 2);
        if (equalsIgnoringCase(name, defining) || blockUses(it->second, defining))
            return "the block " + defining + " cannot contain itself";
    }
    return {};
}

// A caller's bad value is refused, while one from a file loses the group; only a missing linetype
// is noted.
std::string Drawing::checkStyle(GroupList& g, const MakeOptions& options) {
    if (const auto colour = findInteger(g, 62); colour && (*colour < 0 || *colour > 256)) {
        if (!options.fromFile)
            return "invalid colour " + std::to_string(*colour);
        eraseGroup(g, 62);
    }
    if (const auto weight = findInteger(g, 370); weight && !isValidLineweight(*weight)) {
        if (!options.fromFile)
            return "invalid lineweight " + std::to_string(*weight);
        eraseGroup(g, 370);
    }
    if (const std::string* linetype = findString(g, 6);
        linetype && !equalsIgnoringCase(*linetype, "BYLAYER") &&
        !equalsIgnoringCase(*linetype, "BYBLOCK") && !findRecord(TableKind::Linetype, *linetype)) {
        if (!options.fromFile)
            return "the linetype " + *linetype + " is not defined";
        // The note comes first because linetype points into the group that is erased next.
        note(options.notes, "linetype " + *linetype + " was missing and is drawn continuous");
        eraseGroup(g, 6);
    }
    return {};
}

// Resolves the names an entity uses and returns an empty string when all of them stand. It can
// change both the body, by repairs, and the drawing, by adding records, so pointers to stored
// objects should be fetched again afterwards.
std::string Drawing::checkReferences(ObjectBody& body, const MakeOptions& options) {
    GroupList& g = body.groups;
    const EntitySchema& schema = *body.schema;
    const std::string& layerName = *findString(g, 8);
    // A file's entities mostly name the layer of the one before: while
    // loading, a layer once found stays valid and defined.
    const bool layerKnown = loading_ && lastLayerFound_ && layerName == *lastLayerFound_;
    if (!layerKnown && !isValidSymbolName(layerName)) {
        if (!options.fromFile)
            return "invalid layer name \"" + layerName + "\"";
        // layerName refers to the group's own text, so it is noted before being overwritten.
        note(options.notes, "invalid layer name \"" + layerName + "\" replaced by 0");
        for (Group& group : g)
            if (group.code == 8)
                group.value = std::string("0");
    }
    if (!layerKnown) {
        // Read again, since the name may just have become 0. An unknown layer is created with
        // default properties for callers and files alike.
        const std::string& name = *findString(g, 8);
        if (!findRecord(TableKind::Layer, name)) {
            LayerInfo layer;
            layer.name = name;
            if (std::string error = setLayer(layer); !error.empty())
                return error;
        }
        if (loading_)
            lastLayerFound_ = name;
    }
    // Most entities give no colour, lineweight or linetype: one look tells.
    if (std::any_of(g.begin(), g.end(), [](const Group& group) {
            return group.code == 62 || group.code == 370 || group.code == 6;
        }))
        if (std::string error = checkStyle(g, options); !error.empty())
            return error;
    if (schema.is("TEXT") || schema.is("ATTRIB") || schema.is("ATTDEF") || schema.is("MTEXT")) {
        const std::string& style = *findString(g, 7);
        if (!findRecord(TableKind::Style, style)) {
            if (!options.fromFile || !isValidSymbolName(style))
                return "the text style " + style + " is not defined";
            note(options.notes, "text style " + style + " was missing and was added");
            // Made directly through makeTableRecord, because makeObject refuses table records
            // while a block or sequence is open.
            MakeResult made = makeTableRecord(makeBody("STYLE", {{2, style}}), {});
            if (!made.ok())
                return made.error;
        }
    }
    if (schema.is("INSERT"))
        if (std::string error = checkBlockReference(body, options); !error.empty())
            return error;
    for (XDataApp& app : body.xdata) {
        EntityName record = findRecord(TableKind::Appid, app.application);
        if (!record && options.fromFile &&
            registerApplication(app.application) == RegisterStatus::Registered) {
            note(options.notes, "application " + app.application + " was not registered");
            record = findRecord(TableKind::Appid, app.application);
        }
        if (!record)
            return "the application " + app.application + " is not registered";
        // Takes over the spelling of the APPID record, so data given as Acme is kept as ACME when
        // that is how the application was registered.
        app.application = *findString(object(record)->body.groups, 2);
    }
    return {};
}

} // namespace cadhost
