#pragma once

#include "EntityListReader.h"
#include "HandleIndex.h"
#include "ObjectBody.h"
#include "SystemVariables.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cadhost {

enum class MakeStatus {
    Created,      // an entity or table record was added (name)
    Pending,      // part of a sequence that is not complete yet
    BlockDefined, // ENDBLK completed a block definition (blockName)
    Cancelled,    // an empty list cancelled the pending sequence
    Failed,       // nothing was added (error)
};

struct MakeResult {
    MakeStatus status = MakeStatus::Failed;
    EntityName name;
    std::string blockName;
    std::string error;
    bool ok() const { return status != MakeStatus::Failed; }
};

enum class TableKind { Layer, Linetype, Style, Appid };

enum class RegisterStatus { Registered, AlreadyRegistered, InvalidName };

// A layer's settings as the typed helpers read and write them.
struct LayerInfo {
    std::string name;
    int colour = 7;                         // 1 to 255
    std::optional<std::int32_t> trueColour; // 0x00RRGGBB
    std::string linetype = "Continuous";
    int lineweight = -3; // hundredths of a millimetre; -3 the default
    bool on = true;
    bool frozen = false;
    bool locked = false;
    bool plottable = true;
};

// The stored state of one object. Entities of the drawing and of block
// definitions sit in a container's order; sub-entities (VERTEX, ATTRIB,
// SEQEND) follow their main entity there.
struct StoredObject {
    // The fields after the body that fit take the room its alignment leaves
    // at its end.
    [[no_unique_address]] StoredBody body;
    bool erased = false;
    EntityName owner;  // the block record of an entity, BLOCK or ENDBLK
    EntityName parent; // the main entity of a sub-entity
    std::uint32_t container = NoContainer;
    std::uint32_t position = 0;
    std::uint32_t childCount = 0;
    Handle handle = 0;

    static constexpr std::uint32_t NoContainer = 0xFFFFFFFF;
    std::string_view type() const { return body.schema->type; }
};
// A large drawing keeps millions of them.
static_assert(sizeof(void*) != 8 || sizeof(StoredObject) <= 64);

// A block definition: its record, its BLOCK and ENDBLK entities and its
// entities in order. The first two definitions are the model and paper
// spaces, whose entities are the drawing's.
struct BlockDefinition {
    std::string name;
    EntityName record;
    EntityName begin;
    EntityName end;
    std::vector<EntityName> entities;
};

class DrawingLoader;

// The drawing database of the stand-in host: entities as entity lists, symbol
// tables, block definitions, system variables. Its operations follow the
// hosts' entity functions (entmake, entmod, entget, entdel, entnext, entlast,
// handent, tblsearch, tblobjname, regapp, getvar, setvar).
class Drawing {
public:
    explicit Drawing(const HostProfile& profile = {});

    // entmake: adds an entity or table record, or continues a sequence
    // (POLYLINE, VERTEX... SEQEND; INSERT with 66 = 1, ATTRIB... SEQEND;
    // BLOCK ... ENDBLK). An empty list cancels the pending sequence.
    MakeResult make(const GroupList& list);

    // entmod: changes the object that group -1 names by the groups given;
    // groups left out keep their values, extended data of each application
    // given replace that application's. Returns an error text, empty on success.
    std::string modify(const GroupList& list);

    // entget: the object's list (nothing for an erased or unknown name), with
    // the extended data of the applications matching the patterns.
    std::optional<GroupList> get(EntityName name,
                                 const std::vector<std::string>& applications = {}) const;
    // The groups of get's list one by one, without building the list; false,
    // visiting nothing, for an erased or unknown name.
    bool visitList(EntityName name, const std::vector<std::string>& applications,
                   const GroupVisitor& visit) const;

    // entdel: erases a main entity of the drawing with its sub-entities, or
    // restores it when it is erased. Returns an error text, empty on success.
    std::string erase(EntityName name);

    // entnext: the first entity of the drawing (null name), or the entity
    // after name in its container (sub-entities included; from a BLOCK, the
    // first entity of its definition). Null at the end.
    EntityName next(EntityName name = {}) const;

    // entlast: the last main entity of the drawing that is not erased.
    EntityName last() const;

    // handent: the object with the handle (also when erased), or null.
    EntityName fromHandle(std::string_view handle) const;

    bool isErased(EntityName name) const;
    const StoredObject* object(EntityName name) const;

    // tblsearch: the record's list without its name, owner and markers; for
    // BLOCK the definition's BLOCK entity with -2 naming its first entity.
    std::optional<GroupList> tableSearch(std::string_view table, std::string_view name) const;
    // tblobjname: the record (for BLOCK the BLOCK entity), or null.
    EntityName tableObject(std::string_view table, std::string_view name) const;
    const std::vector<EntityName>& tableRecords(TableKind kind) const;

    RegisterStatus registerApplication(std::string_view name);
    bool isApplicationRegistered(std::string_view name) const;

