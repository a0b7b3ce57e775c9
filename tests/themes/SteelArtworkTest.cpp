#include "tests/support/RenderSupport.h"

#include <KorvelBinaryData.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

// The embedded artwork: the brushed-steel tile, the two wave drawings and the maker's logo.

namespace
{
using namespace render_support;

juce::Image texture()
{
    return juce::ImageCache::getFromMemory(KorvelBinaryData::steel_png, KorvelBinaryData::steel_pngSize);
}

struct Drawing
{
    const char* name;
    const char* data;
    int size;
    int width, height; // the drawing's canvas
};

const Drawing headerWaves{"headerWaves", KorvelBinaryData::headerWaves_svg,
                          KorvelBinaryData::headerWaves_svgSize, 400, 60};
const Drawing aboutWaves{"logoWaves", KorvelBinaryData::logoWaves_svg, KorvelBinaryData::logoWaves_svgSize,
                         400, 80};
const Drawing logo{"veskDigitalLogo", KorvelBinaryData::veskDigitalLogo_svg,
                   KorvelBinaryData::veskDigitalLogo_svgSize, 400, 176};

void PrintTo(const Drawing& d, std::ostream* os)
{
    *os << d.name;
}

std::unique_ptr<juce::Drawable> parse(const Drawing& d)
{
    return juce::Drawable::createFromImageData(d.data, (size_t)d.size);
}

// The drawing at its own size, one unit to a pixel.
juce::Image renderAtCanvasSize(const Drawing& d, juce::Drawable& drawable)
{
    return render(d.width, d.height, [&](juce::Graphics& g) { drawable.draw(g, 1.0f); });
}

// Row of the first painted pixel in a column; the height when the column is empty.
int topOfInk(const juce::Image& image, int x)
{
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt(x, y).getAlpha() > 0)
            return y;
    return image.getHeight();
}
} // namespace

//==============================================================================
// Drawings

class SteelArtworkDrawing : public ::testing::TestWithParam<Drawing>
{
};

TEST_P(SteelArtworkDrawing, ParsesWithItsCanvasSize)
{
    const auto drawable = parse(GetParam());
    ASSERT_NE(drawable, nullptr);
    const auto* composite = dynamic_cast<juce::DrawableComposite*>(drawable.get());
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->getContentArea(),
              juce::Rectangle<float>(0, 0, (float)GetParam().width, (float)GetParam().height));
}

INSTANTIATE_TEST_SUITE_P(All, SteelArtworkDrawing, ::testing::Values(headerWaves, aboutWaves, logo),
                         [](const auto& entry) { return std::string(entry.param.name); });

class SteelArtworkWaves : public ::testing::TestWithParam<Drawing>
{
};

// Two unstroked bands in the lower part: only the two pale greens (and their blend at the
// antialiased boundary between them), the back band above the front one, nothing at the top,
// the bottom row covered.
TEST_P(SteelArtworkWaves, AreTwoPaleGreenBandsFillingTheLowerPart)
{
    const auto d = GetParam();
    const auto drawable = parse(d);
    ASSERT_NE(drawable, nullptr);
    const auto image = renderAtCanvasSize(d, *drawable);
    const juce::Colour back(0xffcde7c8), front(0xffe0f1e5);

    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
        {
            const auto c = image.getPixelAt(x, y);
            if (c.getAlpha() < 255)
                continue;
            const bool between = c.getRed() >= back.getRed() - 1 && c.getRed() <= front.getRed() + 1 &&
                                 c.getGreen() >= back.getGreen() - 1 && c.getGreen() <= front.getGreen() + 1;
            ASSERT_TRUE(between) << d.name << " at " << x << ", " << y << ": " << c.toString();
        }

    double meanTop = 0;
    for (int x = 0; x < d.width; ++x)
    {
        SCOPED_TRACE(x);
        ASSERT_EQ(image.getPixelAt(x, 0).getAlpha(), 0);
        ASSERT_TRUE(near(image.getPixelAt(x, d.height - 1), front, 1));
        int firstOpaque = 0;
        while (image.getPixelAt(x, firstOpaque).getAlpha() < 250) // the last column is not quite covered
            ++firstOpaque;
        ASSERT_TRUE(near(image.getPixelAt(x, firstOpaque).withAlpha(1.0f), back, 1));
        meanTop += topOfInk(image, x) / (double)d.width;
    }
    EXPECT_GT(meanTop, 0.4 * d.height) << "the bands keep to the lower part";
}

