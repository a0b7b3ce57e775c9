/*
 * Checks how a preset scan turns a factory folder and a user folder into a flat program list, a
 * reset index and a ValueTree of folders and presets. Each test writes files into a fresh
 * temporary folder, calls scan(), and compares the tree, flattened to text by describe(), and the
 * program names with what it expects. The fixture's list, index and tree outlive a scan, so a
 * second scan() shows what a rescan replaces and what it keeps.
 */
#include "processor/PresetScanner.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
class PresetScannerTest : public ::testing::Test
{
protected:
    TemporaryFolder root;
    juce::File factory = root.get().getChildFile("factory");
    juce::File user = root.get().getChildFile("user");
    juce::Array<PresetData> presets;
    int resetIndex = 0;
    // The tree starts as an empty node of the root type; scans rebuild its children in place.
    juce::ValueTree tree{PresetScanner::rootType};

    void scan()
    {
        // A new scanner for every scan, given the fixture's own list and index, so results
        // accumulate nowhere but in those two.
        PresetScanner scanner(presets, resetIndex);
        scanner.updatePresetTree(tree, factory, user);
    }

    juce::StringArray programNames() const
    {
        juce::StringArray names;
        for (const auto& preset : presets)
            names.add(preset.name);
        return names;
    }

    // "Folder[child, child]" for folders, "Name#index" for presets.
    static juce::String describe(const juce::ValueTree& node)
    {
        // Presets are leaves; every other node, the unnamed root included, is written as a folder
        // with its children in tree order.
        if (node.hasType(PresetScanner::presetType))
            return node[PresetScanner::nameProperty].toString() + "#" +
                   node[PresetScanner::indexProperty].toString();
        juce::StringArray children;
        for (const auto& child : node)
            children.add(describe(child));
        return node[PresetScanner::nameProperty].toString() + "[" + children.joinIntoString(", ") + "]";
    }
};
} // namespace

TEST_F(PresetScannerTest, MissingFoldersGiveTwoEmptyTopFoldersAndNoPrograms)
{
    scan();
    // The root has no name, so the text opens with a bare "["; both top folders exist even when
    // neither folder is on disk.
    EXPECT_EQ(describe(tree), "[Factory presets[], User presets[]]");
    EXPECT_TRUE(presets.isEmpty());
    EXPECT_EQ(resetIndex, 0);
}

TEST_F(PresetScannerTest, OwnFilesNumberFirstButSubfoldersStandFirstInTheTree)
{
    root.write("factory/B.xml");
    root.write("factory/A.xml");
    root.write("factory/S/C.xml");
    root.write("factory/S/Deeper/D.xml"); // second level: not scanned
    root.write("factory/notes.txt");
    root.write("user/Mine.XML"); // the pattern ignores case
    root.write("user/.Hidden.xml");
    scan();
    // A and B, the factory folder's own files, take indices 0 and 1 before C in subfolder S, yet S
    // stands first in the tree; notes.txt and Deeper/D.xml appear nowhere.
    EXPECT_EQ(describe(tree), "[Factory presets[S[C#2], A#0, B#1], User presets[.Hidden#3, Mine#4]]");
    EXPECT_EQ(programNames(), juce::StringArray({"A", "B", "C", ".Hidden", "Mine"}));
    EXPECT_EQ(presets[2].path, factory.getChildFile("S/C.xml").getFullPathName());
}

TEST_F(PresetScannerTest, ProgramOrderIsNaturalNameOrder)
{
    for (const char* name : {"Heavy 10.xml", "Heavy 2.xml", "Heavy 1.xml", "Light.xml"})
        root.write(juce::String("factory/") + name);
    root.write("factory/2 Sub.old/X.xml");
    root.write("factory/10 Sub/Y.xml");
    scan();
    // Numbers inside names compare by value, so "Heavy 2" precedes "Heavy 10"; the folder "2
    // Sub.old" likewise precedes "10 Sub", which puts X before Y.
    EXPECT_EQ(programNames(), juce::StringArray({"Heavy 1", "Heavy 2", "Heavy 10", "Light", "X", "Y"}));
    // Subfolder names drop their extension.
    EXPECT_EQ(tree.getChild(0).getChild(0)[PresetScanner::nameProperty].toString(), "2 Sub");
}

TEST_F(PresetScannerTest, UserResetWinsOverFactoryReset)
{
    root.write("factory/Reset.xml");
    root.write("factory/Strong.xml");
    root.write("user/reset.xml");
    scan();
    // The factory's Reset and Strong take 0 and 1 and the user's reset takes 2; the name matches
    // without regard to case, and the user's copy is chosen.
    EXPECT_EQ(resetIndex, 2);
    EXPECT_EQ(presets[resetIndex].name, "reset");
}

TEST_F(PresetScannerTest, RescanReflectsFileChangesAndKeepsAnOldResetIndex)
{
    root.write("factory/Reset.xml");
    root.write("factory/Z.xml");
    scan();
    EXPECT_EQ(resetIndex, 0);
    factory.getChildFile("Reset.xml").deleteFile();
    root.write("user/New.xml");
    scan();
    EXPECT_EQ(programNames(), juce::StringArray({"Z", "New"}));
    EXPECT_EQ(tree.getNumChildren(), 2);
    // After the rescan Z is 0 and New is 1, and no reset preset exists, yet the index from the
    // first scan stays.
    EXPECT_EQ(resetIndex, 0); // never cleared by a scan
}
