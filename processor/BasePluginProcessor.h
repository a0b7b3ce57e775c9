#pragma once

#include "engine/Processor/BaseAudioProcessor.h"
#include "engine/Signals/AudioFormat.h"
#include "engine/Signals/Signal.h"
#include "engine/Signals/SignalQueue.h"
#include "engine/Signals/SpeakerDescription.h"
#include "engine/Signals/SpeakerId.h"
#include "processor/HostValueAnnouncer.h"
#include "processor/MessageThreadRelay.h"
#include "processor/ParameterDescription.h"
#include "processor/PresetScanner.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <vector>

namespace vesk
{
// The maker's name: first part of the plug-in's full name and of its folders.
extern const char* const companyName;
} // namespace vesk

// The family's host-facing processor: owns one engine, shows the engine's parameters to the host as
// an index-based list of public parameters (one ParameterDescription each), runs the host's blocks
// through the engine with its latency compensated, and tells its own listeners (the editor) of
// parameter changes. Nothing here is specific to one product; the product class adds the public
// parameters and the editor.
//
// No call from the framework lets an exception out: an index outside the list gets a neutral
// answer (-1, "", 0 or nothing), an engine failure while processing silences the block.
//
// Threads: processBlock and processBlockBypassed run on the audio thread, prepareToPlay,
// releaseResources and isBusesLayoutSupported on the host's user-interface thread while no block
// runs. setParameter (and so the listener calls) may come on either thread; the other parameter
// queries, resetParameter and notifyInternalParameterChange on the message thread.
class BasePlugInProcessor : public juce::AudioProcessor, public juce::VST3ClientExtensions
{
public:
    // How the editor hears of parameter changes. index is a public index, or -1 when any or all
    // parameters may have changed. Called on the thread that caused the change (the audio thread
    // too): record the change and act on it on the message thread.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void parameterChanged(int index) = 0;
    };

    BasePlugInProcessor(std::shared_ptr<vesk::audio::BaseAudioProcessor> engine,
                        const juce::String& bundleName, const juce::String& plugInName,
                        juce::uint32 plugInCode, const juce::String& version);
    ~BasePlugInProcessor() override;

    // --- identity -----------------------------------------------------------------------------
    // "<company> <plug-in>", e.g. "Vesk Digital Korvel".
    const juce::String getName() const override;
    virtual juce::String getShortName() const;
    std::shared_ptr<vesk::audio::BaseAudioProcessor> getBaseProcessor() const { return baseProcessor; }

    // --- listeners (message thread) -----------------------------------------------------------
    // Ignores null and a listener already registered.
    void addListener(Listener* listener);
    // Removes the registration of that listener, if any; safe from inside parameterChanged.
    void removeListener(Listener* listener);
    // The framework's own listeners (the host side). Its VST3 client registers its edit
    // controller here, through which the host hears of values that presets and restores change.
    void addListener(juce::AudioProcessorListener* listener) override;
    void removeListener(juce::AudioProcessorListener* listener) override;
    // The VST3 host application, handed over by the framework's client.
    void setIHostApplication(Steinberg::FUnknown* hostApplication) override;

    // --- public parameters --------------------------------------------------------------------
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    int getNumParameters() override;
    float getParameter(int index) override;
    void setParameter(int index, float value) override;
    const juce::String getParameterName(int index) override;
    const juce::String getParameterText(int index) override;
    // The framework's overloads with a length limit stay reachable beside these.
    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    float getParameterDefaultValue(int index) override;
    const juce::String getInputChannelName(int channel) const override;
    const juce::String getOutputChannelName(int channel) const override;
    bool isInputChannelStereoPair(int index) const override;
    bool isOutputChannelStereoPair(int index) const override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    // Sets the parameter back to its default; with notifyHost the host is told the new value.
    // The processor's listeners are not called.
    virtual void resetParameter(int index, bool notifyHost);
    // Tells the host the current value of the public parameter bound to engine id, after the
    // caller has written the engine itself. Unknown ids do nothing.
    void notifyInternalParameterChange(int id);
    // Lowest public index bound to engine id; -1 when none.
    int findPublicParameterIndex(int id) const;
    // Description bound to engine id (lowest public index), or null. Not owned by the caller.
    ParameterDescription* findPublicParameter(int id) const;
    // Engine id of a public index; -1 for an index outside the list.
    int getInternalParameterId(int index) const;

    // --- custom preset data hooks -------------------------------------------------------------
    virtual bool fillCustomDataXmlElement(juce::XmlElement* element);
    virtual void parseCustomDataXmlElement(juce::XmlElement* element);

    // Every public parameter back to its default (except excluded ids), telling nobody. Declared
    // after the preset hooks so that the family's virtual operations keep their slot order.
    virtual void clearSettings();

    // --- audio path ---------------------------------------------------------------------------
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    bool isBusesLayoutSupported(const BusesLayout& layout) const override;
    // Speaker whose short name equals the abbreviation, ignoring case; the undefined speaker when
    // none does.
    static vesk::audio::SpeakerId getSpeakerId(const juce::String& abbreviation);
    // A format of numChannels channels at sampleRate: the speakers named by the host's
    // arrangement text (abbreviations separated by blanks) when it names exactly that many,
    // the default mapping of that channel count otherwise.
    static vesk::audio::AudioFormat createAudioFormat(int numChannels, const juce::String& arrangement,
                                                      double sampleRate);
    // Channel limit of a bus layout: 2 inside a host whose path contains "edius" (any case),
    // maxChannels otherwise.
    static int getChannelLimit(const juce::String& hostPath, int maxChannels);
    // Equal input and output sets of 1 to channelLimit channels, one bus each way.
    static bool isLayoutWithinLimit(const BusesLayout& layout, int channelLimit);

    // --- fixed answers ------------------------------------------------------------------------
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool silenceInProducesSilenceOut() const override { return false; }

    // --- settings snapshots ----------------------------------------------------------------------
    // The parameter-settings stream (see ParameterSettingsStream.h) is the host state, every undo
    // and redo entry and the A/B slot. Restoring one records no undo state; the processor's
    // listeners hear -1 when it was applied. Undo, redo and the A/B switch announce the values to
    // the host (HostValueAnnouncer); a host restore does not, the host reads them itself. A damaged
    // stream changes nothing at all.
    //
    // Threads: the host's state calls come on its user-interface thread, undo, redo and A/B on the
    // message thread, addUndoState also from a program change. The snapshot lists,
    // the preset list, the current program and the preset name are guarded by settingsLock; the
    // listeners are always called after it is released.
    void getParameterSettings(juce::OutputStream& stream);
    // True when the stream was applied.
    bool setParameterSettings(juce::InputStream& stream);
    // major * 65536 + minor * 256 + patch of the version text: 0x00010801 for "1.8.1".
    int getVersionCode() const;
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation(juce::MemoryBlock& destData) override;
    // Restores the stream in those bytes and stamps stateRestoreTime, applied or not.
    void setCurrentProgramStateInformation(const void* data, int sizeInBytes) override;
    // Records the current settings for undo and forgets everything that could be redone.
    void addUndoState();
    void undo();
    void redo();
    // Copies the current settings into the A/B alternate slot.
    void copyToAlternate();
    // Exchanges the current settings with those in the alternate slot; before the first copy the
    // settings stay and the slot receives them.
    void switchToAlternateSettings();

    // --- presets and programs -------------------------------------------------------------------
    // The program list is the preset list: factory presets (bundle/Contents/Resources/Presets)
    // first, then the user's (application data/Application Support/Vesk Digital/<plug-in>/
    // Presets). A program change less than 200 ms after a host state restore is ignored: hosts
    // send the old program number right after restoring a session.
    using PresetData = ::PresetData;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    // Any thread. The preset is loaded, and its values announced to the host, before the call
    // returns, except on the audio thread: the message thread loads that request later (the last
    // one wins, and a host state restore drops it).
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    // Program names are preset file names; renaming changes nothing.
    void changeProgramName(int index, const juce::String& newName) override;
    // Rescans both preset folders into presetTree and the program list (message thread). The
    // host is not told; program numbers may shift.
    void updatePresetTree();
    void loadPresetDirectory(juce::ValueTree& folderNode, const juce::File& folder, int& nextIndex);
    void addPresetFilesToFolderNode(const juce::File& folder, juce::ValueTree& folderNode, int& nextIndex);
    // Applies a preset file: unlisted public parameters return to their defaults, the values are
    // announced to the host, listeners hear -1, the file name becomes the preset name. A file that
    // cannot be read or parsed changes nothing and gives false.
    bool importFromPresetFile(const juce::File& file);
    // Writes the current settings as a preset file; on success its name becomes the preset name.
    bool exportToPresetFile(const juce::File& file);
    juce::String getCurrentPresetName() const;
    void setCurrentPresetName(const juce::String& name);

    // --- settings file, translation and help ------------------------------------------------------
    // The settings file shared by every instance (see SettingsFilePlace.h); owned by the caller.
    juce::PropertiesFile* createPropertiesFile();
    // Installs the translation for the display language when the bundle has one.
    void initializeLocalization();
    // The help page for the language, else the English one.
    juce::String getHelpFilePath(const juce::String& languageCode);
    // Opens the help page for the display language in the default application (message thread).
    void showHelp();

    // The settings file; the editor reads and writes its keys directly.
    std::unique_ptr<juce::PropertiesFile> propertiesFile;
    // The preset tree the editor builds its menu from (see PresetScanner.h), and the folder its
    // file choosers start in. Message thread.
    juce::ValueTree presetTree;
    juce::File userPresetFolder;

