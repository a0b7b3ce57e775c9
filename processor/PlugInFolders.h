#pragma once

#include <juce_core/juce_core.h>

// Where the plug-in finds its files. The bundle folder is the plug-in's own bundle (the folder
// holding "Contents"), not the host's; its resources lie in "Contents/Resources".
namespace PlugInFolders
{
// The bundle that holds this executable: two levels up from its folder, as in
// Korvel.vst3/Contents/x86_64-linux/Korvel.so. An executable outside a bundle (a test program)
// is treated as if its own folder were the bundle.
juce::File bundleFolderOf(const juce::File& executable);

// The bundle of the running plug-in module.
juce::File currentBundleFolder();

juce::File resourcesFolderOf(const juce::File& bundleFolder);

// bundle/Contents/Resources/Presets
juce::File factoryPresetFolderOf(const juce::File& bundleFolder);

// The user's application-data folder: ~/Library on macOS, $XDG_CONFIG_HOME or ~/.config on
// Linux.
juce::File userLibraryFolder();

// userLibrary/Application Support/<company>/<plug-in>/Presets
juce::File userPresetFolderOf(const juce::File& userLibrary, const juce::String& companyName,
                              const juce::String& plugInName);
} // namespace PlugInFolders
