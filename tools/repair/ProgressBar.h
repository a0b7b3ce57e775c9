#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace korvel::tool
{

/** A one-line progress bar on a terminal, redrawn in place. It appears only once the work has taken
    a moment (short runs finish without one) and never when disabled. */
class ProgressBar
{
public:
    explicit ProgressBar(bool shown, std::FILE* output = stderr, double delaySeconds = 0.5)
        : enabled(shown), stream(output), delay(delaySeconds), start(std::chrono::steady_clock::now())
    {
    }
    ~ProgressBar() { finish(); }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    /** Shows label and fraction (0..1); redraws only when the shown percentage changes. */
    void update(const std::string& label, double fraction);

    /** Ends the line if anything was drawn. */
    void finish();

private:
    bool enabled;
    std::FILE* stream;
    double delay;
    std::chrono::steady_clock::time_point start;
    int shownPercent = -1;
    std::string shownLabel;
};

} // namespace korvel::tool
