// Setters of system variables; a refusal is printed on the command line.
#include "CadSdkScreen.h"
#include "EntityAccess.h"
#include "EntityBuilders.h"

#include <string>

namespace sorvan::plugin {

namespace {

bool setVariable(std::u16string_view name, const ResultBuffer& value) {
    // The host needs a terminated string, which a view does not promise, hence the copy.
    const std::u16string variable(name);
    return acedSetVar(variable.c_str(), &value) == RTNORM;
}

} // namespace

void SetSysVarReal(std::u16string_view name, double value) {
    ResultBuffer item{nullptr, RTREAL, {}};
    item.value.real = value;
    if (!setVariable(name, item)) {
        const std::u16string variable(name);
        acutPrintf(u"\nError: Impossible to set variable <%s> to value <%0.5f>!", variable.c_str(),
                   value);
    }
}

void SetSysVarInt(std::u16string_view name, int value) {
    ResultBuffer item{nullptr, RTSHORT, {}};
    // The host receives 16 bits, so the value must lie between -32768 and 32767; the message
    // prints the value as it was passed.
    item.value.shortInt = std::int16_t(value);
    if (!setVariable(name, item)) {
        const std::u16string variable(name);
        acutPrintf(u"\nError: Impossible to set variable <%s> to value <%d>!", variable.c_str(),
                   value);
    }
}

void SetSysVarText(std::u16string_view name, std::u16string_view value) {
    // The buffer item only points into this copy, so the copy must live until the call has
    // returned.
    std::u16string text(value);
    ResultBuffer item{nullptr, RTSTR, {}};
    item.value.text = text.data();
    if (!setVariable(name, item)) {
        const std::u16string variable(name);
        acutPrintf(u"\nError: Impossible to set variable <%s> to value <%s>!", variable.c_str(),
                   text.c_str());
    }
}

void SetCurrentLinetype(std::u16string_view name) {
    // An unknown linetype is skipped without a message. Names are compared in upper case, so
    // "Dashed" does not replace a current "DASHED", and the variable is written only on a real
    // change.
    if (LinetypeExists(name) && UpperAscii(GetSysVarText(u"CELTYPE")) != UpperAscii(name)) {
        SetSysVarText(u"CELTYPE", name);
    }
}

} // namespace sorvan::plugin
