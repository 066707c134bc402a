// Arithmetic, comparison and plane geometry. Integers are 32-bit and wrap on
// overflow as the hosts' integers do; a real anywhere makes the result real.
#include "LispArgs.h"
#include "LispCoreFunctions.h"
#include "LispEquality.h"
#include "LispInterpreter.h"
#include "LispPrinter.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace cadhost::lisp {

namespace {

// Keeps the low 32 bits, passing through unsigned types so that the reduction is modulo 2^32:
// 2147483648 becomes -2147483648.
std::int32_t wrap(std::int64_t v) {
    return std::int32_t(std::uint32_t(std::uint64_t(v)));
}

enum class Op { Add, Sub, Mul, Div };

// Folds the arguments from left to right, in integers until the first real and in reals from there
// on. The place of the real matters: (/ 7 2 2.0) divides 7 by 2 to 3 in integers, then 3 by 2.0 to
// 1.5.
Value arithmetic(Args& a, Op op) {
    Interpreter& in = a.interpreter();
    if (a.size() == 0) {
        return Value::integer(0);
    }
    // Called for its type check; the value is read again below in the form each branch needs.
    a.number(0);
    // A single argument is negated only for minus; the other operations return it unchanged. The
    // negation is done in 64 bits, as -2147483648 has no positive 32-bit counterpart.
    if (a.size() == 1 && op == Op::Sub) {
        return a[0].kind() == Kind::Int ? Value::integer(wrap(-std::int64_t(a[0].asInt())))
                                        : Value::real(-a[0].asReal());
    }
    bool isInt = a[0].kind() == Kind::Int;
    std::int64_t iacc = isInt ? a[0].asInt() : 0;
    double racc = a[0].asNumber();
    for (std::size_t i = 1; i < a.size(); ++i) {
        const double r = a.number(i);
        if (isInt && a[i].kind() == Kind::Int) {
            const std::int64_t v = a[i].asInt();
            switch (op) {
            case Op::Add:
                // Wrapping after each step keeps iacc within 32 bits, so the next sum or product
                // of two such values fits into 64.
                iacc = wrap(iacc + v);
                break;
            case Op::Sub:
                iacc = wrap(iacc - v);
                break;
            case Op::Mul:
                iacc = wrap(iacc * v);
                break;
            case Op::Div:
                // Tested before dividing, since integer division by zero is undefined in C++. The
                // code relies on raise not returning.
                if (v == 0) {
                    in.raise("divide by zero");
                }
                // -2147483648 / -1 is 2147483648, which fits the 64-bit type and then wraps back
                // to -2147483648. In 32 bits the division itself would overflow.
                iacc = wrap(iacc / v);
                break;
            }
            racc = double(iacc);
            continue;
        }
        // The first real turns the running result into a real, and it stays one even if only
        // integers follow.
        if (isInt) {
            racc = double(iacc);
            isInt = false;
        }
        switch (op) {
        case Op::Add:
            racc += r;
            break;
        case Op::Sub:
            racc -= r;
            break;
        case Op::Mul:
            racc *= r;
            break;
        case Op::Div:
            if (r == 0.0) {
                in.raise("divide by zero");
            }
            racc /= r;
            break;
        }
    }
    return isInt ? Value::integer(std::int32_t(iacc)) : Value::real(racc);
}

// Folds from left to right: (rem 17 7 2) gives 3, then 1. Both % and fmod take the sign of the
// dividend, so (rem -7 3) is -1.
Value rem(Args& a) {
    a.expect(1, -1);
    Value acc = a[0];
    a.number(0);
    for (std::size_t i = 1; i < a.size(); ++i) {
        const double d = a.number(i);
        if (d == 0.0) {
            a.interpreter().raise("divide by zero");
        }
        if (acc.kind() == Kind::Int && a[i].kind() == Kind::Int) {
            // The left side is widened to 64 bits because -2147483648 % -1 overflows in 32; here
            // it gives 0.
            acc = Value::integer(wrap(std::int64_t(acc.asInt()) % a[i].asInt()));
        } else {
            acc = Value::real(std::fmod(acc.asNumber(), d));
        }
    }
    return acc;
}

Value extreme(Args& a, bool wantMax) {
    if (a.size() == 0) {
        return Value::integer(0);
    }
    bool anyReal = false;
    double best = a.number(0);
    // Starts at 0 again so that the first argument's kind is counted as well.
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double v = a.number(i);
        anyReal = anyReal || a[i].kind() == Kind::Real;
        if (wantMax ? v > best : v < best) {
            best = v;
        }
    }
    // One real among the arguments makes the answer real, even when an integer wins: (max 3 2.0)
    // gives 3.0. The cast back is exact, as a double holds every 32-bit integer.
    return anyReal ? Value::real(best) : Value::integer(std::int32_t(best));
}

