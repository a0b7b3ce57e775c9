// Presets and programs of BasePlugInProcessor.

#include "processor/AudioThreadMark.h"
#include "processor/BasePluginProcessor.h"
#include "processor/NoThrow.h"
#include "processor/PlugInFolders.h"
#include "processor/PresetFile.h"

void BasePlugInProcessor::initializePresetHandling()
{
    const auto bundle = PlugInFolders::currentBundleFolder();
    initializePresetHandling(
        PlugInFolders::factoryPresetFolderOf(bundle),
        PlugInFolders::userPresetFolderOf(PlugInFolders::userLibraryFolder(), vesk::companyName, plugInName));
}

void BasePlugInProcessor::initializePresetHandling(const juce::File& factoryFolder,
                                                   const juce::File& userFolder)
{
    if (programRelay == nullptr)
        programRelay = std::make_unique<MessageThreadRelay>(
            [this]
            {
                const int index = requestedProgram.exchange(noProgramRequested);
                if (index != noProgramRequested)
                    selectProgram(index);
            });
    factoryPresetFolder = factoryFolder;
    userPresetFolder = userFolder;
    // Without it the user could not save presets from the editor; a failure only means that.
    userPresetFolder.createDirectory();
    presetTree = juce::ValueTree(PresetScanner::rootType);
    updatePresetTree();

    // No preset is loaded: the engine defaults stand, and the Reset preset's name labels them.
    const juce::ScopedLock lock(settingsLock);
    currentProgram = resetPresetIndex;
    if (juce::isPositiveAndBelow(resetPresetIndex, presets.size()))
        currentPresetName = presets.getReference(resetPresetIndex).name;
}

void BasePlugInProcessor::updatePresetTree()
{
    callWithoutThrowing(
        [this]
        {
            const juce::ScopedLock lock(settingsLock);
            PresetScanner(presets, resetPresetIndex)
                .updatePresetTree(presetTree, factoryPresetFolder, userPresetFolder);
        });
}

void BasePlugInProcessor::loadPresetDirectory(juce::ValueTree& folderNode, const juce::File& folder,
                                              int& nextIndex)
{
    const juce::ScopedLock lock(settingsLock);
    PresetScanner(presets, resetPresetIndex).loadPresetDirectory(folderNode, folder, nextIndex);
}

void BasePlugInProcessor::addPresetFilesToFolderNode(const juce::File& folder, juce::ValueTree& folderNode,
                                                     int& nextIndex)
{
    const juce::ScopedLock lock(settingsLock);
    PresetScanner(presets, resetPresetIndex).addPresetFilesToFolderNode(folder, folderNode, nextIndex);
}

int BasePlugInProcessor::getNumPrograms()
{
    // Hosts and the framework expect at least one program, even without any preset file.
    const juce::ScopedLock lock(settingsLock);
    return juce::jmax(1, presets.size());
}

int BasePlugInProcessor::getCurrentProgram()
{
    const juce::ScopedLock lock(settingsLock);
    return currentProgram;
}

void BasePlugInProcessor::setCurrentProgram(int index)
{
    callWithoutThrowing(
        [&]
        {
            if (juce::Time::getMillisecondCounter() - stateRestoreTime.load() < 200)
                return;
            // The framework's client passes value changes on to the host only from the message
            // thread; from any other thread it parks them for the next audio block, which the host
            // hands back to the plug-in later, perhaps after newer values of its own. So the preset
            // is loaded, and its values told, on the message thread in one step.
            // A thread holding the message thread's lock stands in for it: the message thread
            // can run nothing until that lock is released.
            auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
            if (messageManager == nullptr || messageManager->isThisTheMessageThread() ||
                messageManager->currentThreadHasLockedMessageManager())
            {
                selectProgram(index);
            }
            else if (AudioThreadMark::isCurrentThreadMarked())
            {
                // The audio thread may not wait, read files or allocate: the message thread
                // loads the last program asked for.
                requestedProgram = index;
                if (programRelay != nullptr)
                    programRelay->trigger();
            }
            else
            {
                // The host's user-interface thread, which on some systems is not the framework's
                // message thread: the host sees the preset's values once this call returns.
                selectProgramOnMessageThread(index);
            }
        });
}

