// Texts of entities named by their place after a given one, and the text of
// a TEXT entity replaced in the drawing.
#include "EntityAccess.h"
#include "GroupSetters.h"

#include "WideNumber.h"

namespace sorvan::plugin {

namespace {

// Group 1 of the entity steps places after name; "" when there is none.
std::u16string textAfter(const SdkName name, int steps) {
    SdkName entity = {name[0], name[1]};
    for (int step = 0; step < steps; ++step) {
        SdkName next = {0, 0};
        if (acdbEntNext(entity, next) != RTNORM) {
            return u"";
        }
        entity[0] = next[0];
        entity[1] = next[1];
    }
    const ResultList list(acdbEntGet(entity));
    return GetListText(list.get(), 1);
}

} // namespace

std::u16string GetNextEntityText(const SdkName name) {
    return textAfter(name, 1);
}

double GetSecondNextEntityNumber(const SdkName name) {
    return WideToRealOr(textAfter(name, 2), 0.0);
}

int ReplaceEntityText(const SdkName name, std::u16string_view text) {
    const ResultList list(acdbEntGet(name));
    if (GetListText(list.get(), 0) != u"TEXT" || !SetListText(list.get(), 1, text)) {
        return 0;
    }
    return acdbEntMod(list.get()) == RTNORM ? 1 : 0;
}

} // namespace sorvan::plugin
