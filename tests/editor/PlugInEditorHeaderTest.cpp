/*
 * Exercises the editor's header component through EditorFixture: each test finds the header and
 * its buttons by component name, triggers clicks, and then lets queued messages run before
 * checking the engine, the buttons or the menu. The tests cover tooltips and visibility, pixel
 * layout and painting, switching and copying the A/B settings slots, undo and redo, preset
 * stepping with wrap-around, and the plug-in menu's theme items, extra commands and listeners. The
 * anonymous helpers flatten a popup menu into id, text and tick entries, so the tests can assert
 * on menu order. addPresets rewrites the factory presets while the editor is closed and then opens
 * it again.
 */
#include "tests/editor/EditorTestSupport.h"

#include "engine/Korvelper/Korvelper.h"
#include "tests/support/RenderSupport.h"

#include <gtest/gtest.h>

using namespace editor_test;
using vesk::audio::Korvelper;

namespace
{
// One menu item reduced to what the tests compare: its id, its text and whether it is ticked.
struct MenuEntry
{
    int id;
    juce::String text;
    bool ticked;
};

// Every item with an id, submenus included, in menu order.
void collectItems(const juce::PopupMenu& menu, std::vector<MenuEntry>& items)
{
    // Submenus are walked in place, so their items appear where the submenu sits. The submenu
    // entry itself is not recorded, and neither is any item with id 0, such as a separator.
    for (juce::PopupMenu::MenuItemIterator i(menu); i.next();)
    {
        const auto& item = i.getItem();
        if (item.subMenu != nullptr)
            collectItems(*item.subMenu, items);
        else if (item.itemID != 0)
            items.push_back({item.itemID, item.text, item.isTicked});
    }
}

std::vector<MenuEntry> itemsOf(const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> items;
    collectItems(menu, items);
    return items;
}
} // namespace

class EditorHeader : public EditorFixture
{
protected:
    // The header is found through the editor's child tree on every call, so a header rebuilt by
    // closeEditor and openEditor is still found.
    PlugInEditorHeader& header() { return *findChild<PlugInEditorHeader>(*editor, ""); }
    juce::Button& button(const char* name) { return *findChild<juce::Button>(header(), name); }
    void click(const char* name)
    {
        button(name).triggerClick();
        // Any reaction that the click posts to the message queue runs here, before the test makes
        // its checks.
        deliverPendingMessages();
    }

    void addPresets(std::initializer_list<const char*> names)
    {
        // The editor stays closed while the preset files are written and is opened again
        // afterwards.
        closeEditor();
        // Each preset gets a different input gain, counting down from -1. For {"A", "B", "C"},
        // A.xml holds -1, B.xml holds -2 and C.xml holds -3.
        float value = -1.0f;
        for (const char* name : names)
            writePreset(processor->factoryFolder().getChildFile(juce::String(name) + ".xml"),
                        {{Korvelper::inputGainId, value--}});
        openEditor();
    }
};

TEST_F(EditorHeader, CreatesItsButtonsWithTranslatedTooltips)
{
    struct Expected
    {
        const char* name;
        const char* tooltip;
    };
    // Each expected tooltip goes through juce::translate, so the comparison holds whatever
    // translation is loaded.
    for (const auto& e :
         {Expected{"undoButton", "Undo last changes"}, Expected{"redoButton", "Redo changes"},
          Expected{"aSettingsButton", "Load A settings"}, Expected{"bSettingsButton", "Load B settings"},
          Expected{"copyButton", "Copy settings"}, Expected{"menuButton", "Display menu"},
          Expected{"nextPresetButton", "Load next preset"},
          Expected{"previousPresetButton", "Load previous preset"},
          Expected{"currentPresetButton", "Show available presets"}})
    {
        auto* found = findChild<juce::Button>(header(), e.name);
        ASSERT_NE(found, nullptr) << e.name;
        EXPECT_EQ(found->getTooltip(), juce::translate(e.tooltip)) << e.name;
        EXPECT_TRUE(found->isVisible()) << e.name;
    }
    EXPECT_NE(findChild<juce::DrawableButton>(header(), "logoButton"), nullptr);
    // Slot A is the active one when the editor first opens.
    EXPECT_TRUE(button("aSettingsButton").getToggleState());
    EXPECT_FALSE(button("bSettingsButton").getToggleState());
}

