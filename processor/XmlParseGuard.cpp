#include "processor/XmlParseGuard.h"

namespace XmlParseGuard
{
bool isSafeToParse(const juce::String& document, int maximumElements)
{
    if (document.contains("<!DOCTYPE"))
        return false;

    // The parser decodes UTF-8 without refusing overlong forms, so a '<' can hide in two bytes;
    // walking the decoded characters counts what the parser will see.
    int elements = 0;
    bool insideFirstElement = false;
    for (auto p = document.getCharPointer(); !p.isEmpty();)
    {
        if (p.getAndAdvance() != '<')
            continue;
        const auto next = *p;
        if (next == '?' && insideFirstElement)
            return false;
        if (next != '?' && next != '!')
            insideFirstElement = true;
        if (next != '/' && ++elements > maximumElements)
            return false;
    }
    return true;
}
} // namespace XmlParseGuard
