#pragma once

#include <juce_core/juce_core.h>

// JUCE's XML parser recurses once per nesting level, so a deeply nested document exhausts the
// stack, and it loops forever on a processing instruction followed by text inside an element.
// Every document the plug-in reads from disk passes this check before the parser sees it.
namespace XmlParseGuard
{
// False when the document declares a document type, holds a processing instruction after its
// prolog or has more than maximumElements elements. Every element starts with a '<' that is not
// followed by '/', so counting those bounds the nesting depth whatever the parser makes of
// malformed markup. Characters are read as the parser reads them, up to the first NUL.
bool isSafeToParse(const juce::String& document, int maximumElements);
} // namespace XmlParseGuard
