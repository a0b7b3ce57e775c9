/*
 * Drives a real Ardour headless for the host tests. The constructor copies the plug-in bundle into
 * a private home, backdates its module and runs Ardour's VST3 scanner on it. run writes a Lua
 * script made of the session script, the caller's steps and finish(), runs it under timeout, and
 * parses the KORVEL-marked output lines into reads, program names and a finished flag. snapshot
 * parses the session file a checkpoint wrote, taking the host's port values and the engine's
 * values from the plug-in's base64 chunk. Every run reuses the constructor's environment, so all
 * runs share one home and one session folder.
 */
#include "tests/host/HeadlessArdour.h"

#include "processor/KorvelAudioProcessor.h"
#include "processor/ParameterSettingsStream.h"
#include "processor/PresetFile.h"
#include "tests/host/EngineValues.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
const fs::path bundleSource{KORVEL_VST3_BUNDLE};

// Reads floats until the text ends or a word fails to parse; values after such a word are lost.
std::vector<float> numbersIn(std::istringstream& text)
{
    std::vector<float> values;
    float value = 0.0f;
    while (text >> value)
        values.push_back(value);
    return values;
}

// Depth-first search that returns the element itself if it matches, then the first match among its
// descendants, or nullptr if there is none.
const juce::XmlElement* findElement(const juce::XmlElement& element, const juce::String& tag)
{
    if (element.hasTagName(tag))
        return &element;
    for (const auto* child : element.getChildIterator())
        if (const auto* found = findElement(*child, tag))
            return found;
    return nullptr;
}

// The component's chunk of a VST3 preset stream, the format Ardour keeps a plug-in's state in:
// "VST3", version, class id (32 characters), offset of the chunk list; there "List", a count and
// per chunk its id, offset and size, all little-endian.
juce::MemoryBlock componentChunkOf(const juce::MemoryBlock& state)
{
    juce::MemoryInputStream stream(state, false);
    // Five bytes with a zero at the end, so each four-character tag read can be compared as a
    // string.
    char id[5] = {};
    // Position 40 follows the 4-byte "VST3" tag, the 4-byte version and the 32-character class id,
    // and holds the 64-bit offset of the chunk list.
    if (stream.read(id, 4) != 4 || juce::String(id) != "VST3" || !stream.setPosition(40) ||
        !stream.setPosition(stream.readInt64()) || stream.read(id, 4) != 4 || juce::String(id) != "List")
        return {};
    // The loop also ends when the stream runs out, so a large count read from damaged data cannot
    // outlast the bytes.
    for (int count = stream.readInt(); count > 0 && !stream.isExhausted(); --count)
    {
        stream.read(id, 4);
        const auto offset = stream.readInt64();
        const auto size = stream.readInt64();
        // The chunk is returned only if it lies wholly inside state; otherwise the search moves on
        // to the next entry.
        if (juce::String(id) == "Comp" && offset >= 0 && size >= 0 &&
            offset + size <= static_cast<juce::int64>(state.getSize()))
            return {static_cast<const char*>(state.getData()) + offset, static_cast<size_t>(size)};
    }
    return {};
}
} // namespace

// Home and session are both placed under folder's path, so each HeadlessArdour gets its own.
HeadlessArdour::HeadlessArdour() : home(folder.path() / "home"), session(folder.path() / "session")
{
    const fs::path bundle = home / ".vst3" / "Korvel.vst3";
    fs::create_directories(bundle.parent_path());
    fs::copy(bundleSource, bundle, fs::copy_options::recursive);
    // Ardour trusts its cache only when it is newer than the module, to the second.
    const auto module = bundle / "Contents" / "x86_64-linux" / "Korvel.so";
    // Moving the module a minute back places it clearly before the cache that the scan below
    // writes.
    fs::last_write_time(module, fs::last_write_time(module) - std::chrono::minutes(1));

    // The XDG variables put Ardour's config, cache and data inside the private home, where the
    // scan's cache is also found later.
    environment = {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
                   "XDG_CACHE_HOME=" + (home / ".cache").string(),
                   "XDG_DATA_HOME=" + (home / ".local" / "share").string(),
                   "KORVEL_SESSION_DIR=" + session.string()};

    auto arguments = environment;
    // The library path is added only for the scanner, which loads libraries from its own folder;
    // run does not set it.
    arguments.push_back("LD_LIBRARY_PATH=" + fs::path(KORVEL_ARDOUR_VST3_SCANNER).parent_path().string());
    arguments.insert(arguments.end(), {KORVEL_ARDOUR_VST3_SCANNER, "-f", bundle.string()});
    // Starting the program through env applies these variables to the child process alone.
    const auto scan = runProgram("env", arguments, folder.path());
    EXPECT_EQ(scan.exitCode, 0) << "Ardour's scanner failed on " << bundle << ":\n" << scan.out << scan.err;
}

