// Settings snapshots of BasePlugInProcessor: the parameter-settings stream, host state, undo,
// redo and the A/B slot.

#include "processor/BasePluginProcessor.h"
#include "processor/NoThrow.h"
#include "processor/ParameterSettingsStream.h"

int BasePlugInProcessor::getVersionCode() const
{
    return ParameterSettingsStream::versionCodeOf(version);
}

// Valid ids run from 0 to one less than the engine's parameter count. With 40 parameters, ids 0 to
// 39 pass and 40 is skipped. Preset files and settings streams both use this check to drop unknown
// ids.
bool BasePlugInProcessor::isEngineParameter(int id) const
{
    return id >= 0 && id < baseProcessor->getNumParameters();
}

void BasePlugInProcessor::getParameterSettings(juce::OutputStream& stream)
{
    std::vector<ParameterSettingsStream::Entry> entries;
    entries.reserve(static_cast<size_t>(parameterDescriptions.size()));
    for (const auto* description : parameterDescriptions)
        entries.push_back(
            {description->internalId, baseProcessor->getParameterValue(description->internalId)});
    // The plug-in code written here is what restoreParameterSettings checks when it reads a stream
    // back.
    ParameterSettingsStream::write(stream, plugInCode, getVersionCode(), entries, getCurrentPresetName());
}

// Host state, undo, redo and the A/B slot all share this one format.
juce::MemoryBlock BasePlugInProcessor::takeSnapshot()
{
    juce::MemoryOutputStream stream;
    getParameterSettings(stream);
    return stream.getMemoryBlock();
}

bool BasePlugInProcessor::restoreParameterSettings(juce::InputStream& stream)
{
    return callWithoutThrowing(false,
                               [&]
                               {
                                   // Everything is checked before the first value is written, so a damaged
                                   // stream leaves the settings exactly as they were.
                                   const auto settings = ParameterSettingsStream::read(
                                       stream, plugInCode, [this](int id) { return isEngineParameter(id); });
                                   if (!settings)
                                       return false;
                                   // No listener is told here; each caller chooses how to announce
                                   // the change.
                                   for (const auto& entry : settings->entries)
                                       baseProcessor->setParameterValue(entry.id, entry.value, false);
                                   baseProcessor->effectuateParameterChanges();
                                   // A stream without a preset name keeps the current name.
                                   if (settings->presetName)
                                       setCurrentPresetName(*settings->presetName);
                                   return true;
                               });
}

bool BasePlugInProcessor::setParameterSettings(juce::InputStream& stream)
{
    const bool applied = restoreParameterSettings(stream);
    // -1 tells listeners that the settings as a whole changed, not one parameter.
    if (applied)
        callWithoutThrowing([this] { callListeners(-1); });
    return applied;
}

void BasePlugInProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    // Host state and current-program state are the same snapshot.
    getCurrentProgramStateInformation(destData);
}

void BasePlugInProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    setCurrentProgramStateInformation(data, sizeInBytes);
}

void BasePlugInProcessor::getCurrentProgramStateInformation(juce::MemoryBlock& destData)
{
    callWithoutThrowing([&] { destData = takeSnapshot(); });
}

void BasePlugInProcessor::setCurrentProgramStateInformation(const void* data, int sizeInBytes)
{
    // The restored state supersedes a program the audio thread asked for before it.
    requestedProgram = noProgramRequested;
    // Null or empty data restores nothing, but the time is still stamped, so program changes in
    // the next 200 ms are ignored all the same.
    if (data != nullptr && sizeInBytes > 0)
    {
        juce::MemoryInputStream stream(data, static_cast<size_t>(sizeInBytes), false);
        setParameterSettings(stream);
    }
    stateRestoreTime = juce::Time::getMillisecondCounter();
}

void BasePlugInProcessor::addUndoState()
{
    callWithoutThrowing(
        [this]
        {
            // The snapshot is taken before the lock is held. Any new change clears redo, because
            // the redo states came from a branch that has now been left.
            auto snapshot = takeSnapshot();
            const juce::ScopedLock lock(settingsLock);
            undoStates.push_back(std::move(snapshot));
            redoStates.clear();
        });
}

void BasePlugInProcessor::stepThroughHistory(std::list<juce::MemoryBlock>& from,
                                             std::list<juce::MemoryBlock>& to)
{
    const bool applied = callWithoutThrowing(false,
                                             [&]
                                             {
                                                 const juce::ScopedLock lock(settingsLock);
                                                 if (from.empty())
                                                     return false;
                                                 // The current settings go onto the other list first,
                                                 // so the step can be reversed. For example, with
                                                 // undo holding [A, B] and current settings C, undo
                                                 // moves C to redo, restores B and leaves [A].
                                                 to.push_back(takeSnapshot());
                                                 juce::MemoryInputStream stream(from.back(), false);
                                                 const bool restored = restoreParameterSettings(stream);
                                                 // The entry is removed even when it failed to
                                                 // restore.
                                                 from.pop_back();
                                                 return restored;
                                             });
    // Listeners are told outside the lock, and only after a successful restore.
    if (applied)
        tellOfNewSettings();
}

void BasePlugInProcessor::undo()
{
    stepThroughHistory(undoStates, redoStates);
}

void BasePlugInProcessor::redo()
{
    stepThroughHistory(redoStates, undoStates);
}

void BasePlugInProcessor::copyToAlternate()
{
    callWithoutThrowing(
        [this]
        {
            auto snapshot = takeSnapshot();
            const juce::ScopedLock lock(settingsLock);
            alternateSettings = std::move(snapshot);
        });
}

void BasePlugInProcessor::switchToAlternateSettings()
{
    const bool applied = callWithoutThrowing(false,
                                             [this]
                                             {
                                                 const juce::ScopedLock lock(settingsLock);
                                                 // The current settings and the slot swap places even
                                                 // when the restore fails, so calling this twice
                                                 // brings back the first settings.
                                                 auto current = takeSnapshot();
                                                 juce::MemoryInputStream stream(alternateSettings, false);
                                                 const bool restored = restoreParameterSettings(stream);
                                                 alternateSettings = std::move(current);
                                                 return restored;
                                             });
    if (applied)
        tellOfNewSettings();
}
