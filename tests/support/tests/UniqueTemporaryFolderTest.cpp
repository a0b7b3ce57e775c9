/*
 * Checks that folders created at the same moment with one prefix get distinct paths and each keeps
 * only its own file. Also checks that a new folder is empty, sits directly below the temporary
 * folder, and vanishes with nested contents.
 */
#include "tests/support/UniqueTemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

// Test programs run in parallel: folders made at the same moment with the same prefix must never
// be one folder shared by two owners, each then deleting the other's files.
TEST(UniqueTemporaryFolder, FoldersMadeAtTheSameMomentAreDistinctAndEachHoldsOnlyItsOwnFiles)
{
    constexpr int owners = 32;
    std::vector<std::unique_ptr<UniqueTemporaryFolder>> folders(owners);
    // Each thread decrements the counter, then spins until all 32 have arrived, so the
    // constructions start as close together as possible.
    std::atomic<int> waiting{owners};
    std::vector<std::thread> threads;
    for (int t = 0; t < owners; ++t)
        threads.emplace_back(
            [t, &folders, &waiting]
            {
                --waiting;
                while (waiting > 0)
                    std::this_thread::yield();
                auto& folder = folders[static_cast<size_t>(t)];
                folder = std::make_unique<UniqueTemporaryFolder>("korvel-unique-folder-test");
                // Each owner writes one file named after itself, so a folder shared by two owners
                // would list the other's file too.
                std::ofstream(folder->path() / ("owner-" + std::to_string(t))) << t;
            });
    for (auto& thread : threads)
        thread.join();

    std::set<fs::path> paths;
    for (int t = 0; t < owners; ++t)
    {
        const fs::path& path = folders[static_cast<size_t>(t)]->path();
        paths.insert(path);
        EXPECT_EQ(filesIn(path), std::vector<std::string>{"owner-" + std::to_string(t)}) << path;
    }
    // Thirty-two distinct entries in the set mean that no two owners got the same folder.
    EXPECT_EQ(paths.size(), static_cast<size_t>(owners));
}

TEST(UniqueTemporaryFolder, IsAnEmptyFolderBelowTheTemporaryFolderRemovedWithItsContents)
{
    fs::path path;
    {
        const UniqueTemporaryFolder folder("korvel-unique-folder-test");
        path = folder.path();
        ASSERT_TRUE(fs::is_directory(path));
        EXPECT_EQ(path.parent_path(), fs::temp_directory_path());
        // rfind at position 0 checks that the name begins with the prefix and its dash.
        EXPECT_EQ(path.filename().string().rfind("korvel-unique-folder-test-", 0), 0u) << path;
        EXPECT_TRUE(filesIn(path).empty());
        // A nested folder holding a file checks that removal is recursive.
        fs::create_directories(path / "a" / "b");
        std::ofstream(path / "a" / "b" / "file") << "content";
    }
    EXPECT_FALSE(fs::exists(path));
}
