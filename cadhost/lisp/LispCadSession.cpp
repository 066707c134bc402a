/*
 * Joins one drawing, one interpreter and one command processor into a session in which LISP code
 * works on the drawing. The constructor gives the interpreter its system variable lookup and
 * registers the function groups; run and load then refresh the search paths before they hand over
 * to the interpreter. Commands, recorder calls and notes collect in vectors that callers read
 * afterwards.
 */
#include "LispCadSession.h"

#include "LispArgs.h"
#include "LispCommandProcessor.h"
#include "LispPrinter.h"

#include <filesystem>

namespace cadhost::lisp {

// Serves as the default initialiser of plotDevices, so a caller who assigns that field replaces
// this whole list instead of adding to it.
std::vector<PlotDevice> SessionOptions::defaultPlotDevices() {
    const std::vector<std::pair<std::string, std::string>> iso = {
        {"ISO_full_bleed_A4_(210.00_x_297.00_MM)", "ISO full bleed A4 (210.00 x 297.00 MM)"},
        {"ISO_full_bleed_A3_(297.00_x_420.00_MM)", "ISO full bleed A3 (297.00 x 420.00 MM)"},
        {"ISO_full_bleed_A2_(420.00_x_594.00_MM)", "ISO full bleed A2 (420.00 x 594.00 MM)"},
        {"ISO_full_bleed_A1_(594.00_x_841.00_MM)", "ISO full bleed A1 (594.00 x 841.00 MM)"},
        {"ISO_full_bleed_A0_(841.00_x_1189.00_MM)", "ISO full bleed A0 (841.00 x 1189.00 MM)"},
    };
    return {
        {"None", {}},
        {"DWG To PDF.pc3", iso},
        {"Microsoft Print to PDF", {{"A4", "A4"}, {"A3", "A3"}}},
    };
}

std::string PickSet::describe() const {
    return "<Selection set: " + std::to_string(set.size()) + ">";
}

// Members are initialised in declaration order, so options_ must stay ahead of in_, which reads
// options_.limits. The CommandProcessor receives *this before commands_ and the members after it
// exist, so its constructor must not touch them.
CadSession::CadSession(cadhost::Drawing drawing, SessionOptions options)
    : options_(std::move(options)), drawing_(std::move(drawing)), in_(options_.limits),
      commandProcessor_(std::make_unique<CommandProcessor>(*this)) {
    // Capturing this is possible because a session cannot be copied or assigned. An unknown
    // variable reads as nil, and points become lists of reals.
    in_.setSystemVariableSource([this](std::string_view name) -> Value {
        const std::optional<cadhost::SysVarValue> v = drawing_.getVar(name);
        if (!v) {
            return {};
        }
        if (const auto* i = std::get_if<std::int32_t>(&*v)) {
            return Value::integer(*i);
        }
        if (const auto* r = std::get_if<double>(&*v)) {
            return Value::real(*r);
        }
        if (const auto* s = std::get_if<std::string>(&*v)) {
            return makeString(*s);
        }
        if (const auto* p2 = std::get_if<cadhost::Point2>(&*v)) {
            return list({Value::real(p2->x), Value::real(p2->y)});
        }
        // Point3 is the one type left here. A type added to SysVarValue needs its own branch
        // above, because std::get throws on a mismatch.
        const auto& p3 = std::get<cadhost::Point3>(*v);
        return list({Value::real(p3.x), Value::real(p3.y), Value::real(p3.z)});
    });
    updateSearchPaths();
    registerEntityFunctions(*this);
    registerTableFunctions(*this);
    registerSelectionFunctions(*this);
    registerCommandFunctions(*this);
    registerActiveXFunctions(*this);
}

// Defined here because unique_ptr needs the complete CommandProcessor type to delete it, and the
// header only declares it.
CadSession::~CadSession() = default;

void CadSession::addSupportPath(const std::string& folder) {
    supportPaths_.push_back(folder);
    updateSearchPaths();
}

// Rebuilds the list from DWGPREFIX and then the support folders in the order they were added. It
// is cleared each time, so a path put straight into searchPaths() is lost at the next run or load.
void CadSession::updateSearchPaths() {
    std::vector<std::string>& paths = in_.searchPaths();
    paths.clear();
    const std::string prefix = textVariable("DWGPREFIX");
    if (!prefix.empty()) {
        paths.push_back(prefix);
    }
    paths.insert(paths.end(), supportPaths_.begin(), supportPaths_.end());
}

RunResult CadSession::run(std::string_view text, std::string_view source) {
    updateSearchPaths();
    return in_.evalText(text, source);
}

RunResult CadSession::load(const std::string& path) {
    updateSearchPaths();
    try {
        return in_.loadFile(path);
    } catch (LispError& e) {
        RunResult failed;
        failed.ok = false;
        failed.error = e.what();
        failed.source = path;
        return failed;
    }
}

void CadSession::addRecorder(const std::string& name, std::vector<Value> answers) {
    // Shared ownership lets copies of the function use up one common list. With answers 1 and 2,
    // three calls return 1, 2 and nil.
    auto remaining = std::make_shared<std::vector<Value>>(std::move(answers));
    const std::string function = upperAscii(name);
    in_.defineFunction(name, [this, remaining, function](Interpreter&, Args& a) {
        // The argument list is copied, since Args only refers to a vector owned elsewhere.
        recorderCalls_.push_back({function, a.values()});
        if (remaining->empty()) {
            return Value();
        }
        Value answer = remaining->front();
        remaining->erase(remaining->begin());
        return answer;
    });
}

std::string CadSession::pendingCommand() const {
    return commandProcessor_->pending();
}

void CadSession::cancelCommand() {
    commandProcessor_->cancel();
}

std::size_t CadSession::beginCommandRecord(const std::string& name) {
    commands_.push_back({name, {}, false});
    // Returns an index because a later push_back may move the records; a reference from
    // commandRecord lasts only until then.
    return commands_.size() - 1;
}

void CadSession::note(const std::string& text) {
    notes_.push_back(text);
}

Value CadSession::newPickSet(cadhost::SelectionSet set) {
    auto pickSet = std::make_shared<PickSet>();
    pickSet->set = std::move(set);
    return Value::object(Kind::PickSet, std::move(pickSet));
}

std::int32_t CadSession::integerVariable(std::string_view name, std::int32_t fallback) const {
    const std::optional<cadhost::SysVarValue> v = drawing_.getVar(name);
    const auto* i = v ? std::get_if<std::int32_t>(&*v) : nullptr;
    return i ? *i : fallback;
}

// No conversion takes place: a variable holding the integer 3 gives the fallback here, just as a
// real does in integerVariable.
double CadSession::realVariable(std::string_view name, double fallback) const {
    const std::optional<cadhost::SysVarValue> v = drawing_.getVar(name);
    const auto* r = v ? std::get_if<double>(&*v) : nullptr;
    return r ? *r : fallback;
}

std::string CadSession::textVariable(std::string_view name) const {
    const std::optional<cadhost::SysVarValue> v = drawing_.getVar(name);
    const auto* s = v ? std::get_if<std::string>(&*v) : nullptr;
    return s ? *s : std::string();
}

cadhost::Point3 CadSession::currentViewCentre() const {
    const std::optional<cadhost::SysVarValue> v = drawing_.getVar("VIEWCTR");
    const auto* p = v ? std::get_if<cadhost::Point3>(&*v) : nullptr;
    return p ? *p : cadhost::Point3{};
}

double CadSession::screenAspect() const {
    const std::optional<cadhost::SysVarValue> v = drawing_.getVar("SCREENSIZE");
    const auto* p = v ? std::get_if<cadhost::Point2>(&*v) : nullptr;
    // 1920 by 1080 gives about 1.78. Both sides must be positive, which also rules out division by
    // zero; otherwise 16:9 is assumed.
    return p && p->y > 0 && p->x > 0 ? p->x / p->y : 16.0 / 9.0;
}

} // namespace cadhost::lisp
