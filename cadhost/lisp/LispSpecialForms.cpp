// Forms whose arguments are not evaluated first: quote, function, setq,
// defun, lambda, if, cond, progn, while, repeat, foreach, and, or.
#include "LispArgs.h"
#include "LispCoreFunctions.h"
#include "LispInterpreter.h"
#include "LispPrinter.h"

namespace cadhost::lisp {

namespace {

// The argument forms as a vector, checking their number.
std::vector<Value> forms(Interpreter& in, const Value& list, std::size_t min, int max) {
    std::vector<Value> items = listItems(list);
    if (items.size() < min) {
        in.raise("too few arguments");
    }
    // A negative max means no upper limit: defun passes -1, while if passes 3 and so refuses a
    // fourth form.
    if (max >= 0 && items.size() > std::size_t(max)) {
        in.raise("too many arguments");
    }
    return items;
}

// Pairs are handled from left to right, each value being stored before the next form is evaluated,
// so (setq a 1 b a) leaves 1 in b. Without arguments the result is nil.
Value setq(Interpreter& in, const Value& args) {
    Value result;
    for (const Value* cell = &args; cell->isCons(); cell = &cell->cdr().cdr()) {
        const Value& target = cell->car();
        if (!target.isSymbol()) {
            in.raise("bad argument type: symbolp " + printValue(target, PrintStyle::Prin1, 200));
        }
        // An odd count is noticed only when the last target is reached: (setq a 1 b) has already
        // set a when this raises. Without the test, car() of nil would quietly give b the value
        // nil.
        if (!cell->cdr().isCons()) {
            in.raise("too few arguments");
        }
        result = in.eval(cell->cdr().car());
        target.asSymbol()->value = result;
    }
    return result;
}

Value defun(Interpreter& in, const Value& args) {
    std::vector<Value> items = forms(in, args, 2, -1);
    if (!items[0].isSymbol()) {
        in.raise("bad argument type: symbolp " + printValue(items[0], PrintStyle::Prin1, 200));
    }
    Symbol* name = items[0].asSymbol();
    // The body is the argument list past the name and the parameters, shared with the source form
    // and not rebuilt. The function goes into the symbol's single value, so it replaces a variable
    // of the same name.
    name->value = in.makeLambda(name->name(), items[1], args.cdr().cdr());
    return items[0];
}

Value cond(Interpreter& in, const Value& args) {
    for (const Value* cell = &args; cell->isCons(); cell = &cell->cdr()) {
        const Value& clause = cell->car();
        if (!clause.isCons()) {
            in.raise("bad argument type: listp " + printValue(clause, PrintStyle::Prin1, 200));
        }
        Value test = in.eval(clause.car());
        if (test.truthy()) {
            // A clause that holds only a test gives the test's own value, which is evaluated once:
            // (cond (nil 1) (7)) gives 7.
            return clause.cdr().isNil() ? test : in.evalBody(clause.cdr());
        }
    }
    return {};
}

Value repeat(Interpreter& in, const Value& args) {
    std::vector<Value> items = forms(in, args, 1, -1);
    Value count = in.eval(items[0]);
    if (count.kind() != Kind::Int) {
        in.raise("bad argument type: fixnump: " + printValue(count, PrintStyle::Prin1, 200));
    }
    Value result;
    // The count was evaluated once before the loop, so the body can't change the number of passes.
    // Zero or a negative count runs nothing and gives nil.
    for (std::int32_t i = 0; i < count.asInt(); ++i) {
        in.tick();
        result = in.evalBody(args.cdr());
    }
    return result;
}

Value foreach (Interpreter& in, const Value& args) {
    std::vector<Value> items = forms(in, args, 2, -1);
    if (!items[0].isSymbol()) {
        in.raise("bad argument type: symbolp " + printValue(items[0], PrintStyle::Prin1, 200));
    }
    // The list is evaluated before the variable is bound, so (foreach x x ...) walks the list that
    // x held outside the loop.
    Value elements = in.eval(items[1]);
    if (!elements.isList()) {
        in.raise("bad argument type: listp " + printValue(elements, PrintStyle::Prin1, 200));
    }
    // The scope object ends on every way out of the function, including a LispError thrown by the
    // body.
    Interpreter::BindingScope scope;
    scope.bind(items[0].asSymbol(), Value());
    Value result;
    // The local elements keeps the cells alive during the walk, even if the body assigns another
    // value to the variable the list came from.
    for (const Value* cell = &elements; cell->isCons(); cell = &cell->cdr()) {
        // One binding serves all passes; whatever the body stored in the variable is overwritten
        // by the next element.
        items[0].asSymbol()->value = cell->car();
        result = in.evalBody(args.cdr().cdr());
    }
    return result;
}

} // namespace

void registerSpecialForms(Interpreter& in) {
    in.defineSpecialForm(
        "quote", [](Interpreter& in, const Value& args) { return forms(in, args, 1, 1)[0]; });
    in.defineSpecialForm("function", [](Interpreter& in, const Value& args) {
        Value f = forms(in, args, 1, 1)[0];
        // Only a list, such as a lambda expression, is resolved here; a symbol comes back
        // unevaluated, as with quote.
        return f.isCons() ? in.resolveFunction(f) : f;
    });
    in.defineSpecialForm("setq", setq);
    in.defineSpecialForm("defun", defun);
    in.defineSpecialForm("lambda", [](Interpreter& in, const Value& args) {
        // Called only to check the count; the vector is dropped because makeLambda takes the list
        // cells themselves.
        forms(in, args, 1, -1);
        return in.makeLambda("LAMBDA", args.car(), args.cdr());
    });
    in.defineSpecialForm("if", [](Interpreter& in, const Value& args) {
        std::vector<Value> items = forms(in, args, 2, 3);
        if (in.eval(items[0]).truthy()) {
            return in.eval(items[1]);
        }
        return items.size() == 3 ? in.eval(items[2]) : Value();
    });
    in.defineSpecialForm("cond", cond);
    in.defineSpecialForm("progn",
                         [](Interpreter& in, const Value& args) { return in.evalBody(args); });
    in.defineSpecialForm("while", [](Interpreter& in, const Value& args) {
        forms(in, args, 1, -1);
        Value result;
        // The test is evaluated again before each pass. If it is nil at once, the body never runs
        // and the result is nil.
        while (in.eval(args.car()).truthy()) {
            result = in.evalBody(args.cdr());
        }
        return result;
    });
    in.defineSpecialForm("repeat", repeat);
    in.defineSpecialForm("foreach", foreach);
    in.defineSpecialForm("and", [](Interpreter& in, const Value& args) {
        for (const Value* cell = &args; cell->isCons(); cell = &cell->cdr()) {
            if (!in.eval(cell->car()).truthy()) {
                return Value();
            }
        }
        // Success gives T and not the last value, so (and 1 2) is T; with no arguments the loop is
        // skipped and the result is also T.
        return in.t();
    });
    in.defineSpecialForm("or", [](Interpreter& in, const Value& args) {
        for (const Value* cell = &args; cell->isCons(); cell = &cell->cdr()) {
            if (in.eval(cell->car()).truthy()) {
                return in.t();
            }
        }
        return Value();
    });
}

} // namespace cadhost::lisp
