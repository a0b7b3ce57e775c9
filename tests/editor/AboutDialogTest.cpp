/*
 * Tests the about dialog by building it bare or under a plain parent, and looking up its children
 * by component name. Two labels share the name "veskLabel": index 0 holds the maker's name and
 * index 1 the plug-in name. Layout, texts, fonts, translation, the theme, the OK button and
 * painting are each checked in their own test, partly from snapshot pixels.
 */
#include "editor/AboutDialog.h"
#include "processor/KorvelVersion.h"
#include "themes/DarkTheme.h"
#include "themes/SteelTheme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Only direct children, in the parent's child order; that order is what the index in label means.
std::vector<juce::Component*> childrenNamed(juce::Component& parent, const juce::String& name)
{
    std::vector<juce::Component*> found;
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            found.push_back(child);
    return found;
}

juce::Label& label(juce::Component& parent, const juce::String& name, size_t which = 0)
{
    auto found = childrenNamed(parent, name);
    // EXPECT rather than ASSERT, because the function must return a reference; if too few are
    // found the failure is recorded, and at() then throws std::out_of_range, which the test
    // framework reports.
    EXPECT_GT(found.size(), which) << name;
    return *dynamic_cast<juce::Label*>(found.at(which));
}

juce::Button& okButton(juce::Component& parent)
{
    return *dynamic_cast<juce::Button*>(childrenNamed(parent, "okButton").at(0));
}

// The maker's face where the system has it, the embedded Roboto elsewhere.
juce::String expectedMakerFace()
{
    // Chooses between the two expected faces by whether the system lists the first one.
    return juce::Font::findAllTypefaceNames().contains("Segoe UI") ? "Segoe UI" : "Roboto";
}

// Installs a translation for the lifetime of the fixture.
struct ScopedTranslation
{
    explicit ScopedTranslation(const juce::String& text)
    {
        // The second argument makes key matching case-sensitive; setCurrentMappings takes
        // ownership of the new object.
        juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(text, false));
    }
    // Clearing the mappings keeps the translation from leaking into later tests.
    ~ScopedTranslation() { juce::LocalisedStrings::setCurrentMappings(nullptr); }
};
} // namespace

TEST(AboutDialog, IsA400By240PanelWithItsChildrenWhereTheyBelong)
{
    AboutDialog dialog;
    EXPECT_EQ(dialog.getBounds(), juce::Rectangle<int>(0, 0, 400, 240));
    struct Case
    {
        const char* name;
        size_t which;
        juce::Rectangle<int> bounds;
    };
    const Case cases[] = {
        {"okButton", 0, {288, 200, 94, 24}},
        {"versionLabel", 0, {16, 112, 368, 24}},
        {"copyrightLabel", 0, {16, 192, 256, 40}},
        {"veskLabel", 1, {13, 64, 371, 48}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto found = childrenNamed(dialog, c.name);
        ASSERT_GT(found.size(), c.which);
        EXPECT_EQ(found[c.which]->getBounds(), c.bounds);
        EXPECT_TRUE(found[c.which]->isVisible());
    }
    // The four children above with the maker's label, since "veskLabel" appears twice.
    EXPECT_EQ(dialog.getNumChildComponents(), 5);

    // The maker's name stands on the line y = 64 from x = 16, in a label sized to its text.
    const auto maker = childrenNamed(dialog, "veskLabel").at(0)->getBounds();
    EXPECT_EQ(maker.getX(), 16);
    EXPECT_EQ(maker.getBottom(), 64);
    EXPECT_LE(maker.getRight(), 384);
}

TEST(AboutDialog, DrawsTheMakersNameBoldAndWhole)
{
    AboutDialog dialog;
    auto& maker = label(dialog, "veskLabel", 0);
    // The font the look-and-feel actually draws with, which may differ from the label's own font.
    const auto drawnFont = maker.getLookAndFeel().getLabelFont(maker);
    EXPECT_EQ(drawnFont.getTypefacePtr()->getName(), expectedMakerFace());
    EXPECT_EQ(drawnFont.getTypefacePtr()->getStyle(), "Bold");

    // Every glyph lies inside the label with a clear row below it, so no descender is cut off;
    // the text is no taller than the font says.
    const auto image = dialog.createComponentSnapshot(dialog.getLocalBounds(), true, 1.0f);
    // Eight pixels are added above and below, so ink that spills out of the label is still found
    // and fails the containment test.
    const auto area = maker.getBounds().expanded(0, 8);
    juce::Rectangle<int> ink;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt(x, y).getBrightness() < 0.5f)
                ink = ink.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : ink.getUnion({x, y, 1, 1});
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(maker.getBounds().contains(ink)) << ink.toString() << " in " << maker.getBounds().toString();
    // Strictly less, so at least one row inside the label's bottom stays clear.
    EXPECT_LT(ink.getBottom(), maker.getBottom());
    EXPECT_LE(ink.getHeight(), (int)std::ceil(drawnFont.getHeight()));
    // The descender of the "g" reaches below the baseline of the other letters.
    EXPECT_GT(ink.getBottom(), maker.getY() + 1 + (int)std::ceil(drawnFont.getAscent()));
}

TEST(AboutDialog, ShowsTheVersionTheMakerAndANamePlaceholder)
{
    AboutDialog dialog;
    EXPECT_EQ(label(dialog, "versionLabel").getText(), juce::String("Version ") + KORVEL_VERSION);
    EXPECT_EQ(label(dialog, "veskLabel", 0).getText(), "Vesk Digital");
    // The placeholder stays until setPlugInName gives a real name.
    EXPECT_EQ(label(dialog, "veskLabel", 1).getText(), "#NAME");
    EXPECT_EQ(okButton(dialog).getButtonText(), "OK");
    const auto notice = label(dialog, "copyrightLabel").getText();
    EXPECT_TRUE(notice.startsWith(juce::String(juce::CharPointer_UTF8("\xc2\xa9"))));
    EXPECT_TRUE(notice.contains("\n"));

    dialog.setPlugInName("Korvel");
    EXPECT_EQ(label(dialog, "veskLabel", 1).getText(), "Korvel");
}

