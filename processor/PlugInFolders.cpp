/*
 * Derives the plug-in's folders from the path of its own executable and from the user's data
 * folder, building each path from fixed child names. The functions only compute paths; none of
 * them checks that a folder exists.
 */
#include "processor/PlugInFolders.h"

#include <cstdlib>

namespace PlugInFolders
{
juce::File bundleFolderOf(const juce::File& executable)
{
    const auto executableFolder = executable.getParentDirectory();
    const auto contents = executableFolder.getParentDirectory();
    // The comparison is exact and case-sensitive, so a parent folder named "contents" does not
    // mark a bundle.
    if (contents.getFileName() == "Contents")
        return contents.getParentDirectory();
    return executableFolder;
}

juce::File currentBundleFolder()
{
    return bundleFolderOf(juce::File::getSpecialLocation(juce::File::currentExecutableFile));
}

juce::File resourcesFolderOf(const juce::File& bundleFolder)
{
    return bundleFolder.getChildFile("Contents").getChildFile("Resources");
}

juce::File factoryPresetFolderOf(const juce::File& bundleFolder)
{
    return resourcesFolderOf(bundleFolder).getChildFile("Presets");
}

juce::File userLibraryFolder()
{
#if JUCE_LINUX || JUCE_BSD
    // JUCE reads only user-dirs.dirs; the environment variable is the standard's first word.
    if (const char* configHome = std::getenv("XDG_CONFIG_HOME"); configHome != nullptr)
        if (const auto folder = juce::String::fromUTF8(configHome); juce::File::isAbsolutePath(folder))
            return juce::File(folder);
#endif
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
}

juce::File userPresetFolderOf(const juce::File& userLibrary, const juce::String& companyName,
                              const juce::String& plugInName)
{
    // With the Linux data folder ~/.config, this gives ~/.config/Application
    // Support/<company>/<plug-in>/Presets, the same layout below the library as on macOS.
    return userLibrary.getChildFile("Application Support")
        .getChildFile(companyName)
        .getChildFile(plugInName)
        .getChildFile("Presets");
}
} // namespace PlugInFolders
