// Readers of the product's and the sibling product's extended-data records
// on the current entity (read with its extended data). Nodes are counted
// from the application's 1001 name (node 1); "from node K" is the first node
// of a group code at node K or after it. Every reader stops at the end of
// the list; application names compare exactly.
#pragma once

#include "CadSdk.h"

#include <array>
#include <cstdint>
#include <string>

namespace sorvan::plugin {

// The product's and the sibling product's applications.
inline constexpr char16_t productApplication[] = u"SORVAN";
inline constexpr char16_t siblingApplication[] = u"KESTRA";

// 1 when the entity carries data of the registered application whose first
// 1070 value is not 0.
int HasAppFlag();
// The first 1070 value of the registered application's data in any list; 0
// when the list carries none.
int GetListAppFlag(const ResultBuffer* list);

// The value of the product's record of kind 9; 0 when absent.
int ReadProductValueXdata();

// The product's object record of kind 10.
struct ProductObjectRecord {
    // Not 0 on a longitudinal profile line; its link handles stay unresolved.
    int inactive = 0;
    std::u16string firstHandle;
    std::u16string secondHandle;
    // 1 when a link handle names a live entity (that matches, in match mode 1).
    int found = 0;
    SdkName entity = {0, 0};
    SdkName insert = {0, 0};
    // 1 when the insert's block is anonymous ("*U...").
    int anonymous = 0;
    std::u16string firstText;
    double real = 0.0;
    std::array<std::int16_t, 5> integers = {};
    std::u16string secondText;
};
// 1 when the record was read to its end; fields read before an early end stay
// filled.
int ReadProductObjectXdata(std::u16string_view matchHandle, int matchMode,
                           ProductObjectRecord& record);

// The sibling product's four companions: their names and whether each handle
// names a live entity.
void ReadSiblingCompanions(std::array<SdkName, 4>& names, std::array<int, 4>& found);

// Replaces the text of the list's last node when it is a 1000 string; 1 when
// done. ModifyCurrentEntity takes the change into the drawing.
int SetLastXdataText(std::u16string_view text);

} // namespace sorvan::plugin
