/*
 * Turns the evaluated arguments of a built-in into C++ values or ends the call with a LISP error.
 * The typed accessors test index and kind together, so a missing argument raises the same error as
 * a wrong one, with nil shown as the value. They can read values_[i] after that test because
 * badType never returns. Points go through toPoint, which reports failure by its result, so code
 * outside an argument check can use it too.
 */
#include "LispArgs.h"

#include "LispInterpreter.h"
#include "LispPrinter.h"

namespace cadhost::lisp {

void Args::expect(std::size_t min, int max) const {
    if (values_.size() < min) {
        in_.raise("too few arguments");
    }
    if (max >= 0 && values_.size() > std::size_t(max)) {
        in_.raise("too many arguments");
    }
}

void Args::badType(const char* expected, std::size_t i) const {
    const Value shown = i < values_.size() ? values_[i] : Value();
    in_.raise(std::string("bad argument type: ") + expected + " " +
              printValue(shown, PrintStyle::Prin1, 200));
}

void Args::badValue(const char* what, std::size_t i) const {
    const Value shown = i < values_.size() ? values_[i] : Value();
    in_.raise(std::string("bad argument value: ") + what + " " +
              printValue(shown, PrintStyle::Prin1, 200));
}

std::int32_t Args::integer(std::size_t i) const {
    // Only the Int kind passes: a real such as 2.0 raises the error instead of being converted.
    if (i >= values_.size() || values_[i].kind() != Kind::Int) {
        badType("fixnump:", i);
    }
    return values_[i].asInt();
}

double Args::number(std::size_t i) const {
    if (i >= values_.size() || !values_[i].isNumber()) {
        badType("numberp:", i);
    }
    return values_[i].asNumber();
}

const std::string& Args::string(std::size_t i) const {
    if (i >= values_.size() || !values_[i].isString()) {
        badType("stringp", i);
    }
    return values_[i].asString();
}

Symbol* Args::symbol(std::size_t i) const {
    if (i >= values_.size() || !values_[i].isSymbol()) {
        badType("symbolp", i);
    }
    return values_[i].asSymbol();
}

const Value& Args::list(std::size_t i) const {
    if (i >= values_.size() || !values_[i].isList()) {
        badType("listp", i);
    }
    return values_[i];
}

Point Args::point(std::size_t i) const {
    Point p;
    if (i >= values_.size() || !toPoint(values_[i], p)) {
        badType("2D/3D point:", i);
    }
    return p;
}

bool toPoint(const Value& v, Point& p) {
    const Value* cell = &v;
    double c[3] = {0, 0, 0};
    int n = 0;
    while (cell->isCons() && n < 3) {
        if (!cell->car().isNumber()) {
            return false;
        }
        c[n++] = cell->car().asNumber();
        cell = &cell->cdr();
    }
    // (1 2) ends on nil with n = 2, leaving z at 0. (1 2 3 4) stops at n = 3 on a further cons,
    // and (1 2 . 3) stops on a number, so both are refused. On failure p keeps its old contents.
    if (n < 2 || !cell->isNil()) {
        return false;
    }
    p = Point{c[0], c[1], c[2], n == 3};
    return true;
}

Value pointToValue(const Point& p) {
    if (p.is3d) {
        return list({Value::real(p.x), Value::real(p.y), Value::real(p.z)});
    }
    return list({Value::real(p.x), Value::real(p.y)});
}

} // namespace cadhost::lisp
