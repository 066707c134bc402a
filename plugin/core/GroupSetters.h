// Setters of a group's value, in any list and in the held list of the current
// entity: the first node of the code takes the value when the code holds that
// kind of value. Each gives 1 when a node was set, else 0. The drawing sees a
// change of the held list through ModifyCurrentEntity.
#pragma once

#include "CadSdk.h"
#include "PlaneTypes.h"

#include <cstdint>
#include <string>

namespace sorvan::plugin {

int SetListInt(ResultBuffer* list, int code, std::int32_t value);
int SetListReal(ResultBuffer* list, int code, double value);
int SetListText(ResultBuffer* list, int code, std::u16string_view value);
// A world point, stored in the list's own object coordinates (group 210) when
// useOcs is 1.
int SetListPoint(ResultBuffer* list, int code, const Point3D& point, int useOcs);

int SetInt(int code, std::int32_t value);
int SetReal(int code, double value);
int SetText(int code, std::u16string_view value);
// A world point, stored in the current entity's object coordinates.
int SetPointWcs(int code, const Point3D& point);

} // namespace sorvan::plugin
