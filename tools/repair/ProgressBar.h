#pragma once

#include <cstdio>
#include <string>

namespace korvel::tool
{

/** A one-line progress bar on a terminal, redrawn in place; silent when disabled. */
class ProgressBar
{
public:
    explicit ProgressBar(bool shown, std::FILE* output = stderr) : enabled(shown), stream(output) {}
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
    int shownPercent = -1;
    std::string shownLabel;
};

} // namespace korvel::tool