INSTANTIATE_TEST_SUITE_P(Both, SteelArtworkWaves, ::testing::Values(headerWaves, aboutWaves),
                         [](const auto& entry) { return std::string(entry.param.name); });

TEST(SteelArtworkHeaderWaves, RiseTowardsTheRight)
{
    const auto drawable = parse(headerWaves);
    ASSERT_NE(drawable, nullptr);
    const auto image = renderAtCanvasSize(headerWaves, *drawable);
    EXPECT_LT(topOfInk(image, 399) + 20, topOfInk(image, 0));
}

// Black only, so that a button can recolour it by replacing black.
TEST(SteelArtworkLogo, IsOpaqueBlackInkThatRecolours)
{
    const auto drawable = parse(logo);
    ASSERT_NE(drawable, nullptr);
    const auto image = renderAtCanvasSize(logo, *drawable);

    int inked = 0;
    for (int y = 0; y < logo.height; ++y)
        for (int x = 0; x < logo.width; ++x)
        {
            const auto c = image.getPixelAt(x, y);
            if (c.getAlpha() == 0)
                continue;
            ++inked;
            ASSERT_EQ(c.getRed() + c.getGreen() + c.getBlue(), 0) << x << ", " << y;
        }
    EXPECT_GT(inked, logo.width * logo.height / 5);

    drawable->replaceColour(juce::Colours::black, juce::Colours::red);
    const auto recoloured = renderAtCanvasSize(logo, *drawable);
    for (int y = 0; y < logo.height; ++y)
        for (int x = 0; x < logo.width; ++x)
        {
            const auto c = recoloured.getPixelAt(x, y);
            ASSERT_EQ(c.getAlpha(), image.getPixelAt(x, y).getAlpha());
            if (c.getAlpha() > 0)
            {
                ASSERT_EQ(c.withAlpha((juce::uint8)255), juce::Colours::red) << x << ", " << y;
            }
        }
}

//==============================================================================
// Brushed-steel tile

TEST(SteelTexture, IsALightBlueGreyTileOf350Pixels)
{
    const auto tile = texture();
    ASSERT_TRUE(tile.isValid());
    EXPECT_EQ(tile.getWidth(), 350);
    EXPECT_EQ(tile.getHeight(), 350);

    double red = 0, green = 0, blue = 0;
    for (int y = 0; y < tile.getHeight(); ++y)
        for (int x = 0; x < tile.getWidth(); ++x)
        {
            const auto c = tile.getPixelAt(x, y);
            ASSERT_EQ(c.getAlpha(), 255);
            red += c.getRed();
            green += c.getGreen();
            blue += c.getBlue();
        }
    const double n = 350.0 * 350.0;
    EXPECT_GT(green / n, 170.0) << "light";
    EXPECT_LT(green / n, 235.0) << "not white";
    EXPECT_GT(blue / n, red / n + 5.0) << "blue-grey";
}

// Brushed: neighbours along a row are much closer than neighbours down a column. Seamless: the
// step across the tile's wrap-around is no larger than an ordinary step inside the tile.
TEST(SteelTexture, HasHorizontalStreaksAndNoSeamWhereItRepeats)
{
    const auto tile = texture();
    ASSERT_TRUE(tile.isValid());
    const int size = tile.getWidth();
    const auto level = [&tile](int x, int y) { return (double)tile.getPixelAt(x, y).getGreen(); };

    // Mean absolute step between column x and x + 1 (wrapping), and between row y and y + 1.
    const auto columnStep = [&](int x)
    {
        double sum = 0;
        for (int y = 0; y < size; ++y)
            sum += std::abs(level(x, y) - level((x + 1) % size, y));
        return sum / size;
    };
    const auto rowStep = [&](int y)
    {
        double sum = 0;
        for (int x = 0; x < size; ++x)
            sum += std::abs(level(x, y) - level(x, (y + 1) % size));
        return sum / size;
    };
    double meanColumnStep = 0, meanRowStep = 0, largestColumnStep = 0, largestRowStep = 0;
    for (int i = 0; i < size - 1; ++i)
    {
        meanColumnStep += columnStep(i) / (size - 1);
        meanRowStep += rowStep(i) / (size - 1);
        largestColumnStep = std::max(largestColumnStep, columnStep(i));
        largestRowStep = std::max(largestRowStep, rowStep(i));
    }

    EXPECT_LT(meanColumnStep * 3.0, meanRowStep);
    EXPECT_LE(columnStep(size - 1), largestColumnStep);
    EXPECT_LE(rowStep(size - 1), largestRowStep);
}
