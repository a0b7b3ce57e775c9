/*
 * Turns a value range into markers, which are normalised positions from 0 to 1 with their texts,
 * and lays out their ticks, texts and a title. Each setter, resized and lookAndFeelChanged run
 * prepareMarkers, which picks the maker for the mode and caches its list. paint, getTextBounds and
 * getRequiredThickness only read that list, placing markers with placeMarker and the title with
 * titleBaselineStart, so the drawn and the reported geometry agree. Each maker keeps neighbours
 * apart by a normalised spacing taken from text size over component size.
 */
#include "editor/Axis.h"

#include "engine/Signals/MathEx.h"

#include <algorithm>
#include <cmath>

namespace
{
// Decibel markers start at this level; quieter levels sit too close to zero to be told apart.
constexpr int lowestDecibelMarker = -96;
// The level of the largest float amplitude, rounded up. An end beyond the float range has an
// infinite level, which would neither fit an int nor end the walk up to it.
constexpr int loudestDecibelMarker = 771;

// Number of decimal places that shows a step of this size.
int decimalsFor(double step)
{
    // Decimals come from the step's power of ten and are never negative: 0.05 gives floor(-1.3) =
    // -2, so 2 decimals, and 20 gives 0.
    return std::max(0, static_cast<int>(-std::floor(std::log10(step))));
}

bool isUsableStep(double step)
{
    // Rejects zero, negative, infinite and NaN steps, any of which would stall a marker walk or
    // never let it end.
    return std::isfinite(step) && step > 0.0;
}
} // namespace

Axis::Axis() = default;
Axis::~Axis() = default;

void Axis::setValueRange(const vesk::types::Range<double>& range)
{
    valueRange = range;
    prepareMarkers();
    repaint();
}

void Axis::setMode(AxisMode newMode)
{
    mode = newMode;
    prepareMarkers();
    repaint();
}

void Axis::setPlacement(AxisPlacement newPlacement)
{
    placement = newPlacement;
    prepareMarkers();
    repaint();
}

void Axis::setLabelText(const juce::String& text)
{
    labelText = text;
    repaint();
}

void Axis::setCustomMarkers(const std::list<Marker>& newMarkers)
{
    customMarkers = newMarkers;
    prepareMarkers();
    repaint();
}

std::vector<float> Axis::getCurrentMarkerPositions() const
{
    std::vector<float> positions;
    positions.reserve(markers.size());
    for (const auto& marker : markers)
        positions.push_back(marker.position);
    return positions;
}

void Axis::resized()
{
    prepareMarkers();
}

void Axis::lookAndFeelChanged()
{
    prepareMarkers();
    repaint();
}

void Axis::prepareMarkers()
{
    switch (mode)
    {
    case AxisMode::automatic:
        prepareAutomaticMarkers();
        break;
    case AxisMode::decibel:
        prepareDecibelMarkers();
        break;
    case AxisMode::custom:
        prepareCustomMarkers();
        break;
    }
}

bool Axis::isHorizontal() const
{
    return placement == AxisPlacement::top || placement == AxisPlacement::bottom;
}

bool Axis::hasRoomForMarkers() const
{
    return getWidth() >= 1 && getHeight() >= 1;
}

// Horizontal texts sit side by side, so markers keep 2.5 text widths apart; vertical ones are
// stacked, so they keep two text heights apart. A 400-pixel width and a 20-pixel text give 0.125;
// a 240-pixel height and textHeight 12 give 0.1.
double Axis::getMinimumSpacing(float textWidth) const
{
    if (isHorizontal())
        return 2.5 * static_cast<double>(textWidth) / getWidth();
    return static_cast<double>(textHeight + textHeight) / getHeight();
}

juce::Font Axis::getTextFont() const
{
    return BaseTheme::withThemeTypeface(*this, font);
}

float Axis::getTextWidth(const juce::String& text) const
{
    return getTextFont().getStringWidthFloat(text);
}

// A reversed or empty range fails the comparison and is not painted, and so does one with a NaN
// end.
bool Axis::isPainted() const
{
    return valueRange.end - valueRange.start > 0.0;
}

