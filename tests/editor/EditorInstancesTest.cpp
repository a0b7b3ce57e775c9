// Several plug-in windows in one host share the process: what one does with its themes must not
// reach another's window, nor the process's default look-and-feel, which belongs to the host.
#include "tests/editor/EditorTestSupport.h"

#include "tests/support/RenderSupport.h"

#include <gtest/gtest.h>

using namespace editor_test;

namespace
{
// One plug-in instance: its own processor, settings file and, while open, window.
struct Instance
{
    explicit Instance(BasePluginEditor::ThemeId theme)
    {
        processor.settings().setValue(BasePluginEditor::themeIdKey, theme);
    }

    void open() { editor = std::make_unique<KorvelAudioProcessorEditor>(&processor); }
    void close() { editor.reset(); }

    juce::Image render() { return editor->createComponentSnapshot(editor->getLocalBounds()); }

    TemporaryFolder temporary{"korvel-editor-test"};
    TestProcessor processor{temporary.get()};
    std::unique_ptr<KorvelAudioProcessorEditor> editor;
};
} // namespace

TEST(EditorInstances, ASecondWindowLeavesTheFirstWindowAndTheProcessDefaultAsTheyWere)
{
    auto* const processDefault = &juce::LookAndFeel::getDefaultLookAndFeel();
    Instance first(BasePluginEditor::simplisticDark), second(BasePluginEditor::brushedSteel);

    first.open();
    const auto alone = first.render();
    first.editor->setSize(1000, 480);
    const auto aloneLarger = first.render();
    first.editor->setSize(800, 372);

    const auto firstLooksAsAlone = [&](const char* after)
    {
        EXPECT_TRUE(render_support::samePixels(first.render(), alone)) << after;
        // Which axis markers fit depends on text widths: a resize must still find the same ones.
        first.editor->setSize(1000, 480);
        EXPECT_TRUE(render_support::samePixels(first.render(), aloneLarger)) << after << ", resized";
        first.editor->setSize(800, 372);
    };

    second.open();
    firstLooksAsAlone("the second opened in the steel theme");
    second.editor->setTheme(BasePluginEditor::simplisticDark);
    firstLooksAsAlone("the second switched to the dark theme");
    second.editor->setTheme(BasePluginEditor::brushedSteel);
    firstLooksAsAlone("the second switched back to the steel theme");
    second.close();
    firstLooksAsAlone("the second closed");

    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), processDefault);
    first.close();
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), processDefault);
}

TEST(EditorInstances, EachWindowDrawsItsTextInItsOwnThemesFace)
{
    Instance dark(BasePluginEditor::simplisticDark), steel(BasePluginEditor::brushedSteel);
    dark.open();
    steel.open();

    // The face each theme resolves for a default font, as the labels of its window draw it.
    const auto labelFace = [](Instance& instance)
    {
        auto& label = *findChild<juce::Label>(*instance.editor, "clickUpperThreshold");
        return label.getLookAndFeel().getLabelFont(label).getTypefacePtr()->getName();
    };
    EXPECT_EQ(labelFace(dark), "Roboto");
    const auto frameworkFace = juce::LookAndFeel_V4().getTypefaceForFont(juce::Font(15.0f))->getName();
    EXPECT_EQ(labelFace(steel), frameworkFace);

    steel.editor->setTheme(BasePluginEditor::simplisticDark);
    dark.editor->setTheme(BasePluginEditor::brushedSteel);
    EXPECT_EQ(labelFace(steel), "Roboto");
    EXPECT_EQ(labelFace(dark), frameworkFace);
}
