#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

// One entry of the program list: the preset's name (its file name without the extension) and
// the full path of its file.
struct PresetData
{
    juce::String name;
    juce::String path;
};

// Builds the preset tree and the program list from the factory and the user preset folder.
//
// Tree: "Root" with two "PresetFolder" nodes ("Name" "Factory presets", "User presets"); each
// holds first one "PresetFolder" per subfolder (one level deep), then its own "Preset" nodes
// ("Name", "Index" = program number). Program numbers run through the factory folder, then the
// user folder; within a folder, its own files come before those of its subfolders.
//
// Files and subfolders are taken in natural name order, not in the order the file system
// happens to list them, so program numbers are the same on every machine. Files match
// "*.xml" without regard to case; hidden ones count.
//
// A preset named "Reset" (any case) marks the start program; a later one wins, so a user Reset
// overrides the factory one.
//
// Not thread-safe: the caller serialises scans with every other use of the list and the tree.
class PresetScanner
{
public:
    PresetScanner(juce::Array<PresetData>& presets, int& resetPresetIndex);

    // Rebuilds the tree below root and the program list. The reset index is only ever
    // overwritten by a Reset preset that the scan finds, never cleared.
    void updatePresetTree(juce::ValueTree& root, const juce::File& factoryFolder,
                          const juce::File& userFolder);

    void loadPresetDirectory(juce::ValueTree& folderNode, const juce::File& folder, int& nextIndex);
    void addPresetFilesToFolderNode(const juce::File& folder, juce::ValueTree& folderNode, int& nextIndex);

    static const juce::Identifier rootType;
    static const juce::Identifier folderType;
    static const juce::Identifier presetType;
    static const juce::Identifier nameProperty;
    static const juce::Identifier indexProperty;
    static const char* const factoryFolderName;
    static const char* const userFolderName;
    static const char* const resetPresetName;

private:
    juce::Array<PresetData>& presets;
    int& resetPresetIndex;
};
