/*
 * Reads a 64-bit little-endian ELF file whole into memory and gathers its needed libraries and its
 * dynamic symbols, split into imports and visible exports. readSectionHeaders validates the file
 * header and copies every section header. readSharedObjectLinkage then walks the dynamic section
 * for DT_NEEDED entries and the dynamic symbol table for symbols, looking names up in the string
 * table that each section's sh_link points to. Every read goes through holds, so a truncated or
 * inconsistent file throws instead of reading past the buffer.
 */
#include "tests/host/SharedObjectLinkage.h"

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace
{
using Bytes = std::vector<char>;

Bytes readWholeFile(const std::string& path)
{
    // Opened at the end so that tellg gives the file size; the seek back to 0 then reads from the
    // start.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    const auto size = static_cast<std::size_t>(in.tellg());
    Bytes bytes(size);
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

bool holds(const Bytes& bytes, std::uint64_t offset, std::uint64_t size)
{
    // Size is compared against the room left after offset, so a huge offset or size cannot wrap
    // around: offset 8 with size 2^64-1 fails instead of summing to 7.
    return offset <= bytes.size() && size <= bytes.size() - offset;
}

// Copied out rather than cast in place: nothing guarantees the file's bytes are aligned for T.
template <typename T> T readAt(const Bytes& bytes, std::uint64_t offset)
{
    if (!holds(bytes, offset, sizeof(T)))
        throw std::runtime_error("ELF structure beyond the end of the file");
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

std::string stringAt(const Bytes& bytes, const Elf64_Shdr& table, std::uint64_t index)
{
    if (!holds(bytes, table.sh_offset, table.sh_size) || index >= table.sh_size)
        throw std::runtime_error("ELF string beyond its table");
    const char* begin = bytes.data() + table.sh_offset + index;
    // memchr looks only within the table's remaining bytes, so a string without its terminator
    // throws rather than running into what follows the table.
    const auto* end = static_cast<const char*>(std::memchr(begin, 0, table.sh_size - index));
    if (end == nullptr)
        throw std::runtime_error("unterminated ELF string");
    return std::string(begin, end);
}

std::vector<Elf64_Shdr> readSectionHeaders(const Bytes& bytes)
{
    const auto header = readAt<Elf64_Ehdr>(bytes, 0);
    // The entry size must match Elf64_Shdr, since every header is read at that stride.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_shentsize != sizeof(Elf64_Shdr))
        throw std::runtime_error("not a 64-bit little-endian ELF file");
    std::vector<Elf64_Shdr> sections;
    for (std::uint64_t i = 0; i < header.e_shnum; ++i)
        sections.push_back(readAt<Elf64_Shdr>(bytes, header.e_shoff + i * sizeof(Elf64_Shdr)));
    return sections;
}

template <typename Entry, typename Visit>
void forEachEntry(const Bytes& bytes, const Elf64_Shdr& section, Visit visit)
{
    // The count is rounded down, so trailing bytes short of a whole entry are ignored: a 100-byte
    // symbol table of 24-byte Elf64_Sym entries gives 4 symbols.
    for (std::uint64_t i = 0; i < section.sh_size / sizeof(Entry); ++i)
        visit(readAt<Entry>(bytes, section.sh_offset + i * sizeof(Entry)));
}

bool isVisibleDefinition(const Elf64_Sym& symbol)
{
    const auto binding = ELF64_ST_BIND(symbol.st_info);
    const auto visibility = ELF64_ST_VISIBILITY(symbol.st_other);
    // Local symbols and hidden or internal ones are left out, since other objects cannot bind to
    // them.
    return (binding == STB_GLOBAL || binding == STB_WEAK || binding == STB_GNU_UNIQUE) &&
           (visibility == STV_DEFAULT || visibility == STV_PROTECTED);
}

} // namespace

SharedObjectLinkage readSharedObjectLinkage(const std::string& path)
{
    const auto bytes = readWholeFile(path);
    const auto sections = readSectionHeaders(bytes);
    SharedObjectLinkage linkage;
    for (const auto& section : sections)
    {
        if (section.sh_type == SHT_DYNAMIC)
        {
            // at() throws when sh_link names no section.
            const auto& names = sections.at(section.sh_link);
            forEachEntry<Elf64_Dyn>(bytes, section,
                                    [&](const Elf64_Dyn& entry)
                                    {
                                        if (entry.d_tag == DT_NEEDED)
                                            linkage.neededLibraries.push_back(
                                                stringAt(bytes, names, entry.d_un.d_val));
                                    });
        }
        else if (section.sh_type == SHT_DYNSYM)
        {
            const auto& names = sections.at(section.sh_link);
            forEachEntry<Elf64_Sym>(bytes, section,
                                    [&](const Elf64_Sym& symbol)
                                    {
                                        auto name = stringAt(bytes, names, symbol.st_name);
                                        // The dynamic symbol table's first entry has no name;
                                        // skipping empty names drops it.
                                        if (name.empty())
                                            return;
                                        // A symbol in no section is an import whatever its
                                        // binding; a defined symbol counts as an export only when
                                        // isVisibleDefinition allows it.
                                        if (symbol.st_shndx == SHN_UNDEF)
                                            linkage.importedSymbols.push_back(std::move(name));
                                        else if (isVisibleDefinition(symbol))
                                            linkage.exportedSymbols.push_back(std::move(name));
                                    });
        }
    }
    return linkage;
}
