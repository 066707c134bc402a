// Selection sets: ssget with "_X", "_W", "_C", "_WP", "_CP", "_L", "_P" and
// "_I" and a filter list; sslength, ssname, ssadd, ssdel, ssmemb, sssetfirst
// and ssgetfirst. Without a user to pick, (ssget) and (ssget point) select
// nothing.
#include "LispArgs.h"
#include "LispCadSession.h"
#include "LispEntityLists.h"
#include "LispPrinter.h"

namespace cadhost::lisp {

namespace {

// Returns the set inside the argument's own object, not a copy: ssadd and ssdel change it in place
// through this reference.
cadhost::SelectionSet& pickSetArgument(Args& a, std::size_t i) {
    if (!a.has(i) || a[i].kind() != Kind::PickSet) {
        a.badType("lselsetp", i);
    }
    return a[i].as<PickSet>()->set;
}

cadhost::EntityName entityArgument(Args& a, std::size_t i) {
    if (!a.has(i) || a[i].kind() != Kind::Ename) {
        a.badType("lentityp", i);
    }
    // Values hold entity names in a wider integer; the drawing's names are built from the low 32
    // bits.
    return cadhost::EntityName(std::uint32_t(a[i].asEname()));
}

// An absent or nil argument gives a default filter. A list passes two stages, conversion to groups
// and parsing, and either can fail; both put their reason in error, which ends up in the message
// raised.
cadhost::SelectionFilter filterArgument(Args& a, std::size_t i) {
    if (!a.has(i) || a[i].isNil()) {
        return {};
    }
    std::string error;
    std::optional<cadhost::GroupList> groups = toGroupList(a.list(i), error);
    std::optional<cadhost::SelectionFilter> filter;
    if (groups) {
        filter = cadhost::SelectionFilter::parse(*groups, &error);
    }
    if (!filter) {
        a.interpreter().raise("ssget: bad filter list: " + error);
    }
    return *filter;
}

// Drops the z coordinate, as the window and polygon selections take plan points.
cadhost::Point2 plan(Args& a, std::size_t i) {
    const Point p = a.point(i);
    return {p.x, p.y};
}

// Corners may be 2D or 3D points, with z ignored. The list is taken in the order given, and one or
// two corners enclose no area, so fewer than three are refused.
std::vector<cadhost::Point2> polygon(Args& a, std::size_t i) {
    std::vector<cadhost::Point2> corners;
    for (const Value& item : listItems(a.list(i))) {
        Point p;
        if (!toPoint(item, p)) {
            a.badType("2D/3D point:", i);
        }
        corners.push_back({p.x, p.y});
    }
    if (corners.size() < 3) {
        a.badValue("polygon of fewer than 3 points:", i);
    }
    return corners;
}

// Keeps the members of a set that still exist and pass the filter.
cadhost::SelectionSet kept(const cadhost::Drawing& drawing, const cadhost::SelectionSet& set,
                           const cadhost::SelectionFilter& filter) {
    cadhost::SelectionSet result;
    for (cadhost::EntityName name : set.names()) {
        // Stored selections may name entities erased since they were made, so that is tested
        // before the filter looks at the entity.
        if (!drawing.isErased(name) && filter.matches(drawing, name)) {
            result.add(name);
        }
    }
    return result;
}

// Each mode fills set and the common end turns it into a value. The filter's place depends on the
// mode: argument 1 after X, L, P and I, argument 2 after a polygon, argument 3 after two corners.
Value ssget(CadSession& session, Args& a) {
    a.expect(0, 4);
    cadhost::Drawing& drawing = session.drawing();
    if (!a.has(0) || !a[0].isString()) {
        return {}; // interactive selection: nobody picks here
    }
    // Case and one leading underscore do not matter: "_wp", "WP" and "_WP" all select by window
    // polygon.
    std::string mode = upperAscii(a[0].asString());
    if (mode.starts_with('_')) {
        mode.erase(0, 1);
    }
    cadhost::SelectionSet set;
    if (mode == "X") {
        set = cadhost::selectAll(drawing, filterArgument(a, 1));
    } else if (mode == "W" || mode == "C") {
        const cadhost::Point2 p1 = plan(a, 1), p2 = plan(a, 2);
        const cadhost::SelectionFilter filter = filterArgument(a, 3);
        set = mode == "W" ? cadhost::selectWindow(drawing, p1, p2, filter)
                          : cadhost::selectCrossing(drawing, p1, p2, filter);
    } else if (mode == "WP" || mode == "CP") {
        const std::vector<cadhost::Point2> corners = polygon(a, 1);
        const cadhost::SelectionFilter filter = filterArgument(a, 2);
        set = mode == "WP" ? cadhost::selectWindowPolygon(drawing, corners, filter)
                           : cadhost::selectCrossingPolygon(drawing, corners, filter);
    } else if (mode == "L") {
        cadhost::SelectionSet last;
        if (cadhost::EntityName name = drawing.last()) {
            last.add(name);
        }
        // Only the last entity is considered. If the filter rejects it the result is nil; no
        // earlier entity is tried.
        set = kept(drawing, last, filterArgument(a, 1));
    } else if (mode == "P") {
        // Because the result is stored as the new previous selection below, a filter here narrows
        // what the next "_P" finds.
        set = kept(drawing, session.previousSelection(), filterArgument(a, 1));
    } else if (mode == "I") {
        const Value& implied = session.impliedSelection();
        // The implied selection may be nil, in which case set stays empty and ssget returns nil.
        if (implied.kind() == Kind::PickSet) {
            set = kept(drawing, implied.as<PickSet>()->set, filterArgument(a, 1));
        }
    } else {
        a.badValue("ssget mode", 0);
    }
    // An empty result is nil, not an empty set, and leaves the previous selection as it was.
    if (set.size() == 0) {
        return {};
    }
    // The copy must come before the move on the next line, which empties set. The previous
    // selection is thus separate from the returned set, and a later ssadd or ssdel on that set
    // does not alter it.
    session.previousSelection() = set;
    return session.newPickSet(std::move(set));
}

} // namespace

// The functions keep references to the session and its drawing, so both must live as long as the
// interpreter can call them.
void registerSelectionFunctions(CadSession& session) {
    Interpreter& in = session.interpreter();
    cadhost::Drawing& drawing = session.drawing();

    in.defineFunction("ssget", [&session](Interpreter&, Args& a) { return ssget(session, a); });
    in.defineFunction("sslength", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        return Value::integer(std::int32_t(pickSetArgument(a, 0).size()));
    });
    in.defineFunction("ssname", [](Interpreter&, Args& a) {
        a.expect(2, 2);
        const cadhost::SelectionSet& set = pickSetArgument(a, 0);
        const double index = a.number(1);
        // Compared as a real before the cast, since converting a negative number to size_t would
        // be undefined. Indexes start at 0 and fractions are cut off: in a set of 3, 1.9 gives the
        // entity at 1, while 3 and -1 give nil.
        if (index < 0 || index >= double(set.size())) {
            return Value();
        }
        return Value::ename(set.at(std::size_t(index)).id());
    });
    // Without arguments it makes an empty set, with an entity alone a set of that one, and with
    // both it extends the given set and returns that same argument. An erased entity gives nil
    // before the set is looked at.
    in.defineFunction("ssadd", [&session, &drawing](Interpreter&, Args& a) {
        a.expect(0, 2);
        if (!a.has(0)) {
            return session.newPickSet({});
        }
        const cadhost::EntityName name = entityArgument(a, 0);
        if (drawing.isErased(name)) {
            return Value();
        }
        if (!a.has(1)) {
            cadhost::SelectionSet set;
            set.add(name);
            return session.newPickSet(std::move(set));
        }
        pickSetArgument(a, 1).add(name);
        return a[1];
    });
    in.defineFunction("ssdel", [](Interpreter&, Args& a) {
        a.expect(2, 2);
        // remove reports whether the entity was a member; if it was not, the set is unchanged and
        // the result is nil.
        return pickSetArgument(a, 1).remove(entityArgument(a, 0)) ? a[1] : Value();
    });
    in.defineFunction("ssmemb", [](Interpreter&, Args& a) {
        a.expect(2, 2);
        return pickSetArgument(a, 1).contains(entityArgument(a, 0)) ? a[0] : Value();
    });
    in.defineFunction("sssetfirst", [&session](Interpreter&, Args& a) {
        a.expect(1, 2);
        // The first argument is not used. A second argument that is missing or no selection set
        // clears the implied selection, which ssget "_I" reads later.
        session.impliedSelection() = a.has(1) && a[1].kind() == Kind::PickSet ? a[1] : Value();
        return list({Value(), session.impliedSelection()});
    });
    in.defineFunction("ssgetfirst", [&session](Interpreter&, Args& a) {
        a.expect(0, 0);
        // Same two-element shape as sssetfirst returns: nil first, then the implied selection or
        // nil.
        return list({Value(), session.impliedSelection()});
    });
}

} // namespace cadhost::lisp
