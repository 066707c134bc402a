// Entity functions over the drawing: entmake, entmakex, entmod, entupd,
// entget, entdel, entlast, entnext, handent; getvar and setvar; textbox;
// grdraw and redraw (temporary vectors are recorded).
#include "LispArgs.h"
#include "LispCadSession.h"
#include "LispEntityLists.h"
#include "LispPrinter.h"

#include "TextCase.h"
#include "TextExtents.h"

#include <algorithm>

namespace cadhost::lisp {

namespace {

// A missing argument is reported as a wrong type, just like one that is no entity name.
cadhost::EntityName entityArgument(Args& a, std::size_t i) {
    if (!a.has(i) || a[i].kind() != Kind::Ename) {
        a.badType("lentityp", i);
    }
    return cadhost::EntityName(std::uint32_t(a[i].asEname()));
}

// An empty name becomes nil, which is how entlast, entnext and handent report that there is no
// such entity.
Value ename(cadhost::EntityName name) {
    return name ? Value::ename(name.id()) : Value();
}

// Raises an error for a list that cannot be read as DXF groups. This differs from a readable list
// that the drawing refuses, for which entmake and entmod return nil.
cadhost::GroupList groupsArgument(Args& a, std::size_t i) {
    std::string error;
    std::optional<cadhost::GroupList> groups = toGroupList(a.list(i), error);
    if (!groups) {
        a.interpreter().raise("bad DXF group: " + error);
    }
    return *groups;
}

// Leaving the argument out gives an empty list; an element that is no string raises an error.
std::vector<std::string> applicationsArgument(Args& a, std::size_t i) {
    std::vector<std::string> apps;
    if (a.has(i)) {
        for (const Value& app : listItems(a.list(i))) {
            if (!app.isString()) {
                a.badType("stringp", i);
            }
            apps.push_back(displayText(app.asString()));
        }
    }
    return apps;
}

// Subclass markers are groups with code 100. A group value can hold other types than text, so
// get_if() is tested before the comparison, which ignores case.
bool hasSubclassMarker(const cadhost::GroupList& groups, std::string_view marker) {
    return std::any_of(groups.begin(), groups.end(), [&](const cadhost::Group& g) {
        const auto* text = std::get_if<std::string>(&g.value);
        return g.code == 100 && text && cadhost::equalsIgnoringCase(*text, marker);
    });
}

// What the hosts' entmake refuses before the drawing sees the list: an
// MTEXT or LWPOLYLINE without its subclass markers, a TEXT aligned other
// than left on the base line without its alignment point. Empty when the
// list may go on.
std::string entmakeRefusal(const cadhost::GroupList& groups) {
    const std::string* type = cadhost::findString(groups, 0);
    if (!type) {
        // A list without a type (group 0) is not judged here but left to the drawing.
        return {};
    }
    for (const auto& [name, marker] :
         {std::pair<std::string_view, std::string_view>{"MTEXT", "AcDbMText"},
          {"LWPOLYLINE", "AcDbPolyline"}}) {
        // Both markers must be there: an MTEXT list that has AcDbEntity but lacks AcDbMText is
        // refused.
        if (cadhost::equalsIgnoringCase(*type, name) &&
            !(hasSubclassMarker(groups, "AcDbEntity") && hasSubclassMarker(groups, marker))) {
            return std::string(name) + " needs the subclass markers AcDbEntity and " +
                   std::string(marker);
        }
    }
    // Groups 72 and 73 hold the horizontal and vertical alignment, and a missing one counts as 0.
    // A list with 72 set to 1 and no group 11 is refused; one with neither 72 nor 73 passes.
    if (cadhost::equalsIgnoringCase(*type, "TEXT") && !cadhost::findGroup(groups, 11) &&
        (cadhost::findInteger(groups, 72).value_or(0) != 0 ||
         cadhost::findInteger(groups, 73).value_or(0) != 0)) {
        return "an aligned TEXT needs its alignment point (11)";
    }
    return {};
}

// Shared by entmake, which returns the list it was given, and entmakex, which returns the new
// entity's name. A refusal is written as a session note and gives nil, so the Lisp program goes on
// running.
Value make(CadSession& session, Args& a, bool returnName) {
    a.expect(0, 1);
    cadhost::Drawing& drawing = session.drawing();
    const cadhost::GroupList groups = a.has(0) ? groupsArgument(a, 0) : cadhost::GroupList{};
    if (const std::string refusal = entmakeRefusal(groups); !refusal.empty()) {
        session.note("entmake: " + refusal + ": " + printValue(a[0], PrintStyle::Prin1, 400));
        return {};
    }
    const cadhost::MakeResult result = drawing.make(groups);
    switch (result.status) {
    case cadhost::MakeStatus::Created:
        return returnName ? ename(result.name) : a[0];
    case cadhost::MakeStatus::Pending:
        // There is no entity name to return at this point, so entmakex gives nil, while entmake
        // still returns its list as a sign of success.
        return returnName ? Value() : a[0];
    case cadhost::MakeStatus::BlockDefined:
        // A finished block definition is reported by its block name in both forms.
        return makeString(result.blockName);
    case cadhost::MakeStatus::Cancelled:
        return {};
    case cadhost::MakeStatus::Failed:
        // Leaves the switch for the note below, which carries the drawing's own error text.
        break;
    }
    session.note("entmake: " + result.error + ": " + printValue(a[0], PrintStyle::Prin1, 400));
    return {};
}

// Converts a Lisp value for setvar; a value of an unsuitable kind gives nothing.
std::optional<cadhost::SysVarValue> sysVarValue(const Value& v) {
    switch (v.kind()) {
    case Kind::Int:
        return cadhost::SysVarValue(v.asInt());
    case Kind::Real:
        return cadhost::SysVarValue(v.asReal());
    case Kind::Str:
        return cadhost::SysVarValue(displayText(v.asString()));
    default: {
        Point p;
        if (toPoint(v, p)) {
            // The number of coordinates decides the type: (1 2) becomes a 2D point and (1 2 0) a
            // 3D one, even though its z is 0.
            return p.is3d ? cadhost::SysVarValue(cadhost::Point3{p.x, p.y, p.z})
                          : cadhost::SysVarValue(cadhost::Point2{p.x, p.y});
        }
        return std::nullopt;
    }
    }
}

// textbox: the box of a one-line text of the list's value, height, width
// factor and style, relative to its insertion point and unrotated.
Value textbox(CadSession& session, Args& a) {
    a.expect(1, 1);
    const cadhost::GroupList groups = groupsArgument(a, 0);
    const std::string* text = cadhost::findString(groups, 1);
    const std::string* styleName = cadhost::findString(groups, 7);
    // Without a style name (group 7) in the list, the current text style is used.
    const std::string style = styleName ? *styleName : session.textVariable("TEXTSTYLE");
    const std::optional<cadhost::GroupList> record = session.drawing().tableSearch("STYLE", style);
    double height = cadhost::findReal(groups, 40).value_or(0);
    // The height comes from the first source with a positive value: group 40 of the list, group 40
    // of the style, then TEXTSIZE. A style height of 0 therefore falls through to TEXTSIZE.
    if (!(height > 0) && record) {
        height = cadhost::findReal(*record, 40).value_or(0);
    }
    if (!(height > 0)) {
        height = session.realVariable("TEXTSIZE", 2.5);
    }
    double factor = cadhost::findReal(groups, 41).value_or(0);
    // The width factor follows a similar path: group 41 of the list if positive, else that of the
    // style, else 1.
    if (!(factor > 0)) {
        factor = record ? cadhost::findReal(*record, 41).value_or(1.0) : 1.0;
    }
    const cadhost::TextBox box =
        cadhost::singleLineTextBox(text ? *text : std::string(), height, factor);
    // Returns the lower left and upper right corners as 3D points with z set to 0.
    return list(
        {list({Value::real(box.lowerLeft.x), Value::real(box.lowerLeft.y), Value::real(0)}),
         list({Value::real(box.upperRight.x), Value::real(box.upperRight.y), Value::real(0)})});
}

} // namespace

// The functions keep references to the session and its drawing, so both must outlive the
// interpreter's use of them.
void registerEntityFunctions(CadSession& session) {
    Interpreter& in = session.interpreter();
    cadhost::Drawing& drawing = session.drawing();

    in.defineFunction("entmake",
                      [&session](Interpreter&, Args& a) { return make(session, a, false); });
    in.defineFunction("entmakex",
                      [&session](Interpreter&, Args& a) { return make(session, a, true); });
    in.defineFunction("entmod", [&session, &drawing](Interpreter&, Args& a) {
        a.expect(1, 1);
        const std::string error = drawing.modify(groupsArgument(a, 0));
        // An empty text means success. A failure is noted and gives nil, so programs can test the
        // result of entmod.
        if (!error.empty()) {
            session.note("entmod: " + error + ": " + printValue(a[0], PrintStyle::Prin1, 400));
            return Value();
        }
        return a[0];
    });
    in.defineFunction("entupd", [&drawing](Interpreter&, Args& a) {
        a.expect(1, 1);
        // Changes nothing in the drawing: it only tells whether the entity still exists, by
        // returning its name or nil.
        return drawing.isErased(entityArgument(a, 0)) ? Value() : a[0];
    });
    in.defineFunction("entget", [&drawing](Interpreter&, Args& a) {
        a.expect(1, 2);
        const std::optional<cadhost::GroupList> groups =
            drawing.get(entityArgument(a, 0), applicationsArgument(a, 1));
        // An entity the drawing has no data for gives nil, not an error.
        return groups ? fromGroupList(*groups) : Value();
    });
    in.defineFunction("entdel", [&session, &drawing](Interpreter&, Args& a) {
        a.expect(1, 1);
        const std::string error = drawing.erase(entityArgument(a, 0));
        if (!error.empty()) {
            session.note("entdel: " + error);
            return Value();
        }
        return a[0];
    });
    in.defineFunction("entlast", [&drawing](Interpreter&, Args& a) {
        a.expect(0, 0);
        return ename(drawing.last());
    });
    in.defineFunction("entnext", [&drawing](Interpreter&, Args& a) {
        a.expect(0, 1);
        // nil counts the same as no argument, so a loop that calls (entnext e) may begin with e
        // set to nil.
        return ename(a.has(0) && a[0].truthy() ? drawing.next(entityArgument(a, 0))
                                               : drawing.next());
    });
    in.defineFunction("handent", [&drawing](Interpreter&, Args& a) {
        a.expect(1, 1);
        return ename(drawing.fromHandle(a.string(0)));
    });

    in.defineFunction("getvar", [](Interpreter& in, Args& a) {
        a.expect(1, 1);
        return in.systemVariable(a.string(0));
    });
    in.defineFunction("setvar", [&drawing](Interpreter& in, Args& a) {
        a.expect(2, 2);
        const std::string& name = a.string(0);
        const std::optional<cadhost::SysVarValue> value = sysVarValue(a[1]);
        // A value that cannot be converted is given the status of a wrong type, so both kinds of
        // refusal end in the same error below. Unlike entmod, setvar raises it and does not return
        // nil.
        const cadhost::SetVarStatus status =
            value ? drawing.setVar(name, *value) : cadhost::SetVarStatus::WrongType;
        if (status != cadhost::SetVarStatus::Ok) {
            in.raise("variable setting rejected: \"" + name + "\" " +
                     printValue(a[1], PrintStyle::Prin1, 200));
        }
        return a[1];
    });

    in.defineFunction("textbox", [&session](Interpreter&, Args& a) { return textbox(session, a); });
    // Nothing is drawn: the vector is added to the session's list, where it stays until redraw
    // clears it.
    in.defineFunction("grdraw", [&session](Interpreter&, Args& a) {
        a.expect(3, 4);
        const Point from = a.point(0);
        const Point to = a.point(1);
        session.vectors().push_back({{from.x, from.y, from.z},
                                     {to.x, to.y, to.z},
                                     a.integer(2),
                                     a.has(3) && a[3].kind() == Kind::Int && a[3].asInt() != 0});
        return Value();
    });
    in.defineFunction("redraw", [&session](Interpreter&, Args& a) {
        a.expect(0, 2);
        // Only a call without arguments clears the recorded vectors; with an argument the call is
        // accepted but has no effect.
        if (!a.has(0)) {
            session.vectors().clear();
        }
        return Value();
    });
}

} // namespace cadhost::lisp