double Axis::getLocalStepSize(double value, double minimumSpacing,
                              const vesk::types::Range<double>& mappedRange)
{
    if (valueMapping == nullptr)
        valueMapping = std::make_shared<vesk::IdentityValueMapping>();
    const auto norm = [this, &mappedRange](double x)
    { return (valueMapping->forward(x) - mappedRange.start) / (mappedRange.end - mappedRange.start) + 0.0; };

    // d is how far a value step of 0.001 moves in normalised units, so 0.001 / d is the value span
    // of the axis near value, and the search starts two powers of ten below that span. For an
    // identity mapping over 0 to 100 the first step is 1; with a spacing of 0.1 it grows 1, 2, 5,
    // 10 and stops at 10.
    const double d = norm(value + 0.001) - norm(value);
    double step = std::pow(10.0, std::nearbyint(std::log10(0.001 / d)) - 2.0);
    // Runs through 1, 2 and 5 times powers of ten; an infinite or NaN distance ends the search.
    static constexpr double factors[] = {2.0, 2.5, 2.0};
    for (int i = 0; isUsableStep(step) && minimumSpacing > std::abs(norm(value + step) - norm(value)); ++i)
        step *= factors[i % 3];
    return step;
}

void Axis::prepareAutomaticMarkers()
{
    markers.clear();
    const double start = valueRange.start, end = valueRange.end;
    if (!hasRoomForMarkers() || end - start == 0.0 || !std::isfinite(start) || !std::isfinite(end))
        return;
    if (valueMapping == nullptr)
        valueMapping = std::make_shared<vesk::IdentityValueMapping>();

    const vesk::types::Range<double> mappedRange{valueMapping->forward(start), valueMapping->forward(end)};
    if (!std::isfinite(mappedRange.start) || !std::isfinite(mappedRange.end))
        return;

    // The end texts are as wide as any text between them; their width sets the horizontal spacing.
    const double provisionalStep = getLocalStepSize(start, 0.1, mappedRange);
    if (!isUsableStep(provisionalStep))
        return;
    const int provisionalDecimals = decimalsFor(provisionalStep);
    const float textWidth = std::max(getTextWidth(juce::String(start, provisionalDecimals)),
                                     getTextWidth(juce::String(end, provisionalDecimals)));
    const double minimumSpacing = getMinimumSpacing(textWidth);

    double step = getLocalStepSize(start, minimumSpacing, mappedRange);
    if (!isUsableStep(step))
        return;
    // Starts at the step multiple nearest zero from start, which may lie outside the range: start
    // 3 with step 10 begins at 0, whose position is below 0, so it is skipped.
    double v = std::trunc(start / step) * step;
    while (v <= end)
    {
        const auto p = static_cast<float>(
            (valueMapping->forward(v) - mappedRange.start) / (mappedRange.end - mappedRange.start) + 0.0);
        if (p >= 0.0f && p <= 1.0f)
            markers.push_back({juce::String(v, decimalsFor(step)), p});

        // The step is chosen again at every marker, so under a non-linear mapping the markers grow
        // denser or sparser along the axis while keeping the spacing.
        const double newStep = getLocalStepSize(v, minimumSpacing, mappedRange);
        if (!isUsableStep(newStep))
            return;
        // The next multiple of the new step above v: v = 10 with a new step of 20 gives
        // (trunc(0.5) + 1) x 20 = 20.
        double next = (std::trunc(v / newStep) + 1.0) * newStep;
        // A multiple that rounding put too close to v is skipped.
        if (next < v + 0.95 * step)
            next += newStep;
        // A step below the resolution of v would never get past it.
        if (!(next > v))
            return;
        v = next;
        step = newStep;
    }
}

