/*
 * Checks the FontAwesome icon constants and the embedded typeface. Helpers turn a constant into a
 * juce::String and read the outline the typeface gives a one-character text. The outline of a code
 * point the font lacks serves as the fallback glyph, so an icon whose outline equals it has no
 * glyph of its own. The tests walk the allIcons table for encoding, ordering, aliases and glyph
 * coverage.
 */
#include "themes/FontAwesome.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
juce::String textOf(juce::CharPointer_UTF8 icon)
{
    return juce::String(icon);
}

// The outline the typeface draws for a one-character text. A character the font lacks is drawn
// with the font's fallback glyph, whose outline missingGlyphOutline shows.
juce::Path outlineOf(juce::Typeface& typeface, const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions(text, glyphs, offsets);
    juce::Path outline;
    // A text that maps to zero glyphs or to several yields an empty path, which the glyph coverage
    // test rejects.
    if (glyphs.size() == 1)
        typeface.getOutlineForGlyph(glyphs[0], outline);
    return outline;
}

juce::String missingGlyphOutline()
{
    // 0xF600 lies above 0xF1FC, the highest code point the encoding test allows for an icon.
    return outlineOf(*FontAwesome_ptr.get(), juce::String::charToString(0xF600)).toString();
}
} // namespace

TEST(FontAwesomeIcons, EveryConstantIsOnePrivateUseCharacterOfThreeUtf8Bytes)
{
    for (const auto& icon : FontAwesomeIcons::allIcons)
    {
        SCOPED_TRACE(icon.name);
        const auto text = textOf(icon.text);
        // Each constant must be one character between 0xF000 and 0xF1FC; those code points take
        // three UTF-8 bytes. The last check confirms the String round trip keeps the raw bytes.
        ASSERT_EQ(text.length(), 1);
        EXPECT_GE((int)text[0], 0xF000);
        EXPECT_LE((int)text[0], 0xF1FC);
        EXPECT_EQ(text.getNumBytesAsUTF8(), 3u);
        EXPECT_EQ(text.toStdString(), std::string(icon.text.getAddress()));
    }
}

TEST(FontAwesomeIcons, NamesAreDeclaredInAlphabeticalOrderOfTheIconNames)
{
    const auto iconName = [](const char* constant)
    { return juce::String(constant).toLowerCase().replace("_", "-"); };
    constexpr auto count = std::size(FontAwesomeIcons::allIcons);
    EXPECT_EQ(count, 506u);
    // Strict less-than also rejects two entries with the same name.
    for (size_t i = 1; i < count; ++i)
        EXPECT_LT(iconName(FontAwesomeIcons::allIcons[i - 1].name)
                      .compare(iconName(FontAwesomeIcons::allIcons[i].name)),
                  0)
            << FontAwesomeIcons::allIcons[i].name;
}

TEST(FontAwesomeIcons, TheDrawnIconsHaveTheirFontAwesomeCodePoints)
{
    const struct
    {
        juce::CharPointer_UTF8 icon;
        juce::juce_wchar codePoint;
    } cases[] = {
        {FontAwesomeIcons::CARET_UP, 0xF0D8},    {FontAwesomeIcons::CARET_RIGHT, 0xF0DA},
        {FontAwesomeIcons::CARET_DOWN, 0xF0D7},  {FontAwesomeIcons::CARET_LEFT, 0xF0D9},
        {FontAwesomeIcons::MINUS, 0xF068},       {FontAwesomeIcons::SQUARE_O, 0xF096},
        {FontAwesomeIcons::REMOVE, 0xF00D},      {FontAwesomeIcons::ADJUST, 0xF042},
        {FontAwesomeIcons::SHARE_ALT, 0xF1E0},   {FontAwesomeIcons::PLUG, 0xF1E6},
        {FontAwesomeIcons::PAINT_BRUSH, 0xF1FC}, {FontAwesomeIcons::PIED_PIPER, 0xF1A7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(c.icon), juce::String::charToString(c.codePoint));
}

TEST(FontAwesomeIcons, AliasesOfOneIconGiveEqualText)
{
    EXPECT_EQ(textOf(FontAwesomeIcons::REMOVE), textOf(FontAwesomeIcons::TIMES));
    for (auto alias : {FontAwesomeIcons::JPY, FontAwesomeIcons::RMB, FontAwesomeIcons::YEN})
        EXPECT_EQ(textOf(FontAwesomeIcons::CNY), textOf(alias));
    for (auto alias : {FontAwesomeIcons::LIFE_RING, FontAwesomeIcons::LIFE_SAVER, FontAwesomeIcons::SUPPORT})
        EXPECT_EQ(textOf(FontAwesomeIcons::LIFE_BOUY), textOf(alias));
    EXPECT_NE(textOf(FontAwesomeIcons::UNDO), textOf(FontAwesomeIcons::REPEAT));

    std::set<juce::String> distinct;
    for (const auto& icon : FontAwesomeIcons::allIcons)
        distinct.insert(textOf(icon.text));
    // The table has 506 entries but only 441 distinct texts, so 65 entries are aliases of another
    // icon.
    EXPECT_EQ(distinct.size(), 441u);
}

TEST(FontAwesomeTypeface, IsMadeFromTheEmbeddedFont)
{
    ASSERT_NE(FontAwesome_ptr.get(), nullptr);
    EXPECT_TRUE(FontAwesome_ptr != nullptr);
    EXPECT_EQ(FontAwesome_ptr->getName(), "FontAwesome");
    const juce::Font font(FontAwesome_ptr);
    EXPECT_EQ(font.getTypefacePtr().get(), FontAwesome_ptr.get());
    EXPECT_EQ(makeIconFont(17.0f).getTypefacePtr().get(), FontAwesome_ptr.get());
    EXPECT_FLOAT_EQ(makeIconFont(17.0f).getHeight(), 17.0f);
}

TEST(FontAwesomeTypeface, HasAGlyphForEveryIcon)
{
    ASSERT_NE(FontAwesome_ptr.get(), nullptr);
    for (const auto& icon : FontAwesomeIcons::allIcons)
    {
        SCOPED_TRACE(icon.name);
        const auto outline = outlineOf(*FontAwesome_ptr.get(), textOf(icon.text));
        EXPECT_FALSE(outline.isEmpty());
        // A non-empty outline could still be the fallback glyph, so it is also compared with the
        // missing-glyph outline.
        EXPECT_NE(outline.toString(), missingGlyphOutline());
    }
}

TEST(FontAwesomeTypeface, DrawsEveryMissingCharacterWithOneFallbackGlyph)
{
    // Guards the check above: what a missing character looks like is known and distinct.
    ASSERT_NE(FontAwesome_ptr.get(), nullptr);
    // 0xE000 is another character the font lacks. It must draw the same outline as 0xF600, so that
    // outline is one shared fallback glyph rather than something particular to 0xF600.
    EXPECT_EQ(outlineOf(*FontAwesome_ptr.get(), juce::String::charToString(0xE000)).toString(),
              missingGlyphOutline());
}
