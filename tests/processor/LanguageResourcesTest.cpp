/*
 * Checks how LanguageResources turns the locale environment into a display language and language
 * code, and how it builds translation and help file paths below a resources folder.
 * ScopedEnvironment lets each case set LANGUAGE, LC_ALL, LC_MESSAGES and LANG, then puts them back
 * when the case ends, so cases don't leak into each other or into later tests. The translation
 * test clears the global JUCE string mappings before and after it runs, because installTranslation
 * changes process-wide state.
 */
#include "processor/LanguageResources.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Sets environment variables for one test and restores them afterwards.
class ScopedEnvironment
{
public:
    // Records the prior value, or that there was none, before changing the variable; a null value
    // unsets the variable rather than setting it empty.
    void set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        saved.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

    ~ScopedEnvironment()
    {
        // Restores in reverse order, so if one name was set twice, the value from before the first
        // set is the one left at the end.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};
} // namespace

TEST(LanguageResources, LanguageCodeIsTheDisplayLanguageUpToItsFirstDash)
{
    EXPECT_EQ(LanguageResources::languageCodeOf("de-DE"), "de");
    EXPECT_EQ(LanguageResources::languageCodeOf("en"), "en");
    EXPECT_EQ(LanguageResources::languageCodeOf("zh-Hans-CN"), "zh");
}

TEST(LanguageResources, DisplayLanguageFollowsTheLocaleEnvironment)
{
    // The rows show that LANGUAGE beats LC_ALL and LANG and only its first colon entry counts, and
    // that an empty LANGUAGE is skipped. They also show the codeset and @modifier being dropped
    // and _ becoming -, that C, POSIX and no locale give en, and that a path-like value keeps only
    // its leading de.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        // LANGUAGE, LC_ALL, LANG, expected
        {nullptr, nullptr, "de_DE.UTF-8", "de-DE"},
        {nullptr, "fr_CA.UTF-8@euro", "de_DE.UTF-8", "fr-CA"},
        {"pt_BR:en_GB", nullptr, "de_DE.UTF-8", "pt-BR"},
        {"", nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "de/../../x_Y", "de"},
    };
    for (const auto& [language, all, lang, expected] : cases)
    {
        ScopedEnvironment environment;
        environment.set("LANGUAGE", language);
        environment.set("LC_ALL", all);
        // LC_MESSAGES is cleared in every case, so the host's own setting cannot change the
        // outcome.
        environment.set("LC_MESSAGES", nullptr);
        environment.set("LANG", lang);
        EXPECT_EQ(LanguageResources::displayLanguage(), juce::String(expected))
            << (lang != nullptr ? lang : "-");
    }
}

TEST(LanguageResources, TranslationFileNameDropsBlanksAndKeepsCase)
{
    const juce::File resources("/bundle/Contents/Resources");
    // The path is <resources>/<product name without blanks>_<code>.loc, and the product name keeps
    // its case.
    EXPECT_EQ(LanguageResources::translationFileOf(resources, "Tessaline", "de").getFullPathName(),
              "/bundle/Contents/Resources/Tessaline_de.loc");
    EXPECT_EQ(LanguageResources::translationFileOf(resources, "Tess aline", "en").getFileName(),
              "Tessaline_en.loc");
}

TEST(LanguageResources, HelpPageFallsBackToEnglish)
{
    TemporaryFolder resources;
    const auto german = resources.write("Tessaline_de/korvel.html", "<html/>");
    EXPECT_EQ(LanguageResources::helpFileOf(resources.get(), "Tessaline", "Korvel", "de"), german);
    // No English page is written, yet the English path is still returned, so the fallback does not
    // depend on that file existing.
    EXPECT_EQ(LanguageResources::helpFileOf(resources.get(), "Tessaline", "Korvel", "fr"),
              resources.get().getChildFile("Tessaline_en/korvel.html"));
    // Blanks are removed from both names and the page name is lowercased, so Kor Vel gives
    // korvel.html.
    EXPECT_EQ(LanguageResources::helpFileOf(resources.get(), "Tess aline", "Kor Vel", "fr").getFileName(),
              "korvel.html");
}

TEST(LanguageResources, TranslationIsInstalledOnlyWhenItsFileExists)
{
    TemporaryFolder resources;
    resources.write("Tessaline_de.loc", juce::CharPointer_UTF8("language: German\ncountries: de\n\n"
                                                               "\"Undo\" = \"R\xc3\xbc"
                                                               "ckg\xc3\xa4ngig\"\n"));
    // Starts from no mappings, so the test can see that the fr call leaves translate() unchanged.
    juce::LocalisedStrings::setCurrentMappings(nullptr);

    EXPECT_FALSE(LanguageResources::installTranslation(resources.get(), "Tessaline", "fr"));
    EXPECT_EQ(juce::translate("Undo"), "Undo");

    EXPECT_TRUE(LanguageResources::installTranslation(resources.get(), "Tessaline", "de"));
    EXPECT_EQ(juce::translate("Undo"), juce::String(juce::CharPointer_UTF8("R\xc3\xbc"
                                                                           "ckg\xc3\xa4ngig")));

    // A language without a file keeps the mapping an earlier instance installed.
    EXPECT_FALSE(LanguageResources::installTranslation(resources.get(), "Tessaline", "fr"));
    EXPECT_NE(juce::translate("Undo"), "Undo");
    juce::LocalisedStrings::setCurrentMappings(nullptr);
}
