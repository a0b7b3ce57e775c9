#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace Steinberg::Vst
{
class EditController;
} // namespace Steinberg::Vst

// Tells a VST3 host that parameter values changed without recording an edit: what a preset load
// or a restore of settings changes. Edits (performEdit, the framework's only route for values the
// plug-in reports) are the user's: a host records them and may send them back to the plug-in
// later, after a state it has restored since. So the values go into the edit controller, and the
// host is asked to read them all again (restartComponent with kParamValuesChanged), at once, as
// the VST3 SDK's own program-change example does, so that the host shows them once its call has
// returned.
//
// Ardour (and Mixbus, built on it) before 8.7 holds a lock through its preset loads and takes it
// again to serve that request, so asked from inside, it waits for itself for good; the framework's
// controller asks it so inside Ardour's own restore of a preset. A request made later would come
// after Ardour has handed the plug-in values it held from before. Ardour takes edits without that
// lock and queues them in order with its own values, so there the changed values are reported as
// edits instead, before the call that changed them returns, and the controller's handler is
// replaced by one that answers the framework's request the same way (ValuesAsEditsHandler).
//
// The framework's VST3 client registers its edit controller among the processor's listeners and
// hands the processor the host application, the host's handler already set in the controller; the
// processor passes both on to this. Without a controller (another format, or tests) announcing
// does nothing.
//
// Host parameter ids are public indices: the plug-in is built with the framework's legacy
// parameter ids, the ids hosts have stored in sessions and automation.
//
// Threads: the controller and the host application come and go on the host's user-interface
// thread. announce runs where the values were changed, on that thread or the message thread, never
// on the audio thread: it allocates and calls the host.
class HostValueAnnouncer
{
public:
    HostValueAnnouncer();
    ~HostValueAnnouncer();

    void listenerAdded(juce::AudioProcessorListener* listener);
    void listenerRemoved(juce::AudioProcessorListener* listener);
    // The host's IHostApplication, whose name tells whether it takes changed values only as edits.
    void hostApplicationKnown(Steinberg::FUnknown* hostApplication);

    // normalisedValues[i] is public parameter i's value. The program, when it is in the host's
    // list, becomes the value of the host's program-change parameter.
    void announce(const std::vector<float>& normalisedValues, int program);

private:
    // Puts a ValuesAsEditsHandler between the controller and the host's handler, once both the
    // controller and the host's name are known.
    void interposeWhereNeeded();

    // Recursive: the controller may call back into the processor while it takes the values.
    juce::CriticalSection lock;
    Steinberg::Vst::EditController* controller = nullptr;
    bool valuesOnlyAsEdits = false;
};
