// Linked into a test program (target korvel_isolated_user_folders), this gives every processor the
// program creates its user folders (presets, settings fallback) below a fresh temporary home, never
// in the real one: HOME and XDG_CONFIG_HOME point there from before main runs until after it
// returns.

#include "tests/support/UniqueTemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace
{
class IsolatedUserFolders
{
public:
    IsolatedUserFolders() : home("korvel-home")
    {
        const auto config = home.path() / ".config";
        std::filesystem::create_directory(config);
        replace("HOME", home.path().string(), savedHome);
        replace("XDG_CONFIG_HOME", config.string(), savedConfigHome);
    }

    ~IsolatedUserFolders()
    {
        restore("HOME", savedHome);
        restore("XDG_CONFIG_HOME", savedConfigHome);
    }

    IsolatedUserFolders(const IsolatedUserFolders&) = delete;
    IsolatedUserFolders& operator=(const IsolatedUserFolders&) = delete;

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

    UniqueTemporaryFolder home;
    std::optional<std::string> savedHome;
    std::optional<std::string> savedConfigHome;
};

const IsolatedUserFolders isolatedUserFolders;
} // namespace
