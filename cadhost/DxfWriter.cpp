/*
 * Writes a drawing as an ASCII DXF text, section by section, either into one string or through a
 * sink. Handles for the objects that exist only in the file are taken when the writer is built,
 * after the drawing's own, so that early sections can refer to objects written much later. Table
 * records, block contents and entities share one path: their stored groups go out by the type of
 * each value, followed by extended data. The fixed parts, such as layouts and dictionaries, are
 * spelled out group by group, and their handles must agree wherever they are mentioned.
 */
#include "DxfWriter.h"

#include "DxfAngles.h"
#include "DxfOutput.h"
#include "DxfText.h"
#include "EntityOutline.h"
#include "TextCase.h"

#include <algorithm>
#include <limits>

namespace cadhost {

namespace {

// Counted in bytes of the encoded text, where one character may take seven as an escape.
constexpr std::size_t MTextChunk = 250;

// Handles of the objects only the file holds (table heads, dictionaries,
// layouts), taken after the drawing's own.
struct FileHandles {
    explicit FileHandles(Handle first) : next(first) {}
    Handle take() { return next++; }

    // Must stay the first member: members are initialised in the order of declaration, and each
    // take() below counts it up. With first = 100 the VPORT table gets 100, the MLINESTYLE, as the
    // twenty-first, gets 120, and next ends at 121.
    Handle next;
    Handle vportTable = take(), ltypeTable = take(), layerTable = take(), styleTable = take(),
           viewTable = take(), ucsTable = take(), appidTable = take(), dimstyleTable = take(),
           blockRecordTable = take(), activeViewport = take(), standardDimstyle = take(),
           rootDictionary = take(), groupDictionary = take(), layoutDictionary = take(),
           mlineStyleDictionary = take(), plotSettingsDictionary = take(),
           plotStyleDictionary = take(), normalPlotStyle = take(), modelLayout = take(),
           paperLayout = take(), standardMlineStyle = take();
};

// Pieces of an MTEXT contents for groups 3 and 1, cut so that no "\U+XXXX"
// escape is split.
std::vector<std::string> mtextChunks(std::string_view contents) {
    std::string encoded;
    appendEncodedDxfText(encoded, contents);
    std::vector<std::string> chunks;
    std::size_t start = 0;
    while (encoded.size() - start > MTextChunk) {
        std::size_t end = start + MTextChunk;
        const std::size_t escape = encoded.rfind("\\U+", end - 1);
        // An escape is seven bytes long. With start 0 and end 250, one at 246 would reach 253, so
        // the cut moves back to 246; one at 243 ends exactly at 250 and stays. The test against
        // start keeps a chunk from being empty, which would make the loop stand still.
        if (escape != std::string::npos && escape >= start && escape + 7 > end && escape > start)
            end = escape;
        chunks.push_back(encoded.substr(start, end - start));
        start = end;
    }
    // The rest is added even when it is empty, so that empty contents still give one chunk and
    // with it a group 1.
    chunks.push_back(encoded.substr(start));
    return chunks;
}

// Serves for one file: write() moves the buffer out, and the handles are used up by the objects of
// that file.
class Writer {
public:
    explicit Writer(const Drawing& drawing, DxfOutput::Sink sink = {})
        : drawing_(drawing), handles_(drawing.nextHandle()), out_(std::move(sink)) {}

    std::string write() {
        writeAll();
        return std::move(out_.buffer());
    }

    bool writeInPieces() {
        // finish() must come after the EOF pair, as its result is the answer for the whole text.
        writeAll();
        return out_.finish();
    }

private:
    // The order is that of the sections in a DXF file. OBJECTS comes last, though layers and block
    // records have by then already named its plot style and layouts by handle.
    void writeAll() {
        writeHeader();
        writeClasses();
        writeTables();
        writeBlocks();
        writeEntities();
        writeObjects();
        out_.ascii(0, "EOF");
    }

    // Dereferenced without a test, so the name must be one the drawing knows, such as those from
    // its tables, blocks or drawing order.
    const StoredObject& object(EntityName name) const { return *drawing_.object(name); }
    Handle handleOf(EntityName name) const { return object(name).handle; }

