/*
 * Tests how FFT planning wisdom is saved and loaded. It covers where the file lives given
 * XDG_CACHE_HOME and HOME, and that a measured FftPlan writes the file while later plans of a
 * known length reuse it. It also checks that a bad or unusable file never stops planning, which
 * texts fft_wisdom::isWellFormed accepts, and that concurrent writers never leave a partial file.
 * The helpers at the top build broken variants of a freshly written wisdom text by editing its
 * header or its first entry field by field. transformsAreCorrect checks every plan against exactly
 * known bins. Most tests call FftPlan::forgetWisdom under a ScopedUserCache before planning, so
 * the plan has to measure or read the file.
 */
#include "engine/Signals/FftWisdom.h"
#include "engine/Files/WholeFiles.h"
#include "engine/Signals/FftPlan.h"
#include "tests/support/ScopedUserCache.h"
#include "tests/support/UniqueTemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using vesk::audio::FftPlan;
namespace fft_wisdom = vesk::audio::fft_wisdom;
namespace fs = std::filesystem;

namespace
{

constexpr int measuredLength = 2048; // the shortest length that gets a measured plan

void writeText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    // Truncates any existing file; the tests use this to plant a bad wisdom file before planning.
    std::ofstream(file, std::ios::binary) << text;
}

std::string readText(const fs::path& file)
{
    // Reads are capped at 1 << 24 bytes (16 MiB). A failed read yields a marker text that matches
    // none of the expected texts, so a later comparison fails instead of throwing.
    return vesk::files::readWholeFile(file, std::size_t(1) << 24).value_or("<unreadable>");
}

/** Forward bins of a known signal against their exact values, and inverse(forward(x)) = N x. */
testing::AssertionResult transformsAreCorrect(FftPlan& plan)
{
    const int n = plan.getSize();
    const double pi = std::acos(-1.0);
    std::vector<float> signal(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t)
        signal[std::size_t(t)] =
            float(0.25 + std::cos(2.0 * pi * 5.0 * t / n) + 0.5 * std::sin(2.0 * pi * 37.0 * t / n));
    std::vector<std::complex<float>> bins(std::size_t(plan.getNumBins()));
    plan.forward(signal.data(), bins.data());
    for (int k = 0; k < plan.getNumBins(); ++k)
    {
        // Worked for N = 2048: bin 0 is 0.25·2048 = 512, and bin 5 is 1024 because a unit cosine
        // puts N/2 in its positive bin. Bin 37 is -512i because a sine of amplitude 0.5 gives
        // -0.5·N/2 on the imaginary axis. Every other bin must be within 1e-2 of zero, and the
        // unscaled forward transform gives these values.
        const std::complex<double> expected = k == 0    ? std::complex<double>(0.25 * n, 0.0)
                                              : k == 5  ? std::complex<double>(0.5 * n, 0.0)
                                              : k == 37 ? std::complex<double>(0.0, -0.25 * n)
                                                        : std::complex<double>();
        if (std::abs(std::complex<double>(bins[std::size_t(k)]) - expected) > 1e-2)
            return testing::AssertionFailure() << "bin " << k << " is " << bins[std::size_t(k)];
    }

    // A fixed seed makes failures repeatable. The round trip uses noise so that every bin matters,
    // and it expects N times the input because neither direction scales.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (float& x : signal)
        x = sample(random);
    std::vector<float> back(static_cast<std::size_t>(n));
    plan.forward(signal.data(), bins.data());
    plan.inverse(bins.data(), back.data());
    for (std::size_t i = 0; i < back.size(); ++i)
        if (std::abs(back[i] - float(n) * signal[i]) > 2e-2f)
            return testing::AssertionFailure() << "sample " << i << " comes back as " << back[i];
    return testing::AssertionSuccess();
}

/** The wisdom a measurement of length writes, from a process that has forgotten all it knew. */
std::string freshWisdomFor(int length)
{
    const ScopedUserCache cache;
    // With the process's wisdom cleared, the plan below must measure, and measuring is what writes
    // the file read next.
    FftPlan::forgetWisdom();
    FftPlan plan(length);
    return readText(cache.wisdomFile());
}

/** text with field index (0: solver name, 1: its id, 2 to 4: flags and time limit) of its first
    entry replaced. */