// <, >, <=, >=: numbers or strings, each argument against the next.
template <class Cmp> Value compare(Args& a, Cmp cmp) {
    a.expect(1, -1);
    // Stops at the first pair that fails, so later arguments are not even checked for their type.
    // A single argument has no pair and gives T.
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        int order = 0;
        if (a[i].isNumber() && a[i + 1].isNumber()) {
            const double x = a[i].asNumber();
            const double y = a[i + 1].asNumber();
            order = x < y ? -1 : (x > y ? 1 : 0);
        } else if (a[i].isString() && a[i + 1].isString()) {
            // Strings are ordered by character code, so "B" comes before "a".
            const int c = a[i].asString().compare(a[i + 1].asString());
            order = c < 0 ? -1 : (c > 0 ? 1 : 0);
        } else {
            // Blames the right argument of the pair when the left one is a number or a string, and
            // the left one otherwise. The expected type follows the left argument: (< "a" 1)
            // reports argument 1 as not a string.
            a.badType(a[i].isString() ? "stringp" : "numberp:",
                      a[i].isNumber() || a[i].isString() ? i + 1 : i);
        }
        if (!cmp(order)) {
            return {};
        }
    }
    return a.interpreter().t();
}

// The parameter's type also selects the double version of overloaded functions such as std::sin
// and std::exp.
Value unary(Args& a, double (*f)(double)) {
    a.expect(1, 1);
    return Value::real(f(a.number(0)));
}

// Callers compute x before the check, so it may already be a NaN or an infinity; raising here
// keeps such a value from reaching the program.
double checkedDomain(Args& a, double x, bool ok) {
    if (!ok) {
        a.interpreter().raise("function undefined for argument: " +
                              printValue(a[0], PrintStyle::Prin1, 100));
    }
    return x;
}

Value fix(Args& a) {
    a.expect(1, 1);
    const double v = a.number(0);
    if (a[0].kind() == Kind::Int) {
        return a[0];
    }
    const double t = std::trunc(v);
    // The range is tested on the double before the cast, because casting a value outside the
    // integer range is undefined. Truncation goes towards zero: -2.7 gives -2.
    if (std::isnan(t) || t < double(INT32_MIN) || t > double(INT32_MAX)) {
        return Value::real(t); // beyond the integers: the truncated real
    }
    return Value::integer(std::int32_t(t));
}

Value expt(Args& a) {
    a.expect(2, 2);
    const double base = a.number(0);
    const double power = a.number(1);
    if (a[0].kind() == Kind::Int && a[1].kind() == Kind::Int) {
        if (power < 0) {
            // 1/base^n in integers: 0 unless the base is 1 or -1.
            const std::int32_t b = a[0].asInt();
            if (b == 0) {
                a.interpreter().raise("divide by zero");
            }
            // In C++ an odd negative number leaves -1 here, so the test is against 0, not 1: (expt
            // -1 -3) gives -1.
            const bool odd = (a[1].asInt() % 2) != 0;
            return Value::integer(b == 1 ? 1 : (b == -1 ? (odd ? -1 : 1) : 0));
        }
        // Square and multiply in 32-bit arithmetic: the result wraps like any product.
        std::uint32_t result = 1;
        std::uint32_t factor = std::uint32_t(a[0].asInt());
        // Each bit of n decides whether the current square is multiplied in. For 3^5, n = 101 in
        // binary: result 3, factor 9; factor 81; then result 3 * 81 = 243. An exponent of 0 skips
        // the loop and gives 1, even for base 0.
        for (std::uint32_t n = std::uint32_t(a[1].asInt()); n != 0; n >>= 1) {
            if (n & 1u) {
                result *= factor;
            }
            factor *= factor;
        }
        return Value::integer(std::int32_t(result));
    }
    return Value::real(std::pow(base, power));
}

double normalizedAngle(double a) {
    const double twoPi = 2.0 * std::numbers::pi;
    // fmod keeps the sign, leaving a value between -2 pi and 2 pi, and one more turn lifts the
    // negative ones: -pi/2 becomes 3 pi/2.
    a = std::fmod(a, twoPi);
    return a < 0 ? a + twoPi : a;
}

Value logical(Args& a, bool isAnd) {
    // Starts from the value that changes nothing: all bits set for "and", none for "or". (logand
    // 12 10) gives 8, (logior 12 10) gives 14.
    std::uint32_t acc = isAnd ? 0xFFFFFFFFu : 0u;
    if (a.size() == 0) {
        return Value::integer(0);
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto v = std::uint32_t(a.integer(i));
        acc = isAnd ? (acc & v) : (acc | v);
    }
    return Value::integer(std::int32_t(acc));
}

