/*
 * Builds a new typeface from the embedded Roboto Regular or Bold font data on each call. The
 * family name sits beside it so callers can match fonts by name.
 */
#include "themes/EmbeddedRoboto.h"

#include "RobotoTypeface.h"

namespace embedded_roboto
{
const char* const familyName = "Roboto";

juce::Typeface::Ptr makeTypeface(bool bold)
{
    if (bold)
        return juce::Typeface::createSystemTypefaceFor(RobotoTypeface::RobotoBold_ttf,
                                                       (size_t)RobotoTypeface::RobotoBold_ttfSize);
    return juce::Typeface::createSystemTypefaceFor(RobotoTypeface::RobotoRegular_ttf,
                                                   (size_t)RobotoTypeface::RobotoRegular_ttfSize);
}
} // namespace embedded_roboto
