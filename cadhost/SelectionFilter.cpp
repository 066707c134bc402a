/*
 * Reads a filter list into value tests and application patterns, then decides entity by entity
 * what passes. parse sorts the groups into tests_ and applications_, or refuses the whole list;
 * matches requires all of both, taking the entity's side of a comparison from entityValue and
 * comparing in valueMatches. With both lists empty, an entity passes if it exists and is not
 * erased.
 */
#include "SelectionFilter.h"

#include "Wildcard.h"

namespace cadhost {

namespace {

// The value an entity shows for a filter code, with the hosts' defaults for
// groups the entity leaves out.
std::optional<Value> entityValue(const Drawing& drawing, const StoredObject& o, int code) {
    // Codes 0, 67 and 410 are answered from the object itself, before its groups are searched.
    if (code == 0)
        return std::string(o.type());
    if (code == 67)
        return static_cast<std::int32_t>(o.body.paperSpace ? 1 : 0);
    if (code == 410)
        return o.body.paperSpace ? drawing.paperLayoutName() : std::string("Model");
    if (const auto group = findGroup(o.body.groups, code))
        return group->value;
    if (code == 62)
        return std::int32_t{256};
    if (code == 6)
        return std::string("BYLAYER");
    return std::nullopt;
}

// The type of the test picks the comparison; an entity value that cannot be read as that type does
// not match. Reals are compared without a tolerance.
bool valueMatches(const Value& entity, const Value& test) {
    if (const std::string* pattern = stringValue(test)) {
        const std::string* text = stringValue(entity);
        return text && wildcardMatch(*text, *pattern, true);
    }
    if (const auto wanted = integerValue(test))
        return integerValue(entity) == wanted;
    if (const auto* wanted = std::get_if<double>(&test))
        return realValue(entity) == *wanted;
    if (const auto wanted = pointValue(test))
        return pointValue(entity) == wanted;
    return false;
}

} // namespace

std::optional<SelectionFilter> SelectionFilter::parse(const GroupList& list, std::string* error) {
    SelectionFilter filter;
    const auto fail = [&](const std::string& reason) -> std::optional<SelectionFilter> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Group& group = list[i];
        if (group.code == -4)
            return fail("relational filter groups (-4) are not supported");
        if (group.code == -3) {
            // Shares i with the outer loop and runs to the end of the list, so value tests must
            // come before the -3. The list (0 "LINE"), (-3), (1001 "APP") gives one test and one
            // application.
            for (++i; i < list.size(); ++i) {
                const std::string* application = stringValue(list[i].value);
                if (list[i].code != 1001 || !application)
                    return fail("-3 must be followed by application names");
                filter.applications_.push_back(*application);
            }
            break;
        }
        if (std::holds_alternative<std::monostate>(group.value) ||
            std::holds_alternative<EntityName>(group.value))
            return fail("group " + std::to_string(group.code) + " cannot filter");
        filter.tests_.push_back(group);
    }
    return filter;
}

bool SelectionFilter::matches(const Drawing& drawing, EntityName name) const {
    const StoredObject* o = drawing.object(name);
    if (!o || o->erased)
        return false;
    for (const Group& test : tests_) {
        const auto value = entityValue(drawing, *o, test.code);
        if (!value || !valueMatches(*value, test.value))
            return false;
    }
    // Each pattern needs a matching application, but one application may satisfy several patterns.
    for (const std::string& pattern : applications_) {
        bool found = false;
        for (const XDataApp& app : o->body.xdata)
            found = found || wildcardMatch(app.application, pattern, true);
        if (!found)
            return false;
    }
    return true;
}

} // namespace cadhost
