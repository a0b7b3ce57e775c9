#pragma once

#include <juce_core/juce_core.h>

// Translation files and help pages in the bundle's resources folder, chosen by the display
// language:
//   <resources>/<bundle name without blanks>_<code>.loc            (JUCE LocalisedStrings format)
//   <resources>/<bundle name without blanks>_<code>/<plug-in name lower case, no blanks>.html
// The code is the display language up to its first "-" ("de-DE" -> "de").
namespace LanguageResources
{
// The user's first preferred display language in the form "de-DE". On Linux it comes from
// LANGUAGE, LC_ALL, LC_MESSAGES or LANG ("de_DE.UTF-8" -> "de-DE"); the C and POSIX locales,
// or none at all, mean English.
juce::String displayLanguage();

juce::String languageCodeOf(const juce::String& displayLanguage);

juce::File translationFileOf(const juce::File& resourcesFolder, const juce::String& bundleName,
                             const juce::String& languageCode);

// The page for the language when it exists, else the English page, which is not tested.
juce::File helpFileOf(const juce::File& resourcesFolder, const juce::String& bundleName,
                      const juce::String& plugInName, const juce::String& languageCode);

// Installs the translation for the language as the process-wide mapping when its file exists;
// otherwise leaves whatever mapping is installed. Returns whether one was installed.
// Message thread or the thread constructing the processor; JUCE serialises the replacement.
bool installTranslation(const juce::File& resourcesFolder, const juce::String& bundleName,
                        const juce::String& languageCode);
} // namespace LanguageResources
