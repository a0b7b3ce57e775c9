#pragma once

// Include this header in one source file of a test program: every processor that program
// creates then finds its user folders (presets, settings fallback) below a fresh temporary home,
// never in the real one. Set up before main runs, removed after it returns.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

class IsolatedUserFolders
{
public:
    IsolatedUserFolders()
        : home(juce::File::getSpecialLocation(juce::File::tempDirectory)
                   .getNonexistentChildFile("korvel-home", "", false))
    {
        home.getChildFile(".config").createDirectory();
        replace("HOME", home.getFullPathName().toStdString(), savedHome);
        replace("XDG_CONFIG_HOME", home.getChildFile(".config").getFullPathName().toStdString(),
                savedConfigHome);
    }

    ~IsolatedUserFolders()
    {
        restore("HOME", savedHome);
        restore("XDG_CONFIG_HOME", savedConfigHome);
        home.deleteRecursively();
    }

private:
    static void replace(const char* name, const std::string& value, std::optional<std::string>& saved)
    {
        if (const char* old = std::getenv(name))
            saved = old;
        ::setenv(name, value.c_str(), 1);
    }

    static void restore(const char* name, const std::optional<std::string>& saved)
    {
        if (saved)
            ::setenv(name, saved->c_str(), 1);
        else
            ::unsetenv(name);
    }

    juce::File home;
    std::optional<std::string> savedHome;
    std::optional<std::string> savedConfigHome;
};

inline const IsolatedUserFolders isolatedUserFolders;