    void beginSection(std::string_view name) {
        out_.ascii(0, "SECTION");
        out_.ascii(2, name);
    }
    void endSection() { out_.ascii(0, "ENDSEC"); }

    void writeHeader() {
        beginSection("HEADER");
        const SystemVariables& variables = drawing_.variables();
        out_.ascii(9, "$ACADVER");
        out_.ascii(1, "AC1015");
        out_.ascii(9, "$ACADMAINTVER");
        out_.integer(70, 6);
        out_.ascii(9, "$DWGCODEPAGE");
        // Must agree with appendEncodedDxfText, which writes bytes of this code page and escapes
        // for the rest. It also goes with the version above: from AC1021 on, readers take the
        // texts as UTF-8.
        out_.ascii(3, "ANSI_1252");
        const auto [low, high] = extents();
        out_.ascii(9, "$EXTMIN");
        out_.point(10, low);
        out_.ascii(9, "$EXTMAX");
        out_.point(10, high);
        for (const HeaderVariable& header : headerVariables()) {
            // Each variable listed by headerVariables() must exist in the drawing, since the
            // result of get() is used untested.
            const SysVarValue value = *variables.get(header.sysVar);
            out_.ascii(9, header.dxfName);
            if (header.sysVar == "CECOLOR") {
                const std::string colour = std::get<std::string>(value);
                // The variable holds text but the file wants a number: "BYLAYER" becomes 256,
                // "BYBLOCK" 0 and "3" becomes 3. Other values must start with a number, or
                // std::stoi throws.
                out_.integer(62, colour == "BYLAYER"   ? 256
                                 : colour == "BYBLOCK" ? 0
                                                       : std::stoi(colour));
            } else if (const auto* text = std::get_if<std::string>(&value)) {
                out_.text(header.groupCode, *text);
            } else if (const auto* integer = std::get_if<std::int32_t>(&value)) {
                out_.integer(header.groupCode, *integer);
            } else if (const auto* real = std::get_if<double>(&value)) {
                out_.real(header.groupCode, *real);
            } else if (const auto* point = std::get_if<Point3>(&value)) {
                out_.point(header.groupCode, *point);
            }
        }
        out_.ascii(9, "$HANDSEED");
        // By now next lies past every handle taken for the file's own objects, so a program that
        // adds to the file starts above them.
        out_.handle(5, handles_.next);
        endSection();
    }

    // The box around the model space entities in plan. It starts inside out, so the first point
    // sets both corners; a drawing without any point keeps low at 1e20 and high at -1e20. Once a
    // point is included, z is 0 in both corners.
    std::pair<Point3, Point3> extents() const {
        constexpr double Huge = 1e20;
        Point3 low{Huge, Huge, Huge}, high{-Huge, -Huge, -Huge};
        EntityOutliner outliner(drawing_);
        for (EntityName e : drawing_.drawingOrder()) {
            const StoredObject& o = object(e);
            // Paper space has coordinates of its own and would distort the model's box; objects
            // with a parent are not outlined by themselves.
            if (o.erased || o.parent || o.body.paperSpace)
                continue;
            const PlanOutline outline = outliner.outline(e);
            const auto include = [&](const Point2& p) {
                low = {std::min(low.x, p.x), std::min(low.y, p.y), 0};
                high = {std::max(high.x, p.x), std::max(high.y, p.y), 0};
            };
            for (const Point2& p : outline.points)
                include(p);
            for (const auto& [p, q] : outline.segments) {
                include(p);
                include(q);
            }
            for (const std::vector<Point2>& area : outline.areas)
                for (const Point2& p : area)
                    include(p);
            for (const PlanArc& arc : outline.arcs) {
                // An arc counts as its full circle, so the box can be larger than what is drawn:
                // radius 5 about (10, 0) gives x from 5 to 15 and y from -5 to 5, whatever part of
                // it the arc covers.
                include({arc.centre.x - arc.radius, arc.centre.y - arc.radius});
                include({arc.centre.x + arc.radius, arc.centre.y + arc.radius});
            }
        }
        return {low, high};
    }

