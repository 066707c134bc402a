// Checked access to the evaluated arguments of a built-in function. Every
// accessor raises the LISP error a wrong call deserves: too few or too many
// arguments, or a bad argument type naming what was expected and what came.
#pragma once

#include "LispValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cadhost::lisp {

class Interpreter;

struct Point {
    double x = 0, y = 0, z = 0;
    bool is3d = false;
};

class Args {
public:
    Args(Interpreter& in, std::vector<Value>& values) : in_(in), values_(values) {}

    std::size_t size() const { return values_.size(); }
    const Value& operator[](std::size_t i) const { return values_[i]; }
    bool has(std::size_t i) const { return i < values_.size(); }
    std::vector<Value>& values() { return values_; }

    // Raises "too few arguments" or "too many arguments" (max < 0: no bound).
    void expect(std::size_t min, int max) const;

    std::int32_t integer(std::size_t i) const;
    double number(std::size_t i) const;
    const std::string& string(std::size_t i) const;
    Symbol* symbol(std::size_t i) const;
    const Value& list(std::size_t i) const; // nil or a cons
    Point point(std::size_t i) const;       // a list of 2 or 3 numbers

    [[noreturn]] void badType(const char* expected, std::size_t i) const;
    [[noreturn]] void badValue(const char* what, std::size_t i) const;
    Interpreter& interpreter() const { return in_; }

private:
    Interpreter& in_;
    std::vector<Value>& values_;
};

// A value as a point, when it is a list of two or three numbers.
bool toPoint(const Value& v, Point& p);
Value pointToValue(const Point& p);

} // namespace cadhost::lisp