// Solves p1 + t * (p2 - p1) = p3 + u * (p4 - p3) in the plane. For (0 0)-(4 0) and (1 -1)-(1 1),
// den is 4 * 2 = 8, t = 2 / 8 = 0.25 and u = 4 / 8 = 0.5, which gives (1 0).
Value inters(Args& a) {
    a.expect(4, 5);
    const Point p1 = a.point(0), p2 = a.point(1), p3 = a.point(2), p4 = a.point(3);
    const bool onSegments = !a.has(4) || a[4].truthy();
    const double dx1 = p2.x - p1.x, dy1 = p2.y - p1.y;
    const double dx2 = p4.x - p3.x, dy2 = p4.y - p3.y;
    const double den = dx1 * dy2 - dy1 * dx2;
    // den is the cross product of the two directions. It vanishes for parallel lines and for a
    // line whose two points coincide, and dividing by it would then be meaningless.
    if (std::fabs(den) < 1e-300) {
        return {};
    }
    const double t = ((p3.x - p1.x) * dy2 - (p3.y - p1.y) * dx2) / den;
    const double u = ((p3.x - p1.x) * dy1 - (p3.y - p1.y) * dx1) / den;
    const double eps = 1e-12;
    // t and u run from 0 to 1 along their segments. The small margin lets segments that just touch
    // at an end still meet despite rounding.
    if (onSegments && (t < -eps || t > 1 + eps || u < -eps || u > 1 + eps)) {
        return {};
    }
    // The height is taken along the first line only; z of the second line plays no part. The
    // result is 3D only if both points of the first line are.
    Point r{p1.x + t * dx1, p1.y + t * dy1, p1.z + t * (p2.z - p1.z), p1.is3d && p2.is3d};
    return pointToValue(r);
}

} // namespace

