#pragma once

#include "tests/support/UniqueTemporaryFolder.h"

#include <juce_core/juce_core.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Debian's Ardour 7, run headless through its Lua session tool (ardour7-lua), with the built bundle
// as its only VST3 plug-in. Everything lives in a temporary home of its own (~/.vst3, Ardour's
// settings and plug-in cache, its user presets, the plug-in's folders), so a user's stay untouched.
//
// Each run is one ardour7-lua process on one session (Ardour reopens a session reliably only in a
// new process), under a time limit: a host that hangs ends its run and is reported as such. The
// steps are Lua calls of tests/host/ardour/korvel-session.lua.
class HeadlessArdour
{
public:
    // A snapshot the steps saved (checkpoint): what the host showed then and what the plug-in had.
    struct Snapshot
    {
        // The host's values of the six public parameters, normalised, as it stores them.
        std::vector<float> host;
        // The engine's values of the same parameters, normalised, from the plug-in's own state.
        std::vector<float> engine;
        juce::String presetName;
        // Whether the host marks its last loaded preset as changed since.
        bool hostMarksPresetChanged = false;
    };

    struct Run
    {
        // Whether ardour7-lua ran every step and ended by itself within the time limit.
        bool finished = false;
        bool timedOut = false;
        std::string output;
        // Values the host showed at each read_values(name).
        std::map<std::string, std::vector<float>> reads;
        // Factory programs loaded, by number: the preset names the host gave them.
        std::map<int, std::string> programNames;
    };

    // Copies the bundle into the temporary home and has Ardour's scanner list it.
    HeadlessArdour();

    // Runs the session script with these steps appended; a run that takes longer than
    // timeLimitSeconds is ended.
    Run run(const std::string& steps, int timeLimitSeconds = 30);

    // The checkpoint of that name; nothing when it is missing or holds no state of the plug-in.
    std::optional<Snapshot> snapshot(const std::string& name) const;

    // The bundle's factory preset of that name, normalised as the host shows it.
    static std::vector<float> factoryPresetValues(const juce::String& presetName);

    // A Lua table of the values, for the steps.
    static std::string lua(const std::vector<float>& values);

private:
    UniqueTemporaryFolder folder{"korvel-ardour"};
    std::filesystem::path home;
    std::filesystem::path session;
    std::vector<std::string> environment;
};
