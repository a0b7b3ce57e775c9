#pragma once

// Test helpers for code that finds the user's cache folder through the environment.

#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/UniqueTemporaryFolder.h"

#include <filesystem>

/** A fresh folder named as the user's cache folder (XDG_CACHE_HOME) for the object's life. */
class ScopedUserCache
{
public:
    ScopedUserCache() : variable("XDG_CACHE_HOME", folder.path().string()) {}

    const std::filesystem::path& path() const { return folder.path(); }

    /** Where the engine keeps the FFT library's measurements below this cache. */
    std::filesystem::path wisdomFile() const { return path() / "Vesk Digital" / "Korvel" / "fftw-wisdom"; }

private:
    UniqueTemporaryFolder folder{"korvel-cache"};
    ScopedEnvironmentVariable variable;
};
