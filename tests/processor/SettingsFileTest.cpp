#include "processor/SettingsFile.h"
#include "processor/SettingsFilePlace.h"
#include "tests/processor/DamagedSettingsFiles.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace
{
// The processor's options, except that nothing is saved unless a test asks.
juce::PropertiesFile::Options settingsOptions()
{
    auto options = SettingsFilePlace::optionsFor("Tessaline1", "Vesk Digital");
    options.millisecondsBeforeSaving = -1;
    return options;
}

juce::File write(const juce::File& file, const std::string& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData(bytes.data(), bytes.size());
    return file;
}

std::string contentOf(const juce::File& file)
{
    juce::MemoryBlock data;
    if (!file.loadFileAsData(data))
        return "(no file)";
    return std::string(static_cast<const char*>(data.getData()), data.getSize());
}

// Opens the settings on a thread of its own and waits at most a minute: a reader that loops
// forever fails the test instead of stalling the suite, and one that crashes takes the test
// program down, which fails it too.
std::unique_ptr<juce::PropertiesFile> openWithDeadline(const juce::File& file)
{
    auto opened = std::make_shared<std::promise<std::unique_ptr<juce::PropertiesFile>>>();
    auto result = opened->get_future();
    std::thread([opened, file] { opened->set_value(SettingsFile::open(file, settingsOptions())); }).detach();
    if (result.wait_for(std::chrono::minutes(1)) != std::future_status::ready)
    {
        ADD_FAILURE() << "opening " << file.getFullPathName() << " does not finish";
        return nullptr;
    }
    return result.get();
}

// The same text in UTF-16 with a byte-order mark, as the reader also accepts; ASCII only.
std::string inUtf16(const std::string& ascii)
{
    std::string text = "\xFF\xFE";
    for (const char c : ascii)
        text += std::string{c, '\0'};
    return text;
}

// Nesting written with the two-byte (overlong) form of '<', which the reader decodes as '<' too.
std::string nestedBehindOverlongBrackets()
{
    const std::string bracket = "\xC0\xBC";
    std::string text = "<PROPERTIES>";
    for (int level = 0; level < 30000; ++level)
        text += bracket + "a>";
    for (int level = 0; level < 30000; ++level)
        text += bracket + "/a>";
    return text + "</PROPERTIES>";
}

juce::File settingsFileIn(const TemporaryFolder& folder)
{
    return folder.get().getChildFile("Vesk Digital/Tessaline1.prop");
}

// The deepest document the check lets through: each element it allows inside the one before.
std::string nestedAsDeepAsAllowed()
{
    std::string text = "<PROPERTIES>";
    for (int level = 1; level < SettingsFile::maximumElements; ++level)
        text += "<a>";
    for (int level = 1; level < SettingsFile::maximumElements; ++level)
        text += "</a>";
    return text + "</PROPERTIES>";
}

void* openSettingsAt(void* file)
{
    SettingsFile::open(*static_cast<const juce::File*>(file), settingsOptions());
    return nullptr;
}

// Opens the settings on a thread with a stack of stackBytes, as a host may create the plug-in on.
bool openOnAThreadWithAStackOf(size_t stackBytes, const juce::File& file)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    auto fileToOpen = file;
    const bool started = pthread_create(&thread, &attributes, openSettingsAt, &fileToOpen) == 0;
    pthread_attr_destroy(&attributes);
    return started && pthread_join(thread, nullptr) == 0;
}
} // namespace

TEST(SettingsFile, ADamagedFileIsKeptAsideUnreadAndTheNextSaveLeavesItAlone)
{
    const std::pair<const char*, std::string> cases[] = {
        {"deeply nested", DamagedSettingsFiles::deeplyNested()},
        {"processing instruction before text", DamagedSettingsFiles::stalling()},
        {"processing instruction before text in UTF-16", inUtf16(DamagedSettingsFiles::stalling())},
        {"deeply nested behind overlong brackets", nestedBehindOverlongBrackets()},
        {"larger than any settings file",
         "<PROPERTIES><VALUE name=\"ThemeId\" val=\"1\"/>" +
             std::string(static_cast<size_t>(SettingsFile::maximumFileSize), ' ') + "</PROPERTIES>"},
    };
    for (const auto& [what, damaged] : cases)
    {
        SCOPED_TRACE(what);
        TemporaryFolder folder;
        const auto file = write(settingsFileIn(folder), damaged);
        const auto settings = openWithDeadline(file);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->getAllProperties().size(), 0);
        EXPECT_EQ(settings->getFile(), file);
        EXPECT_FALSE(file.exists());
        const auto aside = file.getSiblingFile("Tessaline1.prop.damaged");
        EXPECT_TRUE(contentOf(aside) == damaged);

        settings->setValue("ThemeId", 1);
        EXPECT_TRUE(settings->saveIfNeeded());
        EXPECT_TRUE(contentOf(aside) == damaged);
        EXPECT_EQ(SettingsFile::open(file, settingsOptions())->getIntValue("ThemeId"), 1);
    }
}

