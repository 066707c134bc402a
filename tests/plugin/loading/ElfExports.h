// The names of the functions and objects an ELF shared object defines in its
// dynamic symbol table (what another module can look up in it).
#pragma once

#include <set>
#include <string>

std::set<std::string> definedDynamicSymbols(const std::string& path);
