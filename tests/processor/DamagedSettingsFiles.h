#pragma once

#include <string>

// Settings files that JUCE's own XML reader does not survive, as a damaged disk, an interrupted
// copy or a careless edit could leave them. Both carry a value, so a reader that took anything
// from them would show it.
namespace DamagedSettingsFiles
{
// 30,000 nested elements (about 210 KB): the recursive parser runs out of stack. It carries a value
// first, so a reader that took anything from it would show it.
inline std::string deeplyNested()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                       "  <VALUE name=\"ThemeId\" val=\"1\"/>\n";
    for (int level = 0; level < 30000; ++level)
        text += "<a>";
    for (int level = 0; level < 30000; ++level)
        text += "</a>";
    return text + "\n</PROPERTIES>\n";
}

// A processing instruction followed by text inside an element: the parser loops forever.
inline std::string stalling()
{
    return "<?xml version=\"1.0\"?><PROPERTIES><?x y?>text</PROPERTIES>";
}
} // namespace DamagedSettingsFiles