// When the range touches or crosses zero, a minus-infinity marker goes at amplitude zero, and each
// side then gets whole levels from -96 up to its end's level, mirrored on the negative side.
// Otherwise levels are walked in power-of-ten steps between the levels of the ends.
void Axis::prepareDecibelMarkers()
{
    markers.clear();
    const double start = valueRange.start, end = valueRange.end;
    if (!hasRoomForMarkers() || end - start == 0.0 || !std::isfinite(start) || !std::isfinite(end))
        return;

    const double minimumSpacing = getMinimumSpacing(getTextWidth("-0.0"));
    const auto pos = [start, end](double a) { return (a - start) / (end - start) + 0.0; };
    const auto toDecibel = [](double a) { return vesk::MathEx::toDecibel(static_cast<float>(std::abs(a))); };

    const bool touchesZero = start == 0.0 || end == 0.0 || (start > 0.0) != (end > 0.0);
    if (touchesZero)
    {
        // Rounds an end's level to a whole decibel. A level not above -96, NaN included, becomes
        // -96, and one of 771 or more becomes 771, so the walk below stays finite.
        const auto loudestLevel = [&toDecibel](double a)
        {
            const double level = std::nearbyint(static_cast<double>(toDecibel(a)));
            if (!(level > lowestDecibelMarker))
                return lowestDecibelMarker;
            return level < loudestDecibelMarker ? static_cast<int>(level) : loudestDecibelMarker;
        };
        const int n = loudestLevel(start), m = loudestLevel(end);

        markers.push_back({juce::String("-") + juce::String(juce::CharPointer_UTF8("\xe2\x88\x9e")),
                           static_cast<float>(pos(0.0))});
        const auto addSide = [&](int loudest, double sign)
        {
            // Starting from zero's position drops any level that would crowd the minus-infinity
            // marker; each later level is compared only with the last one kept on its side.
            double last = pos(0.0);
            for (int level = lowestDecibelMarker; level <= loudest; ++level)
            {
                const double t = pos(sign * vesk::MathEx::fromDecibel(static_cast<float>(level)));
                if (t >= 0.0 && t <= 1.0 && std::abs(t - last) > minimumSpacing)
                {
                    markers.push_back({juce::String(level), static_cast<float>(t)});
                    last = t;
                }
            }
        };
        addSide(n, -1.0);
        addSide(m, 1.0);
        return;
    }

    const float a = toDecibel(start), b = toDecibel(end);
    // On a positive range the levels rise from start's toward end's. On a negative range start has
    // the larger magnitude, so the walk falls from start's level toward end's and the amplitudes
    // are negated.
    const float sign = start > 0.0 ? 1.0f : -1.0f;
    // A power of ten near a tenth of the level span times the spacing: a 40 dB span with a spacing
    // of 0.1 gives log10(4) - 1, which rounds to 0, so the step is 1 dB.
    const auto step = static_cast<float>(std::pow(
        10.0, std::nearbyint(std::log10(std::abs(static_cast<double>(b) - a) * minimumSpacing) - 1.0)));
    if (!std::isfinite(a) || !std::isfinite(b) || !isUsableStep(step))
        return;
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step))));

    float v = std::trunc(a / step) * step;
    double last = -1.0;
    while (sign * v < sign * b)
    {
        const double t = pos(static_cast<double>(vesk::MathEx::fromDecibel(v) * sign));
        if (t >= 0.0 && t <= 1.0 && std::abs(t - last) > minimumSpacing)
        {
            markers.push_back({juce::String(v, decimals), static_cast<float>(t)});
            last = t;
        }
        const float next = v + step * sign;
        // A step below the resolution of v would never get past it.
        if (next == v)
            return;
        v = next;
    }
}

// Custom markers are kept in the given order. The widest text sets one spacing for all of them,
// and each marker is compared only with the last one kept, so an unsorted list stays unsorted.
void Axis::prepareCustomMarkers()
{
    markers.clear();
    if (!hasRoomForMarkers())
        return;
    float widest = 0.0f;
    for (const auto& marker : customMarkers)
        widest = std::max(widest, getTextWidth(marker.text));
    const double minimumSpacing = getMinimumSpacing(widest);

    double last = -1.0;
    for (const auto& marker : customMarkers)
    {
        if (std::abs(static_cast<double>(marker.position) - last) > minimumSpacing)
        {
            markers.push_back(marker);
            last = marker.position;
        }
    }
}

// Positions map into the length left after an inset of edgeInset at both ends, with y running
// upwards: with a height of 240, position 0 lands at y = 223 and position 1 at y = 17. Left and
// right axes put the text beside the tick; top and bottom axes put it above or below.
Axis::PlacedMarker Axis::placeMarker(const Marker& marker, const juce::Font& textFont) const
{
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    const auto inset = static_cast<float>(edgeInset);
    const float w = textFont.getStringWidthFloat(marker.text);
    const float x = marker.position * (width - 2.0f * inset) + inset;
    const float y = height - marker.position * (height - 2.0f * inset) - inset;

    PlacedMarker placed;
    placed.textWidth = w;
    float left = 0.0f, top = 0.0f;
    switch (placement)
    {
    case AxisPlacement::left:
        placed.tick = {width, y, width - tickLength, y};
        left = width - tickLength - w - labelGap;
        top = y - textHeight / 2.0f;
        break;
    case AxisPlacement::top:
        placed.tick = {x, height - tickLength, x, height};
        left = x - w / 2.0f;
        top = height - tickLength - std::trunc(textHeight);
        break;
    case AxisPlacement::right:
        placed.tick = {0.0f, y, tickLength, y};
        left = tickLength + labelGap;
        top = y - textHeight / 2.0f;
        break;
    case AxisPlacement::bottom:
        placed.tick = {x, 0.0f, x, tickLength};
        left = x - w / 2.0f;
        top = tickLength;
        break;
    }
    // The box is truncated to whole pixels, and the exact text width is kept beside it for
    // getTextBounds.
    placed.textBox = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(w),
                      static_cast<int>(textHeight)};
    return placed;
}

