/*
 * Checks parseCommandLine, which turns an argument list into options, an error string and a help
 * flag. Each test passes a literal list and inspects the result: every engine setting read back,
 * the defaults when only the two paths are given, how the upper and lower thresholds are linked,
 * the reasons given for refused lists, and --help accepted without files. An empty error string
 * marks a list as accepted.
 */
#include "tools/repair/RepairOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvel::tool::parseCommandLine;

TEST(RepairOptions, ReadsEveryEngineSetting)
{
    // Values are given both as a separate argument and after '='. Negative values such as -3.5 are
    // read as values, not as options. --no-link lets the two thresholds differ, here -3.5 and -2.
    const auto parsed = parseCommandLine({"--upper-threshold", "-3.5", "--lower-threshold=-2", "--no-link",
                                          "-i", "6", "--output-gain=-1", "-q", "100", "--bypass",
                                          "--keep-format", "--quiet", "in.wav", "out.flac"});
    ASSERT_EQ(parsed.error, "");
    const auto& o = parsed.options;
    EXPECT_EQ(o.inputPath, "in.wav");
    EXPECT_EQ(o.outputPath, "out.flac");
    EXPECT_FLOAT_EQ(o.upperThresholdDb, -3.5f);
    EXPECT_FLOAT_EQ(o.lowerThresholdDb, -2.0f);
    EXPECT_FALSE(o.linkThresholds);
    EXPECT_FLOAT_EQ(o.inputGainDb, 6.0f);
    EXPECT_FLOAT_EQ(o.outputGainDb, -1.0f);
    EXPECT_FLOAT_EQ(o.quality, 100.0f);
    EXPECT_TRUE(o.bypass && o.keepFormat && o.quiet);
    // Detection stays off unless asked for, even when every other setting is given.
    EXPECT_FALSE(o.detectThresholds);
}

TEST(RepairOptions, DefaultsAreTheEngineDefaults)
{
    const auto parsed = parseCommandLine({"in.wav", "out.wav"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_FLOAT_EQ(parsed.options.upperThresholdDb, -6.0f);
    EXPECT_FLOAT_EQ(parsed.options.lowerThresholdDb, -6.0f);
    EXPECT_TRUE(parsed.options.linkThresholds);
    EXPECT_FLOAT_EQ(parsed.options.inputGainDb, 0.0f);
    EXPECT_FLOAT_EQ(parsed.options.outputGainDb, 0.0f);
    EXPECT_FLOAT_EQ(parsed.options.quality, 50.0f);
    EXPECT_FALSE(parsed.options.bypass || parsed.options.detectThresholds || parsed.options.keepFormat);
}

TEST(RepairOptions, LinkedThresholdsStayEqual)
{
    // While the thresholds are linked, setting only the upper one moves the lower one with it: -4
    // gives -4 for both.
    auto one = parseCommandLine({"-u", "-4", "in.wav", "out.wav"});
    ASSERT_EQ(one.error, "");
    EXPECT_FLOAT_EQ(one.options.lowerThresholdDb, -4.0f);
    auto both = parseCommandLine({"-t", "-9", "in.wav", "out.wav"});
    EXPECT_FLOAT_EQ(both.options.upperThresholdDb, -9.0f);
    EXPECT_FLOAT_EQ(both.options.lowerThresholdDb, -9.0f);
    // Two different values for linked thresholds are refused; the same pair passes once --no-link
    // is given.
    EXPECT_NE(parseCommandLine({"-u", "-4", "-l", "-5", "in.wav", "out.wav"}).error, "");
    EXPECT_EQ(parseCommandLine({"-u", "-4", "-l", "-5", "--no-link", "in.wav", "out.wav"}).error, "");
}

TEST(RepairOptions, RefusesUnusableCommandLinesWithAReason)
{
    const struct
    {
        std::vector<std::string> arguments;
        std::string mentions;
    } cases[] = {
        {{}, "input and an output"},
        {{"in.wav"}, "input and an output"},
        {{"a.wav", "b.wav", "c.wav"}, "input and an output"},
        {{"--frobnicate", "in.wav", "out.wav"}, "unknown option"},
        {{"-q", "101", "in.wav", "out.wav"}, "0 to 100"},
        {{"-q", "fifty", "in.wav", "out.wav"}, "--quality"},
        {{"-q", "nan", "in.wav", "out.wav"}, "--quality"},
        {{"-u", "0.5", "in.wav", "out.wav"}, "-48 to 0"},
        {{"-i", "13", "in.wav", "out.wav"}, "-48 to 12"},
        {{"-g", "-49", "in.wav", "out.wav"}, "-48 to 12"},
        {{"in.wav", "out.wav", "-q"}, "needs a value"},
        {{"--detect", "-t", "-3", "in.wav", "out.wav"}, "--detect"},
    };
    // Each case only requires that the error contain its phrase, so the wording around it may
    // change. The cases are: quality outside 0 to 100 or not a number (nan included), thresholds
    // outside -48 to 0, gains outside -48 to 12, an option at the end with no value, and --detect
    // together with a threshold.
    for (const auto& c : cases)
    {
        const auto parsed = parseCommandLine(c.arguments);
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos)
            << "error \"" << parsed.error << "\" for " << ::testing::PrintToString(c.arguments);
    }
}

TEST(RepairOptions, HelpNeedsNoFiles)
{
    const auto parsed = parseCommandLine({"--help"});
    EXPECT_TRUE(parsed.showHelp);
    EXPECT_EQ(parsed.error, "");
}