    std::optional<LayerInfo> layer(std::string_view name) const;
    // Creates the layer or changes an existing one; an error text on failure.
    std::string setLayer(const LayerInfo& info);

    const std::vector<BlockDefinition>& blocks() const { return blocks_; }
    const BlockDefinition* block(std::string_view name) const;
    const std::vector<EntityName>& drawingOrder() const { return drawingOrder_; }

    // getvar and setvar; names of table records must exist.
    std::optional<SysVarValue> getVar(std::string_view name) const;
    SetVarStatus setVar(std::string_view name, const SysVarValue& value);
    const SystemVariables& variables() const { return variables_; }

    // The file the drawing belongs to (DWGNAME, DWGPREFIX).
    void setFilePath(const std::string& path);
    // The view (VIEWCTR, VIEWSIZE).
    void setView(const Point3& centre, double height);

    // The name of the paper-space layout (CTAB may name it).
    const std::string& paperLayoutName() const { return paperLayoutName_; }
    Handle nextHandle() const { return nextHandle_; }

private:
    friend class DrawingLoader;
    struct EmptyDrawing {};
    Drawing(const HostProfile& profile, EmptyDrawing);

    struct PendingEntity {
        ObjectBody body;
        Handle handle = 0;
        std::vector<std::pair<ObjectBody, Handle>> children;
    };
    struct PendingBlock {
        ObjectBody begin;
        Handle handle = 0;
        std::vector<PendingEntity> entities;
    };
    struct MakeOptions {
        Handle handle = 0;
        bool fromFile = false;
        std::vector<std::string>* notes = nullptr;
    };

    void addDefaultRecords();
    MakeResult makeObject(const GroupList& list, const MakeOptions& options);
    MakeResult makeTableRecord(ObjectBody body, const MakeOptions& options);
    // Takes the body's extended data; its groups are copied into the arena
    // when it is stored at once, so that a caller may fill it again.
    MakeResult makeEntity(ObjectBody&& body, const MakeOptions& options);
    MakeResult endSequence(const MakeOptions& options);
    MakeResult endBlock(const MakeOptions& options);
    std::string checkReferences(ObjectBody& body, const MakeOptions& options);
    // The colour, lineweight and linetype of an entity's groups.
    std::string checkStyle(GroupList& groups, const MakeOptions& options);
    std::string checkBlockReference(const ObjectBody& body, const MakeOptions& options) const;
    // Worked out from the system variables on first use, again after they change.
    const DrawingDefaults& defaults() const;
    // The first entity of the definition that BLOCK begins that is not erased.
    EntityName firstBlockEntity(EntityName begin) const;
    // True when the definition inserts the block name, directly or through others.
    bool blockUses(std::size_t blockIndex, std::string_view name) const;

    // The body packed into the drawing's arena.
    StoredBody keep(ObjectBody&& body);
    // Stores the object under the preferred handle when it is free and below
    // 2^62 (one search of the handle index), otherwise under takeHandle().
    EntityName store(ObjectBody&& body, Handle preferred, std::uint32_t container, EntityName owner,
                     EntityName parent);
    EntityName storeEntity(PendingEntity entity, std::uint32_t container, EntityName owner);
    // A free handle; 0 while loading (handles are given once the file is in).
    Handle takeHandle();
    std::vector<EntityName>& sequence(std::uint32_t container);
    const std::vector<EntityName>& sequence(std::uint32_t container) const;
    StoredObject* objectRef(EntityName name);

    struct SymbolTable {
        std::vector<EntityName> records;
        std::unordered_map<std::string, EntityName> byName; // upper-case names
    };
    std::optional<TableKind> tableKind(std::string_view table) const;
    EntityName findRecord(TableKind kind, std::string_view name) const;
    std::string uniqueAnonymousName(char letter);

    SystemVariables variables_;
    mutable std::optional<DrawingDefaults> defaults_;
    GroupArena arena_;
    // On large pages: a big drawing holds millions of objects.
    HandleIndex::Objects objects_;
    HandleIndex byHandle_;
    std::array<SymbolTable, 4> tables_;
    std::vector<BlockDefinition> blocks_;
    std::unordered_map<std::string, std::size_t> blockIndex_; // upper-case names
    std::vector<EntityName> drawingOrder_;
    std::optional<PendingBlock> pendingBlock_;
    std::optional<PendingEntity> pendingEntity_;
    Handle nextHandle_ = 1;
    std::uint32_t anonymousCounter_ = 0;
    std::string paperLayoutName_ = "Layout1";
    bool loading_ = false;
    // The layer of the last entity loaded, found in the table (checkReferences);
    // none before the first.
    std::optional<std::string> lastLayerFound_;
};

// Names that symbol tables accept: not empty, at most 255 characters, none
// of < > / \ " : ; ? * | = ` and no control character.
bool isValidSymbolName(std::string_view name);

} // namespace cadhost
