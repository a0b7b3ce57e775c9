/*
 * Tests how preset files become host programs and how single preset files are imported and
 * exported. The fixture writes factory and user preset XML into a temporary folder and scans it
 * with initializePresetHandling. Each test then checks program names, the current program, the
 * preset name, engine values, undo states, listener calls and what the fake controller hands to
 * the host. A second fixture adds a JUCE message loop and prepareToPlay, so program changes can
 * come from the audio thread, from another thread, or from a thread holding the message manager
 * lock. Files must be written before scan, or be picked up later with updatePresetTree.
 */
#include "processor/ParameterSettingsStream.h"
#include "processor/PresetFile.h"
#include "tests/processor/product/TestableKorvel.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// Silences GCC-like deprecated-declaration warnings for all the test code that follows.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
// Parameter ids as written in a preset's id attribute and as passed to engineValue; the
// hand-written XML below uses the literal 3 for inputGain.
constexpr int upperThreshold = 0;
constexpr int inputGain = 3;
constexpr int quality = 5;

// Builds a minimal preset document, formatting each value with PresetFile::formatValue so the text
// matches what the processor's own writer produces; an empty list still gives a well-formed preset
// with no parameters, which the scanner lists like any other.
juce::String presetWith(std::initializer_list<std::pair<int, float>> values)
{
    juce::String parameters;
    for (const auto& [id, value] : values)
        parameters << "<Parameter id=\"" << id << "\" value=\"" << PresetFile::formatValue(value) << "\"/>";
    return "<Preset><ParameterSettings>" + parameters + "</ParameterSettings></Preset>";
}

// ObservedKorvel supplies the processor, listener and controller the tests inspect; the two preset
// folders are only paths until a write or the scan creates them.
struct PresetProgramTest : ::testing::Test, ObservedKorvel
{
    TemporaryFolder folders;
    juce::File factory = folders.get().getChildFile("factory");
    juce::File user = folders.get().getChildFile("user");
    // Must run after the test has written its files; later additions need updatePresetTree.
    void scan() { processor.initializePresetHandling(factory, user); }

    // Collects names in host program order, from 0 to getNumPrograms() - 1.
    juce::StringArray programNames()
    {
        juce::StringArray names;
        for (int i = 0; i < processor.getNumPrograms(); ++i)
            names.add(processor.getProgramName(i));
        return names;
    }
};
} // namespace

TEST_F(PresetProgramTest, WithoutPresetsTheHostStillSeesOneEmptyProgram)
{
    // Even with no presets the host gets one nameless program, and the scan creates the user
    // folder.
    scan();
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getProgramName(0), "");
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_EQ(processor.getCurrentPresetName(), "");
    EXPECT_TRUE(user.isDirectory()) << "the user folder is created for saving presets";
}

