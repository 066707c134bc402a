/*
 * Converts in both directions between LISP association lists and the drawing's flat group list. On
 * the way in, toGroupList walks the list and hands each element to appendGroup, which picks the
 * group's type from the LISP value and stops at the first bad element with a text in error. On the
 * way out, fromGroupList turns each group into a pair with fromGroupValue and gathers whatever
 * follows a -3 marker back into nested lists, one for each application.
 */
#include "LispEntityLists.h"

#include "GroupCodes.h"
#include "LispArgs.h"
#include "LispPrinter.h"

namespace cadhost::lisp {

namespace {

// Error texts quote the offending value through this, with the limit of 120 passed to the printer
// so that a huge list does not swamp the message.
std::string shown(const Value& v) {
    return printValue(v, PrintStyle::Prin1, 120);
}

bool isPoint(int code) {
    return cadhost::isPointCode(code);
}

// One (code . value) element, appended to out.
bool appendGroup(const Value& element, cadhost::GroupList& out, std::string& error) {
    if (!element.isCons() || element.car().kind() != Kind::Int) {
        error = "bad group in entity list: " + shown(element);
        return false;
    }
    const int code = element.car().asInt();
    const Value& value = element.cdr();
    // Nested extended data are flattened: (-3 ("APP" (1000 . "x"))) becomes the marker -3, then
    // 1001 "APP", then 1000 "x". The marker carries no value; fromGroupList relies on it to find
    // where extended data begin.
    if (code == -3) {
        out.push_back({-3, std::monostate{}});
        for (const Value& app : listItems(value)) {
            if (!app.isCons() || !app.car().isString()) {
                error = "bad extended data: " + shown(app);
                return false;
            }
            out.push_back({1001, displayText(app.car().asString())});
            for (const Value& group : listItems(app.cdr())) {
                // The inner groups have the same (code . value) shape, so the function calls
                // itself. On failure, groups already appended stay in out, which is harmless
                // because toGroupList then drops the whole list.
                if (!appendGroup(group, out, error)) {
                    return false;
                }
            }
        }
        return true;
    }
    // A point code must carry a coordinate list. Without this test (10 . 5) would be stored as an
    // integer under a point code by the switch below.
    if (isPoint(code) && !value.isCons()) {
        error = "bad group in entity list: " + shown(element);
        return false;
    }
    switch (value.kind()) {
    case Kind::Int:
        out.push_back({code, value.asInt()});
        return true;
    case Kind::Real:
        out.push_back({code, value.asReal()});
        return true;
    case Kind::Str:
        out.push_back({code, displayText(value.asString())});
        return true;
    case Kind::Ename:
        out.push_back({code, cadhost::EntityName(std::uint32_t(value.asEname()))});
        return true;
    // The value is everything after the code, so for (10 1.0 2.0) it is the list (1.0 2.0), stored
    // as a Point2; a third coordinate makes it a Point3. A list under a code that is not a point
    // code falls through to the error.
    case Kind::Cons: {
        Point p;
        if (isPoint(code) && toPoint(value, p)) {
            if (p.is3d) {
                out.push_back({code, cadhost::Point3{p.x, p.y, p.z}});
            } else {
                out.push_back({code, cadhost::Point2{p.x, p.y}});
            }
            return true;
        }
        break;
    }
    default:
        break;
    }
    error = "bad group in entity list: " + shown(element);
    return false;
}

} // namespace

std::optional<cadhost::GroupList> toGroupList(const Value& list, std::string& error) {
    if (!list.isList()) {
        error = "not an entity list: " + shown(list);
        return std::nullopt;
    }
    cadhost::GroupList groups;
    // Steps through the cells by pointer, without copying the list. The test inside the loop
    // catches a dotted tail: in ((0 . "LINE") . 5) the second cell is 5, neither a cons nor nil.
    for (const Value* cell = &list; !cell->isNil(); cell = &cell->cdr()) {
        if (!cell->isCons()) {
            error = "not an entity list: " + shown(list);
            return std::nullopt;
        }
        if (!appendGroup(cell->car(), groups, error)) {
            return std::nullopt;
        }
    }
    return groups;
}

Value fromGroupValue(int code, const cadhost::Value& value) {
    const Value c = Value::integer(code);
    // Both integer widths come back as the one LISP integer type, so the width a group had in the
    // drawing is not visible in the list.
    if (const auto* i16 = std::get_if<std::int16_t>(&value)) {
        return cons(c, Value::integer(*i16));
    }
    if (const auto* i32 = std::get_if<std::int32_t>(&value)) {
        return cons(c, Value::integer(*i32));
    }
    if (const auto* r = std::get_if<double>(&value)) {
        return cons(c, Value::real(*r));
    }
    if (const auto* s = std::get_if<std::string>(&value)) {
        return cons(c, makeString(escapedText(*s)));
    }
    if (const auto* p2 = std::get_if<cadhost::Point2>(&value)) {
        return list({c, Value::real(p2->x), Value::real(p2->y)});
    }
    if (const auto* p3 = std::get_if<cadhost::Point3>(&value)) {
        return list({c, Value::real(p3->x), Value::real(p3->y), Value::real(p3->z)});
    }
    // A null entity name becomes nil, so the pair prints as a list holding just the code, as does
    // a group without a value in the last line.
    if (const auto* name = std::get_if<cadhost::EntityName>(&value)) {
        return cons(c, *name ? Value::ename(name->id()) : Value());
    }
    return cons(c, Value());
}

Value fromGroupList(const cadhost::GroupList& groups) {
    std::vector<Value> items;
    std::size_t i = 0;
    // Ordinary groups end at the first -3; from there on everything is read as extended data.
    for (; i < groups.size() && groups[i].code != -3; ++i) {
        items.push_back(fromGroupValue(groups[i].code, groups[i].value));
    }
    if (i < groups.size()) {
        // Extended data: one list per application, each starting at its 1001.
        std::vector<Value> apps;
        std::vector<Value> current;
        // Closes the application list being built, if there is one. The clear after the move puts
        // the vector back into a known empty state, which the emptiness tests here and below
        // depend on.
        auto flush = [&] {
            if (!current.empty()) {
                apps.push_back(list(std::move(current)));
                current.clear();
            }
        };
        for (++i; i < groups.size(); ++i) {
            if (groups[i].code == 1001) {
                flush();
                const std::string* name = std::get_if<std::string>(&groups[i].value);
                // The name goes in as a bare string, not as a (1001 . name) pair, which is the
                // form appendGroup expects at the head of an application list.
                current.push_back(makeString(name ? escapedText(*name) : std::string()));
            } else if (!current.empty()) {
                current.push_back(fromGroupValue(groups[i].code, groups[i].value));
            }
        }
        // The last application has no following 1001 to close it, so it is flushed here.
        flush();
        items.push_back(cons(Value::integer(-3), list(std::move(apps))));
    }
    return list(std::move(items));
}

} // namespace cadhost::lisp
