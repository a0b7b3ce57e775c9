/*
 * Turns the user's display language into a short language code, maps that code to a translation
 * file and a help page under the resources folder, and installs the translation as JUCE's
 * process-wide mapping. displayLanguage feeds languageCodeOf, and its result feeds
 * translationFileOf, helpFileOf and installTranslation. Every path is built from the bundle name
 * with its blanks removed, so each function points at the same file prefix.
 */
#include "processor/LanguageResources.h"

#include <cstdlib>

namespace LanguageResources
{
namespace
{
juce::String withoutBlanks(const juce::String& text)
{
    // Only the space character is removed: "My Bundle" becomes "MyBundle", while tabs stay.
    return text.removeCharacters(" ");
}

juce::String firstSetEnvironmentValue()
{
    // Tried in this order, so LANGUAGE wins over LC_ALL; a variable set to an empty string counts
    // as unset and the next one is tried.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value != nullptr && *value != 0)
            return juce::String::fromUTF8(value);
    return {};
}
} // namespace

juce::String displayLanguage()
{
#if JUCE_LINUX || JUCE_BSD
    // "de_DE.UTF-8@euro" or "de_DE:en_GB" -> "de-DE"
    const auto locale = firstSetEnvironmentValue()
                            .upToFirstOccurrenceOf(":", false, false)
                            .upToFirstOccurrenceOf(".", false, false)
                            .upToFirstOccurrenceOf("@", false, false);
    // LANG=C.UTF-8 is cut to "C" above and so falls back to English.
    if (locale.isEmpty() || locale == "C" || locale == "POSIX")
        return "en";
    // Only the characters of a language tag, so the code can never leave the resources folder.
    return locale.replaceCharacter('_', '-').retainCharacters(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-");
#else
    return juce::SystemStats::getDisplayLanguage();
#endif
}

juce::String languageCodeOf(const juce::String& language)
{
    // "de-DE" gives "de"; a tag without "-", such as "en", is returned whole.
    return language.upToFirstOccurrenceOf("-", false, false);
}

juce::File translationFileOf(const juce::File& resourcesFolder, const juce::String& bundleName,
                             const juce::String& languageCode)
{
    return resourcesFolder.getChildFile(withoutBlanks(bundleName) + "_" + languageCode + ".loc");
}

juce::File helpFileOf(const juce::File& resourcesFolder, const juce::String& bundleName,
                      const juce::String& plugInName, const juce::String& languageCode)
{
    const auto pageName = withoutBlanks(plugInName.toLowerCase()) + ".html";
    const auto page =
        resourcesFolder.getChildFile(withoutBlanks(bundleName) + "_" + languageCode).getChildFile(pageName);
    if (page.existsAsFile())
        return page;
    return resourcesFolder.getChildFile(withoutBlanks(bundleName) + "_en").getChildFile(pageName);
}

bool installTranslation(const juce::File& resourcesFolder, const juce::String& bundleName,
                        const juce::String& languageCode)
{
    const auto file = translationFileOf(resourcesFolder, bundleName, languageCode);
    if (!file.existsAsFile())
        return false;
    // LocalisedStrings takes ownership of the new object; the false argument keeps the keys
    // case-sensitive.
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(file, false));
    return true;
}
} // namespace LanguageResources