TEST_F(PresetProgramTest, UserResetIsTheStartProgramButLoadsNothing)
{
    folders.write("factory/Reset.xml", presetWith({{inputGain, -1.0f}}));
    folders.write("factory/Strong.xml", presetWith({{inputGain, -2.0f}}));
    folders.write("user/reset.xml", presetWith({{inputGain, -3.0f}}));
    const auto before = processor.engineValues();
    scan();
    // Factory files come before user files and are sorted by name within each folder, so the user
    // file keeps its own lower-case name at index 2.
    EXPECT_EQ(programNames(), juce::StringArray({"Reset", "Strong", "reset"}));
    // The start program is the user folder's reset, not the factory Reset; only its name is taken,
    // so engine values stay unchanged and no listener is called.
    EXPECT_EQ(processor.getCurrentProgram(), 2);
    EXPECT_EQ(processor.getCurrentPresetName(), "reset");
    EXPECT_EQ(processor.engineValues(), before);
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(PresetProgramTest, ProgramNamesAreFileNamesAndCannotBeChanged)
{
    folders.write("factory/A.xml", presetWith({}));
    folders.write("factory/S/C.xml", presetWith({}));
    folders.write("factory/S/Deeper/D.xml", presetWith({}));
    folders.write("user/B.xml", presetWith({}));
    scan();
    // A file one folder deep (S/C.xml) is listed, but one two folders deep (S/Deeper/D.xml) is
    // not.
    EXPECT_EQ(programNames(), juce::StringArray({"A", "C", "B"}));
    EXPECT_EQ(processor.getCurrentPresetName(), "A") << "without Reset the first program names the settings";
    // Program names come from file names, so a host's rename is ignored.
    processor.changeProgramName(0, "Renamed");
    EXPECT_EQ(processor.getProgramName(0), "A");
    // Indices outside the list, above or below it, give an empty name instead of failing.
    EXPECT_EQ(processor.getProgramName(3), "");
    EXPECT_EQ(processor.getProgramName(-1), "");
}

TEST_F(PresetProgramTest, SelectingAProgramLoadsItAndCanBeUndone)
{
    folders.write("factory/Reset.xml", presetWith({}));
    folders.write("factory/Loud.xml", presetWith({{inputGain, 6.0f}, {quality, 90.0f}}));
    scan();
    // Sorting by name puts Loud before Reset, so Loud is program 0.
    ASSERT_EQ(processor.getProgramName(0), "Loud");
    processor.setCurrentProgram(0);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_EQ(processor.engineValue(inputGain), 6.0f);
    EXPECT_EQ(processor.engineValue(quality), 90.0f);
    EXPECT_EQ(processor.getCurrentPresetName(), "Loud");
    EXPECT_FALSE(listener.calls.empty());
    // A load ends with a listener call carrying -1.
    EXPECT_EQ(listener.calls.back(), -1);
    expectHandedToTheHost(1);
    // The program parameter is set to the normalized value of the chosen program, here 0.0 for
    // program 0.
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(FakeEditController::programId), 0.0)
        << "the host shows program 0";

    // Selecting a program records an undo state first, so undo brings back the defaults and the
    // name Reset that the start program set.
    processor.undo();
    EXPECT_EQ(processor.engineValue(inputGain), 0.0f);
    EXPECT_EQ(processor.getCurrentPresetName(), "Reset");
}

TEST_F(PresetProgramTest, ProgramChangesRightAfterAHostRestoreAreIgnored)
{
    folders.write("factory/Loud.xml", presetWith({{inputGain, 6.0f}}));
    scan();
    const auto now = juce::Time::getMillisecondCounter();

    // stateRestoreTime is what setStateInformation stamps; a change 150 ms after it is dropped
    // without loading, recording an undo state or telling anyone.
    processor.stateRestoreTime = now - 150;
    processor.setCurrentProgram(0);
    EXPECT_EQ(processor.engineValue(inputGain), 0.0f);
    EXPECT_TRUE(processor.undoStates.empty()) << "not even an undo state";
    EXPECT_TRUE(listener.calls.empty());
    expectHandedToTheHost(0);

    // At 250 ms the change goes through, so the ignore window ends somewhere between 150 and 250
    // ms.
    processor.stateRestoreTime = now - 250;
    processor.setCurrentProgram(0);
    EXPECT_EQ(processor.engineValue(inputGain), 6.0f);
}

TEST_F(PresetProgramTest, AProgramOutsideTheListLoadsNothingButIsRecorded)
{
    folders.write("factory/Loud.xml", presetWith({{inputGain, 6.0f}}));
    scan();
    const auto before = processor.engineValues();
    // An index past the list loads nothing, yet it is still stored as the current program, gets an
    // undo state and produces one listener call.
    processor.setCurrentProgram(7);
    EXPECT_EQ(processor.getCurrentProgram(), 7);
    EXPECT_EQ(processor.engineValues(), before);
    EXPECT_EQ(processor.undoStates.size(), 1u);
    EXPECT_EQ(listener.calls, std::vector<int>{-1});
}

