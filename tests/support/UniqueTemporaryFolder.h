#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// A new, empty folder below the system's temporary folder ($TMPDIR, else /tmp), deleted with
// everything in it when this object goes.
//
// The name is unique by construction: mkdtemp picks it and creates the folder in one step. CTest
// runs test programs in parallel, and a name merely checked to be unused can be taken by two of
// them at once, each then deleting the other's files. Throws std::runtime_error when no folder can
// be made.
class UniqueTemporaryFolder
{
public:
    explicit UniqueTemporaryFolder(const std::string& prefix = "korvel-test");
    ~UniqueTemporaryFolder();

    // Two owners would delete the folder twice.
    UniqueTemporaryFolder(const UniqueTemporaryFolder&) = delete;
    UniqueTemporaryFolder& operator=(const UniqueTemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};

// Names of the files in folder, sorted.
inline std::vector<std::string> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
