/*
 * Evaluates LISP text and finds the files it loads. runForms reads one top-level form at a time
 * and passes it to eval; lists go through evalCall and apply to a builtin or to callUser. Symbol
 * values are the shared state: a user function's call saves the old values, overwrites them and
 * puts them back on the way out. Errors travel as LispError: the first handler to see one records
 * it in failure_ and may call *error* before the stack unwinds, and the outermost runForms turns
 * it into a RunResult.
 */
#include "LispInterpreter.h"

#include "LispArgs.h"
#include "LispCoreFunctions.h"
#include "LispError.h"
#include "LispPrinter.h"
#include "LispReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace cadhost::lisp {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t maxShownForm = 300;

// Paths written for the other platform use backslashes; both separate here.
std::string portablePath(std::string_view name) {
    std::string path(name);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

// The error_code overload makes a missing or unreadable path count as no file instead of throwing.
bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

} // namespace

// One level of evaluation: counts depth and steps and remembers the form, so
// that an error can name the form that failed.
struct EvalFrame {
    EvalFrame(Interpreter& in, const Value* form) : in_(in) {
        // Tested before anything is changed, because a constructor that throws gets no destructor
        // call and depth_ would stay too high. With a limit of 1000, the 1001st nested call fails.
        if (in_.depth_ >= in_.limits_.maxEvalDepth) {
            in_.raise("LISP stack overflow");
        }
        ++in_.depth_;
        in_.forms_.push_back(form);
    }
    ~EvalFrame() {
        --in_.depth_;
        in_.forms_.pop_back();
    }
    EvalFrame(const EvalFrame&) = delete;
    EvalFrame& operator=(const EvalFrame&) = delete;
    Interpreter& in_;
};

Interpreter::Interpreter(InterpreterLimits limits) : limits_(limits) {
    t_ = intern("T");
    // T evaluates to itself. These symbols are interned once so that later code can recognise them
    // by comparing pointers.
    t_->value = Value::symbol(t_);
    quote_ = intern("QUOTE");
    lambda_ = intern("LAMBDA");
    error_ = intern("*ERROR*");
    budget_.unitsLeft = limits_.allocationUnits;
    output_ = [](std::string_view text) { std::cout << text << std::flush; };
    registerCoreFunctions(*this);
}

Interpreter::~Interpreter() {
    // Values may refer to each other through symbols; drop them before the
    // symbols themselves go.
    symbols_.forEach([](Symbol& s) { s.value = Value(); });
}

void Interpreter::defineFunction(std::string_view name, BuiltinFunction function) {
    auto b = std::make_shared<Builtin>();
    b->name = upperAscii(name);
    b->function = std::move(function);
    intern(name)->value = Value::object(Kind::Subr, std::move(b));
}

void Interpreter::defineSpecialForm(std::string_view name, SpecialForm form) {
    auto b = std::make_shared<Builtin>();
    b->name = upperAscii(name);
    // Only special is filled in, and evalCall tests it to decide whether the arguments are passed
    // on unevaluated.
    b->special = std::move(form);
    intern(name)->value = Value::object(Kind::Subr, std::move(b));
}

void Interpreter::raise(const std::string& message) {
    throw LispError(message);
}

// The fatal mark makes handleError skip *error*.
void Interpreter::raiseFatal(const std::string& message) {
    LispError e(message);
    e.fatal = true;
    throw e;
}

void Interpreter::write(std::string_view text) {
    if (output_) {
        output_(displayText(text));
    }
}

void Interpreter::alert(const std::string& text) {
    alerts_.push_back(text);
    write("[alert] " + text + "\n");
}

void Interpreter::checkStringLength(std::size_t length) {
    if (length > limits_.maxStringLength) {
        raise("string too long");
    }
}

Interpreter::BindingScope::~BindingScope() {
    // Newest first, so a symbol bound twice in one scope gets its oldest value back. A local
    // listed twice with outer value 5 saves 5, then nil; undoing in reverse ends with 5.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        it->first->value = std::move(it->second);
    }
}