void BasePlugInProcessor::selectProgramOnMessageThread(int index)
{
    // Whoever claims the selection first loads the program: the message thread when it comes in
    // time, else the caller. A message that comes later finds it claimed and leaves this processor
    // alone, so it may run after the call has returned.
    struct Selection
    {
        std::atomic<bool> claimed{false};
        juce::WaitableEvent done;
    };
    const auto selection = std::make_shared<Selection>();
    const bool posted = juce::MessageManager::callAsync(
        [this, selection, index]
        {
            if (!selection->claimed.exchange(true))
                selectProgram(index);
            selection->done.signal();
        });
    if (posted && selection->done.wait(programWaitMilliseconds))
        return;
    if (!selection->claimed.exchange(true))
        selectProgram(index);
    else
        // The message thread is loading it right now. Its load may tell a host that waits for a
        // lock this caller holds, so the wait stays bounded: past it the load ends without us.
        selection->done.wait(programWaitMilliseconds);
}

void BasePlugInProcessor::selectProgram(int index)
{
    callWithoutThrowing(
        [&]
        {
            addUndoState();
            juce::String path;
            {
                const juce::ScopedLock lock(settingsLock);
                currentProgram = index;
                path = presets[index].path;
            }
            if (path.isNotEmpty())
                importFromPresetFile(juce::File(path));
            callListeners(-1);
        });
}

const juce::String BasePlugInProcessor::getProgramName(int index)
{
    return callWithoutThrowing(juce::String(),
                               [&]
                               {
                                   const juce::ScopedLock lock(settingsLock);
                                   return presets[index].name;
                               });
}

void BasePlugInProcessor::changeProgramName(int, const juce::String&) {}

bool BasePlugInProcessor::importFromPresetFile(const juce::File& file)
{
    return callWithoutThrowing(
        false,
        [&]
        {
            // Parsed completely before anything changes; ids the engine lacks are skipped.
            const auto content = PresetFile::read(file, [this](int id) { return isEngineParameter(id); });
            if (!content)
                return false;

            std::vector<float> before;
            for (const auto* description : parameterDescriptions)
                before.push_back(baseProcessor->getParameterValue(description->internalId));

            std::vector<bool> listed(static_cast<size_t>(parameterDescriptions.size()), false);
            {
                const juce::ScopedLock lock(settingsLock);
                clearSettings();
                for (const auto& parameter : content->parameters)
                {
                    if (excludedParameterIds.contains(parameter.id))
                        continue;
                    baseProcessor->setParameterValue(parameter.id, parameter.value, false);
                    if (const int index = findPublicParameterIndex(parameter.id); index >= 0)
                        listed[static_cast<size_t>(index)] = true;
                }
                baseProcessor->effectuateParameterChanges();
                if (content->customData != nullptr)
                    parseCustomDataXmlElement(content->customData.get());
                currentPresetName = file.getFileNameWithoutExtension();
            }

            // The host hears every public parameter the file set, and those it reset to their
            // defaults, so its view never keeps a stale value.
            for (int index = 0; index < parameterDescriptions.size(); ++index)
            {
                auto* description = parameterDescriptions.getUnchecked(index);
                const float now = baseProcessor->getParameterValue(description->internalId);
                if (listed[static_cast<size_t>(index)] || now != before[static_cast<size_t>(index)])
                    sendParamChangeMessageToListeners(index, description->getNormalizedParameterValue());
            }
            callListeners(-1);
            return true;
        });
}

bool BasePlugInProcessor::exportToPresetFile(const juce::File& file)
{
    return callWithoutThrowing(false,
                               [&]
                               {
                                   std::vector<PresetFile::Parameter> parameters;
                                   for (const auto* description : parameterDescriptions)
                                       parameters.push_back(
                                           {description->internalId, description->unit,
                                            baseProcessor->getParameterValue(description->internalId),
                                            description->name});
                                   auto customData = std::make_unique<juce::XmlElement>("CustomData");
                                   if (!fillCustomDataXmlElement(customData.get()))
                                       customData.reset();
                                   if (!PresetFile::write(file, parameters, std::move(customData)))
                                       return false;
                                   setCurrentPresetName(file.getFileNameWithoutExtension());
                                   return true;
                               });
}

juce::String BasePlugInProcessor::getCurrentPresetName() const
{
    const juce::ScopedLock lock(settingsLock);
    return currentPresetName;
}

void BasePlugInProcessor::setCurrentPresetName(const juce::String& name)
{
    const juce::ScopedLock lock(settingsLock);
    currentPresetName = name;
}