// Vertical axes draw the title turned back a quarter turn, which maps (x, y) to (y, -x): the left
// axis's (-h/2, textHeight) lands textHeight from its left edge, halfway up.
juce::Point<int> Axis::titleBaselineStart() const
{
    const int w = getWidth(), h = getHeight();
    switch (placement)
    {
    case AxisPlacement::left:
        return {-(h / 2), static_cast<int>(textHeight)};
    case AxisPlacement::top:
        return {w / 2, static_cast<int>(textHeight * 1.6f)};
    case AxisPlacement::right:
        return {-(h / 2), static_cast<int>(static_cast<float>(w) - textHeight)};
    case AxisPlacement::bottom:
        break;
    }
    return {w / 2, static_cast<int>(static_cast<float>(h) - textHeight)};
}

std::vector<juce::Rectangle<float>> Axis::getTextBounds() const
{
    std::vector<juce::Rectangle<float>> bounds;
    if (!isPainted())
        return bounds;
    const auto textFont = getTextFont();
    for (const auto& marker : markers)
    {
        const auto placed = placeMarker(marker, textFont);
        // The glyphs run the text's full width from the box's left edge.
        bounds.push_back(placed.textBox.toFloat().withWidth(placed.textWidth));
    }

    if (labelText.isNotEmpty())
    {
        const float length = textFont.getStringWidthFloat(labelText);
        const auto start = titleBaselineStart().toFloat();
        const float baseline = start.y;
        if (isHorizontal())
            bounds.emplace_back(start.x - length / 2.0f, baseline - textFont.getAscent(), length,
                                textFont.getHeight());
        else // drawn turned a quarter back: along the axis upwards, the ascent facing left
            bounds.emplace_back(baseline - textFont.getAscent(), -start.x - length / 2.0f,
                                textFont.getHeight(), length);
    }
    return bounds;
}

int Axis::getRequiredThickness() const
{
    const auto textFont = getTextFont();
    float widestMarker = 0.0f;
    for (const auto& marker : markers)
        widestMarker = std::max(widestMarker, textFont.getStringWidthFloat(marker.text));

    // From the outer edge: the title's baseline (textHeight in, 1.6 textHeight on a top axis) and
    // the side of its line that faces the markers; from the inner edge: the tick, the gap and the
    // marker texts. Each part is rounded up on its own, since texts are drawn at whole pixels.
    const float baseline = std::trunc(placement == AxisPlacement::top ? textHeight * 1.6f : textHeight);
    const float titleFacingMarkers = placement == AxisPlacement::left || placement == AxisPlacement::top
                                         ? textFont.getDescent()
                                         : textFont.getAscent();
    const float markerDepth = isHorizontal() ? std::trunc(textHeight) : widestMarker + labelGap;
    // On a top axis with textHeight 12 the baseline part is trunc(19.2) = 19, and the font's
    // descent is added to it before rounding up.
    return static_cast<int>(std::ceil(baseline + titleFacingMarkers) + std::ceil(markerDepth + tickLength));
}

void Axis::paint(juce::Graphics& g)
{
    if (!isPainted())
        return;

    const auto textFont = getTextFont();
    g.setFont(textFont);
    for (const auto& marker : markers)
    {
        const auto placed = placeMarker(marker, textFont);
        g.setColour(findColour(lineColourId));
        g.drawLine(placed.tick, 0.5f);
        g.setColour(findColour(textColourId));
        g.drawText(marker.text, placed.textBox, juce::Justification::centredLeft, false);
    }

    g.setColour(findColour(textColourId));
    // Undoes the rotation below when paint returns.
    juce::Graphics::ScopedSaveState state(g);
    if (!isHorizontal())
        g.addTransform(juce::AffineTransform::rotation(-juce::MathConstants<float>::halfPi));
    const auto start = titleBaselineStart();
    g.drawSingleLineText(labelText, start.x, start.y, juce::Justification::horizontallyCentred);
}
