/*
 * Converts the angles of an object read from DXF from degrees to radians in place, chosen by
 * object type and group code, so a second run over the same list would convert them again.
 */
#include "DxfAngles.h"

#include <numbers>

namespace cadhost {

bool isDegreeAngleInDxf(const EntitySchema& schema, int code) {
    const std::string_view type = schema.type;
    if (code == 50)
        return type == "ARC" || type == "TEXT" || type == "ATTRIB" || type == "ATTDEF" ||
               type == "MTEXT" || type == "INSERT" || type == "POINT" || type == "VERTEX" ||
               type == "STYLE" || type == "LTYPE";
    // MTEXT is not among these, so its 51 stays as read, while its 50 of 90 becomes about 1.5708.
    if (code == 51)
        return type == "ARC" || type == "TEXT" || type == "ATTRIB" || type == "ATTDEF";
    return false;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

void anglesToRadians(const EntitySchema& schema, GroupList& groups) {
    bool extendedData = false;
    for (Group& group : groups) {
        // Stays set from group -3 on, so a 50 or 51 in extended data keeps its value.
        extendedData = extendedData || group.code == -3;
        // Only 50 and 51 may be angles: other groups are passed over in line.
        if (!extendedData && (group.code == 50 || group.code == 51) &&
            isDegreeAngleInDxf(schema, group.code))
            if (const double* value = std::get_if<double>(&group.value))
                group.value = radians(*value);
    }
}

} // namespace cadhost