    void writeClasses() {
        beginSection("CLASSES");
        // These are the types that writeObjects() and writeLayout() use beyond the built-in ones;
        // another such type written there needs its entry here as well.
        for (const auto& [name, cppName] :
             {std::pair{"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault"},
              std::pair{"ACDBPLACEHOLDER", "AcDbPlaceHolder"}, std::pair{"LAYOUT", "AcDbLayout"}}) {
            out_.ascii(0, "CLASS");
            out_.ascii(1, name);
            out_.ascii(2, cppName);
            out_.ascii(3, "ObjectDBX Classes");
            out_.integer(90, 0);
            out_.integer(280, 0);
            out_.integer(281, 0);
        }
        endSection();
    }

    // Writes only the head, with "0" as owner because a table belongs to no other object. The
    // caller writes as many records as count says and then ENDTAB.
    void beginTable(std::string_view name, Handle handle, std::size_t count) {
        out_.ascii(0, "TABLE");
        out_.ascii(2, name);
        out_.handle(5, handle);
        out_.ascii(330, "0");
        out_.ascii(100, "AcDbSymbolTable");
        out_.integer(70, static_cast<long long>(count));
    }

    // handleCode is there for DIMSTYLE, whose records carry their handle in group 105 instead of
    // 5. The caller goes on with the marker of the record's own subclass.
    void beginRecord(std::string_view type, Handle handle, Handle table, int handleCode = 5) {
        out_.ascii(0, type);
        out_.handle(handleCode, handle);
        out_.handle(330, table);
        out_.ascii(100, "AcDbSymbolTableRecord");
    }

    void writeTables() {
        beginSection("TABLES");
        writeViewportTable();
        // Linetypes come before the layers, whose records refer to them by name.
        writeRecords(TableKind::Linetype, "LTYPE", handles_.ltypeTable);
        writeRecords(TableKind::Layer, "LAYER", handles_.layerTable);
        writeRecords(TableKind::Style, "STYLE", handles_.styleTable);
        // VIEW and UCS are written with no records, as a head with count 0 that is closed at once.
        beginTable("VIEW", handles_.viewTable, 0);
        out_.ascii(0, "ENDTAB");
        beginTable("UCS", handles_.ucsTable, 0);
        out_.ascii(0, "ENDTAB");
        writeRecords(TableKind::Appid, "APPID", handles_.appidTable);
        writeDimstyleTable();
        writeBlockRecords();
        endSection();
    }

    void writeViewportTable() {
        beginTable("VPORT", handles_.vportTable, 1);
        beginRecord("VPORT", handles_.activeViewport, handles_.vportTable);
        out_.ascii(100, "AcDbViewportTableRecord");
        out_.ascii(2, "*Active");
        out_.integer(70, 0);
        // The view centre and height come from the drawing's variables, so the file opens on the
        // same part of the drawing; z is dropped, as group 12 is a plane point. std::get throws if
        // a variable holds another type.
        const Point3 centre = std::get<Point3>(*drawing_.getVar("VIEWCTR"));
        out_.point(10, Point2{0, 0});
        out_.point(11, Point2{1, 1});
        out_.point(12, Point2{centre.x, centre.y});
        out_.point(13, Point2{0, 0});
        out_.point(14, Point2{0.5, 0.5});
        out_.point(15, Point2{0.5, 0.5});
        out_.point(16, Point3{0, 0, 1});
        out_.point(17, Point3{0, 0, 0});
        out_.real(40, std::get<double>(*drawing_.getVar("VIEWSIZE")));
        out_.real(41, 1.34);
        out_.real(42, 50);
        out_.real(43, 0);
        out_.real(44, 0);
        out_.real(50, 0);
        out_.real(51, 0);
        for (const auto& [code, value] :
             {std::pair{71, 0}, std::pair{72, 1000}, std::pair{73, 1}, std::pair{74, 3},
              std::pair{75, 0}, std::pair{76, 0}, std::pair{77, 0}, std::pair{78, 0}})
            out_.integer(code, value);
        out_.ascii(0, "ENDTAB");
    }

