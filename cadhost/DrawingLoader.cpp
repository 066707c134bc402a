/*
 * Builds a Drawing from the records of a DXF file, handed over one by one, and goes on past a bad
 * record by writing a note. Records pass through Drawing's own make functions with fromFile set,
 * and blockMode_ says where an entity belongs: in the drawing, in one of its spaces, in a block
 * definition or nowhere. Missing handles, block references and header variables wait until the
 * whole file is in, and finish() settles them in that order. finish() moves the drawing out, so it
 * must be the last call.
 */
#include "DrawingLoader.h"

#include "TextCase.h"

namespace cadhost {

namespace {

// Further notes are just counted, and finish() adds one line with their number, so the list ends
// at 101 entries at most.
constexpr std::size_t MaximumNotes = 100;

bool isOtherLayoutBlock(std::string_view name) {
    // "*Paper_Space" has 12 characters: the longer "*Paper_Space0" matches, the plain name does
    // not.
    return name.size() > 12 && equalsIgnoringCase(name.substr(0, 12), "*Paper_Space");
}

} // namespace

// The drawing starts with loading_ set and without its default records, which
// ensureDefaultRecords() adds later.
DrawingLoader::DrawingLoader(const HostProfile& profile)
    : drawing_(profile, Drawing::EmptyDrawing{}) {}

void DrawingLoader::reserveForFile(std::size_t bytes) {
    // A typical entity takes some 170 bytes of DXF text (a 3DFACE with its
    // handle, layer and four corners).
    const std::size_t entities = bytes / 170;
    // This is a hint that saves regrowth, not a limit: 17,000,000 bytes reserve room for 100,000
    // entities.
    drawing_.objects_.reserve(drawing_.objects_.size() + entities);
    drawing_.drawingOrder_.reserve(entities);
    drawing_.byHandle_.reserve(drawing_.byHandle_.size() + entities);
}

void DrawingLoader::note(std::size_t line, const std::string& text) {
    if (notes_.size() < MaximumNotes)
        notes_.push_back(line == 0 ? text : "line " + std::to_string(line) + ": " + text);
    else
        ++droppedNotes_;
}

void DrawingLoader::make(const GroupList& list, Handle handle, std::size_t line) {
    std::vector<std::string> repairs;
    const MakeResult result = drawing_.makeObject(list, {handle, true, &repairs});
    const std::string* type = findString(list, 0);
    noteMade(result, repairs, type ? std::string_view(*type) : "object", line);
}

// Repairs are noted whatever the result, so an object that was mended in part and then refused
// leaves both kinds of note.
void DrawingLoader::noteMade(const MakeResult& result, const std::vector<std::string>& repairs,
                             std::string_view type, std::size_t line) {
    for (const std::string& repair : repairs)
        note(line, repair);
    if (!result.ok())
        note(line, std::string(type) + " skipped: " + result.error);
}

void DrawingLoader::addTableRecord(const GroupList& list, Handle handle, std::size_t line) {
    const std::string* type = findString(list, 0);
    // A record of a table that the drawing does not keep is passed over without a note.
    if (!type || !drawing_.tableKind(*type))
        return;
    make(list, handle, line);
}

// The first block or entity, or else finish(), brings this about, so table records read before
// then are already in when the defaults are added.
void DrawingLoader::ensureDefaultRecords() {
    if (!defaultsAdded_)
        drawing_.addDefaultRecords();
    defaultsAdded_ = true;
}

void DrawingLoader::beginBlock(const GroupList& list, Handle handle, std::size_t line) {
    // Must come before the mode is chosen, because endSection() sets it back to None. It also
    // drops a block whose ENDBLK did not come.
    endSection(line);
    ensureDefaultRecords();
    const std::string* name = findString(list, 2);
    const std::string blockName = name ? *name : std::string();
    if (equalsIgnoringCase(blockName, "*Model_Space")) {
        // Both spaces exist since the drawing was constructed, so their BLOCK is not made again;
        // the mode just steers the entities that follow.
        blockMode_ = BlockMode::ModelSpace;
    } else if (equalsIgnoringCase(blockName, "*Paper_Space")) {
        blockMode_ = BlockMode::PaperSpace;
    } else if (isOtherLayoutBlock(blockName)) {
        blockMode_ = BlockMode::Skipped;
        note(line, "the layout block " + blockName + " is not kept");
    } else {
        blockMode_ = BlockMode::Definition;
        make(list, handle, line);
    }
}

void DrawingLoader::endBlock(const GroupList& list, Handle handle, std::size_t line) {
    if (blockMode_ == BlockMode::Definition) {
        // A POLYLINE still waiting for its SEQEND, for example, goes here, so that the ENDBLK made
        // below meets no open sequence.
        if (drawing_.pendingEntity_) {
            note(line, "an unfinished " + std::string(drawing_.pendingEntity_->body.schema->type) +
                           " was dropped");
            drawing_.pendingEntity_.reset();
        }
        if (drawing_.pendingBlock_)
            make(list, handle, line);
    }
    blockMode_ = BlockMode::None;
}

// In a definition, entities are kept only while a block is pending. When its BLOCK was refused,
// they are dropped here instead of landing in the drawing itself.
bool DrawingLoader::keepsEntity() {
    ensureDefaultRecords();
    if (blockMode_ == BlockMode::Skipped)
        return false;
    return blockMode_ != BlockMode::Definition || drawing_.pendingBlock_.has_value();
}

void DrawingLoader::addEntity(const GroupList& list, Handle handle, std::size_t line) {
    if (!keepsEntity())
        return;
    if (blockMode_ == BlockMode::ModelSpace || blockMode_ == BlockMode::PaperSpace) {
        GroupList inSpace = list;
        // The block decides the space, whatever the entity says: its own 67 and 410 go, and the
        // new 67 is 1 in *Paper_Space and 0 in *Model_Space.
        std::erase_if(inSpace, [](const Group& g) { return g.code == 67 || g.code == 410; });
        inSpace.emplace_back(67, static_cast<std::int16_t>(blockMode_ == BlockMode::PaperSpace));
        make(inSpace, handle, line);
        return;
    }
    // The first paper-space entity with a layout name that is not empty names the layout; later
    // ones do not change it.
    if (!paperLayoutNamed_ && findInteger(list, 67).value_or(0) == 1)
        if (const std::string* layout = findString(list, 410); layout && !layout->empty()) {
            drawing_.paperLayoutName_ = *layout;
            paperLayoutNamed_ = true;
        }
    make(list, handle, line);
}

void DrawingLoader::addPlainEntity(ObjectBody& body, Handle handle, std::size_t line) {
    if (!keepsEntity())
        return;
    // In a layout block the block says the space, as addEntity's group 67 does.
    body.paperSpace = blockMode_ == BlockMode::PaperSpace;
    // Read before the body is moved from, as noteMade() needs it afterwards.
    const std::string_view type = body.schema->type;
    std::vector<std::string> repairs;
    const MakeResult result = drawing_.makeEntity(std::move(body), {handle, true, &repairs});
    noteMade(result, repairs, type, line);
}

void DrawingLoader::endSection(std::size_t line) {
    if (drawing_.pendingEntity_) {
        note(line, "an unfinished " + std::string(drawing_.pendingEntity_->body.schema->type) +
                       " was dropped");
        drawing_.pendingEntity_.reset();
    }
    if (drawing_.pendingBlock_) {
        note(line, "the unfinished block " + *findString(drawing_.pendingBlock_->begin.groups, 2) +
                       " was dropped");
        drawing_.pendingBlock_.reset();
    }
    blockMode_ = BlockMode::None;
}

// Held back until finish(), because setVar() checks names such as CLAYER against table records
// that may not have been read yet.
void DrawingLoader::setHeaderVariable(std::string_view sysVar, const SysVarValue& value) {
    header_.emplace_back(std::string(sysVar), value);
}

void DrawingLoader::setHandleSeed(Handle seed) {
    handleSeed_ = seed;
}

// Sets the flag where erase() would toggle it, and also works inside block definitions, which
// erase() refuses. The sub-entities stored behind the INSERT go with it.
void DrawingLoader::removeReference(EntityName insert, const std::string& problem) {
    StoredObject& o = *drawing_.objectRef(insert);
    const std::vector<EntityName>& order = drawing_.sequence(o.container);
    for (std::uint32_t i = 0; i <= o.childCount; ++i)
        drawing_.objectRef(order[o.position + i])->erased = true;
    note(0, "INSERT " + formatHandle(o.handle) + " removed: it " + problem);
}

void DrawingLoader::removeBadReferences() {
    const auto& blocks = drawing_.blocks_;
    BlockUses uses(blocks.size());
    for (std::size_t container = 0; container < blocks.size(); ++container) {
        // Containers 0 and 1 share one list, so without this the drawing's own INSERTs would be
        // checked twice.
        if (container == 1)
            continue;
        // Removal changes flags and not the order, so the loop stays valid while entities are
        // removed.
        for (EntityName e : drawing_.sequence(static_cast<std::uint32_t>(container))) {
            const StoredObject& o = *drawing_.object(e);
            if (o.erased || !o.body.schema->is("INSERT"))
                continue;
            const std::string name(*findString(o.body.groups, 2));
            const auto it = drawing_.blockIndex_.find(toUpperAscii(name));
            // An INSERT of one of the two spaces is treated like one of an undefined block. Uses
            // by the drawing itself are not recorded, since no INSERT left standing refers to it
            // and it cannot be part of a cycle.
            if (it == drawing_.blockIndex_.end() || it->second < 2)
                removeReference(e, "refers to the undefined block " + name);
            else if (container >= 2)
                uses[container].push_back({it->second, e});
        }
    }
    removeBlockCycles(uses);
}

// If block 2 inserts block 3 and block 3 inserts block 2, the walk from 2 reaches 3 with 2 still
// on the path: the INSERT in 3 is removed and the one in 2 stays. A block that inserts itself
// loses that INSERT at once.
void DrawingLoader::removeBlockCycles(const BlockUses& uses) {
    // One depth-first walk over the blocks (a stack of its own, so that any
    // depth of nesting fits): an INSERT that leads back to a block still on
    // the walk's path closes a cycle and is removed.
    enum class Visit : std::uint8_t { NotYet, OnPath, Done };
    std::vector<Visit> visits(uses.size(), Visit::NotYet);
    struct Step {
        std::size_t block;
        std::size_t nextUse;
    };
    std::vector<Step> path;
    for (std::size_t start = 2; start < uses.size(); ++start) {
        if (visits[start] != Visit::NotYet)
            continue;
        visits[start] = Visit::OnPath;
        path.push_back({start, 0});
        while (!path.empty()) {
            Step& step = path.back();
            // With its uses all followed, a block is Done and is not walked again, however many
            // others insert it.
            if (step.nextUse == uses[step.block].size()) {
                visits[step.block] = Visit::Done;
                path.pop_back();
                continue;
            }
            // The pair is copied and the counter advanced before the push below, which may move
            // the path's storage and invalidate step.
            const auto [used, insert] = uses[step.block][step.nextUse++];
            if (visits[used] == Visit::OnPath) {
                removeReference(insert, "makes the block " + drawing_.blocks_[step.block].name +
                                            " contain itself");
            } else if (visits[used] == Visit::NotYet) {
                visits[used] = Visit::OnPath;
                path.push_back({used, 0});
            }
        }
    }
}

Drawing DrawingLoader::finish() {
    endSection(0);
    ensureDefaultRecords();
    // Cleared once the file's own handles are indexed, so that a handle given in the loop cannot
    // take one of them. References are checked after the loop because their notes print the
    // handle.
    drawing_.loading_ = false;
    for (std::size_t i = 0; i < drawing_.objects_.size(); ++i) {
        StoredObject& o = drawing_.objects_[i];
        if (o.handle == 0) {
            o.handle = drawing_.takeHandle();
            drawing_.byHandle_.insert(o.handle, EntityName(static_cast<std::uint32_t>(i + 1)),
                                      drawing_.objects_);
        }
    }
    removeBadReferences();
    // The seed can raise nextHandle_ but not lower it: with 0x50 next, a seed of 0x40 changes
    // nothing. From 2^62 up it is ignored, the same limit that store() applies.
    if (handleSeed_ < (Handle(1) << 62))
        drawing_.nextHandle_ = std::max(drawing_.nextHandle_, handleSeed_);
    for (const auto& [name, value] : header_)
        if (drawing_.setVar(name, value) != SetVarStatus::Ok)
            note(0, "header variable $" + name + " ignored");
    if (droppedNotes_ > 0)
        notes_.push_back("and " + std::to_string(droppedNotes_) + " more");
    return std::move(drawing_);
}

} // namespace cadhost
