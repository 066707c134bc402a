#pragma once

#include "Geometry.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace cadhost {

enum class SysVarType { Int16, Int32, Real, String, Point2, Point3 };

// A system variable's value; integers of either width are held as int32.
using SysVarValue = std::variant<std::int32_t, double, std::string, Point2, Point3>;

enum class SetVarStatus { Ok, Unknown, ReadOnly, WrongType, OutOfRange, InvalidValue };

// Which host the stand-in presents itself as: the values of PRODUCT and
// ACADVER, and further read-only text variables that only some hosts have
// (a LISP text probes for them and reads nil when they are missing).
struct HostProfile {
    std::string product = "Sorvan CAD host";
    std::string version = "15.0";
    std::vector<std::pair<std::string, std::string>> extraTextVariables;
};

// Header variables of a DXF file that mirror system variables.
struct HeaderVariable {
    std::string_view dxfName; // "$CLAYER"
    int groupCode;            // the group its value is written with (points: the X code)
    std::string_view sysVar;  // "CLAYER"
};
const std::vector<HeaderVariable>& headerVariables();

// The host's system variables by name (any case). Reading an unknown name
// gives nothing; setting an unknown or read-only name, a value of the wrong
// type or one outside the variable's range is refused. Values that name table
// records (CLAYER, TEXTSTYLE...) are checked by the drawing.
class SystemVariables {
public:
    explicit SystemVariables(const HostProfile& profile = {});

    std::optional<SysVarValue> get(std::string_view name) const;
    std::optional<SysVarType> type(std::string_view name) const;
    SetVarStatus set(std::string_view name, const SysVarValue& value);

    // Sets a read-only variable (the drawing's name and folder, the view).
    void setInternal(std::string_view name, SysVarValue value);

    // Typed readers for the drawing's own use; the variable must exist.
    std::string text(std::string_view name) const;
    double real(std::string_view name) const;

private:
    struct Entry {
        SysVarType type;
        SysVarValue value;
        bool readOnly = false;
        std::int32_t minimum = 0;
        std::int32_t maximum = 0;
    };
    const Entry* find(std::string_view name) const;
    std::map<std::string, Entry> entries_;
};

} // namespace cadhost
