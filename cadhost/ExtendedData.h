#pragma once

#include "Group.h"

#include <string>
#include <vector>

namespace cadhost {

// The extended data one registered application attached to an object: its
// groups 1000 to 1071 in order (group 1001 is the application itself).
struct XDataApp {
    std::string application;
    GroupList groups;
    friend bool operator==(const XDataApp&, const XDataApp&) = default;
};

using ExtendedData = std::vector<XDataApp>;

// Reads the flat extended-data part of an entity list (the groups after the
// sentinel -3): each application starts with its group 1001, then groups
// 1000, 1002 to 1005, 1010 to 1013, 1040 to 1042, 1070 and 1071 follow.
// Returns an error text, empty on success. Braces (1002) must pair up.
std::string readExtendedData(const Group* begin, const Group* end, ExtendedData& out);

// Visits the sentinel -3 and the data of every application whose name
// matches one of the patterns (wildcards, any case); nothing when none does.
void forEachExtendedGroup(const ExtendedData& data, const std::vector<std::string>& patterns,
                          const GroupVisitor& visit);

// Replaces the data of each application that update names; an application
// given without groups is removed.
void mergeExtendedData(ExtendedData& target, const ExtendedData& update);

} // namespace cadhost