    void writeDimstyleTable() {
        beginTable("DIMSTYLE", handles_.dimstyleTable, 1);
        out_.ascii(100, "AcDbDimStyleTable");
        // The one record has a name and flags only, with no dimension settings.
        beginRecord("DIMSTYLE", handles_.standardDimstyle, handles_.dimstyleTable, 105);
        out_.ascii(100, "AcDbDimStyleTableRecord");
        out_.ascii(2, "Standard");
        out_.integer(70, 0);
        out_.ascii(0, "ENDTAB");
    }

    void writeRecords(TableKind kind, std::string_view type, Handle table) {
        const std::vector<EntityName>& records = drawing_.tableRecords(kind);
        // Every record in the list is written, without a test for erased ones, so the count in the
        // head holds.
        beginTable(type, table, records.size());
        for (EntityName record : records) {
            const StoredObject& o = object(record);
            beginRecord(type, o.handle, table);
            writeBody(o);
            // Every layer refers to the one "Normal" placeholder that writeObjects() writes. The
            // group has to stand before the extended data, which ends a record.
            if (kind == TableKind::Layer)
                out_.handle(390, handles_.normalPlotStyle);
            writeExtendedData(o);
        }
        out_.ascii(0, "ENDTAB");
    }

    void writeBlockRecords() {
        const auto& blocks = drawing_.blocks();
        beginTable("BLOCK_RECORD", handles_.blockRecordTable, blocks.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            beginRecord("BLOCK_RECORD", handleOf(blocks[i].record), handles_.blockRecordTable);
            out_.ascii(100, "AcDbBlockTableRecord");
            out_.text(2, blocks[i].name);
            // The first two blocks are model space and paper space. Only they have layouts, and
            // the link goes both ways: writeLayout() names the block record in its last group.
            if (i < 2)
                out_.handle(340, i == 0 ? handles_.modelLayout : handles_.paperLayout);
        }
        out_.ascii(0, "ENDTAB");
    }

    void writeBlocks() {
        beginSection("BLOCKS");
        for (const BlockDefinition& block : drawing_.blocks()) {
            const Handle record = handleOf(block.record);
            // The begin and end objects enclose the entities, and all three parts name the block
            // record as owner. Erased entities are left out by writeEntity(), while the enclosing
            // pair is written in any case.
            writeObject(object(block.begin), record);
            for (EntityName e : block.entities)
                writeEntity(e, record);
            writeObject(object(block.end), record);
        }
        endSection();
    }

    void writeEntities() {
        beginSection("ENTITIES");
        // Relies on the same order of blocks as writeBlockRecords(): index 0 is model space, index
        // 1 paper space.
        const Handle model = handleOf(drawing_.blocks()[0].record);
        const Handle paper = handleOf(drawing_.blocks()[1].record);
        for (EntityName e : drawing_.drawingOrder())
            writeEntity(e, object(e).body.paperSpace ? paper : model);
        endSection();
    }

    void writeEntity(EntityName name, Handle owner) {
        const StoredObject& o = object(name);
        if (o.erased)
            return;
        // An object with a parent is owned by that parent and not by the block record, so the
        // owner passed in counts only for top-level entities.
        writeObject(o, o.parent ? handleOf(o.parent) : owner);
    }

    void writeObject(const StoredObject& o, Handle owner) {
        out_.ascii(0, o.type());
        out_.handle(5, o.handle);
        out_.handle(330, owner);
        out_.ascii(100, "AcDbEntity");
        // Written only for paper space; without the group, readers take the entity to be in model
        // space.
        if (o.body.paperSpace)
            out_.integer(67, 1);
        writeBody(o);
        // Extended data comes last, since from group 1001 on a reader takes the groups as
        // belonging to an application.
        writeExtendedData(o);
    }

