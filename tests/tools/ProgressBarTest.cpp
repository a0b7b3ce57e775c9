/*
 * Checks the progress bar by letting it draw into a temporary file and reading back every byte it
 * wrote. Each bar lives in its own inner block, so its destructor has run, and has had its chance
 * to end the line, before the file is read.
 */
#include "tools/repair/ProgressBar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
// Flushes, then rewinds the read-write temporary file, so the bytes written so far are read from
// the start.
std::string drawn(std::FILE* file)
{
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += (char)c;
    return text;
}
} // namespace

TEST(ProgressBar, RedrawsOnlyWhenThePercentageChangesAndEndsItsLine)
{
    std::FILE* file = std::tmpfile();
    {
        // With the last argument at 0.0 the bar may draw at once; the second test shows a 60.0
        // setting keeps a run this short silent.
        korvel::tool::ProgressBar bar(true, file, 0.0);
        bar.update("repairing", 0.5);
        // 0.501 still rounds to 50%, so this call must not draw again.
        bar.update("repairing", 0.501);
        bar.update("repairing", 1.0);
    }
    const std::string text = drawn(file);
    // The bar is 40 cells wide: at 50%, 20 are filled with '#' and 20 with '.'. It starts with a
    // carriage return, so each redraw overwrites the same line.
    EXPECT_EQ(text.find("\rrepairing  [####################....................]  50%"), 0u) << text;
    EXPECT_NE(text.find("100%\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("50%", text.find("50%") + 1), std::string::npos)
        << "no redraw for the same percentage";
    std::fclose(file);
}

TEST(ProgressBar, StaysSilentForShortRunsAndWhenDisabled)
{
    for (bool enabled : {true, false})
    {
        std::FILE* file = std::tmpfile();
        {
            korvel::tool::ProgressBar bar(enabled, file, enabled ? 60.0 : 0.0);
            bar.update("repairing", 0.3);
            bar.update("repairing", 1.0);
        }
        EXPECT_EQ(drawn(file), "") << (enabled ? "short run" : "disabled");
        std::fclose(file);
    }
}