TEST(SettingsFile, ASecondDamagedFileDoesNotReplaceTheFirstOneKeptAside)
{
    TemporaryFolder folder;
    const auto file = settingsFileIn(folder);
    write(file, DamagedSettingsFiles::deeplyNested());
    ASSERT_NE(openWithDeadline(file), nullptr);
    write(file, DamagedSettingsFiles::stalling());
    ASSERT_NE(openWithDeadline(file), nullptr);
    EXPECT_TRUE(contentOf(file.getSiblingFile("Tessaline1.prop.damaged")) ==
                DamagedSettingsFiles::deeplyNested());
    EXPECT_EQ(contentOf(file.getSiblingFile("Tessaline1.prop.damaged-2")), DamagedSettingsFiles::stalling());
}

TEST(SettingsFile, ADamagedFileThatCannotBeMovedStaysUnreadAndUntouched)
{
    TemporaryFolder folder;
    const auto file = settingsFileIn(folder);
    // Every name it could be kept under is taken.
    write(file.getSiblingFile("Tessaline1.prop.damaged"), "kept");
    for (int number = 2; number <= 100; ++number)
        write(file.getSiblingFile("Tessaline1.prop.damaged-" + juce::String(number)), "kept");
    write(file, DamagedSettingsFiles::stalling());

    const auto settings = openWithDeadline(file);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getAllProperties().size(), 0);
    settings->setValue("ThemeId", 1);
    EXPECT_FALSE(settings->saveIfNeeded());
    EXPECT_EQ(contentOf(file), DamagedSettingsFiles::stalling());
    EXPECT_FALSE(file.getSiblingFile("Tessaline1.prop.damaged-101").exists());
}

TEST(SettingsFile, AGoodFileIsReadWhereItIs)
{
    TemporaryFolder folder;
    const std::string good =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved by hand -->\n<PROPERTIES>\n"
        "  <VALUE name=\"ThemeId\" val=\"1\"/>\n"
        "  <VALUE name=\"Korvel-LastWindowWidth\" val=\"960\"/>\n</PROPERTIES>\n";
    const auto file = write(settingsFileIn(folder), good);
    const auto settings = openWithDeadline(file);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getIntValue("ThemeId"), 1);
    EXPECT_EQ(settings->getIntValue("Korvel-LastWindowWidth"), 960);
    EXPECT_EQ(contentOf(file), good);
    EXPECT_FALSE(file.getSiblingFile("Tessaline1.prop.damaged").exists());
}

TEST(SettingsFile, UnreadableFilesStillGiveEmptySettings)
{
    std::mt19937 random(12);
    std::string noise(4096, '\0');
    for (auto& c : noise)
        c = static_cast<char>(random());
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"truncated", "<?xml version=\"1.0\"?>\n<PROPERTIES>\n  <VALUE name=\"ThemeId\" va"},
        {"zeros", std::string(4096, '\0')},
        {"noise", noise},
    };
    for (const auto& [what, content] : cases)
    {
        TemporaryFolder folder;
        const auto settings = openWithDeadline(write(settingsFileIn(folder), content));
        ASSERT_NE(settings, nullptr) << what;
        EXPECT_EQ(settings->getAllProperties().size(), 0) << what;
    }
}

TEST(SettingsFile, AnyFileTheCheckLetsThroughIsReadOnASmallThreadStack)
{
    // The reader recurses once per nesting level; 512 KiB is the stack macOS gives a host's
    // secondary threads. The reading runs in a forked child, so a reader that overflows the stack
    // fails the test without taking the test program down; the child leaves by _exit, so that
    // nothing of the parent's (its temporary folders) is cleaned up twice.
    TemporaryFolder folder;
    const auto file = write(settingsFileIn(folder), nestedAsDeepAsAllowed());
    ASSERT_TRUE(SettingsFile::isSafeToRead(file));
    EXPECT_EXIT(_exit(openOnAThreadWithAStackOf(512 * 1024, file) ? 0 : 1), ::testing::ExitedWithCode(0), "");
}
