#pragma once

// Test helpers for code that finds the user's cache folder through the environment.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

/** A new, empty folder below the system's temporary folder, unique by construction (mkdtemp),
    deleted with its contents at the end. */
class UniqueTemporaryFolder
{
public:
    UniqueTemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvel-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        folder = pattern;
    }

    ~UniqueTemporaryFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    UniqueTemporaryFolder(const UniqueTemporaryFolder&) = delete;
    UniqueTemporaryFolder& operator=(const UniqueTemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};

/** Sets (or, given nothing, unsets) an environment variable for the object's life. */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable(const char* variableName, const std::optional<std::string>& value)
        : name(variableName)
    {
        if (const char* old = std::getenv(name))
            saved = old;
        set(value);
    }

    ~ScopedEnvironmentVariable() { set(saved); }

    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    const char* name;
    std::optional<std::string> saved;

    void set(const std::optional<std::string>& value) const
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
};

/** A fresh folder named as the user's cache folder (XDG_CACHE_HOME) for the object's life. */
class ScopedUserCache
{
public:
    ScopedUserCache() : variable("XDG_CACHE_HOME", folder.path().string()) {}

    const std::filesystem::path& path() const { return folder.path(); }

    /** Where the engine keeps the FFT library's measurements below this cache. */
    std::filesystem::path wisdomFile() const { return path() / "Vesk Digital" / "Korvel" / "fftw-wisdom"; }

private:
    UniqueTemporaryFolder folder;
    ScopedEnvironmentVariable variable;
};
