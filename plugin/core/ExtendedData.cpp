/*
 * Reads extended data by position from the held entity list, and can replace its last text.
 * XdataNodes indexes what follows the -3 marker, and each reader checks the application's name
 * before it trusts a position. The readers of records also test an integer that tells the kinds
 * apart. Handles found in the data count only when the entity they name can still be read.
 */
#include "ExtendedData.h"

#include "EntityAccess.h"
#include "PluginState.h"

#include <vector>

namespace sorvan::plugin {

namespace {

// The nodes of the held list from the 1001 after the marker to the end;
// nodes[0] is node 1.
class XdataNodes {
public:
    // Without a list or a -3 marker nodes_ stays empty and the lookups find nothing. The pointers
    // are borrowed, so the list must outlive this object.
    explicit XdataNodes(const ResultBuffer* list = CurrentEntityList()) {
        const ResultBuffer* node = list;
        while (node && node->type != -3) {
            node = node->next;
        }
        for (node = node ? node->next : nullptr; node; node = node->next) {
            nodes_.push_back(node);
        }
    }

    std::size_t size() const { return nodes_.size(); }

    // Node 1 is the application's name.
    bool isApplication(std::u16string_view application) const {
        return !nodes_.empty() && nodes_[0]->type == 1001 && nodes_[0]->value.text &&
               application == nodes_[0]->value.text;
    }

    // The first node of code at node position or after it.
    const ResultBuffer* from(std::size_t position, int code) const {
        // Positions count from 1, so position 4 starts at nodes_[3]. The search runs on to the
        // list's end, and the node returned may lie after the position asked for.
        for (std::size_t i = position - 1; i < nodes_.size(); ++i) {
            if (nodes_[i]->type == code) {
                return nodes_[i];
            }
        }
        return nullptr;
    }

