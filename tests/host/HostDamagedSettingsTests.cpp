// A damaged settings file must not keep hosts from loading the plug-in: it is shared by every
// instance, so JUCE's reader crashing or hanging on it would disable the plug-in everywhere.
#include "tests/host/ProcessWithDeadline.h"
#include "tests/processor/DamagedSettingsFiles.h"
#include "tests/support/TemporaryFolder.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string contentOf(const juce::File& file)
{
    juce::MemoryBlock data;
    if (!file.loadFileAsData(data))
        return "(no file)";
    return std::string(static_cast<const char*>(data.getData()), data.getSize());
}

// Loads the bundle in a process of its own, as a host's scan and instantiation do. A load takes
// about a second; a load that ends by a signal or is still running after two minutes fails.
::testing::AssertionResult loads(const juce::File& bundle)
{
    const auto end =
        runWithDeadline({KORVEL_LOAD_PROBE, bundle.getFullPathName().toStdString()}, std::chrono::minutes(2));
    if (!end.finished)
        return ::testing::AssertionFailure() << "loading still runs after two minutes";
    if (!end.exited)
        return ::testing::AssertionFailure() << "loading crashed";
    if (end.exitCode != 0)
        return ::testing::AssertionFailure() << "no instance was made (exit status " << end.exitCode << ")";
    return ::testing::AssertionSuccess();
}
} // namespace

TEST(HostDamagedSettings, TheHostLoadsThePlugInAndTheDamagedFileBesideTheModuleIsKeptAside)
{
    // A private copy of the bundle: a settings file beside the module is used when one exists
    // there, and one beside the shared build would reach every other test.
    TemporaryFolder folder;
    const auto bundle = folder.get().getChildFile("Korvel.vst3");
    ASSERT_TRUE(juce::File(KORVEL_VST3_BUNDLE).copyDirectoryTo(bundle));
    const auto settings = bundle.getChildFile("Contents/x86_64-linux/Tessaline1.prop");
    ASSERT_TRUE(settings.getSiblingFile("Korvel.so").existsAsFile());

    // The second damaged file does not replace the first one kept aside.
    const std::pair<std::string, const char*> cases[] = {
        {DamagedSettingsFiles::deeplyNested(), "Tessaline1.prop.damaged"},
        {DamagedSettingsFiles::stalling(), "Tessaline1.prop.damaged-2"},
    };
    for (const auto& [damaged, asideName] : cases)
    {
        SCOPED_TRACE(asideName);
        ASSERT_TRUE(settings.replaceWithData(damaged.data(), damaged.size()));
        EXPECT_TRUE(loads(bundle));
        EXPECT_FALSE(settings.exists());
        EXPECT_TRUE(contentOf(settings.getSiblingFile(asideName)) == damaged);
    }
    EXPECT_TRUE(contentOf(settings.getSiblingFile("Tessaline1.prop.damaged")) ==
                DamagedSettingsFiles::deeplyNested());
}
