#pragma once

#include <juce_core/juce_core.h>

// A fresh folder below the system's temporary folder, deleted with everything in it. The name is
// unique across processes: CTest runs tests in parallel, and a merely "nonexistent" name can be
// chosen by two of them at once, each then deleting the other's files.
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("korvel-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const juce::File& get() const { return folder; }

    // Creates the file with its parent folders and this content.
    juce::File write(const juce::String& relativePath, const juce::String& content = {}) const
    {
        const auto file = folder.getChildFile(relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText(content);
        return file;
    }

private:
    juce::File folder;
};
