/*
 * Exercises BasePluginEditor through EditorFixture. It covers the theme chosen from the
 * processor's stored settings, that theme's fonts and colours, whole-window renders, the preset
 * menu built from the factory and user folders, and saving and loading preset files. Tests that
 * depend on stored settings or preset files close the editor, change the processor's state and
 * reopen it, so the new editor sees the change. Menus are flattened into MenuLine rows to check
 * their order, ids and nesting. Results are read back through engine values, settings and program
 * names.
 */
#include "tests/editor/EditorTestSupport.h"

#include "engine/Korvelper/Korvelper.h"
#include "tests/support/RenderSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace editor_test;
using vesk::audio::Korvelper;

namespace
{
// One visible menu row, with the submenu depth it sits at.
struct MenuLine
{
    juce::String text;
    int id; // 0 for headers and submenus
    bool isHeader;
    int depth;
};

// Walks one level with a non-recursive iterator and recurses into submenus by hand. Each submenu
// row therefore comes just before its own items, and depth counts the nesting. Separators are
// skipped, so row indices count only text rows.
void flatten(const juce::PopupMenu& menu, std::vector<MenuLine>& lines, int depth = 0)
{
    for (juce::PopupMenu::MenuItemIterator i(menu); i.next();)
    {
        const auto& item = i.getItem();
        if (item.isSeparator)
            continue;
        lines.push_back({item.text, item.itemID, item.isSectionHeader, depth});
        if (item.subMenu != nullptr)
            flatten(*item.subMenu, lines, depth + 1);
    }
}

// All rows of a menu, top to bottom, starting at depth 0.
std::vector<MenuLine> linesOf(const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    flatten(menu, lines);
    return lines;
}
} // namespace

using EditorBase = EditorFixture;

TEST_F(EditorBase, WithoutAStoredThemeShowsTheDarkThemeAndStoresIt)
{
    // A fresh fixture has no stored theme, so the editor falls back to the dark theme, applies
    // DarkTheme and writes id 0 back to the settings, where it reads as "0".
    EXPECT_EQ(editor->getTheme(), BasePluginEditor::simplisticDark);
    EXPECT_NE(dynamic_cast<DarkTheme*>(&editor->getLookAndFeel()), nullptr);
    EXPECT_EQ(processor->settings().getValue(BasePluginEditor::themeIdKey), "0");
}

