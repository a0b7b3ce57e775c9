#pragma once

#include "tests/support/UniqueTemporaryFolder.h"

#include <juce_core/juce_core.h>

// A UniqueTemporaryFolder seen as a juce::File, with a helper to fill it.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const std::string& prefix = "korvel-test");

    const juce::File& get() const { return folder; }

    // Creates the file with its parent folders and this content.
    juce::File write(const juce::String& relativePath, const juce::String& content = {}) const;

private:
    UniqueTemporaryFolder unique;
    juce::File folder;
};
