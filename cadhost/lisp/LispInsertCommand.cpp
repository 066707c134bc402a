// INSERT: block name (or block file), insertion point, X scale, Y scale,
// the Z scale on hosts that ask for it, rotation, then one value per
// attribute when ATTREQ is 1.
#include "LispBlockFiles.h"
#include "LispCadSession.h"
#include "LispCommandProcessor.h"
#include "LispEntityTransform.h"
#include "LispPrinter.h"
#include "LispSymbols.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace cadhost::lisp {

namespace {

using cadhost::Group;
using cadhost::GroupList;
using cadhost::Point3;

// One attribute definition that needs its own ATTRIB. The groups are a copy taken from the
// drawing, and value starts as the default and is replaced only when an answer is given.
struct AttributeDefinition {
    GroupList groups;
    std::string value; // the default, or the answer given
    bool prompted = false;
};

// Runs as a state machine: each answer is read according to step_, and answer returns true only
// once the INSERT has been made. The order matters, because the Y and Z defaults copy the X scale,
// a rotation given as a point is measured from the insertion point, and attributes are placed with
// all of these.
class InsertCommand final : public Command {
public:
    explicit InsertCommand(CadSession& session) : session_(session) {}

    bool answer(const Value& value) override {
        switch (step_) {
        case Step::Name:
            takeName(value);
            step_ = Step::Point;
            return false;
        case Step::Point:
            // An object snap answer leaves the step unchanged, so the next answer is still taken
            // as the insertion point.
            if (isObjectSnap(value)) {
                return false;
            }
            point_ = require(pointAnswer(value), value);
            step_ = Step::XScale;
            return false;
        case Step::XScale:
            xScale_ = isEnter(value) ? 1.0 : require(numberAnswer(value), value);
            step_ = Step::YScale;
            return false;
        case Step::YScale:
            // Enter repeats the X scale: X 2 followed by Enter gives Y 2. Z is set here as well,
            // so hosts that skip the Z question still have a value for it.
            yScale_ = isEnter(value) ? xScale_ : require(numberAnswer(value), value);
            zScale_ = xScale_;
            step_ = session_.options().insertAsksZScale ? Step::ZScale : Step::Rotation;
            return false;
        case Step::ZScale:
            zScale_ = isEnter(value) ? xScale_ : require(numberAnswer(value), value);
            step_ = Step::Rotation;
            return false;
        case Step::Rotation:
            rotation_ = rotationAnswer(value);
            // With no attribute to ask for, this makes the insert at once and returns true, so
            // rotation is the last answer.
            return prepareAttributes();
        case Step::Attributes:
            // Enter keeps the default value. Here next_ stands on a prompted definition, since
            // nextPrompt returns false only when it has found one.
            if (!isEnter(value)) {
                if (!value.isString()) {
                    rejectAnswer(session_, "INSERT", value);
                }
                attributes_[next_].value = displayText(value.asString());
            }
            ++next_;
            return nextPrompt();
        }
        return true;
    }

private:
    enum class Step { Name, Point, XScale, YScale, ZScale, Rotation, Attributes };

    // Depends on rejectAnswer not returning, because an empty optional must not reach the
    // dereference below.
    template <class T> T require(std::optional<T> v, const Value& value) {
        if (!v) {
            rejectAnswer(session_, "INSERT", value);
        }
        return *v;
    }

    void takeName(const Value& value) {
        if (!value.isString() || value.asString().empty()) {
            rejectAnswer(session_, "INSERT", value);
        }
        const std::string typed = displayText(value.asString());
        // A separator or a .dwg or .dxf ending in either case marks a path. "parts\Bolt.dwg" is
        // searched as parts/Bolt.dwg and gives the block name Bolt, while plain "door" stays the
        // name and is searched as door.dwg.
        const bool isPath = typed.find_first_of("/\\") != std::string::npos ||
                            upperAscii(typed).ends_with(".DWG") ||
                            upperAscii(typed).ends_with(".DXF");
        std::string portable = typed;
        std::replace(portable.begin(), portable.end(), '\\', '/');
        name_ = isPath ? std::filesystem::path(portable).stem().string() : typed;
        // A block already in the drawing wins over a file of the same name, even when a path was
        // typed, so the existing definition is not replaced.
        if (session_.drawing().block(name_)) {
            return;
        }
        std::optional<std::string> file =
            session_.interpreter().findFile(isPath ? portable : typed + ".dwg");
        if (!file) {
            session_.interpreter().raise("INSERT: block " + name_ + " not found");
        }
        const std::string error = defineBlockFromFile(session_.drawing(), name_, *file);
        if (!error.empty()) {
            session_.interpreter().raise("INSERT: block " + name_ + " not loaded from " + *file +
                                         ": " + error);
        }
    }

    // Gives radians. A point answer means the direction from the insertion point, so (1,5) with
    // insertion at (1,1) gives atan2(4, 0), a quarter turn; a number is taken as degrees, so 90
    // gives the same angle.
    double rotationAnswer(const Value& value) {
        if (isEnter(value)) {
            return 0.0;
        }
        if (std::optional<Point3> p = pointAnswer(value)) {
            return std::atan2(p->y - point_.y, p->x - point_.x);
        }
        return require(numberAnswer(value), value) * std::numbers::pi / 180.0;
    }