TEST(AboutDialog, TextsFollowTheTranslationButTheLegalNoticeDoesNot)
{
    // Built before the mapping is installed, so it serves as the untranslated reference.
    AboutDialog english;
    ScopedTranslation german("language: German\n"
                             "\"Version\" = \"Fassung\"\n"
                             "\"#NAME\" = \"Produkt\"\n"
                             "\"OK\" = \"Gut\"\n"
                             "\"Vesk Digital\" = \"Vesk Digital AG\"\n");
    AboutDialog dialog;
    EXPECT_EQ(label(dialog, "versionLabel").getText(), juce::String("Fassung ") + KORVEL_VERSION);
    EXPECT_EQ(label(dialog, "veskLabel", 1).getText(), "Produkt");
    EXPECT_EQ(label(dialog, "veskLabel", 0).getText(), "Vesk Digital AG");
    EXPECT_EQ(okButton(dialog).getButtonText(), "Gut");
    EXPECT_EQ(label(dialog, "copyrightLabel").getText(), label(english, "copyrightLabel").getText());
}

TEST(AboutDialog, UsesFontsOfTheGivenSizesAndStyles)
{
    AboutDialog dialog;
    // Exact float comparison, since these heights are set as literal values.
    EXPECT_EQ(label(dialog, "versionLabel").getFont().getHeight(), 15.0f);
    EXPECT_EQ(label(dialog, "copyrightLabel").getFont().getHeight(), 14.0f);
    const auto makerFace = expectedMakerFace();
    const auto maker = label(dialog, "veskLabel", 0).getFont();
    EXPECT_EQ(maker.getTypefaceName(), makerFace);
    EXPECT_EQ(maker.getHeight(), 26.0f);
    EXPECT_TRUE(maker.isBold());
    const auto name = label(dialog, "veskLabel", 1).getFont();
    EXPECT_EQ(name.getTypefaceName(), makerFace);
    EXPECT_EQ(name.getHeight(), 48.0f);
    EXPECT_FALSE(name.isBold());
    EXPECT_EQ(label(dialog, "veskLabel", 0).getJustificationType(), juce::Justification::bottomLeft);
    EXPECT_EQ(label(dialog, "copyrightLabel").getJustificationType(), juce::Justification::topLeft);
    EXPECT_FALSE(label(dialog, "versionLabel").isEditable());
    EXPECT_EQ(okButton(dialog).findColour(juce::TextButton::buttonColourId), juce::Colour(0xffffda73));
    EXPECT_EQ(okButton(dialog).findColour(juce::TextButton::buttonOnColourId), juce::Colour(0xffffda73));
}

TEST(AboutDialog, KeepsTheSteelLookInsideADarkEditor)
{
    DarkTheme dark;
    juce::Component editor;
    editor.setLookAndFeel(&dark);
    {
        AboutDialog dialog;
        editor.addAndMakeVisible(dialog);
        EXPECT_NE(dynamic_cast<SteelTheme*>(&dialog.getLookAndFeel()), nullptr);
        EXPECT_NE(dynamic_cast<SteelTheme*>(&okButton(dialog).getLookAndFeel()), nullptr);
        EXPECT_EQ(label(dialog, "versionLabel").findColour(juce::Label::textColourId), juce::Colours::black);
        editor.removeChildComponent(&dialog);
    }
    // Leaves the editor holding no pointer to the theme once the test ends.
    editor.setLookAndFeel(nullptr);
}

TEST(AboutDialog, OkHidesTheWindowAroundTheDialogAndNothingElse)
{
    juce::Component window;
    window.setVisible(true);
    AboutDialog dialog;
    window.addAndMakeVisible(dialog);
    juce::TextButton stranger("stranger");
    // A button that does not belong to the dialog must have no effect.
    dialog.buttonClicked(&stranger);
    EXPECT_TRUE(window.isVisible());
    dialog.buttonClicked(&okButton(dialog));
    EXPECT_FALSE(window.isVisible());
    // Only the parent is hidden; the dialog itself keeps its own visibility.
    EXPECT_TRUE(dialog.isVisible());
    window.removeChildComponent(&dialog);

    // Without a window there is nothing to hide.
    dialog.buttonClicked(&okButton(dialog));
    EXPECT_TRUE(dialog.isVisible());
}

// The tint test scans 352 by 100 pixels (x 48 to 399, y 20 to 119), which is 35200 in all, and
// requires more than 2000 of them to be green-tinted.
TEST(AboutDialog, PaintsAWhitePanelWithTheWaveBandsAcrossTheTop)
{
    AboutDialog dialog;
    const auto image = dialog.createComponentSnapshot(dialog.getLocalBounds(), true, 1.0f);
    EXPECT_EQ(image.getPixelAt(5, 235), juce::Colours::white);
    EXPECT_EQ(image.getPixelAt(10, 10), juce::Colours::white); // left of the drawing
    int tinted = 0;
    for (int y = 20; y < 120; ++y)
        for (int x = 48; x < 400; ++x)
        {
            const auto pixel = image.getPixelAt(x, y);
            // The pale green bands: green stronger than red and blue.
            tinted += pixel.getGreen() > pixel.getRed() + 8 && pixel.getGreen() > pixel.getBlue() + 8 ? 1 : 0;
        }
    EXPECT_GT(tinted, 2000);
}