TEST_F(EditorHeader, PlacesTheButtonsFromTheRightEdgeAndThePresetControlsAfterTheTitle)
{
    // The header spans the 800-pixel editor width at 56 pixels high. Buttons sit 8 pixels from its
    // top.
    EXPECT_EQ(header().getBounds(), juce::Rectangle<int>(0, 0, 800, 56));
    EXPECT_EQ(button("undoButton").getBounds(), juce::Rectangle<int>(624, 8, 24, 24));
    // The 32-pixel menu button ends at 792, leaving 8 pixels to the right edge.
    EXPECT_EQ(button("menuButton").getBounds(), juce::Rectangle<int>(760, 8, 32, 24));
    // The next-preset button ends at 608, which leaves a 16-pixel gap before undo at 624.
    EXPECT_EQ(button("nextPresetButton").getBounds(), juce::Rectangle<int>(584, 8, 24, 24));
    // The preset name ends where the next-preset button begins.
    EXPECT_EQ(button("currentPresetButton").getRight(), 584);
    EXPECT_EQ(button("previousPresetButton").getRight(), button("currentPresetButton").getX());
}

TEST_F(EditorHeader, UnderAPlainLookAndFeelPaintsAWhiteBarAndAssumesATitleOf120Pixels)
{
    juce::LookAndFeel_V4 plain;
    // With a plain LookAndFeel_V4 and no theme, the header falls back to a 120-pixel title width.
    header().setLookAndFeel(&plain);
    // Layout is recomputed under the new look and feel before any bounds are measured.
    header().resized();
    EXPECT_EQ(button("previousPresetButton").getX(), 272);
    // The preset name runs from 296 with width 800 - 512 = 288, so it ends at 584, where the
    // next-preset button begins.
    EXPECT_EQ(button("currentPresetButton").getBounds(), juce::Rectangle<int>(296, 8, 800 - 512, 24));

    // Only the left 200 pixels are captured, which takes in the bar and the shadow below it.
    const auto image = header().createComponentSnapshot({0, 0, 200, 56}, false);
    EXPECT_EQ(image.getPixelAt(100, 4), juce::Colours::white);
    // The shadow below the bar fades out within six pixels.
    EXPECT_GT(image.getPixelAt(150, 40).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(150, 47).getAlpha(), 0);
    // The look and feel is detached before `plain` goes out of scope, so the header keeps no
    // pointer to a destroyed object.
    header().setLookAndFeel(nullptr);
}

TEST_F(EditorHeader, SwitchesBetweenSlotsAAndBOnlyFromTheOtherSlot)
{
    auto& gain = child<ParameterSlider>("inputGainSlider");
    // This edit goes into the active slot, A.
    gain.setValue(-10.0, juce::sendNotificationSync);

    click("aSettingsButton"); // already active: nothing
    EXPECT_FLOAT_EQ(engineValue(Korvelper::inputGainId), -10.0f);

    // B holds what was current when the editor opened.
    click("bSettingsButton");
    // B still holds the editor's opening default of 0.
    EXPECT_FLOAT_EQ(engineValue(Korvelper::inputGainId), 0.0f);
    EXPECT_TRUE(button("bSettingsButton").getToggleState());
    EXPECT_FALSE(button("aSettingsButton").getToggleState());

    click("bSettingsButton"); // already active: nothing
    EXPECT_FLOAT_EQ(engineValue(Korvelper::inputGainId), 0.0f);

    click("aSettingsButton");
    EXPECT_FLOAT_EQ(engineValue(Korvelper::inputGainId), -10.0f);
    EXPECT_TRUE(button("aSettingsButton").getToggleState());

    // The controls follow at the next tick.
    editor->timerCallback();
    EXPECT_NEAR(gain.getValue(), -10.0, 1e-4);
}