    bool reaches(std::size_t position) const { return nodes_.size() >= position; }

private:
    std::vector<const ResultBuffer*> nodes_;
};

std::u16string text(const ResultBuffer* node) {
    return node && node->value.text ? std::u16string(node->value.text) : std::u16string();
}

// A missing node reads as 0, so callers that must tell the two apart ask reaches first.
std::int16_t integer(const ResultBuffer* node) {
    return node ? node->value.shortInt : 0;
}

// The entity a handle names when its list can be read.
bool liveEntity(const std::u16string& handle, SdkName name) {
    if (handle.empty() || acdbHandEnt(handle.c_str(), name) != RTNORM) {
        return false;
    }
    // A handle that resolves is not enough, as an erased entity can still have a name. The name
    // may be filled in even when the result is false.
    return ResultList(acdbEntGet(name)) != nullptr;
}

// SdkName is an array type, which cannot be assigned as a whole.
void copyName(const SdkName from, SdkName to) {
    to[0] = from[0];
    to[1] = from[1];
}

} // namespace

int HasAppFlag() {
    return GetListAppFlag(CurrentEntityList()) != 0 ? 1 : 0;
}

int GetListAppFlag(const ResultBuffer* list) {
    const XdataNodes nodes(list);
    return nodes.isApplication(pluginState().RegisteredApp) ? integer(nodes.from(1, 1070)) : 0;
}

int ReadProductValueXdata() {
    const XdataNodes nodes;
    // A stored 0 and a record of another kind give the same result.
    if (!nodes.isApplication(productApplication) || integer(nodes.from(2, 1070)) != 9) {
        return 0;
    }
    return integer(nodes.from(4, 1070));
}

int ReadProductObjectXdata(std::u16string_view matchHandle, int matchMode,
                           ProductObjectRecord& record) {
    // Only these three are reset. A record that ends early returns 0 with the fields read so far
    // filled in and the later ones as the caller left them.
    record.inactive = 0;
    record.found = 0;
    record.anonymous = 0;
    const XdataNodes nodes;
    if (!nodes.isApplication(productApplication) || !nodes.reaches(2) ||
        integer(nodes.from(2, 1070)) != 10 || !nodes.reaches(4)) {
        return 0;
    }
    record.inactive = integer(nodes.from(4, 1070));
    const bool inactive = record.inactive != 0;
    // Stores the handle in any case, but takes the entity only from the first link that qualifies:
    // the second counts when the first is dead or, in match mode 1, differs from matchHandle. An
    // inactive record takes none.
    const auto link = [&](std::size_t position, std::u16string& handle) {
        handle = text(nodes.from(position, 1005));
        SdkName name = {0, 0};
        if (!inactive && record.found == 0 && liveEntity(handle, name) &&
            (matchMode != 1 || handle == matchHandle)) {
            record.found = 1;
            copyName(name, record.entity);
        }
    };
    if (!nodes.reaches(5)) {
        return 0;
    }
    link(5, record.firstHandle);
    if (!nodes.reaches(6)) {
        return 0;
    }
    link(6, record.secondHandle);
    if (!nodes.reaches(7)) {
        return 0;
    }
    SdkName insert = {0, 0};
    if (!inactive && liveEntity(text(nodes.from(7, 1005)), insert)) {
        copyName(insert, record.insert);
        const ResultList list(acdbEntGet(insert));
        // Group 2 of an insert is its block's name, and the host names anonymous blocks "*U" and a
        // number: "*U12" gives 1, "PIPE" gives 0.
        record.anonymous = UpperAscii(GetListText(list.get(), 2).substr(0, 2)) == u"*U" ? 1 : 0;
    }
    if (!nodes.reaches(8)) {
        return 0;
    }
    record.firstText = text(nodes.from(8, 1000));
    if (!nodes.reaches(9)) {
        return 0;
    }
    const ResultBuffer* real = nodes.from(9, 1040);
    record.real = real ? real->value.real : 0.0;
    // The integers follow one another from position 10, so integers[2] is looked for from position
    // 12.
    for (std::size_t i = 0; i < record.integers.size(); ++i) {
        if (!nodes.reaches(10 + i)) {
            return 0;
        }
        record.integers[i] = integer(nodes.from(10 + i, 1070));
    }
    if (!nodes.reaches(15)) {
        return 0;
    }
    record.secondText = text(nodes.from(15, 1000));
    return 1;
}

void ReadSiblingCompanions(std::array<SdkName, 4>& names, std::array<int, 4>& found) {
    found = {0, 0, 0, 0};
    const XdataNodes nodes;
    if (!nodes.isApplication(siblingApplication) || integer(nodes.from(2, 1070)) != 10) {
        return;
    }
    // Handles are looked for from positions 3 to 6. The first position beyond the data ends the
    // loop, and names[i] has meaning only where found[i] is 1.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!nodes.reaches(3 + i)) {
            return;
        }
        found[i] = liveEntity(text(nodes.from(3 + i, 1005)), names[i]) ? 1 : 0;
    }
}

// Changes the held list in memory only; acdbEntMod is not called here.
int SetLastXdataText(std::u16string_view text) {
    ResultBuffer* list = pluginState().CurrentEntityData.get();
    if (!list) {
        return 0;
    }
    ResultBuffer* before = nullptr;
    ResultBuffer* last = list;
    while (last->next) {
        before = last;
        last = last->next;
    }
    // The list is singly linked, so the node before the last is needed to relink it. A list of one
    // node is refused, since its head belongs to CurrentEntityData.
    if (last->type != 1000 || !before) {
        return 0;
    }
    const std::u16string copy(text);
    // Built before anything is unlinked, so a failure leaves the list whole.
    ResultBuffer* replacement = acutBuildList(1000, copy.c_str(), 0);
    if (!replacement) {
        return 0;
    }
    before->next = replacement;
    // The old node has no successor, so this frees it alone.
    acutRelRb(last);
    return 1;
}

} // namespace sorvan::plugin
