/*
 * Update redraws the line in place by writing a carriage return first. shownPercent stays -1 until
 * the first draw; that holds drawing back for delay seconds and tells finish whether to end the
 * line.
 */
#include "tools/repair/ProgressBar.h"

#include <algorithm>

namespace korvel::tool
{

void ProgressBar::update(const std::string& label, double fraction)
{
    if (!enabled)
        return;
    if (shownPercent < 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < delay)
        return;
    const int percent = (int)(std::clamp(fraction, 0.0, 1.0) * 100.0);
    if (percent == shownPercent && label == shownLabel)
        return;
    shownPercent = percent;
    shownLabel = label;
    constexpr int width = 40;
    // For 57 %, 57·40/100 truncates to 22 '#' followed by 18 '.'.
    const int filled = percent * width / 100;
    std::fprintf(stream, "\r%-10s [%s%s] %3d%%", label.c_str(), std::string((size_t)filled, '#').c_str(),
                 std::string((size_t)(width - filled), '.').c_str(), percent);
    std::fflush(stream);
}

void ProgressBar::finish()
{
    if (enabled && shownPercent >= 0)
        std::fputc('\n', stream);
    shownPercent = -1;
    shownLabel.clear();
}

} // namespace korvel::tool
