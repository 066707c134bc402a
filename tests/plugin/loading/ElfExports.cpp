/*
 * Reads a whole 64-bit ELF file into memory and collects the names its dynamic symbol table
 * defines for other modules. The section headers lead to each table of type SHT_DYNSYM, and that
 * section's sh_link gives the string table holding the names. Offsets taken from the file are
 * compared with the number of bytes read before they are followed. A file shorter than the ELF
 * header gives an empty set.
 */
#include "ElfExports.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <vector>

std::set<std::string> definedDynamicSymbols(const std::string& path) {
    // One read of the whole file: the plug-in's builds are tens of megabytes.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(file ? static_cast<std::size_t>(file.tellg()) : 0);
    file.seekg(0);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    std::set<std::string> names;
    Elf64_Ehdr header;
    if (bytes.size() < sizeof header) {
        return names;
    }
    // Copied out rather than cast in place, because a byte buffer promises no alignment for the
    // ELF structs.
    std::memcpy(&header, bytes.data(), sizeof header);
    const auto section = [&](std::size_t index) {
        // A header that would reach past the end stays all zero; its type is then SHT_NULL, which
        // the loop below skips.
        Elf64_Shdr s{};
        const std::size_t at = header.e_shoff + index * header.e_shentsize;
        if (at + sizeof s <= bytes.size()) {
            std::memcpy(&s, bytes.data() + at, sizeof s);
        }
        return s;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM || symbols.sh_entsize != sizeof(Elf64_Sym)) {
            continue;
        }
        const Elf64_Shdr strings = section(symbols.sh_link);
        for (std::size_t at = symbols.sh_offset;
             at + sizeof(Elf64_Sym) <= symbols.sh_offset + symbols.sh_size &&
             at + sizeof(Elf64_Sym) <= bytes.size();
             at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, bytes.data() + at, sizeof symbol);
            const unsigned binding = ELF64_ST_BIND(symbol.st_info);
            // Undefined entries are imports, and local ones are invisible to other modules;
            // neither counts as an export.
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_name == 0 ||
                (binding != STB_GLOBAL && binding != STB_WEAK) ||
                strings.sh_offset + symbol.st_name >= bytes.size()) {
                continue;
            }
            const char* name = bytes.data() + strings.sh_offset + symbol.st_name;
            // The length is capped at the end of the buffer, so a name without a terminator in a
            // cut-off file stops there.
            names.insert(std::string(name, strnlen(name, bytes.data() + bytes.size() - name)));
        }
    }
    return names;
}