TEST_F(PresetProgramTest, ImportResetsUnlistedParametersAndAnnouncesEveryValueToTheHost)
{
    processor.setEngineValue(quality, 70.0f); // reset by the import: the host must hear it
    const auto file = folders.write("Only gain.xml", presetWith({{inputGain, -10.0f}}));
    ASSERT_TRUE(processor.importFromPresetFile(file));
    EXPECT_EQ(processor.engineValue(inputGain), -10.0f);
    // Parameters missing from the file go back to their defaults (quality 50, upperThreshold -6)
    // instead of keeping earlier values such as the 70 set above.
    EXPECT_EQ(processor.engineValue(quality), 50.0f);
    EXPECT_EQ(processor.engineValue(upperThreshold), -6.0f);
    // The preset name is the file name without its extension.
    EXPECT_EQ(processor.getCurrentPresetName(), "Only gain");
    // As a change of values, not as the user's edits, which a host would send back later.
    expectHandedToTheHost(1);
    EXPECT_EQ(listener.calls, std::vector<int>{-1});
}

TEST_F(PresetProgramTest, BrokenOrForeignPresetFilesChangeNothing)
{
    processor.setEngineValue(inputGain, -4.0f);
    processor.setCurrentPresetName("Mine");
    const auto before = processor.engineValues();
    // Each case must be rejected before anything is applied; in the NaN case the valid id 3 entry
    // before the bad value must not take effect either.
    const std::pair<const char*, juce::File> cases[] = {
        {"missing file", folders.get().getChildFile("absent.xml")},
        {"a folder", folders.get()},
        {"not XML", folders.write("text.xml", "InputGain = -10")},
        {"unclosed",
         folders.write("unclosed.xml", "<Preset><ParameterSettings><Parameter id=\"3\" value=\"1\"/>")},
        {"foreign document", folders.write("foreign.xml", "<Project><Track gain=\"3\"/></Project>")},
        {"NaN value",
         folders.write("nan.xml", "<Preset><ParameterSettings><Parameter id=\"3\" value=\"1\"/>"
                                  "<Parameter id=\"4\" value=\"NaN\"/></ParameterSettings></Preset>")},
    };
    // The same values and the name "Mine" are checked after every case, so one partial apply fails
    // the case that caused it.
    for (const auto& [what, file] : cases)
    {
        EXPECT_FALSE(processor.importFromPresetFile(file)) << what;
        EXPECT_EQ(processor.engineValues(), before) << what;
        EXPECT_EQ(processor.getCurrentPresetName(), "Mine") << what;
    }
    EXPECT_TRUE(listener.calls.empty());
    expectHandedToTheHost(0);
}

TEST_F(PresetProgramTest, IdsTheEngineLacksAreSkipped)
{
    const auto file =
        folders.write("Other product.xml", "<Preset><ParameterSettings><Parameter id=\"42\" value=\"1\"/>"
                                           "<Parameter id=\"3\" value=\"-2\"/></ParameterSettings></Preset>");
    // Unlike a NaN value, an unknown id does not reject the file: id 42 is skipped and id 3 is
    // still applied.
    EXPECT_TRUE(processor.importFromPresetFile(file));
    EXPECT_EQ(processor.engineValue(inputGain), -2.0f);
}

TEST_F(PresetProgramTest, ExportThenImportGivesBackTheExactValues)
{
    processor.setEngineValue(upperThreshold, -6.1f);
    processor.setEngineValue(inputGain, -17.3f);
    processor.setEngineValue(quality, 12.0f);
    const auto expected = processor.engineValues();
    const auto file = folders.get().getChildFile("My preset.xml");
    ASSERT_TRUE(processor.exportToPresetFile(file));
    EXPECT_EQ(processor.getCurrentPresetName(), "My preset");
    // The value is the float nearest -6.1, written with enough digits to read back to the same
    // bits; attribute order and the unit and name attributes are part of the expected text.
    EXPECT_TRUE(file.loadFileAsString().contains(
        "<Parameter id=\"0\" unit=\"dB\" value=\"-6.0999999046325683594\" name=\"UpperThreshold\"/>"));

    // Clearing the settings and renaming first proves that the import, not leftover state,
    // restores both the values and the name.
    processor.clearSettings();
    processor.setCurrentPresetName("Other");
    ASSERT_TRUE(processor.importFromPresetFile(file));
    EXPECT_EQ(processor.engineValues(), expected);
    EXPECT_EQ(processor.getCurrentPresetName(), "My preset");
}