TEST_F(EditorHeader, CopyPutsTheActiveSettingsIntoTheOtherSlot)
{
    child<ParameterSlider>("inputGainSlider").setValue(-10.0, juce::sendNotificationSync);
    // Copying from active slot A puts -10 into B. The later edit to 5 changes only A, so switching
    // to B gives -10 back.
    click("copyButton");
    child<ParameterSlider>("inputGainSlider").setValue(5.0, juce::sendNotificationSync);
    click("bSettingsButton");
    EXPECT_FLOAT_EQ(engineValue(Korvelper::inputGainId), -10.0f);
}

TEST_F(EditorHeader, CopyArrowPointsAwayFromTheActiveSlot)
{
    auto& copy = button("copyButton");
    const auto right = copy.createComponentSnapshot(copy.getLocalBounds());
    click("bSettingsButton");
    const auto left = copy.createComponentSnapshot(copy.getLocalBounds());
    // The copy arrow's pixels differ once B is active. Going back to A gives pixels identical to
    // the first snapshot.
    EXPECT_FALSE(render_support::samePixels(right, left));
    click("aSettingsButton");
    EXPECT_TRUE(render_support::samePixels(right, copy.createComponentSnapshot(copy.getLocalBounds())));
}

TEST_F(EditorHeader, UndoAndRedoButtonsStepThroughTheRecordedChanges)
{
    auto& gain = child<ParameterSlider>("inputGainSlider");
    // The drag start comes before the value change, as a user's gesture would, and undo then takes
    // the value back to 0.
    editor->sliderDragStarted(&gain);
    gain.setValue(-10.0, juce::sendNotificationSync);

    click("undoButton");
    EXPECT_FLOAT_EQ(engineValue(Korvelper::inputGainId), 0.0f);
    click("redoButton");
    EXPECT_FLOAT_EQ(engineValue(Korvelper::inputGainId), -10.0f);
    click("redoButton"); // nothing left to redo
    EXPECT_FLOAT_EQ(engineValue(Korvelper::inputGainId), -10.0f);
}

TEST_F(EditorHeader, PresetStepButtonsWrapAroundAndDoNothingWithoutPrograms)
{
    // With no programs, both step buttons leave program 0 in place.
    click("nextPresetButton");
    click("previousPresetButton");
    EXPECT_EQ(processor->getCurrentProgram(), 0);

    addPresets({"A", "B", "C"});
    ASSERT_EQ(processor->getNumPrograms(), 3);
    processor->setCurrentProgram(2);
    // Stepping forward from the last of the three programs (2) wraps to 0, and stepping back from
    // 0 wraps to 2.
    click("nextPresetButton");
    EXPECT_EQ(processor->getCurrentProgram(), 0);
    click("previousPresetButton");
    EXPECT_EQ(processor->getCurrentProgram(), 2);
    // The preset button's text follows the current program only after a timer tick.
    editor->timerCallback();
    EXPECT_EQ(button("currentPresetButton").getButtonText(), "C");
}

TEST_F(EditorHeader, PlugInMenuOffersHelpThemesAndAbout)
{
    // The menu is rebuilt before it is read, so its ticks reflect the current theme.
    header().updatePlugInMenu();
    const auto items = itemsOf(header().getPlugInMenu());
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].id, PlugInEditorHeader::menuHelpId);
    EXPECT_EQ(items[1].id, PlugInEditorHeader::menuDarkThemeId);
    // Dark is the ticked theme by default.
    EXPECT_TRUE(items[1].ticked);
    EXPECT_EQ(items[2].id, PlugInEditorHeader::menuSteelThemeId);
    EXPECT_FALSE(items[2].ticked);
    EXPECT_EQ(items[3].id, PlugInEditorHeader::menuAboutId);
    EXPECT_EQ(items[3].text, "About Vesk Digital Korvel...");
}

