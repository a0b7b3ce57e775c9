#pragma once

#include "themes/FontAwesomeIconList.h"

#include <juce_core/juce_core.h>

// One constant per icon of the embedded icon font, named after the icon in upper case with
// underscores (arrow-circle-o-down is ARROW_CIRCLE_O_DOWN), holding the UTF-8 text of its glyph:
// one private-use character. Turn one into text with juce::String (FontAwesomeIcons::CARET_DOWN);
// never pass the bytes through a constructor that reads them as ASCII or Latin-1. Draw it with a
// font on the icon typeface (themes/FontAwesome.h).
//
// The framework's build defines LINUX as 1 on the command line; it is set aside while the icon of
// that name is declared, so FontAwesomeIcons::LINUX is only reachable where that macro is undefined.
#pragma push_macro("LINUX")
#undef LINUX
namespace FontAwesomeIcons
{
#define KORVEL_DECLARE_ICON(name, text) inline const juce::CharPointer_UTF8 name(text);
KORVEL_FONT_AWESOME_ICONS(KORVEL_DECLARE_ICON)
#undef KORVEL_DECLARE_ICON

struct NamedIcon
{
    const char* name;
    juce::CharPointer_UTF8 text;
};

// Every icon with its name, in the order of declaration (for galleries and checks).
#define KORVEL_NAMED_ICON(name, text) NamedIcon{#name, name},
inline const NamedIcon allIcons[] = {KORVEL_FONT_AWESOME_ICONS(KORVEL_NAMED_ICON)};
#undef KORVEL_NAMED_ICON
} // namespace FontAwesomeIcons
#pragma pop_macro("LINUX")
