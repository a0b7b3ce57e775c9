// The whole window in both themes, at the smallest size and a larger one, with both histogram
// curves showing. Each picture is written beside the test program (window-images/) for a look by
// eye, and checked: the input curve stands out from the display it is drawn on, and no text of the
// two axes overlaps another or leaves its axis.
#include "tests/editor/EditorTestSupport.h"

#include "tests/support/RenderSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace editor_test;

namespace
{
struct WindowCase
{
    BasePluginEditor::ThemeId theme;
    const char* themeName;
    int width, height;
};

std::ostream& operator<<(std::ostream& out, const WindowCase& c)
{
    return out << c.themeName << " " << c.width << "x" << c.height;
}

// Largest difference of any channel.
int difference(juce::Colour a, juce::Colour b)
{
    return std::max({std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                     std::abs(a.getBlue() - b.getBlue()), std::abs(a.getAlpha() - b.getAlpha())});
}

class EditorWindowImages : public EditorFixture, public ::testing::WithParamInterface<WindowCase>
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // A tone clipped at 0.55, above the default thresholds (-6 dBFS, about 0.5): the repair
        // rebuilds its peaks, so the output histogram spreads past the input's clip level and the
        // two curves differ.
        process([](int n)
                { return juce::jlimit(-0.55f, 0.55f, 0.7f * std::sin(0.0627f * static_cast<float>(n))); },
                60);
        editor->setTheme(GetParam().theme);
        editor->setSize(GetParam().width, GetParam().height);
        editor->timerCallback();
    }

    juce::Image renderWindow() { return editor->createComponentSnapshot(editor->getLocalBounds()); }

    void writeBesideTheTestProgram(const juce::Image& image)
    {
        const auto& c = GetParam();
        const auto folder = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                                .getParentDirectory()
                                .getChildFile("window-images");
        // Other cases, run at the same time, may be making the folder too.
        folder.createDirectory();
        ASSERT_TRUE(folder.isDirectory());
        const auto file = folder.getChildFile(juce::String("editor-") + c.themeName + "-" +
                                              juce::String(c.width) + "x" + juce::String(c.height) + ".png");
        juce::FileOutputStream out(file);
        ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
        out.setPosition(0);
        out.truncate();
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }
};
} // namespace

TEST_P(EditorWindowImages, ShowTheInputCurveOnTheDisplayBackground)
{
    const auto window = renderWindow();
    writeBesideTheTestProgram(window);

    // The same window with the input curve made invisible: what differs is the input curve.
    editor->setColour(KorvelAudioProcessorEditor::inputCurveColourId, juce::Colours::transparentBlack);
    editor->timerCallback();
    const auto withoutInput = renderWindow();

    const auto display = child<CurveEditor>("histogramCurveEditor").getBounds();
    int visible = 0;
    for (int y = display.getY(); y < display.getBottom(); ++y)
        for (int x = display.getX(); x < display.getRight(); ++x)
            visible += difference(window.getPixelAt(x, y), withoutInput.getPixelAt(x, y)) >= 40 ? 1 : 0;
    EXPECT_GT(visible, 150) << "pixels where the input curve stands out";
}

TEST_P(EditorWindowImages, KeepEveryAxisTextApartAndInsideItsAxis)
{
    std::vector<std::pair<juce::Rectangle<float>, juce::String>> texts;
    for (const char* name : {"horizontalAxis", "verticalAxis"})
    {
        const auto& axis = child<Axis>(name);
        const auto axisBounds = axis.getBounds().toFloat();
        const auto boxes = axis.getTextBounds();
        ASSERT_GT(boxes.size(), 3u) << name;
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            const auto box = boxes[i] + axisBounds.getPosition();
            const auto label = juce::String(name) + " text " + juce::String((int)i);
            EXPECT_TRUE(axisBounds.contains(box))
                << label << " " << box.toString() << " outside " << axisBounds.toString();
            texts.emplace_back(box, label);
        }
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i].first.intersects(texts[j].first))
                << texts[i].second << " " << texts[i].first.toString() << " overlaps " << texts[j].second
                << " " << texts[j].first.toString();
}

INSTANTIATE_TEST_SUITE_P(BothThemesAtTwoSizes, EditorWindowImages,
                         ::testing::Values(WindowCase{BasePluginEditor::simplisticDark, "dark", 800, 372},
                                           WindowCase{BasePluginEditor::simplisticDark, "dark", 1200, 640},
                                           WindowCase{BasePluginEditor::brushedSteel, "steel", 800, 372},
                                           WindowCase{BasePluginEditor::brushedSteel, "steel", 1200, 640}),
                         [](const ::testing::TestParamInfo<WindowCase>& param)
                         { return std::string(param.param.themeName) + std::to_string(param.param.width); });
