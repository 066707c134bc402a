/*
 * Owns the single state object and builds result-buffer chains one group at a time. A reference
 * from pluginState() ends with the next reset or destroy, so it has to be fetched anew afterwards.
 * The typed GroupList methods each build one group and pass it to append, where the head owns the
 * whole chain and the tail only marks its end.
 */
#include "PluginState.h"

namespace sorvan::plugin {

namespace {

std::unique_ptr<PluginState>& stateHolder() {
    static std::unique_ptr<PluginState> state;
    return state;
}

} // namespace

PluginState& pluginState() {
    std::unique_ptr<PluginState>& state = stateHolder();
    if (!state) {
        state = std::make_unique<PluginState>();
    }
    return *state;
}

void resetPluginState() {
    stateHolder() = std::make_unique<PluginState>();
}

void destroyPluginState() {
    stateHolder().reset();
}

GroupList& GroupList::append(ResultBuffer* item) {
    // A group that could not be built is skipped; the chain stays intact.
    if (!item) {
        return *this;
    }
    if (tail_) {
        tail_->next = item;
    } else {
        head_.reset(item);
    }
    tail_ = item;
    return *this;
}

GroupList& GroupList::text(int code, std::u16string_view value) {
    // A view need not end in a terminator, which the C-style call needs.
    const std::u16string copy(value);
    // A plain 0 would end acutBuildList's arguments, so group code 0 goes in as RTDXF0.
    return append(acutBuildList(code == 0 ? int(RTDXF0) : code, copy.c_str(), 0));
}

GroupList& GroupList::shortInt(int code, int value) {
    return append(acutBuildList(code, value, 0));
}

GroupList& GroupList::longInt(int code, std::int32_t value) {
    return append(acutBuildList(code, value, 0));
}

GroupList& GroupList::real(int code, double value) {
    return append(acutBuildList(code, value, 0));
}

GroupList& GroupList::point(int code, double x, double y, double z) {
    const SdkPoint p = {x, y, z};
    return append(acutBuildList(code, p, 0));
}

GroupList& GroupList::marker() {
    return append(acutBuildList(-3, 0));
}

GroupList& GroupList::name(int type, const SdkName value) {
    return append(acutBuildList(type, value, 0));
}

GroupList& GroupList::bracket(int type) {
    return append(acutBuildList(type, 0));
}

} // namespace sorvan::plugin
