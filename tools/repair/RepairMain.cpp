// korvel-repair: repairs the clipped peaks of an audio file with the Korvel engine.

#include "tools/repair/OutputPath.h"
#include "tools/repair/ProgressBar.h"
#include "tools/repair/RepairJob.h"
#include "tools/repair/RepairOptions.h"
#include "tools/repair/SoundFile.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    using namespace korvel::tool;
    // The parser gets only the arguments after argv[0], the program name.
    const ParsedCommandLine commandLine = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Help wins over an error: if -h came before a bad argument, showHelp is already set, so the
    // text is shown and the exit is 0.
    if (commandLine.showHelp)
    {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (!commandLine.error.empty())
    {
        std::fprintf(stderr, "korvel-repair: %s\n", commandLine.error.c_str());
        return 2;
    }
    const RepairOptions& options = commandLine.options;
    // The checker's own exitCode becomes the process status, so it chooses between the bad-output
    // and bad-command-line statuses.
    if (const OutputProblem problem = checkOutputPath(options.inputPath, options.outputPath);
        problem.exitCode != 0)
    {
        std::fprintf(stderr, "korvel-repair: %s\n", problem.message.c_str());
        return problem.exitCode;
    }
    // The signal handlers are installed only once the command line and output path are accepted.
    // From then on SIGINT, SIGTERM and SIGHUP delete the temporary file being written.
    removePartialOutputOnInterrupt();

    // Progress is drawn only when not quiet and stderr is a terminal, so redirected stderr gets no
    // bar.
    ProgressBar bar(!options.quiet && isatty(STDERR_FILENO));
    const RepairOutcome outcome = runRepair(options, [&bar](const std::string& stage, double fraction)
                                            { bar.update(stage, fraction); });
    // finish() runs on both success and failure, before either message is printed.
    bar.finish();
    if (!outcome.succeeded)
    {
        std::fprintf(stderr, "korvel-repair: %s\n", outcome.error.c_str());
        return 1;
    }
    // Non-finite input samples produce a warning only; the exit status stays 0.
    if (outcome.nonFiniteSamples > 0)
        std::fprintf(stderr,
                     "korvel-repair: %lld samples were not numbers or infinite and were read as silence\n",
                     (long long)outcome.nonFiniteSamples);
    // The summary goes to stdout, while warnings and errors go to stderr.
    if (!options.quiet)
        std::printf("Repaired %lld frames (%d channels, %g Hz) with thresholds %+.1f dB (upper) and %+.1f dB "
                    "(lower) into %s\n",
                    (long long)outcome.numFrames, outcome.numChannels, outcome.sampleRate,
                    outcome.upperThresholdDb, outcome.lowerThresholdDb, options.outputPath.c_str());
    return 0;
}
