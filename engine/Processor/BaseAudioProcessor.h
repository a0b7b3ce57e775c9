#pragma once

#include "engine/Files/Streams.h"
#include "engine/Processor/ProcessingInfo.h"
#include "engine/Processor/ProcessorParameter.h"
#include "engine/Properties/PropertyContainer.h"
#include "engine/Signals/AudioFormat.h"
#include "engine/Signals/Signal.h"
#include "engine/Uuid.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <vector>

namespace vesk::audio
{

// The interface every effect engine implements and the plug-in drives: formats, latency,
// parameters by id, reset, block processing and a state stream.
//
// Threads: process runs on the audio thread; the rest on the message thread, though a host may
// also write parameters on the audio thread. The recursive `mutex` serialises processing, format
// changes, resets and parameter writes, so a parameter write waits for the block being processed
// and takes effect from the next one. Parameter reads take no lock (values are atomic; ranges do
// not change once the engine is built). Listeners are called on the thread of the call that causes
// the notification, after the mutex is released.
//
// Errors: a parameter id outside the registered list raises std::out_of_range("Parameter index")
// before anything is locked or changed.
class BaseAudioProcessor : public PropertyContainer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A parameter was written through setParameterValue or resetParameterValue with notify set;
        // value is the value as passed in, before clamping.
        virtual void parameterValueChanged(int id, float value) = 0;
        // loadState applied a whole stream.
        virtual void stateLoaded() = 0;
        // setFormat stored new formats (also when the engine then refused them).
        virtual void formatChanged(const AudioFormat& input, const AudioFormat& output) = 0;
    };

    BaseAudioProcessor() = default;
    ~BaseAudioProcessor() override = default;

    // An engine is created whole and shared, never copied: its parameter list points into itself.
    BaseAudioProcessor(const BaseAudioProcessor&) = delete;
    BaseAudioProcessor& operator=(const BaseAudioProcessor&) = delete;

    // Stores both formats and tells the listeners; returns true. Takes no lock here; engines that
    // act on formats override it.
    virtual bool setFormat(const AudioFormat& input, const AudioFormat& output);
    virtual ProcessingInfo getProcessingInfo();

    virtual void getParameterRange(int id, float& minimum, float& maximum);
    virtual float getParameterValue(int id);
    // Writes one parameter under the mutex (clamped by the parameter); with notify set, the
    // listeners then hear (id, value) with the value as passed in.
    virtual void setParameterValue(int id, float value, bool notify);
    // As setParameterValue with the parameter's default.
    virtual void resetParameterValue(int id, bool notify);
    // Called by the plug-in after a batch of parameter writes (a restored state, a preset).
    virtual void effectuateParameterChanges() {}

    // Start of a new stream: drops queued and held audio. Parameters keep their values.
    virtual void reset() {}
    // Takes one block of any length and returns the output that is ready, which may be shorter,
    // longer or empty. The caller's block is not changed.
    virtual Signal32 process(const Signal32& input, bool bypassed) = 0;
    virtual bool analyze(const Signal32& input, bool bypassed);

    // Engine state stream, every field 4 bytes little-endian: int32 count, then count pairs of
    // int32 id and float32 value, ids ascending from 0.
    virtual bool saveState(vesk::files::OutputStream* stream);
    // Reads the stream written by saveState and writes each value without notification, then tells
    // the listeners stateLoaded. Returns false, keeping the values already applied and telling no
    // listener, when an id is outside the list or the stream ends early.
    virtual bool loadState(vesk::files::InputStream* stream);

    virtual std::string getName() = 0;
    virtual vesk::UUID getUniqueIdentifier();
    virtual bool hasUserInterface();
    // No engine of this library has a user interface of its own.
    virtual void* createUserInterface();

    // Observers are not owned; they are told in the order they were added. Takes the mutex.
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    int getNumParameters() const { return static_cast<int>(parameters.size()); }

    // Written by the plug-in with the host's maximum block size; an engine may read it when it
    // resets, to make room for blocks that long before the audio thread needs it.
    int32_t maximumBlockSize = -1;

protected:
    // Registers a parameter at its id, growing the list to id + 1 entries when needed (entries in
    // between stay null until registered). The engine keeps ownership. Ids are registered densely
    // from 0 while the engine is built.
    void addParameter(int id, ProcessorParameter* parameter);

    // The parameter at id; raises std::out_of_range("Parameter index") for an id outside the list
    // or not registered.
    ProcessorParameter& parameterAt(int id) const;

    std::list<Listener*> listenersSnapshot();

    std::recursive_mutex mutex;
    AudioFormat inputFormat;
    AudioFormat outputFormat;
    std::vector<ProcessorParameter*> parameters;
    std::list<Listener*> listeners;
};

} // namespace vesk::audio
