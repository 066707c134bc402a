// Entity lists as drawings hand them to the plug-in, under libFuzzer: the
// input is a sequence of groups, each a byte choosing the group code from a
// table, then its value (texts: a length byte and that many bytes; integers,
// reals and points: their bytes). The list becomes the current entity's and
// every reader and setter of groups, coordinate systems and extended-data
// records runs on it in a new drawing holding three lines; when the drawing
// takes the list as an entity, that entity is loaded as an alignment and its
// extents are computed too.
#include "EntityAccess.h"
#include "EntityLoaders.h"
#include "ExtendedData.h"
#include "GroupSetters.h"
#include "PluginState.h"
#include "SdkHost.h"

#include <Alignment.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace sorvan::plugin;

constexpr int codes[] = {0,  2,   5,  8,    10,   11,   39,   40,   62,   70,
                         90, 210, -3, 1001, 1000, 1005, 1040, 1070, 1071, 1010};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool atEnd() const { return position_ >= size_; }
    std::uint8_t byte() { return atEnd() ? 0 : data_[position_++]; }
    void bytes(void* out, std::size_t count) {
        auto* target = static_cast<std::uint8_t*>(out);
        for (std::size_t i = 0; i < count; ++i) {
            target[i] = byte();
        }
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

ResultBuffer* group(Input& in) {
    const int code = codes[in.byte() % std::size(codes)];
    if (code == -3) {
        return acutBuildList(-3, 0);
    }
    if (code == 0 || code == 2 || code == 5 || code == 8 || code == 1001 || code == 1000 ||
        code == 1005) {
        std::u16string text(in.byte() % 48, u' ');
        for (char16_t& c : text) {
            c = char16_t(u' ' + in.byte() % 95);
        }
        return acutBuildList(code == 0 ? int(RTDXF0) : code, text.c_str(), 0);
    }
    if (code == 10 || code == 11 || code == 210 || code == 1010) {
        SdkPoint p;
        in.bytes(p, sizeof p);
        return acutBuildList(code, p, 0);
    }
    if (code == 90 || code == 1071) {
        std::int32_t value;
        in.bytes(&value, sizeof value);
        return acutBuildList(code, value, 0);
    }
    if (code == 62 || code == 70 || code == 1070) {
        std::int16_t value;
        in.bytes(&value, sizeof value);
        return acutBuildList(code, int(value), 0);
    }
    double value;
    in.bytes(&value, sizeof value);
    return acutBuildList(code, value, 0);
}

cadhost::sdk::Host& drawing() {
    cadhost::sdk::Host& host = cadhost::sdk::Host::instance();
    if (!host.currentDocument()) {
        host.openDocument();
        for (int i = 0; i < 3; ++i) {
            host.currentDocument()->run(
                "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
        }
    }
    return host;
}

} // namespace

int FuzzEntityLists(const std::uint8_t* data, std::size_t size) {
    drawing();
    resetPluginState();
    Input in(data, size);
    ResultBuffer* head = nullptr;
    ResultBuffer* tail = nullptr;
    for (int count = 0; count < 400 && !in.atEnd(); ++count) {
        ResultBuffer* item = group(in);
        if (item) {
            (tail ? tail->next : head) = item;
            tail = item;
        }
    }
    PluginState& state = pluginState();
    state.CurrentEntityData.reset(head);
    state.CurrentEntityType = GetListText(state.CurrentEntityData.get(), 0);
    state.RegisteredApp = u"SORVAN";

    GetLayerName();
    GetEntityColour(1);
    GetPointFromList(CurrentEntityList(), 10, 1);
    GetInt(90);
    GetReal(40);
    IsFilterBlockInsert();
    HasAppFlag();
    GetEntityLayerColour();
    CountListItems(CurrentEntityList());
    SetText(8, u"set");
    SetInt(70, 5);
    SetReal(40, 1.5);
    SetPointWcs(10, {1, 2, 3});
    SetListPoint(state.CurrentEntityData.get(), 11, {1, 2, 3}, 1);
    ReadProductValueXdata();
    ProductObjectRecord record;
    ReadProductObjectXdata(u"1", 1, record);
    std::array<SdkName, 4> names = {};
    std::array<int, 4> found = {};
    ReadSiblingCompanions(names, found);
    SetLastXdataText(u"replaced");
    SdkName made = {0, 0};
    SdkName before = {0, 0};
    acdbEntLast(before);
    if (acdbEntMake(CurrentEntityList()) == RTNORM && acdbEntLast(made) == RTNORM &&
        made[0] != before[0]) {
        CAlignment alignment;
        alignment.Reset(1);
        if (LoadAlignmentFromEntity(made, 0, 1, 0, 0, alignment)) {
            alignment.ComputeExtents();
        }
        acdbEntDel(made);
    }
    acdbEntMake(nullptr); // cancels a complex entity left open
    destroyPluginState();
    return 0;
}
