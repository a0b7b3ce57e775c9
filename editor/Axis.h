#pragma once

#include "engine/Signals/ValueMappings.h"
#include "engine/Types/Range.h"
#include "themes/BaseTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

// How an axis makes its markers.
enum class AxisMode : std::int32_t
{
    automatic = 0, // steps of 1, 2 or 5 times a power of ten
    decibel = 1,   // whole decibels of a linear amplitude range
    custom = 2     // the markers given with setCustomMarkers
};

// The side of the plot on which an axis stands. Top and bottom axes are horizontal.
enum class AxisPlacement : std::int32_t
{
    left = 0,
    top = 1,
    right = 2,
    bottom = 3
};

// The value scale beside a curve display: a tick and a text per marker, and a title along the
// axis. Markers are normalised positions along the axis (0 is the left end of a horizontal axis
// and the bottom end of a vertical one) and are recomputed whenever the size, the range, the mode
// or the placement changes, never while painting; the curve display draws its grid at the same
// positions, so texts and grid always agree.
//
// A component smaller than 1 pixel, a range of span 0 or one whose ends are not finite has no
// markers; a range whose end does not exceed its start is not painted.
//
// Thread contract: message thread only.
class Axis : public juce::Component
{
public:
    enum ColourIds
    {
        lineColourId = BaseTheme::axisLineColourId, // ticks
        textColourId = BaseTheme::axisTextColourId  // marker texts and the title
    };

    struct Marker
    {
        juce::String text;
        float position = 0.0f;
    };

    Axis();
    ~Axis() override;

    void setValueRange(const vesk::types::Range<double>& range);
    void setMode(AxisMode newMode);
    void setPlacement(AxisPlacement newPlacement);
    // The title; the markers stay as they are.
    void setLabelText(const juce::String& text);
    // The markers of custom mode, shown in this order, each dropped when it lies closer to the
    // previously shown one than the texts allow.
    void setCustomMarkers(const std::list<Marker>& newMarkers);

    // Positions of the current markers, in the order they were made.
    std::vector<float> getCurrentMarkerPositions() const;
    const std::list<Marker>& getMarkers() const { return markers; }

    // Marker step at value: the smallest of 1, 2 or 5 times a power of ten whose normalised
    // distance from value is at least minimumSpacing.
    double getLocalStepSize(double value, double minimumSpacing,
                            const vesk::types::Range<double>& mappedRange);

    // Where paint puts its texts, in this axis's coordinates: one box per marker text (as wide
    // as the text, textHeight high), then the title's box (its width along the axis, the font's
    // ascent and descent across it). Empty when the axis paints nothing.
    std::vector<juce::Rectangle<float>> getTextBounds() const;

    // The width of a vertical axis (the height of a horizontal one) that holds the ticks, the
    // marker texts and the title without any two of them touching, measured in the font the
    // axis draws with.
    int getRequiredThickness() const;

    void paint(juce::Graphics& g) override;
    void resized() override;
    // Text widths differ between themes, so the markers are made again.
    void lookAndFeelChanged() override;

private:
    struct PlacedMarker
    {
        juce::Line<float> tick;
        juce::Rectangle<int> textBox; // where the text is drawn, left-aligned
        float textWidth = 0.0f;
    };
    PlacedMarker placeMarker(const Marker& marker, const juce::Font& textFont) const;
    // Baseline start of the title, in the coordinates it is drawn in (turned a quarter back on
    // vertical axes).
    juce::Point<int> titleBaselineStart() const;
    // The marker and title font as this axis's look-and-feel draws it.
    juce::Font getTextFont() const;

    void prepareMarkers();
    void prepareAutomaticMarkers();
    void prepareDecibelMarkers();
    void prepareCustomMarkers();
    bool isHorizontal() const;
    bool hasRoomForMarkers() const;
    // Normalised distance that neighbouring markers keep, for a text of that width.
    double getMinimumSpacing(float textWidth) const;
    float getTextWidth(const juce::String& text) const;
    bool isPainted() const;

    AxisMode mode = AxisMode::automatic;
    AxisPlacement placement = AxisPlacement::left;
    vesk::types::Range<double> valueRange{0.0, 100.0};
    std::list<Marker> markers;
    std::list<Marker> customMarkers;
    int edgeInset = 17;
    float textHeight = 12.0f;
    juce::String labelText;
    std::shared_ptr<vesk::BaseValueMapping> valueMapping;
    juce::Font font{12.0f, juce::Font::plain};
    float tickLength = 6.0f;
    float labelGap = 2.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Axis)
};
