#pragma once

#include <string>
#include <vector>

// What a shared object asks of the dynamic loader and offers to it, read from its ELF section
// headers (64-bit little-endian objects, as this build makes them).
struct SharedObjectLinkage
{
    // The DT_NEEDED entries, in the order the loader reads them.
    std::vector<std::string> neededLibraries;
    // Symbols of the dynamic symbol table that the object defines and other objects may bind to.
    std::vector<std::string> exportedSymbols;
    // Symbols of the dynamic symbol table that the object leaves to other objects to define.
    std::vector<std::string> importedSymbols;
};

// Throws std::runtime_error when the file cannot be read or is not such an object.
SharedObjectLinkage readSharedObjectLinkage(const std::string& path);
