/*
 * Compares LISP values: lispEqual descends through list structure with a tolerance for numbers,
 * and lispSame settles single values exactly and serves as its fallback for everything but
 * numbers.
 */
#include "LispEquality.h"

#include "LispInterpreter.h"

#include <cmath>

namespace cadhost::lisp {

namespace {

constexpr int maxCompareDepth = 10000;

bool equalAt(Interpreter& in, const Value& a, const Value& b, double fuzz, int depth) {
    if (depth > maxCompareDepth) {
        in.raise("nesting too deep");
    }
    const Value* x = &a;
    const Value* y = &b;
    // Recursion goes only into the car while the cdr is followed in this loop, so long flat lists
    // use no extra depth; only nesting counts towards the limit.
    while (x->isCons() && y->isCons()) {
        if (!equalAt(in, x->car(), y->car(), fuzz, depth + 1)) {
            return false;
        }
        x = &x->cdr();
        y = &y->cdr();
    }
    if (x->isNumber() && y->isNumber()) {
        return std::fabs(x->asNumber() - y->asNumber()) <= fuzz;
    }
    return lispSame(*x, *y);
}

} // namespace

bool lispSame(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) {
        return a.asNumber() == b.asNumber();
    }
    if (a.isString() && b.isString()) {
        return a.asString() == b.asString();
    }
    return a.identical(b);
}

bool lispEqual(Interpreter& in, const Value& a, const Value& b, double fuzz) {
    return equalAt(in, a, b, fuzz, 0);
}

} // namespace cadhost::lisp
