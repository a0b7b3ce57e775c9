#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// The settings file: one file in JUCE's XML properties format, shared by every instance and
// meant to be shared by every user, named from the family name and the major version
// ("Tessaline1.prop").
//
// Places, in order of preference:
//  1. beside the plug-in's executable, when a file of that name already exists there and the
//     folder is writable (never created there);
//  2. the framework's place for a file common to all users (/Library/Application Support/
//     Vesk Digital on macOS, /var/Vesk Digital on Linux), when it can be written;
//  3. the same name below the user's application-data folder, in "Application Support/
//     <company>". On Linux the common place belongs to the administrator, and without this an
//     ordinary user's theme and window size would silently never be saved.
namespace SettingsFilePlace
{
// bundleName followed by version up to its first ".", every blank removed: "Tessaline1".
juce::String applicationNameOf(const juce::String& bundleName, const juce::String& version);

juce::PropertiesFile::Options optionsFor(const juce::String& applicationName,
                                         const juce::String& companyName);

struct Candidates
{
    juce::File executableFolder;
    juce::File commonFile;
    juce::File userFile;
};

// The candidates for these options on this machine.
Candidates candidatesFor(const juce::PropertiesFile::Options& options, const juce::File& executableFolder,
                         const juce::File& userLibrary);

// Picks the place as described above; canWrite answers whether a folder or a file (existing or
// to be created) may be written.
juce::File choose(const Candidates& candidates, const juce::String& applicationName,
                  const std::function<bool(const juce::File&)>& canWrite);

// The real file-system test; the administrator passes every test.
bool canWriteTo(const juce::File& fileOrFolder);
} // namespace SettingsFilePlace