std::string withFirstEntryField(const std::string& text, int index, const std::string& value)
{
    // Skips the header line, and fieldStart first points at the solver name. Each pass moves it
    // past one more space, so index 2 in "  (fftwf_codelet_r2cf_8 2 #x11bdd ..." lands on the
    // first "#x11bdd".
    const std::size_t lineStart = text.find('\n') + 1;
    std::size_t fieldStart = lineStart + 3; // past "  ("
    for (int i = 0; i < index; ++i)
        fieldStart = text.find(' ', fieldStart) + 1;
    const std::size_t fieldEnd = text.find(' ', fieldStart);
    // Only that one field is swapped; everything from the following space onwards is kept as it
    // was.
    return text.substr(0, fieldStart) + value + text.substr(fieldEnd);
}

/** text with every entry naming the solver of its first entry, which fits few of them. */
std::string withEveryEntryNamingTheFirstSolver(const std::string& text)
{
    const std::size_t firstEntry = text.find('\n') + 1;
    // nameEnd is the space after the solver's id, so solver holds the indent, the opening
    // parenthesis, the name and the id.
    const std::size_t nameEnd = text.find(' ', text.find(' ', firstEntry + 3) + 1);
    const std::string solver = text.substr(firstEntry, nameEnd - firstEntry);
    std::string result = text.substr(0, firstEntry);
    // Walks the lines while they begin with the entry indent and parenthesis. The closing ")" line
    // ends the loop and is appended after it.
    for (std::size_t line = firstEntry; text.compare(line, 3, "  (") == 0; line = text.find('\n', line) + 1)
    {
        // Keeps each line's fields after its id and puts the first entry's name and id in front of
        // them.
        const std::size_t restStart = text.find(' ', text.find(' ', line + 3) + 1);
        result += solver + text.substr(restStart, text.find('\n', line) + 1 - restStart);
    }
    return result + ")\n";
}

/** text with its first entry turned into a record of a planning that ran out of time. */
std::string asTimeoutEntry(const std::string& text, const std::string& timeLimit)
{
    // The name becomes TIMEOUT, the id 0 and field 4 the given time limit, which is the shape of
    // the timeout line in the isWellFormed test.
    return withFirstEntryField(withFirstEntryField(withFirstEntryField(text, 0, "TIMEOUT"), 1, "0"), 4,
                               timeLimit);
}

/** text as a library built with other algorithms would write it. */
std::string withOtherConfigurationSignature(std::string text)
{
    // The first " #x" in the text is the header's first signature. Its first hex digit becomes '1'
    // if it was '0' and '0' otherwise, so the result always differs from the input.
    char& digit = text[text.find(" #x") + 3];
    digit = digit == '0' ? '1' : '0';
    return text;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // Each new search starts past the inserted text, so a to that contains from is never replaced
    // again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string randomBytes(std::size_t count)
{
    // A fixed seed gives the same bytes on every run, so the "garbage" case is reproducible.
    std::mt19937 random(11);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = char(random() & 0xff);
    return bytes;
}

/** A well-formed wisdom text of entryCount entries, all different from those of other tags. */
std::string syntheticWisdom(int entryCount, int tag)
{
    std::string text = "(fftw-3.3.10 fftwf_wisdom #x1 #x2 #x3 #x4\n";
    for (int i = 0; i < entryCount; ++i)
        text += "  (fftwf_codelet_r2cf_8 2 #x11bdd #x11bdd #x0 #x" + std::to_string(i) + " #x" +
                std::to_string(tag) + " #x0 #x0)\n";
    return text + ")\n";
}

} // namespace

// locate takes the two values as arguments here, so these cases need no change to the real
// environment.
TEST(FftWisdomLocation, FollowsXdgCacheHomeElseTheCacheFolderInHome)
{
    const fs::path below = fs::path("Vesk Digital") / "Korvel" / "fftw-wisdom";
    struct Case
    {
        const char* xdgCacheHome;
        const char* home;
        fs::path expected;
    };
    // An absolute XDG_CACHE_HOME wins even without HOME. An empty or relative one falls back to
    // HOME/.cache. A relative HOME is rejected too, and with nothing usable the result is the
    // empty path.
    const Case cases[] = {
        {"/x/cache", "/home/u", "/x/cache" / below},
        {"/x/cache", nullptr, "/x/cache" / below},
        {nullptr, "/home/u", "/home/u/.cache" / below},
        {"", "/home/u", "/home/u/.cache" / below},
        // A relative XDG_CACHE_HOME is invalid and ignored.
        {"relative/cache", "/home/u", "/home/u/.cache" / below},
        {nullptr, nullptr, fs::path()},
        {"", "", fs::path()},
        {"relative/cache", "relative/home", fs::path()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.xdgCacheHome ? c.xdgCacheHome : "(unset)") + ", " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(fft_wisdom::locate(c.xdgCacheHome, c.home), c.expected);
    }
}

