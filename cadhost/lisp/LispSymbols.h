// Symbols of the host's LISP. Names are case-insensitive: a symbol is known
// by its name in capitals, which is also how it prints. Every symbol has one
// value, which for a function name is the function itself.
#pragma once

#include "LispValue.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace cadhost::lisp {

class Symbol {
public:
    explicit Symbol(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    Value value;

private:
    std::string name_;
};

class SymbolTable {
public:
    // The symbol of that name (in any case), made on first use.
    Symbol* intern(std::string_view name);
    // The symbol when it exists, else nullptr.
    Symbol* find(std::string_view name) const;

    template <class F> void forEach(F&& f) const {
        for (const auto& [name, sym] : symbols_) {
            f(*sym);
        }
    }

private:
    std::unordered_map<std::string, std::unique_ptr<Symbol>> symbols_;
};

std::string upperAscii(std::string_view text);
std::string lowerAscii(std::string_view text);

} // namespace cadhost::lisp