    // Attribute definitions of the block; prompts when ATTREQ is 1.
    bool prepareAttributes() {
        cadhost::Drawing& drawing = session_.drawing();
        const cadhost::BlockDefinition* block = drawing.block(name_);
        if (!block) {
            session_.interpreter().raise("INSERT: block " + name_ + " not found");
        }
        // The base point is read from the record that begins the block, and attributeList needs it
        // to place the attributes.
        const cadhost::GroupList beginList = drawing.get(block->begin).value_or(GroupList{});
        base_ = cadhost::findPoint(beginList, 10).value_or(Point3{});
        const bool ask = session_.integerVariable("ATTREQ") != 0;
        for (cadhost::EntityName entity : block->entities) {
            const cadhost::StoredObject* object = drawing.object(entity);
            if (!object || object->erased || object->type() != "ATTDEF") {
                continue;
            }
            AttributeDefinition a;
            a.groups = drawing.get(entity).value_or(GroupList{});
            const int flags = cadhost::findInteger(a.groups, 70).value_or(0);
            if (flags & 2) {
                continue; // constant: part of the block itself
            }
            const std::string* defaultValue = cadhost::findString(a.groups, 1);
            a.value = defaultValue ? *defaultValue : std::string();
            // Bit 8 keeps the default without a question even when ATTREQ is on. Such a definition
            // is still stored, because its ATTRIB has to be made too.
            a.prompted = ask && (flags & 8) == 0;
            attributes_.push_back(std::move(a));
        }
        step_ = Step::Attributes;
        return nextPrompt();
    }

    // Moves next_ past definitions that keep their default. With only the second of three
    // prompted, it stops at index 1; after that answer it runs on to 3 and makes the insert.
    bool nextPrompt() {
        while (next_ < attributes_.size() && !attributes_[next_].prompted) {
            ++next_;
        }
        if (next_ < attributes_.size()) {
            return false;
        }
        make();
        return true;
    }

    void make() {
        cadhost::Drawing& drawing = session_.drawing();
        GroupList insert{{0, std::string("INSERT")},
                         {2, name_},
                         {10, point_},
                         {41, xScale_},
                         {42, yScale_},
                         {43, zScale_},
                         {50, rotation_}};
        // Group 66 announces that attributes follow, so it must go with the ATTRIB and SEQEND
        // lists added below.
        if (!attributes_.empty()) {
            insert.push_back({66, std::int32_t(1)});
        }
        std::vector<GroupList> lists{insert};
        for (const AttributeDefinition& a : attributes_) {
            lists.push_back(attributeList(a));
        }
        if (!attributes_.empty()) {
            lists.push_back({{0, std::string("SEQEND")}});
        }
        // The lists go in strict order: INSERT, its ATTRIBs, then SEQEND. The first one refused
        // ends the command with an error.
        for (const GroupList& list : lists) {
            const cadhost::MakeResult result = drawing.make(list);
            if (!result.ok()) {
                drawing.make({});
                session_.interpreter().raise("INSERT: " + result.error);
            }
        }
    }

    // An ATTRIB from its definition placed by the insert.
    GroupList attributeList(const AttributeDefinition& a) const {
        Similarity t;
        t.base = base_;
        t.angle = rotation_;
        t.scale = std::fabs(xScale_);
        // Moves the block's base point onto the insertion point: base (1,0) and insertion (5,5)
        // give the offset (4,5).
        t.offset = {point_.x - base_.x, point_.y - base_.y, point_.z - base_.z};
        GroupList list{{0, std::string("ATTRIB")}};
        const std::string currentLayer = session_.textVariable("CLAYER");
        for (const Group& g : a.groups) {
            switch (g.code) {
            case 8: {
                const std::string* layer = std::get_if<std::string>(&g.value);
                // An attribute defined on layer 0 goes to the current layer; another named layer
                // is kept.
                list.push_back({8, layer && *layer != "0" ? *layer : currentLayer});
                break;
            }
            case 10:
            case 11:
                if (const auto p = cadhost::pointValue(g.value)) {
                    list.push_back({g.code, t.apply(*p)});
                }
                break;
            case 40:
                list.push_back({40, cadhost::realValue(g.value).value_or(1.0) * t.scale});
                break;
            case 50:
                list.push_back({50, cadhost::realValue(g.value).value_or(0.0) + rotation_});
                break;
            case 1:
                list.push_back({1, a.value});
                break;
            case 2:
            case 7:
            case 41:
            case 62:
            case 70:
            case 72:
            case 74:
                list.push_back(g);
                break;
            // Other groups belong to the definition alone, such as its prompt text in group 3, and
            // are not carried over.
            default:
                break;
            }
        }
        return list;
    }

    CadSession& session_;
    Step step_ = Step::Name;
    std::string name_;
    Point3 point_;
    // Base point in the block's own coordinates, set by prepareAttributes before any attribute is
    // placed.
    Point3 base_;
    double xScale_ = 1, yScale_ = 1, zScale_ = 1, rotation_ = 0;
    std::vector<AttributeDefinition> attributes_;
    std::size_t next_ = 0;
};

} // namespace

// The command holds the session by reference, so the session must outlive it.
std::unique_ptr<Command> makeInsertCommand(CadSession& session) {
    return std::make_unique<InsertCommand>(session);
}

} // namespace cadhost::lisp
