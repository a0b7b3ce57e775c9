/*
 * Records whether the variable was set and its text at construction, and restores exactly that
 * state at destruction. A variable unset before is unset again, and a set one gets its old text
 * back.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets (or, given nothing, unsets) an environment variable for the object's life.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable(const char* variableName, const std::optional<std::string>& value)
        : name(variableName)
    {
        // The text is copied at once, because the pointer from getenv may stop being valid once
        // setenv runs.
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