void Interpreter::BindingScope::bind(Symbol* sym, Value value) {
    saved_.emplace_back(sym, std::move(sym->value));
    sym->value = std::move(value);
}

void Interpreter::tick() {
    // With no limit set nothing is counted. The count is not reset between runs, so the limit
    // covers all texts and files this interpreter evaluates.
    if (limits_.maxSteps != 0 && ++steps_ > limits_.maxSteps) {
        raiseFatal("evaluation step limit reached");
    }
}

Value Interpreter::eval(const Value& form) {
    tick();
    switch (form.kind()) {
    case Kind::Sym:
        return form.asSymbol()->value;
    case Kind::Cons:
        return evalCall(form);
    default:
        return form;
    }
}

// An empty body gives nil.
Value Interpreter::evalBody(const Value& forms) {
    Value result;
    for (const Value* cell = &forms; cell->isCons(); cell = &cell->cdr()) {
        result = eval(cell->car());
    }
    return result;
}

Value Interpreter::evalCall(const Value& form) {
    // Stands outside the try, so a stack overflow raised here is handled by the enclosing call,
    // and that call's form is the one reported.
    EvalFrame frame(*this, &form);
    try {
        const Value& head = form.car();
        Value function;
        if (head.isSymbol()) {
            function = functionOf(head.asSymbol());
        } else {
            function = eval(head);
        }
        // The function is found before any argument is evaluated, since a special form must
        // receive its arguments as written.
        if (function.kind() == Kind::Subr && function.as<Builtin>()->special) {
            return function.as<Builtin>()->special(*this, form.cdr());
        }
        std::vector<Value> args;
        for (const Value* cell = &form.cdr(); cell->isCons(); cell = &cell->cdr()) {
            args.push_back(eval(cell->car()));
        }
        return apply(function, std::move(args));
    } catch (LispError& e) {
        // The innermost call gets here first, while the bindings of the functions around it are
        // still in place. Outer calls then find the error already handled and just pass it on.
        handleError(e, &form);
        throw;
    }
}

Value Interpreter::functionOf(Symbol* sym) {
    // The resolver is asked only when the value is nil. It must store the function in the symbol
    // itself, because the value is read again below.
    if (sym->value.isNil() && !(resolver_ && resolver_(sym))) {
        raise("no function definition: " + sym->name());
    }
    return sym->value;
}

Value Interpreter::resolveFunction(const Value& function) {
    switch (function.kind()) {
    case Kind::Subr:
    case Kind::Usubr:
        return function;
    case Kind::Sym: {
        Value v = functionOf(function.asSymbol());
        // A symbol whose value is another symbol is refused. T holds itself, so following symbols
        // freely would never end.
        if (v.kind() == Kind::Subr || v.kind() == Kind::Usubr || v.isCons()) {
            return resolveFunction(v);
        }
        raise("no function definition: " + function.asSymbol()->name());
    }
    case Kind::Cons:
        // (lambda (args) body...) or the older ((args) body...).
        if (function.car().isSymbol() && function.car().asSymbol() == lambda_ &&
            function.cdr().isCons()) {
            return makeLambda("LAMBDA", function.cdr().car(), function.cdr().cdr());
        }
        if (function.car().isList()) {
            return makeLambda("LAMBDA", function.car(), function.cdr());
        }
        break;
    default:
        break;
    }
    raise("bad function: " + printValue(function, PrintStyle::Prin1, maxShownForm));
}

Value Interpreter::apply(const Value& function, std::vector<Value> args) {
    Value f = resolveFunction(function);
    if (f.kind() == Kind::Usubr) {
        return callUser(*f.as<UserFunction>(), args);
    }
    const Builtin& b = *f.as<Builtin>();
    // A special form cannot be applied, because the arguments arriving here are already evaluated.
    if (b.special) {
        raise("bad function: " + b.name);
    }
    Args a(*this, args);
    return b.function(*this, a);
}

