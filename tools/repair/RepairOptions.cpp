/*
 * Turns the argument list after the program name into a RepairOptions plus a help flag or an error
 * text. Two local tables drive the parse: number options carry a range and a store callback, and
 * flag options carry a target field and the value to write. Each argument that starts with '-' is
 * matched against both tables, and any other argument is collected as a path. After the loop the
 * code checks the help flag, requires exactly two paths and applies the threshold-linking and
 * detection rules. The first error found stops parsing and is returned in the result's error text.
 */
#include "tools/repair/RepairOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace korvel::tool
{
namespace
{
// Inclusive bounds, used both to reject a value and to print the allowed span in the error text.
struct Range
{
    float minimum;
    float maximum;
};

// Parses a whole argument as a finite number inside range.
bool parseNumber(const std::string& text, Range range, float& value)
{
    // Without this check, "" would pass as 0. strtod stops at the first character, and for an
    // empty string that is also the end.
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    // The whole text must be consumed, so "3dB" stops at 'd' and is rejected. errno catches
    // overflow such as "1e999", and isfinite rejects the "inf" and "nan" that strtod accepts.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(parsed))
        return false;
    // The bounds are inclusive, so -48 and 0 are both accepted for a threshold.
    if (parsed < range.minimum || parsed > range.maximum)
        return false;
    value = (float)parsed;
    return true;
}

std::string rangeText(Range range)
{
    // to_string prints six decimals, then trailing zeros and a bare dot are cut: -48.0f gives
    // "-48.000000", then "-48.", then "-48", and 100.0f gives "100".
    auto number = [](float v)
    {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    };
    return number(range.minimum) + " to " + number(range.maximum);
}

constexpr Range thresholdRange{-48.0f, 0.0f};
constexpr Range gainRange{-48.0f, 12.0f};
constexpr Range qualityRange{0.0f, 100.0f};
} // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    ParsedCommandLine result;
    RepairOptions& o = result.options;
    bool upperGiven = false, lowerGiven = false;
    std::vector<std::string> paths;

    // The store callbacks capture the options and the upperGiven/lowerGiven flags by reference, so
    // this table is only usable inside this call.
    struct NumberOption
    {
        const char* shortName;
        const char* longName;
        Range range;
        std::function<void(float)> store;
    };
    // Later options overwrite earlier ones. With "-u -3 -t -6", both thresholds end at -6 and both
    // count as given.
    const NumberOption numberOptions[] = {
        {"-u", "--upper-threshold", thresholdRange,
         [&](float v) { o.upperThresholdDb = v, upperGiven = true; }},
        {"-l", "--lower-threshold", thresholdRange,
         [&](float v) { o.lowerThresholdDb = v, lowerGiven = true; }},
        {"-t", "--threshold", thresholdRange,
         [&](float v) { o.upperThresholdDb = o.lowerThresholdDb = v, upperGiven = lowerGiven = true; }},
        {"-i", "--input-gain", gainRange, [&](float v) { o.inputGainDb = v; }},
        {"-g", "--output-gain", gainRange, [&](float v) { o.outputGainDb = v; }},
        {"-q", "--quality", qualityRange, [&](float v) { o.quality = v; }},
    };
    struct FlagOption
    {
        const char* shortName;
        const char* longName;
        bool* target;
        bool value;
    };
    // --link and --no-link write the same field, so the last one on the line wins.
    const FlagOption flagOptions[] = {
        {"", "--link", &o.linkThresholds, true},      {"", "--no-link", &o.linkThresholds, false},
        {"-b", "--bypass", &o.bypass, true},          {"-d", "--detect", &o.detectThresholds, true},
        {"-k", "--keep-format", &o.keepFormat, true}, {"", "--quiet", &o.quiet, true},
        {"-h", "--help", &result.showHelp, true},
    };

    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        // A lone "-" is treated as a path, not as an option.
        if (argument.size() > 1 && argument[0] == '-')
        {
            std::string name = argument, inlineValue;
            bool hasInlineValue = false;
            // Only arguments starting with "--" are split at '='. "-u=3" stays whole and is
            // reported as unknown, and so is "--quiet=1", because flags are skipped when an inline
            // value is present.
            if (const auto eq = argument.find('='); argument.rfind("--", 0) == 0 && eq != std::string::npos)
            {
                name = argument.substr(0, eq);
                inlineValue = argument.substr(eq + 1);
                hasInlineValue = true;
            }
            bool known = false;
            for (const FlagOption& flag : flagOptions)
                if (!hasInlineValue && (name == flag.shortName || name == flag.longName))
                {
                    *flag.target = flag.value;
                    known = true;
                }
            // The option name is at least two characters here, so the empty short names in the
            // flag table never match.
            for (const NumberOption& option : numberOptions)
            {
                if (name != option.shortName && name != option.longName)
                    continue;
                known = true;
                // A value is missing when the option is the last argument and has no "=value".
                if (!hasInlineValue && i + 1 >= arguments.size())
                {
                    result.error = std::string(option.longName) + " needs a value";
                    return result;
                }
                // The next argument is taken as the value even when it starts with '-', so "-l
                // -12" works.
                const std::string& text = hasInlineValue ? inlineValue : arguments[++i];
                float value = 0.0f;
                if (!parseNumber(text, option.range, value))
                {
                    // For example: --quality takes a number from 0 to 100, not "abc".
                    result.error = std::string(option.longName) + " takes a number from " +
                                   rangeText(option.range) + ", not \"" + text + "\"";
                    return result;
                }
                option.store(value);
            }
            if (!known)
            {
                result.error = "unknown option \"" + argument + "\"";
                return result;
            }
        }
        else
        {
            paths.push_back(argument);
        }
    }

    // Help ends parsing before the path count is checked, so "-h" on its own is a valid command
    // line.
    if (result.showHelp)
        return result;
    // Exactly two paths are required: a third is an error, not ignored.
    if (paths.size() != 2)
    {
        result.error = "expected an input and an output file (see --help)";
        return result;
    }
    o.inputPath = paths[0];
    o.outputPath = paths[1];

    // Linked thresholds are kept equal, as the plug-in's window keeps its two sliders equal: one
    // given threshold sets both, two different ones are a contradiction.
    if (o.linkThresholds && !o.detectThresholds)
    {
        // With linking on, "-u -3 -l -6" is rejected, while "-u -3 -l -3.0" passes because both
        // parse to the same float.
        if (upperGiven && lowerGiven && o.upperThresholdDb != o.lowerThresholdDb)
        {
            result.error =
                "linked thresholds must be equal: give one value with --threshold, or add --no-link";
            return result;
        }
        // When only one threshold was given it is copied to the other, so "-l -9" sets both to -9.
        if (upperGiven != lowerGiven)
            o.upperThresholdDb = o.lowerThresholdDb = upperGiven ? o.upperThresholdDb : o.lowerThresholdDb;
    }
    // This is reached after the link block, which skips detect runs, so with --detect any
    // threshold option ends here as an error.
    if (o.detectThresholds && (upperGiven || lowerGiven))
    {
        result.error = "--detect finds the thresholds itself; leave out the threshold options";
        return result;
    }
    return result;
}