TEST_F(PresetProgramTest, ExportAtTheDefaultsWritesTheFactoryResetFileByteForByte)
{
    // Declaration, line ends, indentation, attribute order and value texts all as shipped.
    const auto file = folders.get().getChildFile("Reset.xml");
    ASSERT_TRUE(processor.exportToPresetFile(file));
    juce::MemoryBlock written, shipped;
    ASSERT_TRUE(file.loadFileAsData(written));
    // KORVEL_SOURCE_DIR comes from the build; the comparison is of raw bytes, so any change in
    // formatting or default values breaks it.
    ASSERT_TRUE(juce::File(KORVEL_SOURCE_DIR)
                    .getChildFile("resources/bundle/Presets/Reset.xml")
                    .loadFileAsData(shipped));
    EXPECT_EQ(written, shipped) << written.toString();
}

TEST_F(PresetProgramTest, FailedExportKeepsThePresetName)
{
    processor.setCurrentPresetName("Kept");
    // The folder does not exist, so writing fails; the preset name changes only when the export
    // succeeds.
    EXPECT_FALSE(processor.exportToPresetFile(folders.get().getChildFile("no/such/folder/x.xml")));
    EXPECT_EQ(processor.getCurrentPresetName(), "Kept");
}

TEST_F(PresetProgramTest, RescanShowsFilesAddedSinceConstruction)
{
    scan();
    folders.write("user/New.xml", presetWith({}));
    // A rescan picks up a file written after the first scan.
    processor.updatePresetTree();
    EXPECT_EQ(programNames(), juce::StringArray({"New"}));
    // The tree's second top-level child holds the user folder here, and its first entry is the new
    // file.
    EXPECT_EQ(processor.presetTree.getChild(1).getChild(0)["Name"].toString(), "New");
}

TEST(ProcessorFolders, UserPresetsAndHelpLieInTheirPlaces)
{
    TestableKorvel processor;
    // XDG_CONFIG_HOME must already point below the temp directory when the test runs, so the
    // processor builds its folders there.
    const auto library = juce::File(juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {}));
    ASSERT_TRUE(library.isAChildOf(juce::File::getSpecialLocation(juce::File::tempDirectory)))
        << "tests must not touch the real user folders";
    EXPECT_EQ(processor.userPresetFolder,
              library.getChildFile("Application Support/Vesk Digital/Korvel/Presets"));
    // Constructing the processor creates the user preset folder.
    EXPECT_TRUE(processor.userPresetFolder.isDirectory());
    EXPECT_TRUE(processor.getHelpFilePath("xx").endsWith("Contents/Resources/Tessaline_en/korvel.html"));
    ASSERT_NE(processor.propertiesFile, nullptr);
    EXPECT_EQ(processor.propertiesFile->getFile().getFileName(), "Tessaline1.prop");
}

TEST_F(PresetProgramTest, ProgramChangesOnTheAudioThreadLeaveTheHistoryIntact)
{
    folders.write("factory/Loud.xml", presetWith({{inputGain, 6.0f}}));
    folders.write("factory/Quiet.xml", presetWith({{inputGain, -20.0f}}));
    scan();
    // Fills the alternate slot, so switchToAlternateSettings exchanges real snapshots during the
    // race.
    processor.copyToAlternate();

    // One thread keeps switching between programs 0 and 1 while this one changes the undo history,
    // redo history and alternate slot.
    std::thread audio(
        [this]
        {
            for (int i = 0; i < 1000; ++i)
                processor.setCurrentProgram(i % 2);
        });
    for (int i = 0; i < 1000; ++i)
    {
        processor.undo();
        processor.switchToAlternateSettings();
        processor.redo();
        processor.addUndoState();
    }
    audio.join();

    // A snapshot is valid when ParameterSettingsStream::read accepts it with the plug-in code and
    // ids 0 to 5; a torn write shows up as a parse failure.
    auto isValid = [this](const juce::MemoryBlock& snapshot)
    {
        juce::MemoryInputStream stream(snapshot, false);
        return ParameterSettingsStream::read(stream, KorvelAudioProcessor::plugInCode,
                                             [](int id) { return id >= 0 && id < 6; })
            .has_value();
    };
    for (const auto& snapshot : processor.undoStates)
        ASSERT_TRUE(isValid(snapshot));
    for (const auto& snapshot : processor.redoStates)
        ASSERT_TRUE(isValid(snapshot));
    ASSERT_TRUE(isValid(processor.alternateSettings));
    const float gain = processor.engineValue(inputGain);
    // After the race the gain must be one of the two preset values or the default 0, never a mix.
    EXPECT_TRUE(gain == 6.0f || gain == -20.0f || gain == 0.0f) << gain;
}