void registerMathFunctions(Interpreter& in) {
    in.setGlobal("PI", Value::real(std::numbers::pi));
    in.defineFunction("+", [](Interpreter&, Args& a) { return arithmetic(a, Op::Add); });
    in.defineFunction("-", [](Interpreter&, Args& a) { return arithmetic(a, Op::Sub); });
    in.defineFunction("*", [](Interpreter&, Args& a) { return arithmetic(a, Op::Mul); });
    in.defineFunction("/", [](Interpreter&, Args& a) { return arithmetic(a, Op::Div); });
    in.defineFunction("rem", [](Interpreter&, Args& a) { return rem(a); });
    in.defineFunction("1+", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        a.number(0);
        // Widened before adding, so (1+ 2147483647) wraps to -2147483648 instead of overflowing a
        // signed integer.
        return a[0].kind() == Kind::Int ? Value::integer(wrap(std::int64_t(a[0].asInt()) + 1))
                                        : Value::real(a[0].asReal() + 1);
    });
    in.defineFunction("1-", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        a.number(0);
        return a[0].kind() == Kind::Int ? Value::integer(wrap(std::int64_t(a[0].asInt()) - 1))
                                        : Value::real(a[0].asReal() - 1);
    });
    in.defineFunction("abs", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        a.number(0);
        // llabs works in 64 bits, so the magnitude of -2147483648 exists there; wrapping turns it
        // back into -2147483648.
        return a[0].kind() == Kind::Int ? Value::integer(wrap(std::llabs(a[0].asInt())))
                                        : Value::real(std::fabs(a[0].asReal()));
    });
    in.defineFunction("fix", [](Interpreter&, Args& a) { return fix(a); });
    in.defineFunction("float", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        return Value::real(a.number(0));
    });
    in.defineFunction("max", [](Interpreter&, Args& a) { return extreme(a, true); });
    in.defineFunction("min", [](Interpreter&, Args& a) { return extreme(a, false); });
    in.defineFunction("sqrt", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        const double v = a.number(0);
        return Value::real(checkedDomain(a, std::sqrt(v), v >= 0));
    });
    in.defineFunction("exp", [](Interpreter&, Args& a) { return unary(a, std::exp); });
    in.defineFunction("log", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        const double v = a.number(0);
        // 0 is refused as well as the negative numbers, since its logarithm is minus infinity;
        // sqrt above accepts 0.
        return Value::real(checkedDomain(a, std::log(v), v > 0));
    });
    in.defineFunction("expt", [](Interpreter&, Args& a) { return expt(a); });
    in.defineFunction("sin", [](Interpreter&, Args& a) { return unary(a, std::sin); });
    in.defineFunction("cos", [](Interpreter&, Args& a) { return unary(a, std::cos); });
    in.defineFunction("atan", [](Interpreter&, Args& a) {
        a.expect(1, 2);
        if (a.has(1)) {
            // With two arguments the signs of both choose the quadrant: (atan 1 -1) gives 3 pi/4,
            // where the quotient alone would give -pi/4.
            return Value::real(std::atan2(a.number(0), a.number(1)));
        }
        return Value::real(std::atan(a.number(0)));
    });
    in.defineFunction("~", [](Interpreter&, Args& a) {
        a.expect(1, 1);
        return Value::integer(~a.integer(0));
    });
    in.defineFunction("logand", [](Interpreter&, Args& a) { return logical(a, true); });
    in.defineFunction("logior", [](Interpreter&, Args& a) { return logical(a, false); });
    in.defineFunction("lsh", [](Interpreter&, Args& a) {
        a.expect(2, 2);
        const auto v = std::uint32_t(a.integer(0));
        const std::int32_t n = a.integer(1);
        // Shifting by 32 or more is undefined in C++, so such counts give 0 directly. A negative
        // count shifts right, and as v is unsigned zeros move in: (lsh -1 -28) gives 15.
        const std::uint32_t r = n >= 32 || n <= -32 ? 0u : (n >= 0 ? v << n : v >> -n);
        return Value::integer(std::int32_t(r));
    });

    in.defineFunction("=", [](Interpreter& in, Args& a) {
        a.expect(1, -1);
        for (std::size_t i = 0; i + 1 < a.size(); ++i) {
            // Leaves the comparison to lispSame and, unlike the ordering functions, raises no type
            // error of its own here.
            if (!lispSame(a[i], a[i + 1])) {
                return Value();
            }
        }
        return in.t();
    });
    in.defineFunction("/=", [](Interpreter& in, Args& a) {
        a.expect(1, -1);
        // Only neighbours are compared, so (/= 1 2 1) gives T although the first and last are the
        // same.
        for (std::size_t i = 0; i + 1 < a.size(); ++i) {
            if (lispSame(a[i], a[i + 1])) {
                return Value();
            }
        }
        return in.t();
    });
    // compare hands over just the sign of each pair's order, -1, 0 or 1, so the four functions
    // differ only in the test on it.
    in.defineFunction(
        "<", [](Interpreter&, Args& a) { return compare(a, [](int o) { return o < 0; }); });
    in.defineFunction(
        ">", [](Interpreter&, Args& a) { return compare(a, [](int o) { return o > 0; }); });
    in.defineFunction(
        "<=", [](Interpreter&, Args& a) { return compare(a, [](int o) { return o <= 0; }); });
    in.defineFunction(
        ">=", [](Interpreter&, Args& a) { return compare(a, [](int o) { return o >= 0; }); });
    in.defineFunction("minusp", [](Interpreter& in, Args& a) {
        a.expect(1, 1);
        return in.boolean(a.number(0) < 0);
    });
    in.defineFunction("zerop", [](Interpreter& in, Args& a) {
        a.expect(1, 1);
        return in.boolean(a.number(0) == 0);
    });
    in.defineFunction("numberp", [](Interpreter& in, Args& a) {
        a.expect(1, 1);
        return in.boolean(a[0].isNumber());
    });

    in.defineFunction("polar", [](Interpreter&, Args& a) {
        a.expect(3, 3);
        Point p = a.point(0);
        const double ang = a.number(1);
        const double dist = a.number(2);
        // The angle is in radians from the x axis, and the step stays in the plane: z keeps the
        // value of the start point.
        p.x += dist * std::cos(ang);
        p.y += dist * std::sin(ang);
        return pointToValue(p);
    });
    in.defineFunction("angle", [](Interpreter&, Args& a) {
        a.expect(2, 2);
        const Point p = a.point(0), q = a.point(1);
        // The direction from the first point to the second, measured in the plane. Two equal
        // points give 0, as atan2(0, 0) does.
        return Value::real(normalizedAngle(std::atan2(q.y - p.y, q.x - p.x)));
    });
    in.defineFunction("distance", [](Interpreter&, Args& a) {
        a.expect(2, 2);
        const Point p = a.point(0), q = a.point(1);
        // Height counts only when both points have one: from (0 0) to (3 4 12) is 5, from (0 0 0)
        // it is 13.
        const double dz = p.is3d && q.is3d ? q.z - p.z : 0.0;
        return Value::real(
            std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) + dz * dz));
    });
    in.defineFunction("inters", [](Interpreter&, Args& a) { return inters(a); });
    // The host has one coordinate system: world, user and display coordinates
    // coincide (plan view, no twist), so trans gives the point unchanged.
    in.defineFunction("trans", [](Interpreter&, Args& a) {
        a.expect(3, 4);
        // Called only to refuse an argument that is no point. The argument itself is returned, not
        // one rebuilt from its coordinates.
        a.point(0);
        return a[0];
    });
}

} // namespace cadhost::lisp
