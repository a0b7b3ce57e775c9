/*
 * Checks the built VST3 bundle. Its folder must be named Korvel.vst3, with the Linux module at
 * Contents/x86_64-linux/Korvel.so. Every file in the bundle sources tree must appear byte for byte
 * at the same relative path under Contents/Resources. The licence files must contain the passages
 * naming their holders, grants or versions.
 */
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
// The bundle path comes from the build definition and is shared by all three tests.
const juce::File bundle(KORVEL_VST3_BUNDLE);

TEST(BundleLayout, HoldsTheModuleWhereLinuxHostsLookForIt)
{
    const auto module = bundle.getChildFile("Contents/x86_64-linux/Korvel.so");
    EXPECT_TRUE(module.existsAsFile()) << module.getFullPathName();
    EXPECT_EQ(bundle.getFileName(), "Korvel.vst3");
}

TEST(BundleLayout, CarriesEveryResourceFileUnchanged)
{
    const juce::File sources(KORVEL_BUNDLE_SOURCES);
    const auto resources = bundle.getChildFile("Contents/Resources");
    ASSERT_TRUE(resources.isDirectory());
    // The walk is recursive and lists files only, so files in nested folders are checked too,
    // while folders themselves are not.
    for (const auto& entry : juce::RangedDirectoryIterator(sources, true, "*", juce::File::findFiles))
    {
        const auto source = entry.getFile();
        // Keeping the relative path means a nested source file is expected at the same nesting
        // under Resources.
        const auto copy = resources.getChildFile(source.getRelativePathFrom(sources));
        EXPECT_TRUE(copy.existsAsFile()) << copy.getFullPathName();
        EXPECT_TRUE(copy.hasIdenticalContentTo(source)) << copy.getFullPathName();
    }
}

TEST(BundleLayout, CarriesTheLicencesOfWhatTheModuleContains)
{
    // Each copyright file names its holders and grants; the full texts are the ones they refer to.
    struct Licence
    {
        const char* file;
        const char* passage;
    };
    // A file may appear more than once, so that several passages are checked in the same licence.
    const Licence licences[] = {
        {"JUCE.txt", "Raw Material Software"},
        {"JUCE.txt", "Steinberg Media Technologies"},
        {"FFTW.txt", "Matteo Frigo"},
        {"Roboto.txt", "Google Inc."},
        {"FontAwesome.txt", "Dave Gandy"},
        {"FontAwesome.txt", "Open Font License"},
        {"GPL-2.txt", "Version 2, June 1991"},
        {"GPL-3.txt", "Version 3, 29 June 2007"},
        {"Apache-2.0.txt", "Version 2.0, January 2004"},
    };
    const auto folder = bundle.getChildFile("Contents/Resources/Licences");
    for (const auto& licence : licences)
    {
        const auto file = folder.getChildFile(licence.file);
        // A missing licence file also fails this check, because its text loads as nothing and
        // contains no passage.
        EXPECT_TRUE(file.loadFileAsString().contains(licence.passage))
            << file.getFullPathName() << " should mention " << licence.passage;
    }
}
} // namespace