protected:
    // Calls parameterChanged(index) on every listener, the last registered first.
    void callListeners(int index);
    // Whether engine writes should notify the engine's listeners: only while no editor is open.
    bool shouldNotifyEngine() const;

    // Runs one host block through the engine; bypassed skips only the engine's repair.
    void internalProcess(juce::AudioBuffer<float>& buffer, bool bypassed);

    juce::Array<Listener*> listeners;
    juce::String plugInName;
    juce::uint32 plugInCode = 0;
    juce::String bundleName;
    juce::String version;
    // Engine latency and additional latency last taken from the engine.
    std::int32_t latencySamples = 0;
    std::int32_t additionalLatencySamples = 0;
    // The public parameters; the position is the public index.
    juce::OwnedArray<ParameterDescription> parameterDescriptions;
    // Engine ids that clearSettings and preset import leave alone.
    juce::Array<int> excludedParameterIds;
    std::shared_ptr<vesk::audio::BaseAudioProcessor> baseProcessor;
    // Largest channel count of a bus layout.
    std::int32_t maxNumChannels = 8;
    std::int32_t currentProgram = 0;

    // Preset set-up at construction, from the folders of this plug-in and user.
    void initializePresetHandling();
    // The same with given folders: the user folder is created if missing, the tree and the
    // program list are built, and the Reset preset's name labels the (unchanged) settings.
    void initializePresetHandling(const juce::File& factoryFolder, const juce::File& userFolder);

    std::list<juce::MemoryBlock> undoStates;
    std::list<juce::MemoryBlock> redoStates;
    juce::MemoryBlock alternateSettings;
    // Millisecond counter at the last host state restore; 0 until then. Written on the host's
    // user-interface thread, read by program changes on the audio thread.
    std::atomic<juce::uint32> stateRestoreTime{0};
    juce::File factoryPresetFolder;
    juce::Array<PresetData> presets;
    juce::String currentPresetName;
    std::int32_t resetPresetIndex = 0;
    juce::CriticalSection settingsLock;
    // Delays the engine's output by its latency and re-blocks it to the host's block sizes.
    vesk::audio::SignalQueue<vesk::audio::Signal32> outputQueue;