Value Interpreter::callUser(const UserFunction& f, std::vector<Value>& args) {
    if (args.size() < f.parameters.size()) {
        raise("too few arguments");
    }
    if (args.size() > f.parameters.size()) {
        raise("too many arguments");
    }
    // Arguments were evaluated by the caller, so binding one cannot change another. For parameters
    // (a / b) called with 1, a becomes 1 and b nil; both get their old values back after the
    // body's result is computed.
    BindingScope scope;
    for (std::size_t i = 0; i < args.size(); ++i) {
        scope.bind(f.parameters[i], std::move(args[i]));
    }
    for (Symbol* local : f.locals) {
        scope.bind(local, Value());
    }
    return evalBody(f.body);
}

Value Interpreter::makeLambda(std::string name, const Value& parameterList, const Value& body) {
    auto f = std::make_shared<UserFunction>();
    f->name = std::move(name);
    if (!parameterList.isList()) {
        raise("bad argument list: " + printValue(parameterList, PrintStyle::Prin1, maxShownForm));
    }
    // Names before "/" become parameters and names after it locals: (a b / c) takes two arguments
    // and has one local. T is refused because binding it would change the truth value for
    // everything called.
    bool afterSlash = false;
    for (const Value* cell = &parameterList; !cell->isNil(); cell = &cell->cdr()) {
        if (!cell->isCons() || !cell->car().isSymbol() || cell->car().asSymbol() == t_) {
            raise("bad argument list: " +
                  printValue(parameterList, PrintStyle::Prin1, maxShownForm));
        }
        Symbol* s = cell->car().asSymbol();
        if (s->name() == "/" && !afterSlash) {
            afterSlash = true;
            continue;
        }
        auto has = [s](const std::vector<Symbol*>& v) {
            return std::find(v.begin(), v.end(), s) != v.end();
        };
        if (has(f->parameters)) {
            raise("bad argument list in " + f->name + ": " + s->name() +
                  (afterSlash ? " is both an argument and a local variable"
                              : " is an argument twice"));
        }
        (afterSlash ? f->locals : f->parameters).push_back(s);
    }
    f->body = body;
    return Value::object(Kind::Usubr, std::move(f));
}

void Interpreter::handleError(LispError& e, const Value* form) {
    if (e.handled) {
        return;
    }
    e.handled = true;
    // Recorded before *error* can run, and also for errors that will be caught, with the position
    // of the innermost text being run.
    failure_ = RunResult{};
    failure_.ok = false;
    failure_.error = e.what();
    failure_.failedForm = form ? printValue(*form, PrintStyle::Prin1, maxShownForm) : "";
    if (!sources_.empty()) {
        failure_.source = sources_.back().source;
        failure_.line = sources_.back().line;
    }
    // A failure inside *error* must not call *error* again, or a faulty handler would recurse.
    if (e.fatal || catchDepth_ > 0 || inErrorFunction_) {
        return;
    }
    callErrorFunction(e.what());
}

void Interpreter::callErrorFunction(const std::string& message) {
    Value handler = error_->value;
    if (handler.isNil()) {
        write("; error: " + message + "\n");
        return;
    }
    inErrorFunction_ = true;
    // A failing handler passes through handleError and overwrites failure_, so the first error is
    // kept here and put back for the final result.
    const RunResult original = failure_;
    try {
        apply(handler, {makeString(message)});
    } catch (LispError& inner) {
        // An error inside *error* only gets reported; the program ends anyway.
        write("; error: " + std::string(inner.what()) + "\n");
    }
    failure_ = original;
    inErrorFunction_ = false;
}

