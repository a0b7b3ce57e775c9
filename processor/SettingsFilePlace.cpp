/*
 * Derives the settings file's name and JUCE properties options, and picks where the file lives.
 * candidatesFor gathers the three places from the options, and choose ranks them with a write test
 * passed in, so the decision can run without touching the real file system; canWriteTo is the real
 * test.
 */
#include "processor/SettingsFilePlace.h"

namespace SettingsFilePlace
{
namespace
{
const char* const suffix = "prop";
}

juce::String applicationNameOf(const juce::String& bundleName, const juce::String& version)
{
    // "My Synth" with version "2.4.1" gives "MySynth2"; blanks are removed after joining, so any
    // in the version go too.
    return (bundleName + version.upToFirstOccurrenceOf(".", false, false)).removeCharacters(" ");
}

juce::PropertiesFile::Options optionsFor(const juce::String& applicationName, const juce::String& companyName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = suffix;
    options.folderName = companyName;
    options.osxLibrarySubFolder = "Application Support";
    // This makes getDefaultFile return the place shared by all users rather than the current
    // user's.
    options.commonToAllUsers = true;
    options.ignoreCaseOfKeyNames = false;
    return options;
}

Candidates candidatesFor(const juce::PropertiesFile::Options& options, const juce::File& executableFolder,
                         const juce::File& userLibrary)
{
    Candidates candidates;
    candidates.executableFolder = executableFolder;
    candidates.commonFile = options.getDefaultFile();
    // The user file takes the common file's name, so both fallbacks name the same file in
    // different folders.
    candidates.userFile = userLibrary.getChildFile("Application Support")
                              .getChildFile(options.folderName)
                              .getChildFile(candidates.commonFile.getFileName());
    return candidates;
}

juce::File choose(const Candidates& candidates, const juce::String& applicationName,
                  const std::function<bool(const juce::File&)>& canWrite)
{
    const auto besideExecutable = candidates.executableFolder.getChildFile(applicationName + "." + suffix);
    if (canWrite(candidates.executableFolder) && besideExecutable.existsAsFile())
        return besideExecutable;
    // An invalid File means the framework gave no common place, so it is never tested for writing.
    if (candidates.commonFile != juce::File() && canWrite(candidates.commonFile))
        return candidates.commonFile;
    // Taken without a write test, as the last choice.
    return candidates.userFile;
}

bool canWriteTo(const juce::File& fileOrFolder)
{
    // For a file or folder that does not exist yet JUCE asks the nearest existing parent.
    return fileOrFolder.hasWriteAccess();
}
} // namespace SettingsFilePlace
