#include "DxfReader.h"

#include "DrawingLoader.h"
#include "DxfAngles.h"
#include "DxfText.h"
#include "DxfTokenizer.h"
#include "EntityListReader.h"
#include "GroupCodes.h"
#include "HostUtf8.h"
#include "TextCase.h"

#include <PlainDecimal.h>

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>

namespace cadhost {

namespace {

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

[[gnu::noinline]] std::string_view blanksTrimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// In line where most values have no blanks to trim; the others apart.
inline std::string_view trimmed(std::string_view text) {
    if (!text.empty() && !isBlank(text.front()) && !isBlank(text.back()))
        return text;
    return blanksTrimmed(text);
}

// Most values of a file are plain decimals: the text whole is one.
inline bool plainDecimal(std::string_view text, double& value) {
    const char* const end = text.data() + text.size();
    return platform::readPlainDecimal(text.data(), end, value) == end;
}

// A number other than a plain decimal, or an error: apart from the plain
// decimals of parseReal, so that they take no part in its cost.
[[gnu::noinline]] double parseOtherReal(const DxfPair& pair) {
    const std::string_view text = trimmed(pair.value);
    double value = 0;
    const char* begin = text.data();
    if (!text.empty() && text.front() == '+')
        ++begin;
    const auto result = std::from_chars(begin, text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value))
        throw DxfError(pair.line + 1,
                       "the value of group " + std::to_string(pair.code) + " is no number");
    return value;
}

inline double parseReal(const DxfPair& pair) {
    double value = 0;
    return plainDecimal(trimmed(pair.value), value) ? value : parseOtherReal(pair);
}

std::int64_t parseInteger(const DxfPair& pair, std::int64_t low, std::int64_t high) {
    const std::string_view text = trimmed(pair.value);
    std::int64_t value = 0;
    const char* begin = text.data();
    if (!text.empty() && text.front() == '+')
        ++begin;
    const auto result = std::from_chars(begin, text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        throw DxfError(pair.line + 1,
                       "the value of group " + std::to_string(pair.code) + " is no integer");
    if (value < low || value > high)
        throw DxfError(pair.line + 1,
                       "the value of group " + std::to_string(pair.code) + " is out of range");
    return value;
}

// Whether any byte is outside ASCII: the bytes of a block of 256 or'd
// together (a loop the compiler makes wide) before one test.
bool hasHighByte(std::string_view text) {
    constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
    constexpr std::size_t Block = 256;
    std::size_t i = 0;
    for (; i + Block <= text.size(); i += Block) {
        std::uint64_t bits = 0;
        for (std::size_t at = i; at < i + Block; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + at, sizeof word);
            bits |= word;
        }
        if (bits & HighBits)
            return true;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return true;
    return false;
}

// Groups that only link objects (handle, subclass marker, pointers): entity
// lists pass over them, so the entities of a file need not keep them.
bool linksObjects(int code) {
    return code == 5 || code == 100 || isPointerCode(code);
}

// Whether a list of groups keeps those that only link objects.
enum class Links { Keep, Drop };

// The groups of one object (from its group 0 up to the next group 0).
struct RawObject {
    std::string type;
    std::size_t line = 0;
    std::vector<DxfPair> pairs; // without the group 0
};

class Parser {
public:
    Parser(std::string_view content, const HostProfile& profile)
        : tokens_(content), loader_(profile),
          utf8Content_(hasHighByte(content) && isValidUtf8(content)) {
        encoding_ = encodingOf(acadVersion_, codePage_, utf8Content_);
        if (content.starts_with("AutoCAD Binary DXF"))
            throw DxfError(1, "binary DXF files are not supported");
        loader_.reserveForFile(content.size());
    }

    Drawing run() {
        DxfPair pair;
        while (tokens_.next(pair)) {
            if (pair.code == 0 && trimmed(pair.value) == "EOF")
                return loader_.finish();
            if (pair.code == 999)
                continue;
            if (pair.code != 0 || trimmed(pair.value) != "SECTION")
                throw DxfError(pair.line, "SECTION expected");
            if (!tokens_.next(pair) || pair.code != 2)
                throw DxfError(tokens_.line(), "section name (group 2) expected");
            readSection(std::string(trimmed(pair.value)));
        }
        if (!sawSection_)
            throw DxfError(tokens_.line(), "the file holds no DXF sections");
        return loader_.finish();
    }

    std::vector<std::string> notes() const {
        std::vector<std::string> notes = loader_.notes();
        for (const auto& [type, count] : skippedTypes_)
            notes.push_back(std::to_string(count) + " " + type +
                            " entities skipped: the host does not keep that type");
        return notes;
    }

private:
    void readSection(const std::string& name) {
        sawSection_ = true;
        sectionName_ = name;
        if (name == "HEADER")
            readHeader();
        else if (name == "TABLES")
            readTables();
        else if (name == "BLOCKS")
            readBlocks();
        else if (name == "ENTITIES")
            readEntities();
        else
            skipSection();
        loader_.endSection(tokens_.line());
    }

    // Reads one object; false at ENDSEC.
    bool readObject(RawObject& object) {
        if (!readObjectType(object))
            return false;
        readObjectPairs(object);
        return true;
    }

    // Reads the group 0 that begins an object; false at ENDSEC.
    bool readObjectType(RawObject& object) {
        DxfPair pair;
        if (!tokens_.next(pair))
            throw DxfError(tokens_.line(), "the file ends inside the " + sectionName_ + " section");
        if (pair.code != 0)
            throw DxfError(pair.line, "an object (group 0) expected, found group " +
                                          std::to_string(pair.code));
        object.type.assign(trimmed(pair.value));
        object.line = pair.line;
        object.pairs.clear();
        if (object.type == "ENDSEC")
            return false;
        if (object.type == "EOF")
            throw DxfError(pair.line, "the file ends inside the " + sectionName_ + " section");
        return true;
    }

    // Reads the groups of the object up to the next group 0.
    void readObjectPairs(RawObject& object) {
        while (tokens_.nextInObject(object.pairs.emplace_back()))
            if (object.pairs.back().code == 999)
                object.pairs.pop_back();
        object.pairs.pop_back(); // the place of the pair that was not read
    }

    void skipSection() {
        RawObject object;
        while (readObject(object)) {
        }
    }

    void readHeader() {
        DxfPair pair;
        std::string variable;
        std::vector<DxfPair> values;
        const auto flush = [&] {
            if (!variable.empty())
                headerVariable(variable, values);
            values.clear();
        };
        while (true) {
            if (!tokens_.next(pair))
                throw DxfError(tokens_.line(), "the file ends inside the HEADER section");
            if (pair.code == 0) {
                if (trimmed(pair.value) != "ENDSEC")
                    throw DxfError(pair.line, "ENDSEC expected");
                flush();
                return;
            }
            if (pair.code == 9) {
                flush();
                variable = std::string(trimmed(pair.value));
                continue;
            }
            if (pair.code != 999)
                values.push_back(pair);
        }
    }

    void headerVariable(const std::string& name, const std::vector<DxfPair>& values) {
        if (values.empty())
            return;
        if (name == "$ACADVER") {
            acadVersion_ = std::string(trimmed(values[0].value));
            encoding_ = encodingOf(acadVersion_, codePage_, utf8Content_);
            return;
        }
        if (name == "$DWGCODEPAGE") {
            codePage_ = std::string(trimmed(values[0].value));
            encoding_ = encodingOf(acadVersion_, codePage_, utf8Content_);
            return;
        }
        if (name == "$HANDSEED") {
            if (const auto seed = parseHandle(trimmed(values[0].value)))
                loader_.setHandleSeed(*seed);
            return;
        }
        for (const HeaderVariable& header : headerVariables()) {
            if (header.dxfName != name)
                continue;
            const GroupList groups = toGroups(values);
            // Values that make no group (codes no kind knows) set nothing.
            if (groups.empty())
                return;
            const Group& first = groups.front();
            if (header.sysVar == "CECOLOR") {
                const auto colour = integerValue(first.value).value_or(256);
                loader_.setHeaderVariable(header.sysVar, colour == 256 ? std::string("BYLAYER")
                                                         : colour == 0 ? std::string("BYBLOCK")
                                                                       : std::to_string(colour));
            } else if (const auto* text = stringValue(first.value)) {
                loader_.setHeaderVariable(header.sysVar, *text);
            } else if (const auto integer = integerValue(first.value)) {
                loader_.setHeaderVariable(header.sysVar, *integer);
            } else if (const auto* real = std::get_if<double>(&first.value)) {
                loader_.setHeaderVariable(header.sysVar, *real);
            } else if (const auto point = pointValue(first.value)) {
                loader_.setHeaderVariable(header.sysVar, *point);
            }
        }
    }

    void readTables() {
        RawObject object;
        while (readObject(object)) {
            if (object.type == "TABLE" || object.type == "ENDTAB")
                continue;
            const GroupList groups = toGroups(object);
            loader_.addTableRecord(groups, handleOf(object), object.line);
        }
    }

    void readBlocks() {
        RawObject object;
        while (readObject(object)) {
            const GroupList groups = toGroups(object);
            if (object.type == "BLOCK")
                loader_.beginBlock(groups, handleOf(object), object.line);
            else if (object.type == "ENDBLK")
                loader_.endBlock(groups, handleOf(object), object.line);
            else
                addEntity(object, groups);
        }
    }

    void readEntities() {
        RawObject object;
        GroupList groups; // one list for all, so that its room is taken once
        ObjectBody body;
        const EntitySchema* lastPlain = nullptr; // the schema last found plain
        while (readObjectType(object)) {
            const EntitySchema* schema = findSchema(object.type);
            // A type spelt otherwise than its schema names it in the notes
            // as the file spells it: the list reading keeps that spelling.
            if (schema && schema->is(object.type) &&
                (schema == lastPlain || isPlainEntityType(*schema))) {
                lastPlain = schema;
                const DxfTokenizer::Mark start = tokens_.mark();
                Handle handle = 0;
                if (readPlainEntity(*schema, body, handle)) {
                    loader_.addPlainEntity(body, handle, object.line);
                    continue;
                }
                tokens_.rewind(start);
            }
            readObjectPairs(object);
            groups.clear();
            appendGroups(object, schema, groups, Links::Drop);
            addEntity(object, schema, groups);
        }
    }

    void addEntity(const RawObject& object, const GroupList& groups) {
        addEntity(object, findSchema(object.type), groups);
    }

    void addEntity(const RawObject& object, const EntitySchema* schema, const GroupList& groups) {
        if (!schema) {
            ++skippedTypes_[object.type];
            return;
        }
        loader_.addEntity(groups, handleOf(object), object.line);
    }

    static Handle handleOf(const RawObject& object) {
        for (const DxfPair& pair : object.pairs)
            if (pair.code == 5 || pair.code == 105)
                return parseHandle(trimmed(pair.value)).value_or(0);
        return 0;
    }

    GroupList toGroups(const RawObject& object) {
        GroupList groups;
        appendGroups(object, findSchema(object.type), groups);
        return groups;
    }

    // Appends the object's groups; schema is that of its type, or null.
    void appendGroups(const RawObject& object, const EntitySchema* schema, GroupList& groups,
                      Links links = Links::Keep) {
        groups.reserve(groups.size() + object.pairs.size() + 1);
        groups.emplace_back(0, object.type);
        appendGroups(object.pairs, groups, links);
        if (schema)
            anglesToRadians(*schema, groups);
    }

    // Values by the kind of their code; points gathered from their X, Y and
    // optional Z groups; "-3" put before the first application of extended data.
    GroupList toGroups(const std::vector<DxfPair>& pairs) {
        GroupList groups;
        appendGroups(pairs, groups);
        return groups;
    }

    void appendGroups(const std::vector<DxfPair>& pairs, GroupList& groups,
                      Links links = Links::Keep) {
        bool inExtendedData = false;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const int code = pairs[i].code;
            if (code == 1001 && !inExtendedData) {
                groups.emplace_back(-3, std::monostate{});
                inExtendedData = true;
            }
            if (links == Links::Drop && !inExtendedData && linksObjects(code))
                continue;
            if (Group group; readGroup(pairs, i, group))
                groups.push_back(std::move(group));
        }
    }

    // The group of pairs[i], its value by the kind of its code (a point from
    // its X, Y and optional Z groups, i left at the last of them); false for
    // a group that keeps no value (a 64-bit integer, a comment).
    bool readGroup(const std::vector<DxfPair>& pairs, std::size_t& i, Group& group) {
        const DxfPair& pair = pairs[i];
        const int code = pair.code;
        group.code = code;
        if (isPointCode(code)) {
            const double x = parseReal(pair);
            if (i + 1 >= pairs.size() || pairs[i + 1].code != code + 10)
                throw DxfError(pair.line, "group " + std::to_string(code) +
                                              " is not followed by its Y (group " +
                                              std::to_string(code + 10) + ")");
            const double y = parseReal(pairs[++i]);
            if (i + 1 < pairs.size() && pairs[i + 1].code == code + 20)
                group.value = Point3{x, y, parseReal(pairs[++i])};
            else
                group.value = Point2{x, y};
            return true;
        }
        return readValue(pair, group);
    }

    // The value of a group other than a point's, by the kind of its code;
    // false for a group that keeps no value.
    bool readValue(const DxfPair& pair, Group& group) {
        group.code = pair.code;
        switch (pair.kind) {
        case DxfKind::Real:
            group.value = parseReal(pair);
            return true;
        case DxfKind::Int16: {
            const auto value = parseInteger(pair, -32768, 65535);
            group.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
            return true;
        }
        case DxfKind::Int32: {
            const auto value = parseInteger(pair, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::uint32_t>::max());
            group.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
            return true;
        }
        case DxfKind::Int64:
            parseInteger(pair, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max());
            return false;
        case DxfKind::Handle:
        case DxfKind::Binary:
            group.value = std::string(trimmed(pair.value));
            return true;
        case DxfKind::String:
            group.value = decodeDxfText(pair.value, encoding_);
            return true;
        case DxfKind::Comment:
            return false;
        }
        return false;
    }

    // The body and handle of an entity of a plain type (isPlainEntityType)
    // read straight from the tokens, as the entity list of its groups would
    // read; false, the tokens read up to some group of it, when they hold
    // what only that list reading handles, or anything malformed: the
    // object is then read again as a list, which reports the first fault
    // of the file as it always does.
    bool readPlainEntity(const EntitySchema& schema, ObjectBody& body, Handle& handle) {
        try {
            return readPlainGroups(schema, body, handle);
        } catch (const DxfError&) {
            return false;
        }
    }

    bool readPlainGroups(const EntitySchema& schema, ObjectBody& body, Handle& handle) {
        // The room of the body read before is taken again.
        body.schema = &schema;
        body.groups.clear();
        body.xdata.clear();
        body.paperSpace = false;
        body.groups.reserve(PlainGroupRoom);
        PlainOrder order;
        DxfPair pair, following;
        bool hasFollowing = false; // the pair after a point without Z, not yet taken
        std::optional<std::string_view> handleText;
        while (hasFollowing || tokens_.nextInObject(pair)) {
            if (hasFollowing) {
                pair = following;
                hasFollowing = false;
            }
            const int code = pair.code;
            if (code == 999)
                continue;
            if (linksObjects(code)) {
                if ((code == 5 || code == 105) && !handleText)
                    handleText = pair.value;
                continue;
            }
            if (isPointCode(code)) {
                // X, Y and an optional Z in a row; a comment between them
                // is left to the list reading.
                const double x = parseReal(pair);
                if (!tokens_.nextInObject(following) || following.code != code + 10)
                    return false;
                const double y = parseReal(following);
                bool hasZ = false;
                if (tokens_.nextInObject(following)) {
                    if (following.code == 999)
                        return false;
                    hasZ = following.code == code + 20;
                    hasFollowing = !hasZ;
                }
                // Read into its place in the body, as are the other values.
                if (hasZ)
                    body.groups.emplace_back(code, Point3{x, y, parseReal(following)});
                else
                    body.groups.emplace_back(code, Point2{x, y});
            } else if (!readValue(pair, body.groups.emplace_back())) {
                body.groups.pop_back();
                continue;
            }
            if (addPlainGroup(body, order) == PlainGroup::GiveUp)
                return false;
        }
        handle = handleText ? parseHandle(trimmed(*handleText)).value_or(0) : 0;
        anglesToRadians(schema, body.groups);
        finishPlainBody(body, order);
        return true;
    }

    // The room a plain body is given at first, enough for most with the
    // defaults the drawing completes them with.
    static constexpr std::size_t PlainGroupRoom = 16;

    DxfTokenizer tokens_;
    DrawingLoader loader_;
    std::string sectionName_;
    std::string acadVersion_ = "AC1009";
    std::string codePage_ = "ANSI_1252";
    DxfEncoding encoding_ = DxfEncoding::Ansi1252;
    std::map<std::string, std::size_t> skippedTypes_;
    bool sawSection_ = false;
    bool utf8Content_ = false;
};

} // namespace

DxfReadResult readDxf(std::string_view content, const HostProfile& profile) {
    DxfReadResult result;
    try {
        Parser parser(content, profile);
        result.drawing.emplace(parser.run());
        result.notes = parser.notes();
    } catch (const DxfError& error) {
        result.error = error.what();
        result.errorLine = error.line;
    }
    return result;
}

} // namespace cadhost
