/*
 * Draws the curve display and maps between normalised and pixel coordinates. paint lays down the
 * background, the grid from the attached axes' markers, each handle's guide lines, the stored
 * curves, the handles, the outline and the theme's shadow in that order, so later layers cover
 * earlier ones. Curves are read under curvesLock because setCurve may run on another thread, while
 * handles are only read and written here on the message thread. toNormalised inverts toPixelX and
 * toPixelY within 0..1, and getHandleFromPoint hit-tests through the same mapping. The subclass
 * hooks at the end are empty defaults.
 */
#include "editor/CurveEditor.h"

#include <cmath>

namespace
{
// Normalised values are drawn linearly up to this far outside 0..1, and held there beyond.
constexpr float drawableLimit = 2.0f;

// A value without a place (NaN) is drawn at 0, so that one bad histogram bin cannot break a path.
float limitDrawable(float value)
{
    // For example 3.5 draws as 2, -7 as -2 and NaN as 0, so every pixel coordinate stays within a
    // few display sizes of the area.
    return std::isnan(value) ? 0.0f : juce::jlimit(-drawableLimit, drawableLimit, value);
}
constexpr float shadowDepth = 6.0f;

// Truncation toward zero that stays defined for NaN and for values beyond int.
int truncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    // Clamping to plus or minus one billion first keeps the cast defined: infinity becomes 1e9
    // instead of lying outside int's range.
    return static_cast<int>(juce::jlimit(-1.0e9f, 1.0e9f, value));
}
} // namespace

juce::Path CurveEditor::Handle::getPath() const
{
    juce::Path path;
    switch (shape)
    {
    case circle:
        path.addEllipse(-0.5f, -0.5f, 1.0f, 1.0f);
        break;
    case square:
        path.addRectangle(-0.5f, -0.5f, 1.0f, 1.0f);
        break;
    case triangle:
        // Its apex (0, 0.25) lies below its base in y-down coordinates, so rotation 0 points down
        // and the default rotation 2 points up.
        path.addTriangle(-0.5f, -0.25f, 0.0f, 0.25f, 0.5f, -0.25f);
        break;
    case tee:
        path.startNewSubPath(-0.5f, -0.25f);
        path.lineTo(0.5f, -0.25f);
        path.lineTo(0.5f, -0.05f);
        path.lineTo(0.1f, -0.05f);
        path.lineTo(0.1f, 0.25f);
        path.lineTo(-0.1f, 0.25f);
        path.lineTo(-0.1f, -0.05f);
        path.lineTo(-0.5f, -0.05f);
        path.closeSubPath();
        break;
    default:
        break;
    }
    const float pi = 3.1415927f;
    // Each quarter turn is pi/2 radians, so rotation 1 turns the shape 90 degrees and rotation 4
    // brings it back to where it started.
    path.applyTransform(juce::AffineTransform::rotation(static_cast<float>(rotation) * pi * 0.5f));
    return path;
}

CurveEditor::CurveEditor()
{
    setSize(320, 200);
}

CurveEditor::~CurveEditor() = default;

void CurveEditor::setCurve(int id, const Curve& curve)
{
    const juce::ScopedLock lock(curvesLock);
    // Taken under the same lock that paintCurves holds, so a curve cannot be replaced while it is
    // being copied for drawing.
    curves.set(id, curve);
}

void CurveEditor::setHandle(int id, const Handle& handle)
{
    handles.set(id, handle);
}

CurveEditor::Handle CurveEditor::getHandle(int id) const
{
    // A default Handle has size 0, so its hit box is empty and the scaled shape draws nothing.
    return handles.contains(id) ? handles[id] : Handle{};
}

void CurveEditor::attachHorizontalAxis(Axis* axis)
{
    horizontalAxis = axis;
    repaint();
}

void CurveEditor::attachVerticalAxis(Axis* axis)
{
    verticalAxis = axis;
    repaint();
}

void CurveEditor::addListener(Listener* listener)
{
    if (listener != nullptr)
        listeners.add(listener); // the list itself ignores one already registered
}

float CurveEditor::toPixelX(float nx) const
{
    // With width 321, nx 0 maps to pixel 1, 0.5 to 161 and 1 to 321.
    return limitDrawable(nx) * static_cast<float>(getWidth() - 1) + 1.0f;
}

float CurveEditor::toPixelY(float ny) const
{
    // With height 201, ny 1 maps to pixel 1 at the top, 0.25 to 151 and 0 to 201 at the bottom.
    return (1.0f - limitDrawable(ny)) * static_cast<float>(getHeight() - 1) + 1.0f;
}