TEST_F(EditorHeader, ChoosingAThemeInstallsItTicksItAndStoresIt)
{
    // Calls the static callback with the header as context, the way a popup menu's result would
    // arrive.
    PlugInEditorHeader::plugInMenuCallback(PlugInEditorHeader::menuSteelThemeId, &header());
    EXPECT_EQ(editor->getTheme(), BasePluginEditor::brushedSteel);
    EXPECT_NE(dynamic_cast<SteelTheme*>(&editor->getLookAndFeel()), nullptr);
    // The theme choice is stored in the processor settings, steel as 1 and dark as 0.
    EXPECT_EQ(processor->settings().getIntValue(BasePluginEditor::themeIdKey), 1);
    // updatePlugInMenu is not called here, so handling the theme command also refreshes the ticks.
    auto items = itemsOf(header().getPlugInMenu());
    EXPECT_TRUE(items[2].ticked);
    EXPECT_FALSE(items[1].ticked);

    PlugInEditorHeader::plugInMenuCallback(PlugInEditorHeader::menuDarkThemeId, &header());
    EXPECT_NE(dynamic_cast<DarkTheme*>(&editor->getLookAndFeel()), nullptr);
    EXPECT_EQ(processor->settings().getIntValue(BasePluginEditor::themeIdKey), 0);
}

TEST_F(EditorHeader, PassesUnhandledCommandsToItsMenuListenersLastAddedFirst)
{
    struct Recorder : PlugInEditorHeader::MenuListener
    {
        std::vector<int>* calls;
        int tag;
        // The tag is encoded in the hundred-thousands. For example, the second listener receiving
        // 0x3000 (12288) records 212288.
        void menuCommand(int id) override { calls->push_back(tag * 100000 + id); }
    };
    std::vector<int> calls;
    Recorder first, second;
    first.calls = second.calls = &calls;
    first.tag = 1;
    second.tag = 2;

    // Id 0 is a dismissed menu. It must reach no listener and must not crash while none is
    // registered.
    PlugInEditorHeader::plugInMenuCallback(0, &header()); // dismissed, nobody listening
    header().addMenuListener(&first);
    header().addMenuListener(&second);
    PlugInEditorHeader::plugInMenuCallback(0x3000, &header());
    PlugInEditorHeader::plugInMenuCallback(0x3000, nullptr); // header gone: nothing
    // The listener added last hears the command first.
    EXPECT_EQ(calls, (std::vector<int>{200000 + 0x3000, 100000 + 0x3000}));
}

TEST_F(EditorHeader, ListsExtraCommandsFirstAndHandsTheirChoiceToTheListeners)
{
    struct SelfRemoving : PlugInEditorHeader::MenuListener
    {
        PlugInEditorHeader* header = nullptr;
        std::vector<int> calls;
        void menuCommand(int id) override
        {
            calls.push_back(id);
            // Each listener removes itself on its first call, so the second callback finds no
            // listeners left. b must still be told, even though a leaves during the same
            // notification.
            header->removeMenuListener(this);
        }
    };
    // The extra command shows the text "Extra" and is ticked, as the checks below show.
    header().setMenuCommand(0x3001, {"Extra", true, true});
    header().updatePlugInMenu();
    juce::PopupMenu::MenuItemIterator first(header().getPlugInMenu());
    ASSERT_TRUE(first.next());
    EXPECT_EQ(first.getItem().itemID, 0x3001);
    EXPECT_EQ(first.getItem().text, "Extra");
    EXPECT_TRUE(first.getItem().isTicked);
    ASSERT_TRUE(first.next());
    // A separator divides the extra commands from the standard items.
    EXPECT_TRUE(first.getItem().isSeparator);

    // Listeners may leave while they are told; the others are still told once each.
    SelfRemoving a, b;
    a.header = b.header = &header();
    header().addMenuListener(&a);
    header().addMenuListener(&b);
    PlugInEditorHeader::plugInMenuCallback(0x3001, &header());
    PlugInEditorHeader::plugInMenuCallback(0x3001, &header());
    EXPECT_EQ(a.calls, std::vector<int>{0x3001});
    EXPECT_EQ(b.calls, std::vector<int>{0x3001});
}
