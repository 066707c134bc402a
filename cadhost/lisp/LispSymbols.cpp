/*
 * Folds ASCII case and interns symbols. Both lookups fold the name first, so "Foo" and "FOO" reach
 * one entry, while bytes outside the ASCII letters stay unchanged.
 */
#include "LispSymbols.h"

namespace cadhost::lisp {

std::string upperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return result;
}

std::string lowerAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return result;
}

Symbol* SymbolTable::intern(std::string_view name) {
    std::string key = upperAscii(name);
    auto it = symbols_.find(key);
    if (it != symbols_.end()) {
        return it->second.get();
    }
    auto sym = std::make_unique<Symbol>(key);
    Symbol* raw = sym.get();
    // The pointer handed out stays valid when the map grows, because the map moves or relinks only
    // its owning pointers, not the symbols.
    symbols_.emplace(std::move(key), std::move(sym));
    return raw;
}

Symbol* SymbolTable::find(std::string_view name) const {
    auto it = symbols_.find(upperAscii(name));
    return it == symbols_.end() ? nullptr : it->second.get();
}

} // namespace cadhost::lisp