juce::Point<float> CurveEditor::toNormalised(juce::Point<int> position) const
{
    const auto w = static_cast<float>(getWidth() - 1), h = static_cast<float>(getHeight() - 1);
    // A display one pixel wide or high has no extent to map onto; its single row or column is 0.
    const float nx = w > 0.0f ? (static_cast<float>(position.x) - 1.0f) / w : 0.0f;
    // With width 321, x 161 gives (161 - 1) / 320 = 0.5. Positions outside the display are clamped
    // to the border values 0 and 1.
    const float ny = h > 0.0f ? 1.0f - (static_cast<float>(position.y) - 1.0f) / h : 0.0f;
    return {juce::jlimit(0.0f, 1.0f, nx), juce::jlimit(0.0f, 1.0f, ny)};
}

int CurveEditor::getHandleFromPoint(const juce::Point<int>& p) const
{
    int best = -1;
    bool found = false;
    int bestDistance = 0;
    for (juce::HashMap<int, Handle>::Iterator it(handles); it.next();)
    {
        const Handle& handle = it.getValue();
        const int cx = truncateToInt(toPixelX(handle.x));
        const int cy = truncateToInt(toPixelY(handle.y));
        // The hit box runs from cx - s inclusive to cx + s exclusive on each axis; with cx 100 and
        // size 8 that is columns 92 to 107.
        const int s = truncateToInt(handle.size);
        if (p.x < cx - s || p.x >= cx + s || p.y < cy - s || p.y >= cy + s)
            continue;
        // The distance is truncated, so centres 2.3 and 2.9 pixels away tie, and a tie keeps
        // whichever handle the map yields first.
        const auto distance =
            static_cast<int>(std::hypot(static_cast<double>(p.x - cx), static_cast<double>(p.y - cy)));
        if (!found || distance < bestDistance)
        {
            found = true;
            best = it.getKey();
            bestDistance = distance;
        }
    }
    return best;
}

void CurveEditor::paint(juce::Graphics& g)
{
    // The outline is drawn after the content so that curves reaching the border cannot cover it;
    // the shadow comes last of all.
    g.fillAll(findColour(backgroundColourId));
    paintGrid(g);
    paintGuideLines(g);
    paintCurves(g);
    paintHandles(g);
    g.setColour(findColour(outlineColourId));
    g.drawRect(getLocalBounds(), 1);
    paintShadow(g);
}

void CurveEditor::paintGrid(juce::Graphics& g) const
{
    const auto w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    g.setColour(findColour(gridColourId));
    // Marker positions are normalised like the curves; without an attached axis that direction has
    // no grid.
    if (horizontalAxis != nullptr)
        for (const float p : horizontalAxis->getCurrentMarkerPositions())
            g.drawLine(toPixelX(p), 0.0f, toPixelX(p), h, 0.5f);
    if (verticalAxis != nullptr)
        for (const float p : verticalAxis->getCurrentMarkerPositions())
            g.drawLine(0.0f, toPixelY(p), w, toPixelY(p), 0.5f);
}

void CurveEditor::paintGuideLines(juce::Graphics& g) const
{
    const auto w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    for (juce::HashMap<int, Handle>::Iterator it(handles); it.next();)
    {
        const Handle& handle = it.getValue();
        g.setColour(handle.colour);
        // Guide lines use the handle's colour and are painted before the curves and handles, which
        // draw over them.
        if ((handle.flags & drawHorizontalLine) != 0)
            g.drawLine(0.0f, toPixelY(handle.y), w, toPixelY(handle.y), 1.0f);
        if ((handle.flags & drawVerticalLine) != 0)
            g.drawLine(toPixelX(handle.x), 0.0f, toPixelX(handle.x), h, 1.0f);
    }
}

