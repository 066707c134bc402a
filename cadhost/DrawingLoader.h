#pragma once

#include "Drawing.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cadhost {

// Builds a drawing from the objects of a file in file order, keeping their
// handles and block names. Unlike entmake it repairs what real files get
// wrong instead of refusing the whole file: a missing linetype, text style or
// application is added or left out, an object that still cannot be added is
// skipped; each repair is noted (at most 100 notes are kept).
class DrawingLoader {
public:
    explicit DrawingLoader(const HostProfile& profile);

    // Makes room in the drawing's tables for the entities a file of that many
    // bytes is likely to hold, so that they are not moved as it loads.
    void reserveForFile(std::size_t bytes);

    // Table records (LAYER, LTYPE, STYLE, APPID); other tables are ignored.
    void addTableRecord(const GroupList& list, Handle handle, std::size_t line);
    void beginBlock(const GroupList& list, Handle handle, std::size_t line);
    void endBlock(const GroupList& list, Handle handle, std::size_t line);
    // An entity of the block being read, or of the drawing.
    void addEntity(const GroupList& list, Handle handle, std::size_t line);
    // An entity whose body was read without its list (isPlainEntityType):
    // it has no space or layout groups of its own. The body's groups are
    // left to the caller, to be read into again.
    void addPlainEntity(ObjectBody& body, Handle handle, std::size_t line);
    // Ends any open sequence or block at the end of a section.
    void endSection(std::size_t line);

    void setHeaderVariable(std::string_view sysVar, const SysVarValue& value);
    void setHandleSeed(Handle seed);

    // Checks block references, adds the records every drawing has and gives
    // the drawing away.
    Drawing finish();
    const std::vector<std::string>& notes() const { return notes_; }

private:
    enum class BlockMode { None, Definition, ModelSpace, PaperSpace, Skipped };
    void note(std::size_t line, const std::string& text);
    void make(const GroupList& list, Handle handle, std::size_t line);
    // Whether an entity read now goes into the drawing (not into a skipped
    // layout block or a block whose BLOCK was skipped).
    bool keepsEntity();
    // Notes the repairs of a make and, when it failed, why the object was skipped.
    void noteMade(const MakeResult& result, const std::vector<std::string>& repairs,
                  std::string_view type, std::size_t line);
    // The blocks each block definition inserts, with the INSERT.
    using BlockUses = std::vector<std::vector<std::pair<std::size_t, EntityName>>>;
    // Removes INSERTs of undefined blocks and those that make a block
    // contain itself, in time linear in the drawing.
    void removeBadReferences();
    void removeBlockCycles(const BlockUses& uses);
    void removeReference(EntityName insert, const std::string& problem);
    // The records every drawing has, added once the file's tables are in.
    void ensureDefaultRecords();

    Drawing drawing_;
    BlockMode blockMode_ = BlockMode::None;
    std::vector<std::pair<std::string, SysVarValue>> header_;
    Handle handleSeed_ = 0;
    std::vector<std::string> notes_;
    std::size_t droppedNotes_ = 0;
    bool paperLayoutNamed_ = false;
    bool defaultsAdded_ = false;
};

} // namespace cadhost