TEST_F(EditorBase, DrawsTextInTheThemesFaceAndLeavesTheProcessDefaultAlone)
{
    // The face a label is drawn in, as its look-and-feel resolves it.
    const auto faceOf = [this](const char* name)
    {
        auto& label = child<juce::Label>(name);
        const auto typeface = label.getLookAndFeel().getLabelFont(label).getTypefacePtr();
        return typeface->getName() + " " + typeface->getStyle();
    };
    // The dark theme resolves label fonts to Roboto, regular for ordinary labels and bold for the
    // histogram label. The process-wide default look-and-feel stays a non-BaseTheme, so the theme
    // reaches this editor only.
    EXPECT_EQ(faceOf("clickUpperThreshold"), "Roboto Regular");
    EXPECT_EQ(faceOf("histogramLabel"), "Roboto Bold");
    EXPECT_EQ(dynamic_cast<BaseTheme*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    // The steel theme keeps the framework's face.
    editor->setTheme(BasePluginEditor::brushedSteel);
    // Reference face: what a plain LookAndFeel_V4 picks for a 15-point font.
    const auto frameworkFace = juce::LookAndFeel_V4().getTypefaceForFont(juce::Font(15.0f));
    EXPECT_EQ(faceOf("clickUpperThreshold"), frameworkFace->getName() + " " + frameworkFace->getStyle());
    EXPECT_EQ(dynamic_cast<BaseTheme*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST_F(EditorBase, TakesTheStoredThemeAndKeepsAnUnknownIdAsItIs)
{
    struct Case
    {
        int stored;
        bool steel;
    };
    // Ids 1 and 0 select steel and dark. 7 and -3 are unknown: the editor reports them unchanged,
    // shows a non-steel look-and-feel and leaves the stored value alone. The editor is reopened
    // for each case so that it reads the new setting.
    for (const auto& c : {Case{1, true}, Case{0, false}, Case{7, false}, Case{-3, false}})
    {
        closeEditor();
        processor->settings().setValue(BasePluginEditor::themeIdKey, c.stored);
        openEditor();
        EXPECT_EQ(editor->getTheme(), c.stored);
        EXPECT_EQ(dynamic_cast<SteelTheme*>(&editor->getLookAndFeel()) != nullptr, c.steel) << c.stored;
        EXPECT_EQ(processor->settings().getIntValue(BasePluginEditor::themeIdKey), c.stored);
    }

    // Neither theme item is ticked for an unknown id.
    auto& header = *findChild<PlugInEditorHeader>(*editor, "");
    header.updatePlugInMenu();
    int themeItems = 0;
    for (juce::PopupMenu::MenuItemIterator i(header.getPlugInMenu(), true); i.next();)
    {
        const auto& item = i.getItem();
        if (item.itemID == PlugInEditorHeader::menuDarkThemeId ||
            item.itemID == PlugInEditorHeader::menuSteelThemeId)
        {
            ++themeItems;
            EXPECT_FALSE(item.isTicked) << item.text;
        }
    }
    EXPECT_EQ(themeItems, 2);
}

TEST_F(EditorBase, ThemeSurvivesReopeningThroughTheSettingsFile)
{
    editor->setTheme(BasePluginEditor::brushedSteel);
    closeEditor();
    // The save must succeed before the processor switches to the settings file, so the reopened
    // editor can only get the steel theme back through that file.
    ASSERT_TRUE(processor->settings().save());
    processor->useSettingsFile();
    openEditor();
    EXPECT_EQ(editor->getTheme(), BasePluginEditor::brushedSteel);
}

TEST_F(EditorBase, RendersTheWholeWindowInBothThemes)
{
    // Some clipped music first, so that the pictures show both histogram curves.
    process([](int n) { return juce::jlimit(-0.4f, 0.4f, 0.7f * std::sin(0.0627f * static_cast<float>(n))); },
            60);
    editor->timerCallback();

    const auto dark = editor->createComponentSnapshot(editor->getLocalBounds());
    editor->setTheme(BasePluginEditor::brushedSteel);
    const auto steel = editor->createComponentSnapshot(editor->getLocalBounds());

    for (const auto* image : {&dark, &steel})
    {
        EXPECT_EQ(image->getWidth(), 800);
        EXPECT_EQ(image->getHeight(), 372);
        // The threshold colour keys beside their labels (seen through the group's face).
        const auto upperKey = image->getPixelAt(40, 95);
        const auto lowerKey = image->getPixelAt(40, 143);
        EXPECT_GT(upperKey.getGreen(), upperKey.getRed() + 60);
        EXPECT_GT(upperKey.getGreen(), upperKey.getBlue() + 60);
        EXPECT_GT(lowerKey.getRed(), lowerKey.getGreen() + 60);
        EXPECT_GT(lowerKey.getRed(), lowerKey.getBlue() + 60);
        // The background is painted everywhere, so nothing is left transparent.
        EXPECT_EQ(image->getPixelAt(300, 365).getAlpha(), 255);
    }
    // The two themes must render differently.
    EXPECT_FALSE(render_support::samePixels(dark, steel));
    // The steel header bar is white; the dark one is not.
    EXPECT_EQ(steel.getPixelAt(500, 20), juce::Colours::white);
    EXPECT_NE(dark.getPixelAt(500, 20), juce::Colours::white);

    // Beside the test program, in the build folder, for a look by eye.
    const auto directory =
        juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory();
    for (const auto& [image, name] :
         {std::pair{&dark, "editor-dark.png"}, std::pair{&steel, "editor-steel.png"}})
    {
        juce::FileOutputStream out(directory.getChildFile(name));
        // FileOutputStream opens an existing file at its end. The position is therefore reset and
        // the file truncated, so a new picture replaces an older one instead of being appended to
        // it.
        out.setPosition(0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream(*image, out);
    }
}

TEST_F(EditorBase, LabelsTakeTheirTextColourFromTheThemeSoTheyStayReadable)
{
    auto& label = child<juce::Label>("clickUpperThreshold");
    for (const auto theme : {BasePluginEditor::simplisticDark, BasePluginEditor::brushedSteel})
    {
        editor->setTheme(theme);
        // Each theme's label text colour must reach the label through its look-and-feel.
        EXPECT_EQ(label.findColour(juce::Label::textColourId),
                  editor->getCurrentTheme()->findColour(juce::Label::textColourId));
    }
    // After the loop the steel theme is active, and its label text is black.
    EXPECT_EQ(label.findColour(juce::Label::textColourId), juce::Colours::black);

    // On the dark theme the text is light on the dark group face.
    editor->setTheme(BasePluginEditor::simplisticDark);
    const auto image = editor->createComponentSnapshot(label.getBounds());
    // Brightest pixel in the label's area under the dark theme; above 0.8 means the text is light.
    float brightest = 0.0f;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            brightest = std::max(brightest, image.getPixelAt(x, y).getBrightness());
    EXPECT_GT(brightest, 0.8f);
}

TEST_F(EditorBase, PresetMenuWithoutPresetsHoldsTheSectionsAndTheFileItems)
{
    // Without preset files, the menu holds three headers for factory, user and file items, then
    // the save and load items with ids 0x2010 and 0x2011.
    const auto lines = linesOf(editor->getPresetMenu());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[0].isHeader);
    EXPECT_EQ(lines[0].text, juce::translate("Factory presets"));
    EXPECT_TRUE(lines[1].isHeader);
    EXPECT_EQ(lines[1].text, juce::translate("User presets"));
    EXPECT_TRUE(lines[2].isHeader);
    EXPECT_EQ(lines[2].text, juce::translate("Saving & loading"));
    EXPECT_EQ(lines[3].id, 0x2010);
    EXPECT_EQ(lines[3].text, juce::translate("Save user preset file..."));
    EXPECT_EQ(lines[4].id, 0x2011);
    EXPECT_EQ(lines[4].text, juce::translate("Load user preset file..."));
}

TEST_F(EditorBase, PresetMenuListsSubfoldersFirstWithProgramNumberedIds)
{
    closeEditor();
    // One factory preset at the top level, one in the Drums subfolder and one user preset.
    writePreset(processor->factoryFolder().getChildFile("Gentle.xml"), {{3, -1.0f}});
    writePreset(processor->factoryFolder().getChildFile("Drums").getChildFile("Snare.xml"), {{3, -2.0f}});
    writePreset(processor->userFolder().getChildFile("Mine.xml"), {{3, -3.0f}});
    openEditor();

    const auto lines = linesOf(editor->getPresetMenu());
    // Nine rows: the factory header, the Drums submenu row with id 0, Snare inside it at depth 1,
    // Gentle, the user header, Mine, the saving header and the two file items.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0].text, juce::translate("Factory presets"));
    EXPECT_EQ(lines[1].text, "Drums");
    EXPECT_EQ(lines[1].id, 0);
    EXPECT_EQ(lines[2].text, "Snare");
    EXPECT_EQ(lines[2].depth, 1);
    EXPECT_EQ(lines[3].text, "Gentle");
    EXPECT_EQ(lines[4].text, juce::translate("User presets"));
    EXPECT_EQ(lines[5].text, "Mine");

    // Program numbers: the folder's own files first, then its subfolders, then the user folder.
    for (const auto& line : lines)
    {
        // Only preset rows have ids from presetMenuFirstPresetId upward, and subtracting it gives
        // the program number. For example, Gentle is the factory folder's own file, so it is
        // program 0 even though Drums is shown above it.
        if (line.id >= BasePluginEditor::presetMenuFirstPresetId)
        {
            EXPECT_EQ(processor->getProgramName(line.id - BasePluginEditor::presetMenuFirstPresetId),
                      line.text);
        }
    }
}

TEST_F(EditorBase, PresetMenuResultLoadsTheChosenProgramAndIgnoresTheRest)
{
    closeEditor();
    writePreset(processor->factoryFolder().getChildFile("Quiet.xml"), {{Korvelper::inputGainId, -20.0f}});
    openEditor();

    // A result of 0 and a null editor must both load nothing, leaving input gain at 0.
    BasePluginEditor::plugInMenuCallback(0, editor.get());
    BasePluginEditor::plugInMenuCallback(BasePluginEditor::presetMenuFirstPresetId + 0, nullptr);
    EXPECT_FLOAT_EQ(engineValue(Korvelper::inputGainId), 0.0f);

    // Quiet is the only program, so offset 0 loads it. The slider follows only after a timer
    // callback, and the current-preset button takes its name.
    BasePluginEditor::plugInMenuCallback(BasePluginEditor::presetMenuFirstPresetId + 0, editor.get());
    EXPECT_FLOAT_EQ(engineValue(Korvelper::inputGainId), -20.0f);
    editor->timerCallback();
    EXPECT_NEAR(child<ParameterSlider>("inputGainSlider").getValue(), -20.0, 1e-4);
    EXPECT_EQ(findChild<juce::Button>(*editor, "currentPresetButton")->getButtonText(), "Quiet");

    // A program number the processor no longer has loads nothing.
    BasePluginEditor::plugInMenuCallback(BasePluginEditor::presetMenuFirstPresetId + 5, editor.get());
    EXPECT_FLOAT_EQ(engineValue(Korvelper::inputGainId), -20.0f);
}

TEST_F(EditorBase, SavingAPresetFileNamesTheCurrentPresetAndListsIt)
{
    child<ParameterSlider>("outputGainSlider").setValue(4.0, juce::sendNotificationSync);
    const auto file = processor->userFolder().getChildFile("Loud.xml");
    // Saving as Loud.xml makes "Loud", the file name without its extension, the current preset
    // name. It also shows that name on the button and adds it to the menu.
    editor->savePresetFile(file.getFullPathName());
    ASSERT_TRUE(file.existsAsFile());
    EXPECT_EQ(processor->getCurrentPresetName(), "Loud");
    EXPECT_EQ(findChild<juce::Button>(*editor, "currentPresetButton")->getButtonText(), "Loud");

    bool listed = false;
    for (const auto& line : linesOf(editor->getPresetMenu()))
        listed = listed || line.text == "Loud";
    EXPECT_TRUE(listed);
}

TEST_F(EditorBase, SavingIntoAnUnwritablePlaceChangesNothing)
{
    const auto before = processor->getCurrentPresetName();
    // A file under /proc cannot be created, so the save fails and the current preset name stays as
    // it was.
    editor->savePresetFile("/proc/korvel-cannot-write-here.xml");
    EXPECT_EQ(processor->getCurrentPresetName(), before);
}

TEST_F(EditorBase, LoadingAPresetFileRecordsAnUndoStateFirst)
{
    const auto file = temporary.get().getChildFile("Elsewhere.xml");
    writePreset(file, {{Korvelper::qualityFactorId, 80.0f}});
    // The load takes quality factor to 80. One undo returns it to 50, the value before the load,
    // which shows that a state was recorded before the change.
    editor->loadPresetFile(file.getFullPathName());
    EXPECT_FLOAT_EQ(engineValue(Korvelper::qualityFactorId), 80.0f);
    processor->undo();
    EXPECT_FLOAT_EQ(engineValue(Korvelper::qualityFactorId), 50.0f);

    // A broken file changes nothing but still leaves its undo state.
    const auto broken = temporary.get().getChildFile("Broken.xml");
    // Unclosed tags make the file unreadable, so quality factor stays at 50.
    ASSERT_TRUE(broken.replaceWithText("<Preset><ParameterSettings>"));
    editor->loadPresetFile(broken.getFullPathName());
    EXPECT_FLOAT_EQ(engineValue(Korvelper::qualityFactorId), 50.0f);
}

TEST_F(EditorBase, ReportsMinusOneForControlsThatAreNotParameterSliders)
{
    juce::Slider plain;
    // A plain juce::Slider and a ParameterSlider bound to no parameter both give -1.
    EXPECT_EQ(editor->getControlParameterIndex(plain), -1);
    ParameterSlider unbound("unbound");
    EXPECT_EQ(editor->getControlParameterIndex(unbound), -1);
}