void CurveEditor::paintCurves(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const juce::ScopedLock lock(curvesLock);
    for (juce::HashMap<int, std::optional<Curve>>::Iterator it(curves); it.next();)
    {
        if (!it.getValue().has_value())
            continue;
        const Curve curve = *it.getValue();
        const auto& points = curve.points;
        const int n = points.size();
        // Fewer than two points make no line, so a curve built from a single value is never drawn.
        if (n < 2)
            continue;

        // The first and last points always sit on the left and right edges.
        juce::Path line;
        line.startNewSubPath(0.0f, toPixelY(points.getFirst().y));
        for (int i = 1; i < n - 1; ++i)
            line.lineTo(toPixelX(points[i].x), toPixelY(points[i].y));
        line.lineTo(w, toPixelY(points.getLast().y));

        // A NaN or infinite thickness skips the stroke but still lets the fill be drawn.
        if (!curve.lineColour.isTransparent() && std::isfinite(curve.lineThickness))
        {
            g.setColour(curve.lineColour);
            g.strokePath(line, juce::PathStrokeType(curve.lineThickness));
        }
        if (!curve.fillColour.isTransparent())
        {
            // With fillBaseline 0 and height 200 the area closes on pixel row 200, the bottom; a
            // baseline of 0.5 fills between the curve and the middle.
            const float baseline = toPixelY(curve.fillBaseline);
            juce::Path area;
            area.startNewSubPath(0.0f, baseline);
            area.lineTo(0.0f, toPixelY(points.getFirst().y));
            for (int i = 1; i < n - 1; ++i)
                area.lineTo(toPixelX(points[i].x), toPixelY(points[i].y));
            area.lineTo(w, toPixelY(points.getLast().y));
            area.lineTo(w, baseline);
            area.closeSubPath();
            // The fill is painted after the stroke, so any fill that is not fully transparent
            // covers the part of the line on the fill's side.
            g.setColour(curve.fillColour);
            g.fillPath(area);
        }
    }
}

void CurveEditor::paintHandles(juce::Graphics& g) const
{
    for (juce::HashMap<int, Handle>::Iterator it(handles); it.next();)
    {
        const Handle& handle = it.getValue();
        if (!std::isfinite(handle.size))
            continue;
        const float cx = toPixelX(handle.x), cy = toPixelY(handle.y);
        // The unit shape is scaled to size pixels and then moved to the handle's centre, so size
        // 10 draws a circle 10 pixels across.
        const auto placement = juce::AffineTransform::scale(handle.size).translated(cx, cy);
        const juce::Path shape = handle.getPath();

        if (handle.selected)
        {
            g.setColour(juce::Colours::white);
            // The white outline is stroked before the fill, so only its outer half shows around
            // the shape.
            g.strokePath(shape, juce::PathStrokeType(2.5f), placement);
        }
        // Only the handle last found under the idle pointer is brightened.
        g.setColour(it.getKey() == hoverHandleId ? handle.colour.brighter(0.5f) : handle.colour);
        g.fillPath(shape, placement);

        if (handle.label.isNotEmpty())
        {
            g.setColour(findColour(handleTextColourId));
            // The label font is as tall as the handle is large and takes the theme's typeface
            // through BaseTheme::withThemeTypeface.
            g.setFont(BaseTheme::withThemeTypeface(*this, juce::Font(handle.size)));
            g.drawText(handle.label,
                       juce::Rectangle<float>(cx - handle.size / 2.0f, cy - handle.size / 2.0f, handle.size,
                                              handle.size),
                       juce::Justification::centred, false);
        }
    }
}

void CurveEditor::paintShadow(juce::Graphics& g)
{
    // The shadow needs a BaseTheme look-and-feel; under any other look-and-feel, or with a
    // transparent shadow colour, none is drawn.
    auto* theme = dynamic_cast<BaseTheme*>(&getLookAndFeel());
    if (theme == nullptr)
        return;
    const juce::Colour shadow = theme->getShadowColour();
    if (shadow.isTransparent())
        return;
    const auto w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    // Two gradients fade the shadow colour out over 6 pixels, one down from the top edge and one
    // right from the left edge; the top-left corner gets both.
    g.setGradientFill(
        juce::ColourGradient(shadow, 0.0f, 0.0f, juce::Colours::transparentBlack, 0.0f, shadowDepth, false));
    g.fillRect(0.0f, 0.0f, w, shadowDepth);
    g.setGradientFill(
        juce::ColourGradient(shadow, 0.0f, 0.0f, juce::Colours::transparentBlack, shadowDepth, 0.0f, false));
    g.fillRect(0.0f, 0.0f, shadowDepth, h);
}

// The default hooks do nothing, so a subclass overrides only the ones it needs.
void CurveEditor::handleDragStarted(int, Handle&) {}
void CurveEditor::handleDragEnded(int, Handle&) {}
void CurveEditor::handlePositionChanged(int, Handle&) {}
void CurveEditor::handleFocusChanged(int) {}
void CurveEditor::handleDoubleClick(int, Handle&) {}
void CurveEditor::backGroundDoubleClick(const juce::Point<float>&) {}
void CurveEditor::backGroundClick(const juce::Point<float>&, const juce::ModifierKeys&) {}
void CurveEditor::getCursorInfoFromPoint(const juce::Point<float>&, juce::String& info)
{
    // The default hook reports no text by clearing info.
    info = {};
}
