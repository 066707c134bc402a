// The current entity and the readers of its data list: one entity is made
// current, its list read and held, its groups read by code, and the list
// released before the LISP call returns. Readers never fail: a missing list
// or group gives the neutral value named with each.
#pragma once

#include "CadSdk.h"
#include "PlaneTypes.h"

#include <cstdint>
#include <string>

namespace sorvan::plugin {

// Makes name current and reads its list (with withXdata the extended data of
// the registered application too); a list held before is released first. A
// list that cannot be read leaves none held and the type "".
void SetCurrentEntity(const SdkName name, int withXdata);
// Sets the name only: the start of NextEntity.
void SetIterationEntity(const SdkName name);
// Reads the entity after the current one. At the end of the drawing no list
// is held and the type is "", so every walk ends.
void NextEntity();
void ReleaseCurrentEntity();
// Hands the held list to the host's entity modification; RTNORM when done.
int ModifyCurrentEntity();
// 1 when a type is held and equals text exactly.
int IsCurrentType(std::u16string_view text);
int IsOcsActive();
void GetOcsAxes(Point3D& x, Point3D& y, Point3D& z);
// Releases the held list and forgets the type (callers set it before reading).
void SetRegisteredApp(std::u16string_view text);
// The held list (null when none).
const ResultBuffer* CurrentEntityList();

// Readers of any list: the first node of the code wins.
const ResultBuffer* FindGroup(const ResultBuffer* list, int code);
Point3D GetListPoint(const ResultBuffer* list, int code);
double GetListReal(const ResultBuffer* list, int code);
std::int16_t GetListInt(const ResultBuffer* list, int code);
std::u16string GetListText(const ResultBuffer* list, int code);
// Group 8; "0" without a list, "" without the group.
std::u16string GetListLayer(const ResultBuffer* list);
// Group 62 when present and not 0, else 256; with resolveByLayer 256 becomes
// the colour of the entity's layer.
int GetListColour(const ResultBuffer* list, int resolveByLayer);
// The items of the list's first bracket RTLB ... RTLE (to the end when it is
// not closed), a nested list counting as one; 0 without a bracket.
int CountListItems(const ResultBuffer* list);
// The point of a list, in world coordinates when useOcs and the list's own
// group 210 is not the world normal.
Point3D GetPointFromList(const ResultBuffer* list, int code, int useOcs);

// Readers of the held list.
Point3D GetPointRaw(int code);
Point3D GetPointWcs(int code);
double GetReal(int code);
std::int16_t GetInt(int code);
std::u16string GetText(int code);
std::u16string GetLayerName();
int GetEntityColour(int resolveByLayer);
// LayerColour of the held entity's layer.
int GetEntityLayerColour();

// Drawing, table and system-variable queries.
std::u16string GetSysVarText(std::u16string_view name);
double GetSysVarReal(std::u16string_view name);
// An integer variable (short or long); 0 when it cannot be read.
std::int32_t GetSysVarInt(std::u16string_view name);
// |group 62| of the layer's record; 7 when it does not exist or reads 0.
int LayerColour(std::u16string_view name);
// The handle of the drawing's last entity; "0" when there is none.
std::u16string GetLastEntityHandle();
// Kind of a POLYLINE by its group 70: 0 plain, 1 curve-fit, 2 spline-fit,
// 3 spline-fit 3-D, 4 3-D, 5 polygon mesh, 6 polyface mesh, 7 spline-fit mesh.
int PolylineKind(int flags);
int IsClosedFlag(int flags);
int IsFlag32(int flags);
int IsPlinegenFlag(int flags);
// 1 when the current entity is an INSERT of the filter block.
int IsFilterBlockInsert();
// The same for any list.
int IsFilterBlockInsertList(const ResultBuffer* list);
int IsIntegerType(int resultType);

// ASCII letters upper-cased (table and block names).
std::u16string UpperAscii(std::u16string_view text);

} // namespace sorvan::plugin
