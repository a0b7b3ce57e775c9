/*
 * Checks where the settings file is placed: its name, built from the bundle name and the major
 * version; the PropertiesFile options; the candidate locations; and the choice among the
 * executable folder, the common file and the user file. The choice is driven by a writability
 * predicate. The fixture fakes that predicate with a list of locked paths, so tests can make a
 * folder read-only without touching permissions on disk.
 */
#include "processor/SettingsFilePlace.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
class SettingsFilePlaceTest : public ::testing::Test
{
protected:
    TemporaryFolder root;
    // Executable folder, common file and user file, all under the temporary root and none created
    // yet.
    SettingsFilePlace::Candidates candidates{root.get().getChildFile("bundle/Contents/x86_64-linux"),
                                             root.get().getChildFile("common/Vesk Digital/Tessaline1.prop"),
                                             root.get().getChildFile("user/Vesk Digital/Tessaline1.prop")};
    juce::Array<juce::File> readOnly;

    juce::File choose()
    {
        // The predicate refuses a locked path and anything below it, so locking "common" makes the
        // common file unwritable even before it exists.
        return SettingsFilePlace::choose(candidates, "Tessaline1",
                                         [this](const juce::File& f)
                                         {
                                             for (const auto& locked : readOnly)
                                                 if (f == locked || f.isAChildOf(locked))
                                                     return false;
                                             return true;
                                         });
    }
};
} // namespace

TEST(SettingsFileName, ComesFromTheBundleNameAndTheMajorVersion)
{
    // In these cases spaces are dropped from the name, and only the text before the first '.' of
    // the version counts, its spaces dropped too: "3 .1" gives 3, while "12", having no dot, stays
    // whole.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Tessaline", "1.8.1", "Tessaline1"},
        {"Tessaline", "12", "Tessaline12"},
        {"Tess Aline ", "2.0", "TessAline2"},
        {"tessaline", "3 .1", "tessaline3"},
    };
    for (const auto& [bundle, version, name] : cases)
        EXPECT_EQ(SettingsFilePlace::applicationNameOf(bundle, version), juce::String(name));
}

TEST(SettingsFileName, OptionsNameTheFileForAllUsersInTheCompanyFolder)
{
    const auto options = SettingsFilePlace::optionsFor("Tessaline1", "Vesk Digital");
    EXPECT_TRUE(options.commonToAllUsers);
    EXPECT_FALSE(options.ignoreCaseOfKeyNames);
    // Changes are written three seconds after the last one rather than at once.
    EXPECT_EQ(options.millisecondsBeforeSaving, 3000);
    const auto file = options.getDefaultFile();
    EXPECT_EQ(file.getFileName(), "Tessaline1.prop");
    EXPECT_EQ(file.getParentDirectory().getFileName(), "Vesk Digital");
}

TEST(SettingsFileName, UserFallbackLiesBelowTheUserLibrary)
{
    TemporaryFolder library;
    const auto options = SettingsFilePlace::optionsFor("Tessaline1", "Vesk Digital");
    // The same folder is given as both library arguments; the user file lands under its
    // "Application Support/Vesk Digital", while the common file stays the options' default.
    const auto found = SettingsFilePlace::candidatesFor(options, library.get(), library.get());
    EXPECT_EQ(found.userFile, library.get().getChildFile("Application Support/Vesk Digital/Tessaline1.prop"));
    EXPECT_EQ(found.commonFile, options.getDefaultFile());
}

TEST_F(SettingsFilePlaceTest, ExistingFileInAWritableExecutableFolderIsUsed)
{
    // A file already beside the executable wins, provided that folder is writable.
    const auto beside = root.write("bundle/Contents/x86_64-linux/Tessaline1.prop");
    EXPECT_EQ(choose(), beside);
}

TEST_F(SettingsFilePlaceTest, FileInAReadOnlyExecutableFolderIsIgnored)
{
    root.write("bundle/Contents/x86_64-linux/Tessaline1.prop");
    readOnly.add(candidates.executableFolder);
    EXPECT_EQ(choose(), candidates.commonFile);
}

TEST_F(SettingsFilePlaceTest, WritableExecutableFolderWithoutTheFileLeadsToTheCommonPlace)
{
    candidates.executableFolder.createDirectory();
    EXPECT_EQ(choose(), candidates.commonFile);
    // Choosing only picks a path: no file is created in the executable folder.
    EXPECT_FALSE(candidates.executableFolder.getChildFile("Tessaline1.prop").exists());
}

TEST_F(SettingsFilePlaceTest, UnwritableCommonPlaceFallsBackToTheUserFolder)
{
    readOnly.add(root.get().getChildFile("common"));
    EXPECT_EQ(choose(), candidates.userFile);
}

TEST_F(SettingsFilePlaceTest, SettingsSavedAtTheFallbackPersist)
{
    readOnly.add(root.get().getChildFile("common"));
    const auto options = SettingsFilePlace::optionsFor("Tessaline1", "Vesk Digital");
    {
        // The inner scope destroys this PropertiesFile before the reopening, so the value read
        // back comes from disk.
        juce::PropertiesFile settings(choose(), options);
        settings.setValue("ThemeId", 2);
        ASSERT_TRUE(settings.saveIfNeeded());
    }
    juce::PropertiesFile reopened(choose(), options);
    EXPECT_EQ(reopened.getIntValue("ThemeId"), 2);
    EXPECT_TRUE(candidates.userFile.existsAsFile());
    // The locked common place is never written, not even a folder for it.
    EXPECT_FALSE(candidates.commonFile.exists());
}
