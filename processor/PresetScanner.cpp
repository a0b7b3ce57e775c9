/*
 * Scans a factory and a user preset folder into a ValueTree of folder and preset nodes, and fills
 * the caller's program list in the same pass. updatePresetTree clears both and builds the two top
 * folder nodes. It then runs loadPresetDirectory on each with one shared counter, which reaches
 * addPresetFilesToFolderNode once for the folder's own files and once per subfolder. The list and
 * the reset index are references held from construction, so every scan writes straight into the
 * caller's storage.
 */
#include "processor/PresetScanner.h"

const juce::Identifier PresetScanner::rootType{"Root"};
const juce::Identifier PresetScanner::folderType{"PresetFolder"};
const juce::Identifier PresetScanner::presetType{"Preset"};
const juce::Identifier PresetScanner::nameProperty{"Name"};
const juce::Identifier PresetScanner::indexProperty{"Index"};
const char* const PresetScanner::factoryFolderName = "Factory presets";
const char* const PresetScanner::userFolderName = "User presets";
const char* const PresetScanner::resetPresetName = "Reset";

namespace
{
juce::Array<juce::File> sortedChildren(const juce::File& folder, int whatToFind)
{
    // Not recursive, so only direct children are listed; symlinked folders are followed, but a
    // link that loops back is not.
    auto children = folder.findChildFiles(whatToFind, false, "*", juce::File::FollowSymlinks::noCycles);
    std::sort(children.begin(), children.end(),
              [](const juce::File& a, const juce::File& b)
              {
                  const auto order = a.getFileName().compareNatural(b.getFileName());
                  // Natural order puts "Pad 2" before "Pad 10", where plain comparison would not.
                  // When the natural comparison calls two different names equal, the plain
                  // comparison decides, so the order never depends on how the file system lists
                  // them.
                  return order != 0 ? order < 0 : a.getFileName() < b.getFileName();
              });
    return children;
}
} // namespace

PresetScanner::PresetScanner(juce::Array<PresetData>& presetList, int& resetIndex)
    : presets(presetList), resetPresetIndex(resetIndex)
{
}

void PresetScanner::updatePresetTree(juce::ValueTree& root, const juce::File& factoryFolder,
                                     const juce::File& userFolder)
{
    // No undo manager is passed, so a rescan cannot be undone.
    root.removeAllChildren(nullptr);
    presets.clearQuick();

    juce::ValueTree factoryNode(folderType);
    factoryNode.setProperty(nameProperty, factoryFolderName, nullptr);
    juce::ValueTree userNode(folderType);
    userNode.setProperty(nameProperty, userFolderName, nullptr);
    root.addChild(factoryNode, 0, nullptr);
    root.addChild(userNode, 1, nullptr);

    // One counter across both folders: with three factory presets, the first user preset gets
    // number 3.
    int nextIndex = 0;
    loadPresetDirectory(factoryNode, factoryFolder, nextIndex);
    loadPresetDirectory(userNode, userFolder, nextIndex);
}

void PresetScanner::loadPresetDirectory(juce::ValueTree& folderNode, const juce::File& folder, int& nextIndex)
{
    const auto subfolders = sortedChildren(folder, juce::File::findDirectories);
    addPresetFilesToFolderNode(folder, folderNode, nextIndex);

    // Subfolder nodes go in front of the folder's own presets, which keep the lower numbers.
    int position = 0;
    for (const auto& subfolder : subfolders)
    {
        juce::ValueTree subfolderNode(folderType);
        addPresetFilesToFolderNode(subfolder, subfolderNode, nextIndex);
        subfolderNode.setProperty(nameProperty, subfolder.getFileNameWithoutExtension(), nullptr);
        // Inserting at position++ puts each subfolder after the previous one but ahead of the
        // presets already appended. Own presets P0 and P1 with subfolders A and B give the
        // children A, B, P0, P1, while the numbers run P0 = 0, P1 = 1, then A's presets, then B's.
        folderNode.addChild(subfolderNode, position++, nullptr);
    }
}

void PresetScanner::addPresetFilesToFolderNode(const juce::File& folder, juce::ValueTree& folderNode,
                                               int& nextIndex)
{
    for (const auto& file : sortedChildren(folder, juce::File::findFiles))
    {
        // Files that are skipped take no number.
        if (!file.getFileExtension().equalsIgnoreCase(".xml"))
            continue;
        const auto name = file.getFileNameWithoutExtension();
        juce::ValueTree presetNode(presetType);
        presetNode.setProperty(nameProperty, name, nullptr);
        presetNode.setProperty(indexProperty, nextIndex, nullptr);
        folderNode.appendChild(presetNode, nullptr);
        if (name.equalsIgnoreCase(resetPresetName))
            resetPresetIndex = nextIndex;
        // The list grows in the same step as the counter, so a preset's list position equals its
        // "Index" property.
        presets.add({name, file.getFullPathName()});
        ++nextIndex;
    }
}
