/*
 * Turns a UniqueTemporaryFolder's path into a juce::File. write first creates any missing parent
 * folders, then replaces the file's text.
 */
#include "tests/support/TemporaryFolder.h"

TemporaryFolder::TemporaryFolder(const std::string& prefix)
    : unique(prefix), folder(juce::String(unique.path().string()))
{
}

juce::File TemporaryFolder::write(const juce::String& relativePath, const juce::String& content) const
{
    const auto file = folder.getChildFile(relativePath);
    file.getParentDirectory().createDirectory();
    file.replaceWithText(content);
    return file;
}
