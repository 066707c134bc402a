#pragma once

#include "Drawing.h"

#include <optional>
#include <string>
#include <vector>

namespace cadhost {

// A selection filter list as ssget takes it: every group must match. Texts
// are wildcard patterns compared without regard to case (type "*TEXT",
// "LINE,ARC", layer, block name...); other values must be equal; a group -3
// followed by application names (1001) keeps entities with extended data of
// each of them. A group 62 of 256 and a group 6 of BYLAYER match entities
// that leave those groups out. An empty filter matches every entity.
class SelectionFilter {
public:
    SelectionFilter() = default;

    // Nothing, with the reason in error, for a list the filter cannot read
    // (relational groups -4 are not supported).
    static std::optional<SelectionFilter> parse(const GroupList& list,
                                                std::string* error = nullptr);

    bool matches(const Drawing& drawing, EntityName name) const;

private:
    GroupList tests_;
    std::vector<std::string> applications_;
};

} // namespace cadhost
