// Anonymous blocks and their inserts: the marks the plug-in draws.
#include "BuilderSupport.h"
#include "EntityBuilders.h"

#include <array>

namespace sorvan::plugin {

void BeginAnonymousBlock() {
    PluginState& state = pluginState();
    state.BuildError = 0;
    state.BlockOpen = 1;
    acdbEntMake(nullptr);
    GroupList list;
    list.text(0, u"BLOCK").text(2, u"*U").point(10, 0, 0, 0).shortInt(70, 1);
    makeEntity(list);
    if (state.BuildError) {
        state.BlockOpen = 0;
    }
}

void EndBlockAndInsert(double x, double y, double z, double rotation, std::u16string_view layer,
                       int withData, std::u16string_view application, std::u16string_view handle) {
    PluginState& state = pluginState();
    if (!state.BlockOpen) {
        return;
    }
    state.BlockOpen = 0;
    if (state.BuildError) {
        acdbEntMake(nullptr); // a block with a refused entity is not kept open
        return;
    }
    GroupList end;
    end.text(0, u"ENDBLK");
    // The hosts' keyword input holds at most 511 units and its end.
    std::array<char16_t, 512> name = {};
    if (acdbEntMake(end.get()) != RTKWORD || acedGetInput(name.data()) != RTNORM) {
        state.BuildError = 1;
        return;
    }
    GroupList insert;
    insert.text(0, u"INSERT")
        .text(2, name.data())
        .text(8, layerOrCurrent(layer))
        .point(10, x, y, z)
        .real(50, rotation);
    if (withData == 1) {
        insert.marker().text(1001, application).text(1005, handle);
    }
    makeEntity(insert);
}

} // namespace sorvan::plugin