HeadlessArdour::Run HeadlessArdour::run(const std::string& steps, int timeLimitSeconds)
{
    const auto script = folder.path() / "steps.lua";
    {
        std::ofstream file(script);
        // finish() goes after every step, so it is reached only when all steps have run.
        file << readText(KORVEL_ARDOUR_SESSION_SCRIPT) << "\n" << steps << "\nfinish()\n";
    }
    auto arguments = environment;
    // timeout sends TERM once the limit passes and KILL 5 seconds later.
    arguments.insert(arguments.end(), {"timeout", "-k", "5", std::to_string(timeLimitSeconds),
                                       KORVEL_ARDOUR_LUA, script.string()});
    const auto program = runProgram("env", arguments, folder.path());

    Run result;
    // timeout exits with 124 when it stops the program, and 137 (128 + signal 9) appears when the
    // program had to be killed.
    result.timedOut = program.exitCode == 124 || program.exitCode == 137;
    result.output = program.out + program.err;
    std::istringstream lines(program.out);
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream words(line);
        std::string mark, kind, name;
        words >> mark >> kind;
        // Lines without the KORVEL mark are Ardour's own output and are skipped.
        if (mark != "KORVEL")
            continue;
        if (kind == "finished")
            result.finished = program.exitCode == 0;
        else if (kind == "read" && words >> name)
            result.reads[name] = numbersIn(words);
        else if (int number = 0; kind == "program" && words >> number)
        {
            // Whitespace is skipped first, so "KORVEL program 3 Some Name" maps 3 to "Some Name",
            // inner spaces kept.
            std::getline(words >> std::ws, name);
            result.programNames[number] = name;
        }
    }
    return result;
}

std::optional<HeadlessArdour::Snapshot> HeadlessArdour::snapshot(const std::string& name) const
{
    // Each checkpoint name matches a session file named <name>.ardour in the session folder.
    const auto document = juce::parseXML(juce::File((session / (name + ".ardour")).string()));
    // Only the first vst3 element in the document is used.
    const auto* plugin = document != nullptr ? findElement(*document, "vst3") : nullptr;
    if (plugin == nullptr)
        return std::nullopt;

    Snapshot result;
    result.hostMarksPresetChanged = plugin->getBoolAttribute("parameter-changed-since-last-preset");
    for (int id = 0; id < EngineValues::publicParameterCount; ++id)
    {
        const juce::XmlElement* port = nullptr;
        // If several Port children share an id, the last one wins; a missing id makes the whole
        // snapshot absent.
        for (const auto* child : plugin->getChildWithTagNameIterator("Port"))
            if (child->getIntAttribute("id", -1) == id)
                port = child;
        if (port == nullptr)
            return std::nullopt;
        result.host.push_back(static_cast<float>(port->getDoubleAttribute("value")));
    }

    const auto* chunk = plugin->getChildByName("chunk");
    juce::MemoryOutputStream state;
    // The text is trimmed because the XML layout can surround the base64 with whitespace.
    if (chunk == nullptr || !juce::Base64::convertFromBase64(state, chunk->getAllSubText().trim()))
        return std::nullopt;
    const auto component = componentChunkOf(state.getMemoryBlock());
    juce::MemoryInputStream stream(component, false);
    const auto settings = ParameterSettingsStream::read(
        stream, KorvelAudioProcessor::plugInCode,
        [](int id) { return id >= 0 && id < EngineValues::publicParameterCount; });
    if (!settings)
        return std::nullopt;
    result.engine = EngineValues::normalised(settings->entries);
    // A state with no preset name gives an empty string.
    result.presetName = settings->presetName.value_or("");
    return result;
}

std::vector<float> HeadlessArdour::factoryPresetValues(const juce::String& presetName)
{
    const juce::File presets((bundleSource / "Contents" / "Resources" / "Presets").string());
    // Searches all subfolders for XML files whose name without extension equals presetName; the
    // first one that reads successfully wins.
    for (const auto& file : presets.findChildFiles(juce::File::findFiles, true, "*.xml"))
        if (file.getFileNameWithoutExtension() == presetName)
            if (const auto content = PresetFile::read(file, [](int id) { return id >= 0; }))
            {
                std::vector<ParameterSettingsStream::Entry> entries;
                for (const auto& parameter : content->parameters)
                    entries.push_back({parameter.id, parameter.value});
                return EngineValues::normalised(entries);
            }
    ADD_FAILURE() << "no factory preset " << presetName;
    return {};
}

std::string HeadlessArdour::lua(const std::vector<float>& values)
{
    std::ostringstream text;
    // Nine significant digits give back any float exactly, so 0.3f is written as 0.300000012 and
    // 0.5f as 0.5.
    text.precision(9);
    text << "{";
    for (size_t i = 0; i < values.size(); ++i)
        text << (i > 0 ? ", " : "") << values[i];
    text << "}";
    return text.str();
}