TEST(FftWisdomLocation, AMeasuredPlanWritesTheFileWhereTheEnvironmentNamesTheUserCache)
{
    const UniqueTemporaryFolder cacheHome, home;
    const fs::path below = fs::path("Vesk Digital") / "Korvel" / "fftw-wisdom";
    struct Case
    {
        std::optional<std::string> xdgCacheHome;
        fs::path expected;
    };
    // One case sets XDG_CACHE_HOME to a temporary folder. The other leaves it unset, so the file
    // goes under HOME/.cache.
    const Case cases[] = {{cacheHome.path().string(), cacheHome.path() / below},
                          {std::nullopt, home.path() / ".cache" / below}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        const ScopedEnvironmentVariable xdg("XDG_CACHE_HOME", c.xdgCacheHome);
        const ScopedEnvironmentVariable homeVariable("HOME", home.path().string());
        EXPECT_EQ(fft_wisdom::locate(), c.expected);
        // Forgetting first makes the plan measure, which is what writes the file at the located
        // path.
        FftPlan::forgetWisdom();
        FftPlan plan(measuredLength);
        EXPECT_TRUE(fft_wisdom::read(c.expected).has_value());
    }
    // The XDG case put nothing directly in HOME, and the HOME case put nothing under the XDG
    // folder.
    EXPECT_FALSE(fs::exists(home.path() / "Vesk Digital"));
    EXPECT_FALSE(fs::exists(cacheHome.path() / ".cache"));
}

TEST(FftPlanWisdom, IsWrittenAfterMeasuringAndLeftAloneWhenNothingNewWasMeasured)
{
    const ScopedUserCache cache;
    const fs::path file = cache.wisdomFile();
    // An empty in-process store makes the first plan measure and write the file.
    FftPlan::forgetWisdom();
    {
        FftPlan measured(measuredLength);
        EXPECT_TRUE(transformsAreCorrect(measured));
    }
    const std::optional<std::string> first = fft_wisdom::read(file);
    ASSERT_TRUE(first.has_value());

    // A second link to the file tells whether it was replaced since (a replacement is a new file).
    const fs::path witness = cache.path() / "witness";
    fs::create_hard_link(file, witness);
    {
        FftPlan known(measuredLength);
        EXPECT_TRUE(transformsAreCorrect(known));
    }
    // The same length again in the same process comes from memory, so nothing is written.
    EXPECT_TRUE(fs::equivalent(file, witness)) << "a length the process knew was saved again";

    // A process that knows nothing yet takes the length from the file instead of measuring it.
    FftPlan::forgetWisdom();
    {
        FftPlan fromFile(measuredLength);
        EXPECT_TRUE(transformsAreCorrect(fromFile));
    }
    // Only the in-process store was cleared; the file still held this length, so the plan was
    // built without measuring or rewriting.
    EXPECT_TRUE(fs::equivalent(file, witness)) << "a length the file held was measured again";

    {
        // Double the length has never been measured, so this plan measures and the file must be
        // rewritten.
        FftPlan longer(2 * measuredLength);
        EXPECT_TRUE(transformsAreCorrect(longer));
    }
    EXPECT_FALSE(fs::equivalent(file, witness)) << "a new measurement was not saved";
    const std::optional<std::string> second = fft_wisdom::read(file);
    ASSERT_TRUE(second.has_value());
    // The rewritten file must be larger than the one written after measuring only measuredLength.
    EXPECT_GT(second->size(), first->size());
}

