// Settings file, translation and help page of BasePlugInProcessor.

#include "processor/BasePluginProcessor.h"
#include "processor/LanguageResources.h"
#include "processor/NoThrow.h"
#include "processor/PlugInFolders.h"
#include "processor/SettingsFile.h"
#include "processor/SettingsFilePlace.h"

juce::PropertiesFile* BasePlugInProcessor::createPropertiesFile()
{
    // The application name is built from the bundle name and the version. The chosen place is the
    // first candidate that canWriteTo accepts, as SettingsFilePlace::choose decides.
    const auto applicationName = SettingsFilePlace::applicationNameOf(bundleName, version);
    const auto options = SettingsFilePlace::optionsFor(applicationName, vesk::companyName);
    const auto executableFolder =
        juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory();
    const auto candidates =
        SettingsFilePlace::candidatesFor(options, executableFolder, PlugInFolders::userLibraryFolder());
    // release hands ownership of the opened file to the caller.
    return SettingsFile::open(
               SettingsFilePlace::choose(candidates, applicationName, SettingsFilePlace::canWriteTo), options)
        .release();
}

void BasePlugInProcessor::initializeLocalization()
{
    // The translation comes from the bundle's resources folder, in the display language.
    LanguageResources::installTranslation(
        PlugInFolders::resourcesFolderOf(PlugInFolders::currentBundleFolder()), bundleName,
        LanguageResources::languageCodeOf(LanguageResources::displayLanguage()));
}

juce::String BasePlugInProcessor::getHelpFilePath(const juce::String& languageCode)
{
    // Any exception gives an empty path.
    return callWithoutThrowing(
        juce::String(),
        [&]
        {
            return LanguageResources::helpFileOf(
                       PlugInFolders::resourcesFolderOf(PlugInFolders::currentBundleFolder()), bundleName,
                       plugInName, languageCode)
                .getFullPathName();
        });
}

void BasePlugInProcessor::showHelp()
{
    callWithoutThrowing(
        [this]
        {
            // The help page follows the display language, as the translation does.
            juce::Process::openDocument(
                getHelpFilePath(LanguageResources::languageCodeOf(LanguageResources::displayLanguage())), {});
        });
}