private:
    // Applies a stream without calling the listeners; true when applied.
    bool restoreParameterSettings(juce::InputStream& stream);
    juce::MemoryBlock takeSnapshot();
    // Moves the newest entry of from into the current settings, the current ones onto to.
    void stepThroughHistory(std::list<juce::MemoryBlock>& from, std::list<juce::MemoryBlock>& to);
    bool isEngineParameter(int id) const;

    void primeOutputQueue();
    // Takes the engine's latency and tells the host of a change; true when the engine latency
    // (the part primed in the queue) changed.
    bool updateLatencyFromEngine();

    // Guards the listener list: the audio thread may call the listeners while the editor registers
    // or leaves on the message thread. Recursive, so a listener may remove itself during its call.
    juce::CriticalSection listenerLock;
    // Formats last handed to the engine.
    vesk::audio::AudioFormat engineInputFormat;
    vesk::audio::AudioFormat engineOutputFormat;
    // The host block as the engine gets it, and the delayed block going back; made in
    // prepareToPlay for the host's largest block and reshaped within that room for every block.
    vesk::audio::Signal32 hostInput;
    vesk::audio::Signal32 hostOutput;

    // Loads program index (undo state, preset, host, listeners) on the calling thread, which is
    // not the audio thread.
    void selectProgram(int index);
    // Applies a preset file to the engine and the preset name, telling nobody; false when it
    // cannot be read or parsed, and then nothing changed.
    bool applyPresetFile(const juce::File& file);
    // Tells the host every public value and the current program as a change of values, not as
    // edits (message or user-interface thread).
    void announceValuesToHost();
    // After settings were loaded or restored in the plug-in: the host hears the values, the
    // listeners hear -1.
    void tellOfNewSettings();
    HostValueAnnouncer hostValues;

    // A program the audio thread asked for, loaded by programRelay on the message thread; a host
    // state restore drops it.
    static constexpr int noProgramRequested = std::numeric_limits<int>::min();
    std::atomic<int> requestedProgram{noProgramRequested};
    // Declared last: it goes first, before what it reads.
    std::unique_ptr<MessageThreadRelay> programRelay;

    JUCE_DECLARE_NON_COPYABLE(BasePlugInProcessor)
};
