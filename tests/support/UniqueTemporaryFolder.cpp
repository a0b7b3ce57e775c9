/*
 * Creates the folder with mkdtemp in one step, and removes it together with its contents on
 * destruction.
 */
#include "tests/support/UniqueTemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

UniqueTemporaryFolder::UniqueTemporaryFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so afterwards pattern holds the created folder's
    // name.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder " + pattern + ": " + std::strerror(errno));
    folder = pattern;
}

UniqueTemporaryFolder::~UniqueTemporaryFolder()
{
    // The error-code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
