#include "processor/SettingsFile.h"

#include "processor/XmlParseGuard.h"

namespace SettingsFile
{
namespace
{
// The file's text as JUCE's XML reader takes it from disk: a UTF-16 file (by its byte-order
// mark) converted, anything else as raw UTF-8 bytes after an optional byte-order mark.
juce::String textAsTheReaderSeesIt(const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const char*>(data.getData());
    const auto size = data.getSize();
    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian(bytes) ||
                      juce::CharPointer_UTF16::isByteOrderMarkLittleEndian(bytes)))
        return juce::String::createStringFromData(bytes, static_cast<int>(size));
    const size_t start = size >= 3 && juce::CharPointer_UTF8::isByteOrderMark(bytes) ? 3 : 0;
    if (start >= size)
        return {};
    // Copied byte for byte, so that walking the string decodes exactly what the reader decodes.
    return juce::String(juce::CharPointer_UTF8(bytes + start), juce::CharPointer_UTF8(bytes + size));
}

bool moveAside(const juce::File& file)
{
    const auto aside = keptAsideFileFor(file);
    return aside != juce::File() && file.moveFileTo(aside);
}
} // namespace

bool isSafeToRead(const juce::File& file)
{
    if (!file.existsAsFile())
        return true;
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return true;
    juce::MemoryBlock data;
    stream.readIntoMemoryBlock(data, maximumFileSize + 1);
    if (static_cast<juce::int64>(data.getSize()) > maximumFileSize)
        return false;
    return XmlParseGuard::isSafeToParse(textAsTheReaderSeesIt(data), maximumElements);
}

juce::File keptAsideFileFor(const juce::File& file)
{
    const auto base = file.getFullPathName() + ".damaged";
    for (int number = 1; number <= 100; ++number)
    {
        const juce::File candidate(number == 1 ? base : base + "-" + juce::String(number));
        if (!candidate.exists())
            return candidate;
    }
    return {};
}

std::unique_ptr<juce::PropertiesFile> open(const juce::File& file,
                                           const juce::PropertiesFile::Options& options)
{
    // Another instance may move the same file aside, or save a fresh one, at the same moment:
    // whatever lies at the name after a move is checked again.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (isSafeToRead(file))
            return std::make_unique<juce::PropertiesFile>(file, options);
        if (!moveAside(file) && file.existsAsFile())
            break;
    }
    return std::make_unique<juce::PropertiesFile>(juce::File(), options);
}
} // namespace SettingsFile
