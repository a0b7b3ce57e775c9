/*
 * Checks that the bundled German translation changes every worded label, group title, tooltip and
 * menu entry of the editor. The test first collects the texts of named components and the entries
 * of the preset and plug-in menus under the English mappings. It then installs the German mappings
 * and reopens the editor so it is built under them. It collects the texts again and compares them,
 * keyed by component name for window texts and by position for menu entries. TearDown removes the
 * mappings so later tests run in English.
 */
#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace editor_test;

namespace
{
// The German translation shipped in the bundle, found from this source file's place.
juce::File germanTranslation()
{
    // Three parent steps from this file's folder (tests/editor) reach the folder that holds both
    // tests/ and resources/.
    return juce::File(__FILE__).getParentDirectory().getParentDirectory().getParentDirectory().getChildFile(
        "resources/bundle/Tessaline_de.loc");
}

// A field stays empty when the component has no text of that kind, for example a slider's text.
struct Texts
{
    juce::String text;
    juce::String tooltip;
};

// Walks the tree depth first and records only components with a non-empty name. If two components
// share a name, the one met later overwrites the earlier entry.
void collectTexts(juce::Component& parent, std::map<juce::String, Texts>& texts)
{
    for (auto* child : parent.getChildren())
    {
        Texts entry;
        if (auto* label = dynamic_cast<juce::Label*>(child))
            entry.text = label->getText();
        else if (auto* group = dynamic_cast<juce::GroupComponent*>(child))
            entry.text = group->getText();
        if (auto* tooltipClient = dynamic_cast<juce::SettableTooltipClient*>(child))
            entry.tooltip = tooltipClient->getTooltip();
        if (child->getName().isNotEmpty())
            texts[child->getName()] = entry;
        collectTexts(*child, texts);
    }
}

void collectMenuTexts(const juce::PopupMenu& menu, juce::StringArray& texts)
{
    // Submenu entries are added right after their parent entry. Empty texts are kept so the
    // English and German lists line up index for index.
    for (juce::PopupMenu::MenuItemIterator i(menu); i.next();)
    {
        texts.add(i.getItem().text);
        if (i.getItem().subMenu != nullptr)
            collectMenuTexts(*i.getItem().subMenu, texts);
    }
}
} // namespace

class EditorTranslation : public EditorFixture
{
protected:
    void TearDown() override
    {
        EditorFixture::TearDown();
        // Runs after the fixture's teardown so the editor is gone first; without this reset, the
        // German mappings would stay active for every later test.
        juce::LocalisedStrings::setCurrentMappings(nullptr);
    }

    std::map<juce::String, Texts> windowTexts()
    {
        std::map<juce::String, Texts> texts;
        collectTexts(*editor, texts);
        return texts;
    }

    juce::StringArray menuTexts()
    {
        juce::StringArray texts;
        collectMenuTexts(editor->getPresetMenu(), texts);
        // The header is the one child found under an empty name. Its plug-in menu is rebuilt
        // before reading, so the entries come from the mappings active at this moment.
        auto& header = *findChild<PlugInEditorHeader>(*editor, "");
        header.updatePlugInMenu();
        collectMenuTexts(header.getPlugInMenu(), texts);
        return texts;
    }
};

TEST_F(EditorTranslation, EveryLabelTooltipAndMenuEntryIsShownInGerman)
{
    const auto english = windowTexts();
    const auto englishMenus = menuTexts();
    ASSERT_TRUE(germanTranslation().existsAsFile()) << germanTranslation().getFullPathName();
    // setCurrentMappings takes ownership of the new object. The false keeps key lookup
    // case-sensitive.
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(germanTranslation(), false));
    // The open editor keeps the English texts it was built with, so only a freshly opened one
    // shows the German mappings.
    closeEditor();
    openEditor();
    const auto german = windowTexts();
    const auto germanMenus = menuTexts();

    int checked = 0;
    for (const auto& [name, texts] : english)
    {
        // Icon-button captions ("<-", "A") and the preset name are not words to translate.
        if (texts.text.containsAnyOf("abcdefghijklmnopqrstuvwxyz"))
        {
            // at() throws if a name found in the English window is missing from the German one,
            // which fails the test.
            EXPECT_NE(german.at(name).text, texts.text) << name;
            ++checked;
        }
        if (texts.tooltip.isNotEmpty())
        {
            EXPECT_NE(german.at(name).tooltip, texts.tooltip) << name;
            ++checked;
        }
    }
    // Guards against an almost empty comparison passing when the walk found few components.
    EXPECT_GT(checked, 20);

    // Entries are compared by position, so both menus must have the same length.
    ASSERT_EQ(germanMenus.size(), englishMenus.size());
    for (int i = 0; i < englishMenus.size(); ++i)
    {
        if (englishMenus[i].isNotEmpty())
        {
            EXPECT_NE(germanMenus[i], englishMenus[i]);
        }
    }
}
