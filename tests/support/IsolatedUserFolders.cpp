// Linked into a test program (target korvel_isolated_user_folders), this gives every processor the
// program creates its user folders (presets, settings fallback) below a fresh temporary home, never
// in the real one: HOME and XDG_CONFIG_HOME point there from before main runs until after it
// returns.

#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/UniqueTemporaryFolder.h"

#include <filesystem>

namespace
{
std::filesystem::path madeFolder(const std::filesystem::path& folder)
{
    std::filesystem::create_directory(folder);
    return folder;
}

struct IsolatedUserFolders
{
    UniqueTemporaryFolder home{"korvel-home"};
    ScopedEnvironmentVariable homeVariable{"HOME", home.path().string()};
    ScopedEnvironmentVariable configVariable{"XDG_CONFIG_HOME", madeFolder(home.path() / ".config").string()};
};

const IsolatedUserFolders isolatedUserFolders;
} // namespace
