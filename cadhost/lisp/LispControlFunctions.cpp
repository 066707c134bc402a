// Calling functions (apply, mapcar, eval), symbols and types, ending a
// program, catching errors, loading files.
#include "LispArgs.h"
#include "LispCoreFunctions.h"
#include "LispError.h"
#include "LispFunctions.h"
#include "LispInterpreter.h"
#include "LispPrinter.h"

namespace cadhost::lisp {

namespace {

// A null result stands for nil, which has no type name; the "type" function turns it into nil.
const char* typeName(const Value& v) {
    switch (v.kind()) {
    case Kind::Nil:
        return nullptr;
    case Kind::Int:
        return "INT";
    case Kind::Real:
        return "REAL";
    case Kind::Str:
        return "STR";
    case Kind::Sym:
        return "SYM";
    case Kind::Cons:
        return "LIST";
    case Kind::Ename:
        return "ENAME";
    case Kind::PickSet:
        return "PICKSET";
    case Kind::File:
        return "FILE";
    case Kind::Subr:
        return "SUBR";
    case Kind::Usubr:
        return "USUBR";
    case Kind::VlaObject:
        return "VLA-OBJECT";
    case Kind::Variant:
        return "VARIANT";
    case Kind::SafeArray:
        return "SAFEARRAY";
    case Kind::CatchAllError:
        return "VL-CATCH-ALL-APPLY-ERROR";
    }
    return nullptr;
}

// mapcar over one or more lists, stopping at the shortest.
Value mapcar(Interpreter& in, Args& a) {
    // At least one list is required: with no cells, the loop below would have nothing to stop it.
    a.expect(2, -1);
    // Each pointer walks along one argument list in place, so the lists are not copied.
    std::vector<const Value*> cells;
    for (std::size_t i = 1; i < a.size(); ++i) {
        cells.push_back(&a.list(i));
    }
    std::vector<Value> results;
    for (;;) {
        std::vector<Value> callArgs;
        for (const Value*& cell : cells) {
            if (!cell->isCons()) {
                // Arguments already gathered for this round are dropped. With (1 2 3) and (10 20)
                // the function gets (1 10) and (2 20); the third round takes 3, finds the second
                // list used up and returns two results.
                return list(std::move(results));
            }
            callArgs.push_back(cell->car());
            cell = &cell->cdr();
        }
        in.tick();
        results.push_back(in.apply(a[0], std::move(callArgs)));
    }
}

// vl-some and vl-every: the predicate over the lists side by side.
Value someOrEvery(Interpreter& in, Args& a, bool every) {
    // Walks the lists as mapcar does, but keeps no results and stops as soon as one predicate
    // result settles the answer.
    a.expect(2, -1);
    std::vector<const Value*> cells;
    for (std::size_t i = 1; i < a.size(); ++i) {
        cells.push_back(&a.list(i));
    }
    for (;;) {
        std::vector<Value> callArgs;
        for (const Value*& cell : cells) {
            if (!cell->isCons()) {
                // Running out of lists means that nothing settled it: vl-every gives T and vl-some
                // gives nil. An empty list therefore yields these at once, without calling the
                // predicate.
                return every ? in.t() : Value();
            }
            callArgs.push_back(cell->car());
            cell = &cell->cdr();
        }
        Value r = in.apply(a[0], std::move(callArgs));
        if (every && r.isNil()) {
            return {};
        }
        if (!every && r.truthy()) {
            // vl-some hands back the predicate's own value, not just T, so a program can use what
            // was found.
            return r;
        }
    }
}

// Reads the first argument without a check, so callers must run expect() first.
const CatchAllError* catchAllError(Args& a) {
    return a[0].kind() == Kind::CatchAllError ? a[0].as<CatchAllError>() : nullptr;
}

} // namespace

// Each function here checks its argument count with expect() before it reads an argument, which
// keeps the indexes that follow in range.
void registerControlFunctions(Interpreter& in) {
    in.defineFunction("apply", [](Interpreter& in, Args& a) {
        a.expect(2, 2);
        return in.apply(a[0], listItems(a.list(1)));
    });
    in.defineFunction("mapcar", mapcar);
    in.defineFunction("vl-some",
                      [](Interpreter& in, Args& a) { return someOrEvery(in, a, false); });
    in.defineFunction("vl-every",
                      [](Interpreter& in, Args& a) { return someOrEvery(in, a, true); });
    in.defineFunction("eval", [](Interpreter& in, Args& a) {
        a.expect(1, 1);
        return in.eval(a[0]);
    });
    in.defineFunction("set", [](Interpreter&, Args& a) {
        a.expect(2, 2);
        // Writes the symbol's value field directly; vl-symbol-value and boundp read the same
        // field.
        a.symbol(0)->value = a[1];
        return a[1];
    });
    in.defineFunction("type", [](Interpreter& in, Args& a) {
        a.expect(1, 1);
        const char* name = typeName(a[0]);
        return name ? Value::symbol(in.intern(name)) : Value();
    });
    in.defineFunction("boundp", [](Interpreter& in, Args& a) {
        a.expect(1, 1);
        // A symbol whose value is nil counts as unbound, and an argument that is no symbol gives
        // false instead of an error.
        return in.boolean(a[0].isSymbol() && a[0].asSymbol()->value.truthy());
    });
    in.defineFunction("vl-symbolp", [](Interpreter& in, Args& a) {
        a.expect(1, 1);
        return in.boolean(a[0].isSymbol());
    });
    in.defineFunction("vl-symbol-name", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        return makeString(a.symbol(0)->name());
    });
    in.defineFunction("vl-symbol-value", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        return a.symbol(0)->value;
    });
    auto isNull = [](Interpreter& in, Args& a) {
        a.expect(1, 1);
        return in.boolean(a[0].isNil());
    };
    in.defineFunction("not", isNull);
    in.defineFunction("null", isNull);
    in.defineFunction("eq", [](Interpreter& in, Args& a) {
        a.expect(2, 2);
        return in.boolean(a[0].identical(a[1]));
    });
    // The return type is spelled out because the body has no return statement to deduce it from.
    auto quit = [](Interpreter& in, Args& a) -> Value {
        a.expect(0, 0);
        in.raise("quit / exit abort");
    };
    in.defineFunction("exit", quit);
    in.defineFunction("quit", quit);

    // Turns an error raised by the called function into an ordinary value, which the two functions
    // below recognise and read.
    in.defineFunction("vl-catch-all-apply", [](Interpreter& in, Args& a) {
        a.expect(2, 2);
        std::vector<Value> callArgs = listItems(a.list(1));
        // Declared outside the try block, so the scope is still open while the handler runs and
        // closes when the function returns.
        Interpreter::CatchScope scope(in);
        try {
            return in.apply(a[0], std::move(callArgs));
        } catch (LispError& e) {
            // A fatal error must pass through, or a program could hold up its own ending by
            // catching it. Exceptions of other types are not caught here either.
            if (e.fatal) {
                throw;
            }
            return Value::object(Kind::CatchAllError, std::make_shared<CatchAllError>(e.what()));
        }
    });
    in.defineFunction("vl-catch-all-error-p", [](Interpreter& in, Args& a) {
        a.expect(1, 1);
        return in.boolean(catchAllError(a) != nullptr);
    });
    in.defineFunction("vl-catch-all-error-message", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        const CatchAllError* e = catchAllError(a);
        if (e == nullptr) {
            // The line after this block reads through e, so it depends on badType() not returning.
            a.badType("vl-catch-all-apply-error:", 0);
        }
        return makeString(e->message);
    });

    in.defineFunction("load", [](Interpreter& in, Args& a) {
        a.expect(1, 2);
        const std::string& name = a.string(0);
        // The second argument replaces the result only when the file is not found: (load "x"
        // "none") then gives "none". An error inside a file that was found is not replaced by it.
        if (a.has(1) && !in.findLoadFile(name)) {
            return a[1];
        }
        return in.loadFile(name).value;
    });
    in.defineFunction("findfile", [](Interpreter& in, Args& a) {
        a.expect(1, 1);
        std::optional<std::string> path = in.findFile(a.string(0));
        return path ? makeString(*path) : Value();
    });
}

} // namespace cadhost::lisp