namespace
{
// Program changes with the framework's message loop present, as inside a host; this thread is
// the message thread.
struct ProgramThreadTest : PresetProgramTest
{
    // Creates the JUCE message manager and makes this thread the message thread.
    juce::ScopedJuceInitialiser_GUI messageLoop;

    ProgramThreadTest()
    {
        folders.write("factory/Loud.xml", presetWith({{inputGain, 6.0f}}));
        scan();
        // The processor must be prepared before processBlock runs on the audio thread.
        processor.prepareToPlay(44100.0, 512);
    }

    // A host's audio thread: runs a block, then asks for program 0.
    void selectProgramFromTheAudioThread()
    {
        // Joins before returning, so the request has been made when the caller goes on, while
        // anything it posted waits for the message loop.
        std::thread audio(
            [this]
            {
                juce::AudioBuffer<float> block(2, 512);
                block.clear();
                juce::MidiBuffer midi;
                processor.processBlock(block, midi);
                processor.setCurrentProgram(0);
            });
        audio.join();
    }
};
} // namespace

TEST_F(ProgramThreadTest, AProgramAskedForOnTheAudioThreadIsLoadedAndAnnouncedByTheMessageThread)
{
    selectProgramFromTheAudioThread();
    // Nothing is loaded until the message loop runs, and nothing is handed to the host either.
    EXPECT_EQ(processor.engineValue(inputGain), 0.0f) << "the audio thread reads no preset file";
    expectHandedToTheHost(0);

    // Runs the posted load; the controller is told through exactly one restart, on this message
    // thread, carrying the public values.
    MessageLoop::runPending();
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_EQ(processor.engineValue(inputGain), 6.0f);
    expectHandedToTheHost(1);
    const auto restarts = controller.restarts();
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0].thread, std::this_thread::get_id()) << "on the message thread";
    EXPECT_EQ(restarts[0].values, publicValues());
}

TEST_F(ProgramThreadTest, AHostRestoreDropsAProgramTheAudioThreadAskedForBeforeIt)
{
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    const int programBefore = processor.getCurrentProgram();
    selectProgramFromTheAudioThread();
    // The restore comes after the audio-thread request but before its posted message runs.
    processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));

    MessageLoop::runPending();
    // The pending load is dropped, so the program and the values stay as saved.
    EXPECT_EQ(processor.getCurrentProgram(), programBefore);
    EXPECT_EQ(processor.engineValue(inputGain), 0.0f);
}

TEST_F(ProgramThreadTest, AProgramChangeFromAnotherThreadIsAnnouncedOnItBeforeTheCallReturns)
{
    // The host's user-interface thread, which on Linux is not the message thread until an editor
    // opens: the framework's client would park edits reported there, the controller takes values.
    std::thread::id caller;
    size_t askedOnReturn = 0;
    // Runs the change on a thread that is not the message thread; the restart count is read inside
    // that thread to prove the announcement happened before setCurrentProgram returned.
    MessageLoop::runOnAnotherThread(
        [&]
        {
            processor.setCurrentProgram(0);
            caller = std::this_thread::get_id();
            askedOnReturn = controller.restarts().size();
        });
    EXPECT_EQ(processor.engineValue(inputGain), 6.0f);
    EXPECT_EQ(askedOnReturn, 1u);
    expectHandedToTheHost(1);
    const auto restarts = controller.restarts();
    ASSERT_EQ(restarts.size(), 1u);
    // The restart runs on the calling thread, not the message thread.
    EXPECT_EQ(restarts[0].thread, caller);
    EXPECT_EQ(restarts[0].values, publicValues());
}

