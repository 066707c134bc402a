// The SDK's calls on the current drawing: entities, symbol tables,
// selection sets, system variables, commands and input. Each runs the host's
// LISP function of the same work, so that the SDK and LISP behave alike;
// entity lists are read from the drawing as entget reads them, without the
// LISP list between.
#include "CadSdk.h"
#include "LispCadSession.h"
#include "LispPrinter.h"
#include "SdkEntityLists.h"
#include "SdkHost.h"
#include "SdkText.h"
#include "SdkValues.h"

#include <cstdarg>
#include <cstring>

using cadhost::lisp::Kind;
using cadhost::lisp::Value;
using cadhost::sdk::Host;

namespace {

Value text(const char16_t* t) {
    return cadhost::lisp::makeString(cadhost::sdk::toLispText(t ? t : u""));
}

// A null name, or one whose first word is zero, becomes nil, so entnext and entdel are still
// called and LISP decides what nil means.
Value ename(const SdkName name) {
    return name && name[0] != 0 ? Value::ename(std::uint64_t(name[0])) : Value();
}

// A name result: RTNORM with the name set, RTERROR for nil.
int nameResult(const std::optional<Value>& value, SdkName result) {
    // A call that failed and one that gave nil or another kind of value end alike here, and result
    // keeps what it held.
    if (!value || value->kind() != Kind::Ename) {
        return RTERROR;
    }
    result[0] = std::int64_t(value->asEname());
    result[1] = 0;
    return RTNORM;
}

int setResult(const std::optional<Value>& value, SdkName result) {
    if (!value || value->kind() != Kind::PickSet) {
        return RTERROR;
    }
    // A plug-in holds a set only by number: the host keeps the LISP value, and a set it already
    // lists gets the same number again.
    result[0] = Host::instance().nameOfSet(*value);
    result[1] = 0;
    return RTNORM;
}

int succeeded(const std::optional<Value>& value) {
    return value && value->truthy() ? RTNORM : RTERROR;
}

// Nothing for a null name, a number outside those given out and a set already freed, since
// setOfName answers nil for the last two.
std::optional<Value> set(const SdkName name) {
    Value v = name ? Host::instance().setOfName(name[0]) : Value();
    return v.isNil() ? std::nullopt : std::optional<Value>(v);
}

// The values of a result-buffer list: RTSTR texts, the others as LISP has them.
std::optional<std::vector<Value>> values(const ResultBuffer* list) {
    Host& host = Host::instance();
    if (!host.currentDocument()) {
        return std::nullopt;
    }
    const auto v = cadhost::sdk::listValue(list, host.currentDocument()->interpreter(), host);
    if (!v) {
        return std::nullopt;
    }
    return cadhost::lisp::listItems(*v);
}

// entget's list of the entity as buffers, read straight from the drawing.
ResultBuffer* entityList(const SdkName entity, const std::vector<std::string>& applications) {
    cadhost::lisp::CadSession* document = Host::instance().currentDocument();
    if (!document || !entity || entity[0] == 0) {
        return nullptr;
    }
    const cadhost::EntityName name{static_cast<std::uint32_t>(entity[0])};
    cadhost::sdk::DrawingListBuffers buffers;
    const bool found = document->drawing().visitList(
        name, applications, [&buffers](const cadhost::Group& group) { buffers.add(group); });
    // The caller owns the released list and frees it with acutRelRb. When the entity is not found,
    // whatever was collected goes with the local object.
    return found ? buffers.take().release() : nullptr;
}

// The size counts UTF-16 units with the ending zero: the text "ab" needs 3, and with a size of 2
// nothing is written.
int copyText(const std::string& lispText, char16_t* out, std::size_t size) {
    const std::u16string t = cadhost::sdk::toSdkText(lispText);
    if (!out || t.size() + 1 > size) {
        return RTERROR;
    }
    std::memcpy(out, t.c_str(), (t.size() + 1) * sizeof(char16_t));
    return RTNORM;
}

} // namespace

