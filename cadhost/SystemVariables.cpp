/*
 * Holds the system variables of a host as a table from upper-case name to type, value, write
 * protection and integer range. The constructor fills it from the Integers table, a list of other
 * defaults and the host profile; after that, entries change only in value. set is the checked way
 * in, passing a value through convert and the range tests, while setInternal writes directly.
 * Lookups convert the name to upper case first, so callers may use any case.
 */
#include "SystemVariables.h"

#include "TextCase.h"

#include <cmath>

namespace cadhost {

namespace {

// Ranges of the integer variables; reals with a lower bound are listed apart.
struct IntegerSpec {
    std::string_view name;
    SysVarType type;
    std::int32_t value, minimum, maximum;
};

// Each row gives the name, type, default, minimum and maximum, both bounds included: LUPREC starts
// at 4 and takes 0 to 8.
constexpr IntegerSpec Integers[] = {
    {"OSMODE", SysVarType::Int16, 0, 0, 32767},
    {"CMDECHO", SysVarType::Int16, 1, 0, 1},
    {"ATTDIA", SysVarType::Int16, 0, 0, 1},
    {"ATTREQ", SysVarType::Int16, 1, 0, 1},
    {"INSUNITS", SysVarType::Int16, 0, 0, 24},
    {"INSUNITSDEFSOURCE", SysVarType::Int16, 0, 0, 24},
    {"INSUNITSDEFTARGET", SysVarType::Int16, 0, 0, 24},
    {"MEASUREMENT", SysVarType::Int16, 1, 0, 1},
    {"LUNITS", SysVarType::Int16, 2, 1, 5},
    {"LUPREC", SysVarType::Int16, 4, 0, 8},
    {"AUNITS", SysVarType::Int16, 0, 0, 4},
    {"AUPREC", SysVarType::Int16, 0, 0, 8},
    {"ANGDIR", SysVarType::Int16, 0, 0, 1},
    {"PICKBOX", SysVarType::Int16, 3, 0, 50},
    {"3DOSMODE", SysVarType::Int16, 0, 0, 255},
    {"OSNAPZ", SysVarType::Int16, 0, 0, 1},
};

// This and isPositiveReal compare with upper-case names, so they must be given the converted key,
// not the caller's spelling.
bool isNonNegativeReal(std::string_view name) {
    return name == "PLINEWID";
}
bool isPositiveReal(std::string_view name) {
    return name == "TEXTSIZE" || name == "LTSCALE" || name == "CELTSCALE";
}

// Returns the value in the form the variable stores, or nothing when the types do not fit. Ranges
// are left to set.
std::optional<SysVarValue> convert(const SysVarValue& value, SysVarType type) {
    switch (type) {
    case SysVarType::Int16:
    case SysVarType::Int32:
        // Both integer types are held as 32 bits, and the limits come from the table. A real is
        // not rounded: 1.0 for OSMODE is refused.
        if (std::holds_alternative<std::int32_t>(value))
            return value;
        return std::nullopt;
    case SysVarType::Real:
        // Reals accept integers, so 2 for LTSCALE is stored as 2.0; the double that text and set
        // later expect is thus assured.
        if (const auto* i = std::get_if<std::int32_t>(&value))
            return static_cast<double>(*i);
        // Infinities and NaN are refused here, which matters because a NaN would pass the
        // comparisons in set.
        if (const auto* r = std::get_if<double>(&value); r && std::isfinite(*r))
            return value;
        return std::nullopt;
    case SysVarType::String:
        if (std::holds_alternative<std::string>(value))
            return value;
        return std::nullopt;
    case SysVarType::Point2:
        // A 3D point loses its z for a 2D variable; the other way round, z becomes 0.
        if (const auto* p = std::get_if<Point3>(&value))
            return Point2{p->x, p->y};
        if (std::holds_alternative<Point2>(value))
            return value;
        return std::nullopt;
    case SysVarType::Point3:
        if (const auto* p = std::get_if<Point2>(&value))
            return Point3{p->x, p->y, 0};
        if (std::holds_alternative<Point3>(value))
            return value;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// Built once, on the first call, and shared by later callers. Each row ties a DXF header name and
// its group code to a variable that the constructor creates. The code does not always show the
// stored type: CECOLOR has code 62 but is kept as text.
const std::vector<HeaderVariable>& headerVariables() {
    static const std::vector<HeaderVariable> variables = {
        {"$INSBASE", 10, "INSBASE"},
        {"$LTSCALE", 40, "LTSCALE"},
        {"$TEXTSIZE", 40, "TEXTSIZE"},
        {"$TEXTSTYLE", 7, "TEXTSTYLE"},
        {"$CLAYER", 8, "CLAYER"},
        {"$CELTYPE", 6, "CELTYPE"},
        {"$CECOLOR", 62, "CECOLOR"},
        {"$CELTSCALE", 40, "CELTSCALE"},
        {"$LUNITS", 70, "LUNITS"},
        {"$LUPREC", 70, "LUPREC"},
        {"$AUNITS", 70, "AUNITS"},
        {"$AUPREC", 70, "AUPREC"},
        {"$OSMODE", 70, "OSMODE"},
        {"$ANGBASE", 50, "ANGBASE"},
        {"$ANGDIR", 70, "ANGDIR"},
        {"$PLINEWID", 40, "PLINEWID"},
        {"$MEASUREMENT", 70, "MEASUREMENT"},
        {"$INSUNITS", 70, "INSUNITS"},
    };
    return variables;
}

SystemVariables::SystemVariables(const HostProfile& profile) {
    for (const IntegerSpec& spec : Integers)
        entries_[std::string(spec.name)] = {spec.type, spec.value, false, spec.minimum,
                                            spec.maximum};
    // Adds a variable without integer limits, so it suits only the other types; set would test an
    // integer against the entry's bounds.
    const auto add = [&](std::string_view name, SysVarType type, SysVarValue value,
                         bool readOnly = false) {
        entries_[std::string(name)] = {type, std::move(value), readOnly};
    };
    add("CLAYER", SysVarType::String, std::string("0"));
    add("CECOLOR", SysVarType::String, std::string("BYLAYER"));
    add("CELTYPE", SysVarType::String, std::string("BYLAYER"));
    add("CELTSCALE", SysVarType::Real, 1.0);
    add("LTSCALE", SysVarType::Real, 1.0);
    add("TEXTSTYLE", SysVarType::String, std::string("Standard"));
    add("TEXTSIZE", SysVarType::Real, 2.5);
    add("PLINEWID", SysVarType::Real, 0.0);
    add("ANGBASE", SysVarType::Real, 0.0);
    add("INSBASE", SysVarType::Point3, Point3{});
    add("CTAB", SysVarType::String, std::string("Model"));
    add("VIEWCTR", SysVarType::Point3, Point3{}, true);
    add("VIEWSIZE", SysVarType::Real, 100.0, true);
    add("VIEWTWIST", SysVarType::Real, 0.0, true);
    add("SCREENSIZE", SysVarType::Point2, Point2{1280, 720}, true);
    add("DWGPREFIX", SysVarType::String, std::string(), true);
    add("DWGNAME", SysVarType::String, std::string("Drawing1.dwg"), true);
    add("PRODUCT", SysVarType::String, profile.product, true);
    add("ACADVER", SysVarType::String, profile.version, true);
    // Comes last, so a profile name that is already in the table replaces that entry with a
    // read-only text. The key must be upper case, or find would miss it.
    for (const auto& [name, value] : profile.extraTextVariables)
        add(toUpperAscii(name), SysVarType::String, value, true);
}

const SystemVariables::Entry* SystemVariables::find(std::string_view name) const {
    const auto it = entries_.find(toUpperAscii(name));
    return it == entries_.end() ? nullptr : &it->second;
}

std::optional<SysVarValue> SystemVariables::get(std::string_view name) const {
    const Entry* entry = find(name);
    return entry ? std::optional<SysVarValue>(entry->value) : std::nullopt;
}

std::optional<SysVarType> SystemVariables::type(std::string_view name) const {
    const Entry* entry = find(name);
    return entry ? std::optional<SysVarType>(entry->type) : std::nullopt;
}

// The checks run in a fixed order and the first failure decides the status, so a wrong type for a
// read-only variable reports ReadOnly. The old value stays unless all of them pass.
SetVarStatus SystemVariables::set(std::string_view name, const SysVarValue& value) {
    const std::string key = toUpperAscii(name);
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return SetVarStatus::Unknown;
    Entry& entry = it->second;
    if (entry.readOnly)
        return SetVarStatus::ReadOnly;
    auto converted = convert(value, entry.type);
    if (!converted)
        return SetVarStatus::WrongType;
    // For LUNITS, with the range 1 to 5, 0 and 6 are out of range.
    if (const auto* i = std::get_if<std::int32_t>(&*converted);
        i && (*i < entry.minimum || *i > entry.maximum))
        return SetVarStatus::OutOfRange;
    // TEXTSIZE refuses 0 while PLINEWID accepts it. A real named in neither function, such as
    // ANGBASE, takes any finite value.
    if (const auto* r = std::get_if<double>(&*converted);
        r && ((isPositiveReal(key) && *r <= 0) || (isNonNegativeReal(key) && *r < 0)))
        return SetVarStatus::OutOfRange;
    entry.value = std::move(*converted);
    return SetVarStatus::Ok;
}

// Also writes read-only variables, and checks neither type nor range: the value must already have
// the entry's type, or text and real will throw on reading it.
void SystemVariables::setInternal(std::string_view name, SysVarValue value) {
    Entry& entry = entries_.at(toUpperAscii(name));
    entry.value = std::move(value);
}

// For names known to exist and hold a text; find returns null for others, and std::get throws on
// another type.
std::string SystemVariables::text(std::string_view name) const {
    return std::get<std::string>(find(name)->value);
}

// Like text, for real variables only: an integer variable such as LUPREC is not converted, and
// std::get throws.
double SystemVariables::real(std::string_view name) const {
    return std::get<double>(find(name)->value);
}

} // namespace cadhost
