/*
 * Turns the benchmark's command-line arguments into a BenchOptions, expands the chosen lists into
 * the points to measure, and supplies the help text. parseBenchOptions walks the arguments once,
 * stops at the first error, and fills the lists through the comma-list parsers here. matrixPoints
 * then reads those lists, and an empty list means "not chosen". The defaults the help text quotes
 * (5, 60, 3) are those of the BenchOptions fields, so changing one means changing the other.
 */
#include "bench/BenchOptions.h"

#include <sstream>

namespace korvel::bench
{
namespace
{

// Replaces values with the comma-separated items of text. Each item must be read whole as a T: for
// int, "2.5" reads 2 but leaves ".5", so eof is not reached and the list is refused. "1 " fails
// the same way, while " 1" passes because >> skips leading space. An empty item, as in "1,,2",
// fails, but a single trailing comma yields no item and is accepted. An empty text leaves the list
// empty and returns false.
template <typename T> bool parseList(const std::string& text, std::vector<T>& values)
{
    values.clear();
    std::istringstream items(text);
    std::string item;
    while (std::getline(items, item, ','))
    {
        std::istringstream number(item);
        T value{};
        if (!(number >> value) || !number.eof())
            return false;
        values.push_back(value);
    }
    return !values.empty();
}

// Follows the same item rules as parseList, with names matched exactly, so "Clean" or " clean" is
// refused. Duplicates are kept, as in parseList, and give duplicate matrix points.
bool parseMaterials(const std::string& text, std::vector<MaterialKind>& materials)
{
    materials.clear();
    std::istringstream items(text);
    std::string item;
    while (std::getline(items, item, ','))
    {
        if (item == "clipped")
            materials.push_back(MaterialKind::clipped);
        else if (item == "clean")
            materials.push_back(MaterialKind::clean);
        else
            return false;
    }
    return !materials.empty();
}

// Accepts only a whole, non-negative number; callers add any stricter bound.
bool parseNumber(const std::string& text, double& value)
{
    std::istringstream number(text);
    return (number >> value) && number.eof() && value >= 0.0;
}

} // namespace

BenchOptions parseBenchOptions(const std::vector<std::string>& arguments)
{
    BenchOptions options;
    // The loop ends at the first error, so later arguments are never looked at.
    for (std::size_t i = 0; i < arguments.size() && options.error.empty(); ++i)
    {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h")
        {
            options.showHelp = true;
            continue;
        }
        // --full replaces all four lists. A list option given before it is overwritten, and one
        // given after it replaces that list again, since the parsers clear first.
        if (option == "--full")
        {
            options.channelCounts = {1, 2, 8};
            options.sampleRates = {44100.0, 48000.0, 96000.0};
            options.qualities = {0.0f, 50.0f, 100.0f};
            options.materials = {MaterialKind::clipped, MaterialKind::clean};
            continue;
        }
        // Every option from here on takes a value, so one given as the last argument is reported
        // here even when its name is unknown.
        if (i + 1 >= arguments.size())
        {
            options.error = "Unknown option or missing value: " + option;
            break;
        }
        // The next argument is taken as the value whatever it looks like: "--channels --full"
        // fails as a bad value for --channels.
        const std::string& value = arguments[++i];
        bool ok = false;
        // Zero --seconds is refused, while --stream-seconds 0 is allowed and skips the memory
        // check.
        if (option == "--channels")
            ok = parseList(value, options.channelCounts);
        else if (option == "--rates")
            ok = parseList(value, options.sampleRates);
        else if (option == "--qualities")
            ok = parseList(value, options.qualities);
        else if (option == "--materials")
            ok = parseMaterials(value, options.materials);
        else if (option == "--seconds")
            ok = parseNumber(value, options.seconds) && options.seconds > 0.0;
        else if (option == "--stream-seconds")
            ok = parseNumber(value, options.streamSeconds);
        else if (option == "--repeats")
        {
            double repeats = 0.0;
            // Repeats must be a whole number from 1 to 100. "2.5" and "0" are refused and leave
            // the default in place, though the error set below ends parsing anyway.
            ok = parseNumber(value, repeats) && repeats >= 1.0 && repeats <= 100.0 && repeats == int(repeats);
            options.repeats = ok ? int(repeats) : options.repeats;
        }
        else
        {
            options.error = "Unknown option: " + option;
            break;
        }
        if (!ok)
            options.error = "Bad value for " + option + ": " + value;
    }
    return options;
}

std::vector<MatrixPoint> matrixPoints(const BenchOptions& options)
{
    // Any list option switches from the fixed default matrix to the crossed lists.
    const bool chosen = !options.channelCounts.empty() || !options.sampleRates.empty() ||
                        !options.qualities.empty() || !options.materials.empty();
    if (!chosen)
    {
        // The default is six stereo 48 kHz points (two materials by three qualities) plus the mono
        // and eight-channel points, eight in all.
        std::vector<MatrixPoint> points;
        for (MaterialKind material : {MaterialKind::clipped, MaterialKind::clean})
            for (float quality : {0.0f, 50.0f, 100.0f})
                points.push_back({2, 48000.0, quality, material});
        points.push_back({1, 44100.0, 50.0f, MaterialKind::clipped});
        points.push_back({8, 96000.0, 50.0f, MaterialKind::clipped});
        return points;
    }

    // Takes the list by value and, when it is empty, returns a one-element list holding the
    // fallback. With only --channels 1,8 --qualities 0,100 given, the product is 2 × 1 × 2 × 1 = 4
    // points, with channels varying slowest and material fastest.
    const auto orDefault = [](auto list, auto fallback)
    { return list.empty() ? decltype(list){fallback} : list; };
    std::vector<MatrixPoint> points;
    for (int channels : orDefault(options.channelCounts, 2))
        for (double rate : orDefault(options.sampleRates, 48000.0))
            for (float quality : orDefault(options.qualities, 50.0f))
                for (MaterialKind material : orDefault(options.materials, MaterialKind::clipped))
                    points.push_back({channels, rate, quality, material});
    return points;
}

std::string benchHelpText()
{
    return "korvel-bench: speed and memory of the clip-repair engine, on one core.\n"
           "\n"
           "Usage: korvel-bench [options]\n"
           "  --full                 every combination of 1, 2, 8 channels, 44.1/48/96 kHz, quality 0, 50,\n"
           "                         100 and both materials\n"
           "  --channels LIST        channel counts, e.g. 1,2,8\n"
           "  --rates LIST           sample rates in Hz, e.g. 44100,48000\n"
           "  --qualities LIST       quality factors in percent, e.g. 0,50,100\n"
           "  --materials LIST       clipped, clean or both (clipped,clean)\n"
           "  --seconds S            audio per case (default 5)\n"
           "  --stream-seconds S     audio of the long-stream memory check (default 60; 0 skips it)\n"
           "  --repeats R            runs per timing, the fastest counts (default 3)\n"
           "\n"
           "Without a list option a short default matrix runs. Lists not given take stereo, 48 kHz,\n"
           "quality 50 and clipped material.\n"
           "\n"
           "First it times a new process's first format change at each sample rate, in child processes\n"
           "whose user cache is a fresh temporary folder: without wisdom (the FFT plans are measured, then\n"
           "saved) and with the wisdom the run before saved. The user's own cache is never used. Then,\n"
           "per case:\n"
           "\n"
           "Columns: real-time factor = seconds of audio per second of CPU time; floor ratio = engine\n"
           "time / time of the same number of forward and inverse real transforms alone; allocs/frame =\n"
           "heap allocations per processed frame while streaming; allocs/block = heap allocations per\n"
           "host block of 512 samples once the engine's first output is out (the blocks until then\n"
           "make the level histograms that a reset empties).\n";
}

} // namespace korvel::bench
