#pragma once

#include "tests/support/TemporaryFolder.h"

#include <juce_core/juce_core.h>

#include <clocale>
#include <cstdlib>
#include <string>

// Switches the process's numeric C locale to German, whose decimal mark is a comma, for the
// lifetime of the object, as a host may switch it to its user's locale. When the machine has no
// such locale installed, one is compiled from the system's locale sources into a temporary
// folder. isActive() tells whether the switch took; without locale sources it cannot.
class CommaDecimalLocale
{
public:
    CommaDecimalLocale() : previous(std::setlocale(LC_NUMERIC, nullptr))
    {
        if (switchTo("de_DE.UTF-8"))
            return;
        const auto compiled = folder.get().getChildFile(name);
        juce::ChildProcess localedef;
        if (localedef.start(
                juce::StringArray{"localedef", "-i", "de_DE", "-f", "UTF-8", compiled.getFullPathName()}, 0))
            localedef.waitForProcessToFinish(60000);
        if (!compiled.isDirectory())
            return;
        setenv("LOCPATH", folder.get().getFullPathName().toRawUTF8(), 1);
        usesLocalePath = true;
        switchTo(name);
    }

    ~CommaDecimalLocale()
    {
        std::setlocale(LC_NUMERIC, previous.c_str());
        if (usesLocalePath)
            unsetenv("LOCPATH");
    }

    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool isActive() const { return active; }

private:
    bool switchTo(const char* locale)
    {
        active = std::setlocale(LC_NUMERIC, locale) != nullptr &&
                 std::string(std::localeconv()->decimal_point) == ",";
        return active;
    }

    static constexpr const char* name = "de_DE.UTF-8";
    const std::string previous;
    TemporaryFolder folder;
    bool usesLocalePath = false;
    bool active = false;
};