    void writeBody(const StoredObject& o) {
        const EntitySchema& schema = *o.body.schema;
        // Two kinds of group need another form in the file than in the drawing and are dealt with
        // first; the rest go to writeGroup() unchanged.
        forEachWithSubclassMarkers(schema, o.body.groups, [&](const Group& group) {
            if (schema.type == "MTEXT" && group.code == 1) {
                const auto chunks = mtextChunks(*stringValue(group.value));
                // All chunks but the last go out as group 3 and the last as group 1: 600 plain
                // ASCII characters give 250 and 250 in group 3 and 100 in group 1. The chunks are
                // encoded already, hence ascii() and not text().
                for (std::size_t i = 0; i < chunks.size(); ++i)
                    out_.ascii(i + 1 < chunks.size() ? 3 : 1, chunks[i]);
                return;
            }
            // Angles are kept in radians but written in degrees where the schema says so, so that
            // pi/2 goes out as 90. Other reals, such as lengths, must not be converted.
            if (const double* value = std::get_if<double>(&group.value);
                value && isDegreeAngleInDxf(schema, group.code)) {
                out_.real(group.code, degrees(*value));
                return;
            }
            writeGroup(group);
        });
    }

    // Picks the output form by the type the value holds. A type without a branch compiles and
    // writes nothing, so a new kind of value needs a branch here. Entity names turn into handles,
    // because a name has no meaning outside the drawing.
    void writeGroup(const Group& group) {
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>)
                    out_.text(group.code, value);
                else if constexpr (std::is_same_v<T, std::int16_t> ||
                                   std::is_same_v<T, std::int32_t>)
                    out_.integer(group.code, value);
                else if constexpr (std::is_same_v<T, double>)
                    out_.real(group.code, value);
                else if constexpr (std::is_same_v<T, Point2> || std::is_same_v<T, Point3>)
                    out_.point(group.code, value);
                else if constexpr (std::is_same_v<T, EntityName>)
                    out_.handle(group.code, handleOf(value));
            },
            group.value);
    }

    void writeExtendedData(const StoredObject& o) {
        for (const XDataApp& app : o.body.xdata) {
            // The application's name opens its part, and the groups up to the next 1001 belong to
            // it. They go straight to writeGroup(), so reals here are not turned into degrees.
            out_.text(1001, app.application);
            for (const Group& group : app.groups)
                writeGroup(group);
        }
    }

    // The object has two parts, each opened by its group 100, and codes such as 1 and 70 occur in
    // both with different meanings. Moving a group across the second marker would change what it
    // says.
    void writeLayout(Handle handle, std::string_view name, int tabOrder, Handle blockRecord) {
        out_.ascii(0, "LAYOUT");
        out_.handle(5, handle);
        out_.handle(330, handles_.layoutDictionary);
        out_.ascii(100, "AcDbPlotSettings");
        out_.ascii(1, "");
        out_.ascii(2, "none_device");
        out_.ascii(4, "");
        out_.ascii(6, "");
        for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141})
            out_.real(code, 0);
        out_.real(142, 1);
        out_.real(143, 1);
        // Tab 0 is the model layout, the only one given 1024; the paper layout, tab 1, gets 0.
        out_.integer(70, tabOrder == 0 ? 1024 : 0);
        for (const auto& [code, value] : {std::pair{72, 1}, std::pair{73, 0}, std::pair{74, 5}})
            out_.integer(code, value);
        out_.ascii(7, "");
        out_.integer(75, 16);
        out_.real(147, 1);
        out_.real(148, 0);
        out_.real(149, 0);
        out_.ascii(100, "AcDbLayout");
        out_.text(1, name);
        out_.integer(70, 1);
        out_.integer(71, tabOrder);
        out_.point(10, Point2{0, 0});
        out_.point(11, Point2{420, 297});
        out_.point(12, Point3{0, 0, 0});
        // Minimum above maximum marks the extents as empty, the same form extents() gives for a
        // drawing without points.
        out_.point(14, Point3{1e20, 1e20, 1e20});
        out_.point(15, Point3{-1e20, -1e20, -1e20});
        out_.real(146, 0);
        out_.point(13, Point3{0, 0, 0});
        out_.point(16, Point3{1, 0, 0});
        out_.point(17, Point3{0, 1, 0});
        out_.integer(76, 1);
        // The second group 330 of this object: the first names the layout dictionary as owner,
        // this one the block record that holds the layout's entities.
        out_.handle(330, blockRecord);
    }

    // A dictionary has no end marker: it runs to the next group 0, so its entries must be written
    // directly after this call.
    void beginDictionary(std::string_view type, Handle handle, Handle owner) {
        out_.ascii(0, type);
        out_.handle(5, handle);
        if (owner == 0)
            out_.ascii(330, "0");
        else
            out_.handle(330, owner);
        out_.ascii(100, "AcDbDictionary");
        out_.integer(281, 1);
    }

    // The name and the handle form a pair and must stay in this order.
    void entry(std::string_view name, Handle handle) {
        out_.text(3, name);
        out_.handle(350, handle);
    }

    // The root dictionary must be the first object, as readers look for it there. Each handle
    // entered in a dictionary has to turn up below as an object that names that dictionary as its
    // owner in group 330.
    void writeObjects() {
        const FileHandles& h = handles_;
        beginSection("OBJECTS");
        beginDictionary("DICTIONARY", h.rootDictionary, 0);
        entry("ACAD_GROUP", h.groupDictionary);
        entry("ACAD_LAYOUT", h.layoutDictionary);
        entry("ACAD_MLINESTYLE", h.mlineStyleDictionary);
        entry("ACAD_PLOTSETTINGS", h.plotSettingsDictionary);
        entry("ACAD_PLOTSTYLENAME", h.plotStyleDictionary);
        // Has no entries, and neither has the plot settings dictionary below, but the root names
        // both, so they must exist.
        beginDictionary("DICTIONARY", h.groupDictionary, h.rootDictionary);
        beginDictionary("DICTIONARY", h.layoutDictionary, h.rootDictionary);
        entry("Model", h.modelLayout);
        entry(drawing_.paperLayoutName(), h.paperLayout);
        beginDictionary("DICTIONARY", h.mlineStyleDictionary, h.rootDictionary);
        entry("Standard", h.standardMlineStyle);
        beginDictionary("DICTIONARY", h.plotSettingsDictionary, h.rootDictionary);
        beginDictionary("ACDBDICTIONARYWDFLT", h.plotStyleDictionary, h.rootDictionary);
        entry("Normal", h.normalPlotStyle);
        out_.ascii(100, "AcDbDictionaryWithDefault");
        // The default entry is the same placeholder as "Normal"; the group belongs to the second
        // subclass and so follows its marker.
        out_.handle(340, h.normalPlotStyle);
        out_.ascii(0, "ACDBPLACEHOLDER");
        out_.handle(5, h.normalPlotStyle);
        out_.handle(330, h.plotStyleDictionary);
        writeLayout(h.modelLayout, "Model", 0, handleOf(drawing_.blocks()[0].record));
        // Takes the name from the same call as the dictionary entry above, since the two must
        // match.
        writeLayout(h.paperLayout, drawing_.paperLayoutName(), 1,
                    handleOf(drawing_.blocks()[1].record));
        out_.ascii(0, "MLINESTYLE");
        out_.handle(5, h.standardMlineStyle);
        out_.handle(330, h.mlineStyleDictionary);
        out_.ascii(100, "AcDbMlineStyle");
        out_.ascii(2, "Standard");
        out_.integer(70, 0);
        out_.ascii(3, "");
        out_.integer(62, 256);
        out_.real(51, 90);
        out_.real(52, 90);
        // The number of line elements that follow; it must equal the number of offsets in the loop
        // below.
        out_.integer(71, 2);
        for (double offset : {0.5, -0.5}) {
            out_.real(49, offset);
            out_.integer(62, 256);
            out_.ascii(6, "BYLAYER");
        }
        endSection();
    }

    const Drawing& drawing_;
    FileHandles handles_;
    DxfOutput out_;
};

} // namespace

// Without a sink, the whole text is gathered in the output buffer and handed over as one string.
std::string writeDxf(const Drawing& drawing) {
    return Writer(drawing).write();
}

bool writeDxf(const Drawing& drawing, const std::function<bool(std::string_view)>& sink) {
    return Writer(drawing, sink).writeInPieces();
}

} // namespace cadhost