// The ranges in this text repeat thresholdRange, gainRange and qualityRange, and the defaults
// repeat RepairOptions' initializers, so change them together.
std::string helpText()
{
    return R"(Usage: korvel-repair [options] INPUT OUTPUT

Repairs clipped audio with the Korvel engine: samples at or beyond the thresholds count as clipped
and are re-estimated from the rest of each 80 ms analysis frame. The output is sample-aligned with
the input and has the same length.

Files: reads what libsndfile reads (WAV, FLAC, AIFF, CAF, Ogg Vorbis, ...) with 1 to 8 channels at
8000 to 384000 Hz. The output container follows OUTPUT's extension (.wav, .flac, .aif/.aiff, .caf,
.ogg). Samples are written as 32-bit float by default (FLAC, which has no float encoding, as 24-bit
integers; Ogg as Vorbis). The output appears only when complete: it is written under a temporary name
beside OUTPUT and renamed at the end. When OUTPUT is a symbolic link, the file it points to is
written and the link stays. OUTPUT must not be the INPUT file under any name or link: the repair
would replace the recording it reads.

Options:
  -u, --upper-threshold DB  positive clip level in dBFS, -48 to 0 (default -6)
  -l, --lower-threshold DB  magnitude of the negative clip level in dBFS, -48 to 0 (default -6)
  -t, --threshold DB        both clip levels
      --link                keep both thresholds equal (default): one given threshold sets both,
                            and --detect takes the smaller of the two it finds
      --no-link             set and detect the two thresholds independently
  -d, --detect              detect the thresholds from the file's level histogram in a first,
                            repair-free pass, then repair with them. The engine's histogram covers
                            the last seconds; the highest thresholds it finds, asked every second,
                            are used, so a quiet ending does not pull them down
  -i, --input-gain DB       gain before the repair, -48 to 12 (default 0)
  -g, --output-gain DB      gain after the repair, -48 to 12 (default 0)
  -q, --quality PERCENT     0 to 100 (default 50): more iterations per frame (4 to 68), slower
  -b, --bypass              skip the repair; the gains still apply
  -k, --keep-format         write the input's sample encoding (e.g. 16-bit integer) instead of float
      --quiet               no progress bar and no summary line (the bar is shown only when
                            standard error is a terminal and the run takes a moment)
  -h, --help                this text

Exit status: 0 on success, 1 on bad input, a bad output (a folder, an unknown extension, an
encoding it cannot hold) or a failed repair, 2 on a bad command line or an OUTPUT that is the INPUT.
)";
}

} // namespace korvel::tool
