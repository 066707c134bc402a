// The evaluator of the host's LISP.
//
// Scope is dynamic: a function's arguments and its locals (after "/" in its
// parameter list) are bound on entry, locals starting as nil, and restored on
// exit, also when an error unwinds. Each symbol has a single value, which is
// also its function. On an error the function held by *error* is called with
// the message while the bindings of the failing call are still in place (not
// inside vl-catch-all-apply); the running program then ends.
//
// Limits keep a run bounded: evaluation depth (deep recursion or nesting is a
// "LISP stack overflow" error, never a crash), and optionally a number of
// evaluation steps and an allocation budget for untrusted text.
#pragma once

#include "LispBudget.h"
#include "LispError.h"
#include "LispFunctions.h"
#include "LispSymbols.h"
#include "LispValue.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadhost::lisp {

struct InterpreterLimits {
    int maxEvalDepth = 1000;
    std::uint64_t maxSteps = 0;        // 0: no limit
    std::uint64_t allocationUnits = 0; // 0: no limit; about one unit per cell or 16 characters
    std::size_t maxStringLength = 64u * 1024 * 1024;
    bool fileAccess = true; // load, findfile and open may touch the file system
};

// Outcome of running a piece of LISP text or a file.
struct RunResult {
    bool ok = true;
    Value value;            // value of the last form
    std::string error;      // message given to *error*
    std::string failedForm; // the innermost form being evaluated when the error arose
    std::string source;     // file or name of the text holding the failing top-level form
    int line = 0;           // line where that top-level form starts
};

class Interpreter {
public:
    explicit Interpreter(InterpreterLimits limits = {});
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    Symbol* intern(std::string_view name) { return symbols_.intern(name); }
    SymbolTable& symbols() { return symbols_; }
    void defineFunction(std::string_view name, BuiltinFunction function);
    void defineSpecialForm(std::string_view name, SpecialForm form);
    void setGlobal(std::string_view name, Value value) { intern(name)->value = std::move(value); }
    Value global(std::string_view name) { return intern(name)->value; }
    Value t() const { return Value::symbol(t_); }
    Value boolean(bool b) const { return b ? t() : Value(); }

    // Reads and evaluates every form of the text in order.
    RunResult evalText(std::string_view text, std::string_view sourceName = "text");
    // Loads a file as the load function does (support path, ".lsp" added).
    RunResult loadFile(const std::string& name);

    Value eval(const Value& form);
    Value evalBody(const Value& forms); // progn
    Value apply(const Value& function, std::vector<Value> args);
    // The function a value denotes when called: itself, a symbol's value, or a
    // lambda list; raises "bad function" otherwise.
    Value resolveFunction(const Value& function);
    Value makeLambda(std::string name, const Value& parameterList, const Value& body);

    // Counts one evaluation step against the step limit.
    void tick();

    [[noreturn]] void raise(const std::string& message);
    // Same, but neither vl-catch-all-apply nor *error* may intercept it.
    [[noreturn]] void raiseFatal(const std::string& message);

    // Output of princ, prin1, print and the host's messages; the host shows
    // \U+XXXX escapes as their characters.
    void setOutput(std::function<void(std::string_view)> sink) { output_ = std::move(sink); }
    void write(std::string_view text);

    // Asked for a symbol that has no function when it is called; may give it
    // one (functions made on demand) and return true.
    void setFunctionResolver(std::function<bool(Symbol*)> resolver) {
        resolver_ = std::move(resolver);
    }

    // System variables as the host keeps them, for the functions whose
    // defaults come from them (rtos); nil when no host gives a source.
    void setSystemVariableSource(std::function<Value(std::string_view)> source) {
        systemVariables_ = std::move(source);
    }
    Value systemVariable(std::string_view name) const {
        return systemVariables_ ? systemVariables_(name) : Value();
    }

    // Texts of alert calls, in order; each is also written to the output.
    const std::vector<std::string>& alerts() const { return alerts_; }
    void alert(const std::string& text);

    // Folders findfile and load search after the current folder, in order.
    // What findFile finds is named by its full path.
    std::vector<std::string>& searchPaths() { return searchPaths_; }
    std::optional<std::string> findFile(std::string_view name) const;
    // The file load reads: as findFile, with ".lsp" added to a name without extension.
    std::optional<std::string> findLoadFile(std::string_view name) const;
    const InterpreterLimits& limits() const { return limits_; }
    void checkStringLength(std::size_t length);

    // vl-catch-all-apply support.
    struct CatchScope {
        explicit CatchScope(Interpreter& in) : in_(in) { ++in_.catchDepth_; }
        ~CatchScope() { --in_.catchDepth_; }
        CatchScope(const CatchScope&) = delete;
        CatchScope& operator=(const CatchScope&) = delete;
        Interpreter& in_;
    };

    // Binds symbols for the life of the scope and restores them afterwards.
    class BindingScope {
    public:
        BindingScope() = default;
        BindingScope(const BindingScope&) = delete;
        BindingScope& operator=(const BindingScope&) = delete;
        ~BindingScope();
        void bind(Symbol* sym, Value value);

    private:
        std::vector<std::pair<Symbol*, Value>> saved_;
    };

private:
    friend struct EvalFrame;
    Value evalCall(const Value& form);
    Value functionOf(Symbol* sym);
    Value callUser(const UserFunction& f, std::vector<Value>& args);
    void handleError(LispError& e, const Value* form);
    void callErrorFunction(const std::string& message);
    RunResult runForms(std::string_view text, std::string_view sourceName);

    SymbolTable symbols_;
    Symbol* t_ = nullptr;
    Symbol* quote_ = nullptr;
    Symbol* lambda_ = nullptr;
    Symbol* error_ = nullptr;
    InterpreterLimits limits_;
    AllocationBudget budget_;
    std::function<void(std::string_view)> output_;
    std::vector<std::string> searchPaths_;
    std::function<Value(std::string_view)> systemVariables_;
    std::function<bool(Symbol*)> resolver_;
    std::vector<std::string> alerts_;

    int depth_ = 0;
    std::uint64_t steps_ = 0;
    int catchDepth_ = 0;
    bool inErrorFunction_ = false;
    std::vector<const Value*> forms_;

    struct SourcePosition {
        std::string source;
        int line = 0;
    };
    std::vector<SourcePosition> sources_;
    RunResult failure_;
};

void registerCoreFunctions(Interpreter& in);

} // namespace cadhost::lisp