// Each form is evaluated before the next is read, so "(setq a 1) (" sets a before the unfinished
// form is reported. When another run is active an error is thrown rather than returned, and
// callers must allow for both.
RunResult Interpreter::runForms(std::string_view text, std::string_view sourceName) {
    BudgetScope budget(limits_.allocationUnits != 0 ? &budget_ : nullptr);
    sources_.push_back({std::string(sourceName), 1});
    RunResult result;
    Reader reader(symbols_, text, limits_.maxEvalDepth, limits_.maxStringLength);
    try {
        for (;;) {
            sources_.back().line = reader.line();
            std::optional<Value> form = reader.next();
            if (!form) {
                break;
            }
            sources_.back().line = reader.formLine();
            result.value = eval(*form);
        }
    } catch (LispError& e) {
        // Errors raised outside any call, such as those from the reader, arrive unhandled and have
        // no form to show, so the reader's current line is given instead.
        if (!e.handled) {
            handleError(e, nullptr);
            failure_.line = reader.line();
        }
        sources_.pop_back();
        if (!sources_.empty()) {
            throw; // a nested load: the caller's frames see the error too
        }
        return failure_;
    }
    sources_.pop_back();
    return result;
}

RunResult Interpreter::evalText(std::string_view text, std::string_view sourceName) {
    return runForms(text, sourceName);
}

// A file that cannot be found or opened raises a LispError from here, even when no run is active;
// only errors in its content can come back as a RunResult.
RunResult Interpreter::loadFile(const std::string& name) {
    if (!limits_.fileAccess) {
        raise("LOAD failed: \"" + name + "\"");
    }
    const std::optional<std::string> path = findLoadFile(name);
    if (!path) {
        raise("LOAD failed: \"" + name + "\"");
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        raise("LOAD failed: \"" + name + "\"");
    }
    std::ostringstream content;
    content << in.rdbuf();
    return runForms(content.str(), *path);
}

std::optional<std::string> Interpreter::findLoadFile(std::string_view name) const {
    std::string wanted = portablePath(name);
    // Only a name without any extension is completed: "tools" becomes tools.lsp, but "tools.v2" is
    // searched as written.
    if (fs::path(wanted).extension().empty()) {
        wanted += ".lsp";
    }
    return findFile(wanted);
}

std::optional<std::string> Interpreter::findFile(std::string_view name) const {
    if (!limits_.fileAccess || name.empty()) {
        return std::nullopt;
    }
    const fs::path wanted(portablePath(name));
    // A drawing cannot be read here; a block file NAME.dwg is found when
    // NAME.dxf lies beside it, and the name found keeps its ".dwg".
    auto exists = [](const fs::path& p) {
        if (isFile(p)) {
            return true;
        }
        std::string ext = lowerAscii(p.extension().string());
        return ext == ".dwg" && isFile(fs::path(p).replace_extension(".dxf"));
    };
    // What is found is named by its full path, as the hosts name it.
    auto fullPath = [](const fs::path& p) {
        std::error_code error;
        const fs::path full = fs::absolute(p, error);
        return (error ? p : full).lexically_normal().string();
    };
    // A name with a folder is tried in that place only. A bare name is tried in the current
    // folder, then in searchPaths_ in order, and the first hit wins.
    if (wanted.has_parent_path() || wanted.is_absolute()) {
        return exists(wanted) ? std::optional<std::string>(fullPath(wanted)) : std::nullopt;
    }
    std::vector<fs::path> folders{fs::path(".")};
    for (const std::string& folder : searchPaths_) {
        folders.emplace_back(portablePath(folder));
    }
    for (const fs::path& folder : folders) {
        fs::path candidate = folder / wanted;
        if (exists(candidate)) {
            return fullPath(candidate);
        }
    }
    return std::nullopt;
}

// Runs inside the constructor, so the resolver, search paths and system variable source are not
// yet set. If two groups define the same name, the later one replaces the earlier.
void registerCoreFunctions(Interpreter& in) {
    registerSpecialForms(in);
    registerMathFunctions(in);
    registerListFunctions(in);
    registerStringFunctions(in);
    registerControlFunctions(in);
    registerOutputFunctions(in);
    registerFileFunctions(in);
}

} // namespace cadhost::lisp
