// Presets and programs of BasePlugInProcessor.

#include "processor/AudioThreadMark.h"
#include "processor/BasePluginProcessor.h"
#include "processor/NoThrow.h"
#include "processor/PlugInFolders.h"
#include "processor/PresetFile.h"

// Takes the factory folder from the current bundle folder and the user folder from the user
// library, the company name and the plug-in name, then hands both to the two-folder overload.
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
    // The relay is made only on the first call; later calls keep it and its callback.
    if (programRelay == nullptr)
        programRelay = std::make_unique<MessageThreadRelay>(
            [this]
            {
                // Reading and clearing the request in one step means only the last index asked for
                // is loaded. If the audio thread asks for 3 and then 5 before the message thread
                // runs, only 5 is loaded, and a second trigger finds nothing to do.
                const int index = requestedProgram.exchange(noProgramRequested);
                if (index != noProgramRequested)
                    selectProgram(index);
            });
    factoryPresetFolder = factoryFolder;
    userPresetFolder = userFolder;
    // Without it the user could not save presets from the editor; a failure only means that.
    userPresetFolder.createDirectory();
    // A fresh root replaces any earlier tree before the scan fills it.
    presetTree = juce::ValueTree(PresetScanner::rootType);
    updatePresetTree();

    // No preset is loaded: the engine defaults stand, and the Reset preset's name labels them.
    const juce::ScopedLock lock(settingsLock);
    // The program index is set to the Reset preset even when the list is too short to hold it; the
    // name is only taken when the index lies inside the list.
    currentProgram = resetPresetIndex;
    if (juce::isPositiveAndBelow(resetPresetIndex, presets.size()))
        currentPresetName = presets.getReference(resetPresetIndex).name;
}

void BasePlugInProcessor::updatePresetTree()
{
    // Scanning fills the preset list and the Reset index, which the program methods read under the
    // same lock; a scan that throws leaves whatever it had reached.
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
    // nextIndex is the caller's counter and is passed on by reference.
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
    // With no preset files, hosts still see one program.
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
            // Program changes within 200 ms of a host state restore are ignored, so the restored
            // settings are not overwritten at once. For example, a restore stamped at 10000 ms
            // followed by a call at 10150 ms gives 150 < 200, so the call returns.
            if (juce::Time::getMillisecondCounter() - stateRestoreTime.load() < 200)
                return;
            if (AudioThreadMark::isCurrentThreadMarked())
            {
                // The audio thread may not read files, allocate or call the host: the message
                // thread loads the last program asked for.
                requestedProgram = index;
                // Before initializePresetHandling has made the relay, the request is only stored.
                if (programRelay != nullptr)
                    programRelay->trigger();
                return;
            }
            selectProgram(index);
        });
}

void BasePlugInProcessor::selectProgram(int index)
{
    callWithoutThrowing(
        [&]
        {
            // The snapshot is taken before the program changes, so undo returns to the settings
            // the user had.
            addUndoState();
            juce::String path;
            {
                const juce::ScopedLock lock(settingsLock);
                currentProgram = index;
                // Only the path is copied under the lock; applyPresetFile takes the lock again
                // itself.
                path = presets[index].path;
            }
            // The listeners hear -1 once for the import and once for the program change, as each
            // of them tells.
            if (path.isNotEmpty() && applyPresetFile(juce::File(path)))
                callListeners(-1);
            // Listeners are told even when there was no file to load or it failed to load, because
            // the current program index has changed anyway.
            tellOfNewSettings();
        });
}

const juce::String BasePlugInProcessor::getProgramName(int index)
{
    // Any exception gives an empty name.
    return callWithoutThrowing(juce::String(),
                               [&]
                               {
                                   const juce::ScopedLock lock(settingsLock);
                                   return presets[index].name;
                               });
}

// Program names are not renamable here; they come from the preset list.
void BasePlugInProcessor::changeProgramName(int, const juce::String&) {}

// Unlike selectProgram, importing a file adds no undo state and leaves the current program index
// as it was.
bool BasePlugInProcessor::importFromPresetFile(const juce::File& file)
{
    return callWithoutThrowing(false,
                               [&]
                               {
                                   if (!applyPresetFile(file))
                                       return false;
                                   tellOfNewSettings();
                                   return true;
                               });
}

bool BasePlugInProcessor::applyPresetFile(const juce::File& file)
{
    // Parsed completely before anything changes; ids the engine lacks are skipped.
    const auto content = PresetFile::read(file, [this](int id) { return isEngineParameter(id); });
    // An unreadable file returns false with every setting untouched.
    if (!content)
        return false;

    const juce::ScopedLock lock(settingsLock);
    // Values are set without effect one by one, then applied together once. Excluded ids are never
    // taken from a file.
    clearSettings();
    for (const auto& parameter : content->parameters)
        if (!excludedParameterIds.contains(parameter.id))
            baseProcessor->setParameterValue(parameter.id, parameter.value, false);
    baseProcessor->effectuateParameterChanges();
    if (content->customData != nullptr)
        parseCustomDataXmlElement(content->customData.get());
    // For example, a file named "Warm Room" with any extension becomes the preset name "Warm
    // Room".
    currentPresetName = file.getFileNameWithoutExtension();
    return true;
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
                                   // When there is no custom data to write, the file is written
                                   // without a CustomData element.
                                   if (!fillCustomDataXmlElement(customData.get()))
                                       customData.reset();
                                   if (!PresetFile::write(file, parameters, std::move(customData)))
                                       return false;
                                   // The name changes only after the file has been written.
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