extern "C" {

ResultBuffer* acdbEntGet(const SdkName entity) {
    return entityList(entity, {});
}

ResultBuffer* acdbEntGetX(const SdkName entity, const ResultBuffer* applications) {
    const auto names = values(applications);
    if (!names) {
        return nullptr;
    }
    std::vector<std::string> patterns;
    for (const Value& name : *names) {
        // One buffer that is no text spoils the whole request: null comes back, not a list for the
        // remaining applications.
        if (!name.isString()) {
            return nullptr;
        }
        patterns.push_back(cadhost::lisp::displayText(name.asString()));
    }
    return entityList(entity, patterns);
}

int acdbEntMake(const ResultBuffer* list) {
    Host& host = Host::instance();
    // A null list calls entmake without arguments and reports RTNORM whatever comes of it.
    if (!list) {
        host.callLisp("entmake", {});
        return RTNORM;
    }
    const auto groups = cadhost::sdk::entityListValue(list);
    if (!groups) {
        return RTERROR;
    }
    const auto made = host.callLisp("entmake", {*groups});
    // A text is an answer that the return code cannot carry, so it is kept in lastInput, where the
    // plug-in fetches it with acedGetInput after seeing RTKWORD.
    if (made && made->isString()) {
        host.lastInput = cadhost::sdk::toSdkText(made->asString());
        return RTKWORD;
    }
    return succeeded(made);
}

int acdbEntMod(const ResultBuffer* list) {
    const auto groups = cadhost::sdk::entityListValue(list);
    return groups ? succeeded(Host::instance().callLisp("entmod", {*groups})) : RTERROR;
}

int acdbEntDel(const SdkName entity) {
    return succeeded(Host::instance().callLisp("entdel", {ename(entity)}));
}

int acdbEntLast(SdkName result) {
    return nameResult(Host::instance().callLisp("entlast", {}), result);
}

int acdbEntNext(const SdkName entity, SdkName result) {
    return nameResult(Host::instance().callLisp("entnext", {ename(entity)}), result);
}

int acdbHandEnt(const char16_t* handle, SdkName result) {
    return nameResult(Host::instance().callLisp("handent", {text(handle)}), result);
}

ResultBuffer* acdbTblSearch(const char16_t* table, const char16_t* name, int setNext) {
    Host& host = Host::instance();
    std::vector<Value> arguments = {text(table), text(name)};
    // LISP's T stands for a true setNext. It comes from an interpreter, so it is added only when a
    // drawing is current; without one callLisp gives nothing anyway.
    if (setNext && host.currentDocument()) {
        arguments.push_back(host.currentDocument()->interpreter().t());
    }
    const auto record = host.callLisp("tblsearch", std::move(arguments));
    return record && record->truthy() ? cadhost::sdk::entityListBuffers(*record).release()
                                      : nullptr;
}

int acedSSGet(const char16_t* mode, const void* point1, const void* point2,
              const ResultBuffer* filter, SdkName result) {
    // Only the mode "X" without points is served. The comparison is exact, so a lower-case "x",
    // another mode or a given point returns RTERROR before LISP is called.
    if (!mode || std::u16string_view(mode) != u"X" || point1 || point2) {
        return RTERROR;
    }
    std::vector<Value> arguments = {text(mode)};
    if (filter) {
        const auto groups = cadhost::sdk::entityListValue(filter);
        if (!groups) {
            return RTERROR;
        }
        arguments.push_back(*groups);
    }
    return setResult(Host::instance().callLisp("ssget", std::move(arguments)), result);
}

int acedSSLength(const SdkName name, std::int32_t* length) {
    const auto s = set(name);
    const auto n = s ? Host::instance().callLisp("sslength", {*s}) : std::nullopt;
    if (!n || !n->isNumber() || !length) {
        return RTERROR;
    }
    *length = std::int32_t(n->asNumber());
    return RTNORM;
}

int acedSSName(const SdkName name, std::int32_t index, SdkName entity) {
    const auto s = set(name);
    return s ? nameResult(Host::instance().callLisp("ssname", {*s, Value::integer(index)}), entity)
             : RTERROR;
}

int acedSSAdd(const SdkName entity, const SdkName name, SdkName result) {
    Host& host = Host::instance();
    std::vector<Value> arguments;
    // The arguments choose the form of the call: no entity gives (ssadd), even when a set is
    // named; an entity alone gives (ssadd ENTITY); both give (ssadd ENTITY SET). A nonzero set
    // name that the host does not know is an error, not a request for a new set.
    if (entity && entity[0] != 0) {
        arguments.push_back(ename(entity));
        if (name && name[0] != 0) {
            const auto s = set(name);
            if (!s) {
                return RTERROR;
            }
            arguments.push_back(*s);
        }
    }
    return setResult(host.callLisp("ssadd", std::move(arguments)), result);
}

int acedSSDel(const SdkName entity, const SdkName name) {
    const auto s = set(name);
    return s ? succeeded(Host::instance().callLisp("ssdel", {ename(entity), *s})) : RTERROR;
}

int acedSSFree(const SdkName name) {
    // This check also covers a null name, so name[0] can be read below, and it makes a second free
    // of the same set return RTERROR.
    if (!set(name)) {
        return RTERROR;
    }
    Host::instance().freeSet(name[0]);
    return RTNORM;
}

int acedGetVar(const char16_t* name, ResultBuffer* result) {
    Host& host = Host::instance();
    const auto value = host.callLisp("getvar", {text(name)});
    if (!value || value->isNil() || !result) {
        return RTERROR;
    }
    ResultList item = cadhost::sdk::toResultList({*value}, host);
    // A single buffer cannot hold a list, which begins with RTLB, so a variable with such a value
    // gives RTERROR.
    if (!item || item->type == RTLB) {
        return RTERROR;
    }
    result->type = item->type;
    result->value = item->value;
    item->type = RTNIL; // the text, if any, now belongs to result
    return RTNORM;
}

int acedSetVar(const char16_t* name, const ResultBuffer* value) {
    Host& host = Host::instance();
    if (!value || !host.currentDocument()) {
        return RTERROR;
    }
    const auto v = cadhost::sdk::itemValue(*value, host.currentDocument()->interpreter(), host);
    return v ? succeeded(host.callLisp("setvar", {text(name), *v})) : RTERROR;
}

int acedCommandS(int type, ...) {
    va_list arguments;
    va_start(arguments, type);
    std::vector<Value> words;
    bool valid = true;
    // Walks pairs of type and value up to 0 or RTNONE: RTSTR, u"LINE", RTPOINT, p, 0 gives the
    // words "LINE" and (x y). The type tells how to read the argument after it, so nothing can be
    // read past an unknown type: valid then ends the loop, and the step takes no further argument.
    for (; type != 0 && type != RTNONE && valid; type = valid ? va_arg(arguments, int) : 0) {
        switch (type) {
        case RTSTR:
            words.push_back(text(va_arg(arguments, const char16_t*)));
            break;
        case RTSHORT:
            // A short passed through "..." arrives as an int, so it must be read as one.
            words.push_back(Value::integer(va_arg(arguments, int)));
            break;
        case RTLONG:
            words.push_back(Value::integer(va_arg(arguments, std::int32_t)));
            break;
        case RTREAL:
            words.push_back(Value::real(va_arg(arguments, double)));
            break;
        case RTPOINT:
        case RT3DPOINT: {
            const double* p = va_arg(arguments, const double*);
            std::vector<Value> coordinates = {Value::real(p[0]), Value::real(p[1])};
            if (type == RT3DPOINT) {
                coordinates.push_back(Value::real(p[2]));
            }
            words.push_back(cadhost::lisp::list(std::move(coordinates)));
            break;
        }
        case RTENAME:
            words.push_back(ename(va_arg(arguments, const std::int64_t*)));
            break;
        default:
            valid = false;
            break;
        }
    }
    va_end(arguments);
    // What counts is that the call came through, not that its result is true: a nil from command
    // still gives RTNORM. After an unknown type command is not run at all, not even with the words
    // read so far.
    return valid && Host::instance().callLisp("command", std::move(words)) ? RTNORM : RTERROR;
}

int acedGetInput(char16_t* result) {
    const std::u16string& input = Host::instance().lastInput;
    if (!result) {
        return RTERROR;
    }
    std::memcpy(result, input.c_str(), (input.size() + 1) * sizeof(char16_t));
    return RTNORM;
}

int acedUsrBrk() {
    Host& host = Host::instance();
    // With breakAfter at 3 and a fresh count, the first two calls give 0, the third 1 and the
    // fourth 0 again, as the count has then passed it. With breakAfter at 0 no break comes and
    // calls are not counted.
    return host.breakAfter > 0 && ++host.breakChecks == host.breakAfter ? 1 : 0;
}

int acedPostCommand(const char16_t* text) {
    // The text runs at once when neither a plug-in function nor earlier posted input is running,
    // and otherwise waits its turn. RTNORM says only that it was accepted.
    Host::instance().postCommand(text ? cadhost::sdk::toLispText(text) : std::string());
    return RTNORM;
}

int acedTextBox(const ResultBuffer* entity, SdkPoint lowerLeft, SdkPoint upperRight) {
    const auto groups = cadhost::sdk::entityListValue(entity);
    const auto box = groups ? Host::instance().callLisp("textbox", {*groups}) : std::nullopt;
    if (!box || !box->isCons()) {
        return RTERROR;
    }
    const std::vector<Value> corners = cadhost::lisp::listItems(*box);
    for (std::size_t i = 0; i < 3; ++i) {
        lowerLeft[i] = cadhost::lisp::listItems(corners[0])[i].asNumber();
        upperRight[i] = cadhost::lisp::listItems(corners[1])[i].asNumber();
    }
    return RTNORM;
}

int acdbRToS(double value, int mode, int precision, char16_t* result, std::size_t resultSize) {
    const auto t = Host::instance().callLisp(
        "rtos", {Value::real(value), Value::integer(mode), Value::integer(precision)});
    return t && t->isString() ? copyText(t->asString(), result, resultSize) : RTERROR;
}

int acedFindFile(const char16_t* name, char16_t* result, std::size_t resultSize) {
    const auto path = Host::instance().callLisp("findfile", {text(name)});
    return path && path->isString() ? copyText(path->asString(), result, resultSize) : RTERROR;
}

int acedSetStatusBarProgressMeter(const char16_t* label, int, int) {
    Host& host = Host::instance();
    // A new start replaces the whole meter, so positions recorded for an earlier one are dropped.
    // The two integer arguments are not used, and later positions are kept unscaled.
    host.progressMeter = {true, cadhost::sdk::toLispText(label ? label : u""), {}};
    host.report("meter start " + host.progressMeter.label);
    return 0;
}

int acedSetStatusBarProgressMeterPos(int position) {
    Host& host = Host::instance();
    // Positions count only between a start and acedRestoreStatusBar; outside that span nothing is
    // recorded or reported.
    if (!host.progressMeter.visible) {
        return -1;
    }
    host.progressMeter.positions.push_back(position);
    host.report("meter " + std::to_string(position));
    return 0;
}

void acedRestoreStatusBar() {
    // This only hides the meter: its label and positions can still be read from the host until the
    // next start.
    Host::instance().progressMeter.visible = false;
}

} // extern "C"