TEST(FftPlanWisdom, ABadWisdomFileNeverFailsPlanningAndIsReplacedByGoodWisdom)
{
    // A real wisdom text written by this build's library; the cases below damage it in different
    // ways.
    const std::string good = freshWisdomFor(measuredLength);
    ASSERT_TRUE(fft_wisdom::isWellFormed(good)) << good;

    struct Case
    {
        const char* name;
        // Puts the bad thing in place, given the cache folder and the wisdom file below it; returns
        // the folder to name as the user's cache.
        std::function<fs::path(const fs::path&, const fs::path&)> make;
        // False when the wisdom path cannot become a regular file. Planning must still work, but
        // no readable wisdom is expected afterwards.
        bool canBeReplaced;
    };
    // Builds a make function that writes the given bytes as the wisdom file and returns the cache
    // folder unchanged.
    const auto withText = [](std::string text)
    {
        return [text](const fs::path& cache, const fs::path& file)
        {
            writeText(file, text);
            return cache;
        };
    };
    const Case cases[] = {
        {"missing", [](const fs::path& cache, const fs::path&) { return cache; }, true},
        {"empty", withText(""), true},
        {"garbage", withText(randomBytes(4096)), true},
        {"cut in the middle", withText(good.substr(0, good.size() / 2)), true},
        {"cut before its end", withText(good.substr(0, good.size() - 2)), true},
        // FFTW's own import aborts the process on these two: a flag field wider than its 20 bits
        // of store, a time limit wider than its 9.
        {"flags too wide", withText(withFirstEntryField(good, 2, "#x100000")), true},
        {"time limit too wide", withText(asTimeoutEntry(good, "#x200")), true},
        {"from another library version", withText(replaced(good, "(fftw-3", "(fftw-2")), true},
        {"from the double-precision library", withText(replaced(good, "fftwf_", "fftw_")), true},
        {"from another library configuration", withText(withOtherConfigurationSignature(good)), true},
        {"naming the wrong algorithms", withText(withEveryEntryNamingTheFirstSolver(good)), true},
        {"a folder in its place",
         [](const fs::path& cache, const fs::path& file)
         {
             fs::create_directories(file);
             return cache;
         },
         false},
        {"a pipe in its place",
         [](const fs::path& cache, const fs::path& file)
         {
             fs::create_directories(file.parent_path());
             EXPECT_EQ(mkfifo(file.c_str(), 0600), 0);
             return cache;
         },
         false},
        {"a cache folder that is a file",
         [](const fs::path& cache, const fs::path&)
         {
             writeText(cache / "plain-file", "not a folder");
             return cache / "plain-file";
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const UniqueTemporaryFolder folder;
        // The file path passed here is the one locate derives when the cache is folder, so the
        // damage sits where planning will look. The last case instead names a plain file as the
        // cache.
        const fs::path cacheHome =
            c.make(folder.path(), folder.path() / "Vesk Digital" / "Korvel" / "fftw-wisdom");
        const ScopedEnvironmentVariable xdg("XDG_CACHE_HOME", cacheHome.string());
        // No in-process wisdom, so planning must read or skip the bad file and then measure.
        FftPlan::forgetWisdom();
        FftPlan plan(measuredLength);
        EXPECT_TRUE(transformsAreCorrect(plan));
        if (c.canBeReplaced)
        {
            // After measuring, the bad file must have been replaced by wisdom that read accepts.
            EXPECT_TRUE(fft_wisdom::read(fft_wisdom::locate()).has_value());
        }
    }
}

TEST(FftWisdomText, OnlyTheLibrarysOwnFormWithEveryFieldInRangeIsAccepted)
{
    // A fixed header plus an ordinary entry and a timeout entry in the library's text form; each
    // case changes one thing.
    const std::string header = "(fftw-3.3.10 fftwf_wisdom #x9e7d4dee #xdb14fed1 #x34bf76a4 #xeb6e8fdf\n";
    const std::string entry =
        "  (fftwf_codelet_r2cf_8 2 #x11bdd #x11bdd #x0 #xba38f62e #x4946eacc #xea4ed48e #xfce17397)\n";
    const std::string timeout = "  (TIMEOUT 0 #x11bdd #x11bdd #x1ff #x1 #x2 #x3 #x4)\n";
    struct Case
    {
        std::string text;
        bool accepted;
    };
    // Accepted: zero entries, no newline after the final ")", and flag fields up to #xfffff.
    // Rejected: 21-bit flags, a time limit over #x1ff, a hash wider than 32 bits, upper-case or
    // empty hex, a 64-character name, and a negative id. Also rejected: a one-space indent,
    // anything after the final newline, a missing close, a header without its newline, a header
    // with three signatures, and empty text.
    const Case cases[] = {
        {header + entry + timeout + ")\n", true},
        {header + ")\n", true},
        {header + entry + ")", true},
        {header + replaced(entry, "#x11bdd #x11bdd", "#xfffff #xfffff") + ")\n", true},
        {header + replaced(entry, "#x11bdd #x11bdd", "#x100000 #x11bdd") + ")\n", false},
        {header + replaced(entry, "#x11bdd #x11bdd", "#x11bdd #x100000") + ")\n", false},
        {header + replaced(timeout, "#x1ff", "#x200") + ")\n", false},
        {header + replaced(entry, "#xba38f62e", "#x1ba38f62e") + ")\n", false},
        {header + replaced(entry, "#xba38f62e", "#xBA38F62E") + ")\n", false},
        {header + replaced(entry, "#xba38f62e", "#x") + ")\n", false},
        {header + replaced(entry, "fftwf_codelet_r2cf_8", std::string(64, 'a')) + ")\n", false},
        {header + replaced(entry, " 2 ", " -2 ") + ")\n", false},
        {header + replaced(entry, "  (", " (") + ")\n", false},
        {header + entry + ")\n\n", false},
        {header + entry + ")\nmore", false},
        {header + entry, false},
        {header.substr(0, header.size() - 1) + entry + ")\n", false},
        {replaced(header, " #xeb6e8fdf", "") + ")\n", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fft_wisdom::isWellFormed(c.text), c.accepted) << c.text;
}

TEST(FftWisdomFile, WritersAtOnceInThreadsOrProcessesNeverLeaveATornFile)
{
    // Texts long enough that writing one takes a while; a reader of a file written in place would
    // see parts of them.
    const std::vector<std::string> texts = {syntheticWisdom(500, 1), syntheticWisdom(1000, 2),
                                            syntheticWisdom(1500, 3), syntheticWisdom(2000, 4)};
    // Writer w starts at text w and cycles through all four over 30 writes. ok stays true only if
    // every write reports success.
    const auto writeRepeatedly = [&texts](const fs::path& file, int writer)
    {
        bool ok = true;
        for (int i = 0; i < 30; ++i)
            ok &= fft_wisdom::write(file, texts[std::size_t(writer + i) % texts.size()]);
        return ok;
    };
    // A read counts as whole only if it equals one of the four texts exactly and fft_wisdom::read
    // also accepts the file.
    const auto readsWhole = [&texts](const fs::path& file)
    {
        const std::string text = readText(file);
        return std::find(texts.begin(), texts.end(), text) != texts.end() &&
               fft_wisdom::read(file).has_value();
    };
    constexpr int writers = 4;

    for (const bool inProcesses : {false, true})
    {
        SCOPED_TRACE(inProcesses ? "processes" : "threads");
        const ScopedUserCache cache;
        const fs::path file = cache.wisdomFile();
        // The file exists before any writer starts, so the earliest reads already have a whole
        // text to find.
        ASSERT_TRUE(fft_wisdom::write(file, texts[0]));
        int reads = 0, tornReads = 0;
        // Reads as fast as it can until writing() says all writers are done, counting all reads
        // and the torn ones.
        const auto readWhile = [&](const std::function<bool()>& writing)
        {
            while (writing())
            {
                ++reads;
                tornReads += readsWhole(file) ? 0 : 1;
            }
        };

        if (inProcesses)
        {
            std::vector<pid_t> children;
            for (int w = 0; w < writers; ++w)
            {
                const pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0)
                    _exit(writeRepeatedly(file, w) ? 0 : 1);
                children.push_back(child);
            }
            int running = writers;
            readWhile(
                [&]
                {
                    int status = 0;
                    // WNOHANG polls without blocking. A reaped child is set to 0 so it is neither
                    // waited for again nor counted down twice.
                    for (pid_t& child : children)
                        if (child > 0 && waitpid(child, &status, WNOHANG) == child)
                        {
                            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                            child = 0;
                            --running;
                        }
                    return running > 0;
                });
        }
        else
        {
            // Atomics, because the reading thread polls running while the writer threads change
            // it.
            std::atomic<int> running{writers};
            std::atomic<int> failedWriters{0};
            std::vector<std::thread> threads;
            for (int w = 0; w < writers; ++w)
                threads.emplace_back(
                    [&, w]
                    {
                        failedWriters += writeRepeatedly(file, w) ? 0 : 1;
                        --running;
                    });
            readWhile([&] { return running > 0; });
            for (std::thread& thread : threads)
                thread.join();
            EXPECT_EQ(failedWriters, 0);
        }

        // At least one read must have happened while writers ran, or a zero torn count would prove
        // nothing.
        EXPECT_GT(reads, 0);
        EXPECT_EQ(tornReads, 0) << "of " << reads << " reads";
        EXPECT_TRUE(readsWhole(file));
        // No temporary file is left behind.
        EXPECT_EQ(filesIn(file.parent_path()), std::vector<std::string>{"fftw-wisdom"});
    }
}
