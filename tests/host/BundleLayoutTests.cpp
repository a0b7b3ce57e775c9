#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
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
    for (const auto& entry : juce::RangedDirectoryIterator(sources, true, "*", juce::File::findFiles))
    {
        const auto source = entry.getFile();
        const auto copy = resources.getChildFile(source.getRelativePathFrom(sources));
        EXPECT_TRUE(copy.existsAsFile()) << copy.getFullPathName();
        EXPECT_TRUE(copy.hasIdenticalContentTo(source)) << copy.getFullPathName();
    }
}
} // namespace