TEST_F(ProgramThreadTest, ArdourChangingTheProgramHearsTheValuesAsEditsWithinItsCall)
{
    // It holds a lock through its program change and takes it again to serve a request to read
    // the values; a request made after its call would come after it handed the plug-in old values.
    FakeHostApplication ardour("Ardour");
    // With this host name, a change made inside a host call is reported as host edits within that
    // call, not as a controller restart.
    processor.setIHostApplication(&ardour);
    controller.duringHostCall([&] { processor.setCurrentProgram(0); });
    expectHandedToTheHost(1);
    EXPECT_TRUE(controller.restarts().empty());

    std::vector<float> told;
    for (const auto& edit : controller.hostEdits())
    {
        // Every edit must arrive while the host call is still running, and together the edits must
        // carry the public values in order.
        EXPECT_TRUE(edit.insideHostCall);
        told.push_back(static_cast<float>(edit.value));
    }
    EXPECT_EQ(told, publicValues());

    // Nothing is posted for later: the loop adds no restart and no further edits.
    MessageLoop::runPending();
    EXPECT_TRUE(controller.restarts().empty());
    EXPECT_EQ(controller.hostEdits().size(), told.size()) << "nothing more comes later";
}

TEST_F(ProgramThreadTest, AProgramChangeFromAnotherThreadNeverWaitsForABusyMessageThread)
{
    // This thread, the message thread, runs no messages until the change has returned: a host
    // whose message thread is blocked.
    std::thread userInterface([&] { processor.setCurrentProgram(0); });
    userInterface.join();
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_EQ(processor.engineValue(inputGain), 6.0f);
    expectHandedToTheHost(1);
    EXPECT_EQ(controller.restarts().size(), 1u);

    // Nothing was left for the message thread: the program is not loaded a second time.
    MessageLoop::runPending();
    expectHandedToTheHost(1);
}

namespace
{
// A host that takes its own lock to hear a value on the message thread, the lock its user-interface
// thread holds while it changes the program. Gives up after a while so that a deadlock fails the
// test instead of stalling it.
struct LockingHost : juce::AudioProcessorListener
{
    // Held by the host's user-interface thread during a program change and wanted by the message
    // thread to hear a value; the timeout turns a deadlock into a failure.
    std::timed_mutex lock;
    std::atomic<bool> gaveUp{false};
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override
    {
        // Only the message thread waits; calls on the changing thread return at once.
        if (!juce::MessageManager::existsAndIsCurrentThread())
            return;
        if (lock.try_lock_for(std::chrono::seconds(10)))
            lock.unlock();
        else
            gaveUp = true;
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
};
} // namespace

TEST_F(ProgramThreadTest, AProgramChangeNeverWaitsForAMessageThreadThatWaitsForTheCaller)
{
    LockingHost lockingHost;
    processor.addListener(&lockingHost);
    MessageLoop::runOnAnotherThread(
        [&]
        {
            // Holds the host lock across setCurrentProgram, so if the call waited for the message
            // thread, that thread would wait here until the 10-second timeout set gaveUp.
            const std::lock_guard<std::timed_mutex> hostBusy(lockingHost.lock);
            processor.setCurrentProgram(0);
        });
    MessageLoop::runPending();
    processor.removeListener(&lockingHost);

    EXPECT_FALSE(lockingHost.gaveUp) << "the caller waited for the message thread it kept waiting";
    EXPECT_EQ(processor.engineValue(inputGain), 6.0f);
}

TEST_F(ProgramThreadTest, AProgramChangeFromAThreadHoldingTheMessageThreadsLockLoadsAtOnce)
{
    // The lock stops the message thread, so nothing posted to it can run before the call returns.
    std::chrono::steady_clock::duration taken{};
    MessageLoop::runOnAnotherThread(
        [&]
        {
            // Holding the message manager lock stops the message thread, so posted work cannot run
            // before the call returns.
            const juce::MessageManagerLock messageThreadStopped;
            const auto start = std::chrono::steady_clock::now();
            processor.setCurrentProgram(0);
            taken = std::chrono::steady_clock::now() - start;
        });

    EXPECT_EQ(processor.engineValue(inputGain), 6.0f);
    // Waiting for the message thread would take the whole second it is given.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(taken).count(), 1000)
        << "it waited for a message thread that could not come";
}
