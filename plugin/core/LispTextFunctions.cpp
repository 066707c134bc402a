// Text functions: whether a value is a string, a character from its code.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "LispHandlers.h"

namespace sorvan::plugin {

int qvrt() {
    acedRetNil();
    ArgumentReader args;
    std::u16string text;
    if (args.text(text)) {
        acedRetT();
    }
    return RTNORM;
}

int qvch() {
    acedRetNil();
    ArgumentReader args;
    std::int16_t code = 0;
    if (!args.integer(code)) {
        return RTERROR;
    }
    const char16_t text[2] = {char16_t(std::uint16_t(code)), 0};
    acedRetStr(text);
    return RTNORM;
}

} // namespace sorvan::plugin
