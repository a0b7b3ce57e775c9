/*
 * Builds the plug-in window's shared behaviour around one processor: the constructor attaches the
 * tooltip window, restores the theme from the processor's settings file and builds the preset
 * menu. The preset menu is rebuilt from the processor's preset tree and shown asynchronously. Its
 * result goes through plugInMenuCallback either to a program change or to the save and load paths.
 * With no path given, both file paths go through choosePresetFile, whose asynchronous chooser
 * hands the picked file to importPresetFile or exportPresetFile. Theme changes are written back to
 * the settings file at once.
 */
#include "editor/BasePluginEditor.h"

#include "editor/ParameterSlider.h"

#include <utility>

const char* const BasePluginEditor::themeIdKey = "ThemeId";

namespace
{
const juce::Identifier presetFolderType("PresetFolder");
const juce::Identifier presetType("Preset");
const juce::Identifier nameProperty("Name");
const juce::Identifier indexProperty("Index");
} // namespace

BasePluginEditor::BasePluginEditor(BasePlugInProcessor* processorToEdit)
    : juce::AudioProcessorEditor(processorToEdit)
{
#if JUCE_MAC
    // On macOS the editor renders through an OpenGL context attached to it; the destructor
    // detaches it again.
    openGLContext.attachTo(*this);
#endif
    // Must be set before the settings file is read and before the preset menu is built, because
    // getSettingsFile and updatePresetMenu both go through plugInProcessor.
    plugInProcessor = processorToEdit;
    // The tooltip window belongs to this editor and shows a tip once the pointer has rested 700
    // milliseconds.
    tooltipWindow = std::make_unique<juce::TooltipWindow>(this, 700);

    // Without a settings file the dark theme is used. setTheme then writes the restored value
    // back, so an unknown stored value is kept as it was.
    auto storedTheme = simplisticDark;
    if (auto* settings = getSettingsFile())
        storedTheme = settings->getIntValue(themeIdKey, simplisticDark);
    setTheme(storedTheme);
    updatePresetMenu();
}

BasePluginEditor::~BasePluginEditor()
{
    // Released before either theme goes, so no component is left pointing at a dead theme.
    setLookAndFeel(nullptr);
    presetMenu.setLookAndFeel(nullptr);
#if JUCE_MAC
    if (openGLContext.isAttached())
        openGLContext.detach();
#endif
}

juce::PropertiesFile* BasePluginEditor::getSettingsFile() const
{
    // Null both when there is no processor and when the processor holds no properties file; every
    // caller checks for it.
    return plugInProcessor != nullptr ? plugInProcessor->propertiesFile.get() : nullptr;
}

void BasePluginEditor::setTheme(ThemeId id)
{
    // Any id but brushedSteel, an unknown one such as 7 included, selects the dark theme, while
    // themeId keeps the id itself.
    currentTheme = id == brushedSteel ? static_cast<BaseTheme*>(&steelTheme) : &darkTheme;
    setLookAndFeel(currentTheme);
    // The theme's faces reach the components through the fonts the theme hands out; the process's
    // default look-and-feel belongs to the host and every other plug-in window, so it is left alone.
    presetMenu.setLookAndFeel(currentTheme);
    themeId = id;
    if (auto* settings = getSettingsFile())
        settings->setValue(themeIdKey, static_cast<int>(id));
}

int BasePluginEditor::getControlParameterIndex(juce::Component& component)
{
    // Only a ParameterSlider knows its parameter, so a host asking which parameter a control edits
    // gets an answer for sliders alone.
    if (auto* slider = dynamic_cast<ParameterSlider*>(&component))
        return slider->getPublicParameterIndex();
    return -1;
}

void BasePluginEditor::updatePresetMenu()
{
    // The processor rescans before the menu is cleared, so the rebuilt menu follows the current
    // preset tree.
    if (plugInProcessor != nullptr)
        plugInProcessor->updatePresetTree();
    presetMenu.clear();
    if (plugInProcessor != nullptr)
    {
        for (const auto& folder : plugInProcessor->presetTree)
        {
            // Top-level folders become translated section headers rather than submenus;
            // loadPresetEntries turns the deeper folders into submenus.
            presetMenu.addSectionHeader(juce::translate(folder.getProperty(nameProperty).toString()));
            loadPresetEntries(presetMenu, folder);
        }
    }
    // The save and load items always come last and are present even without a processor.
    presetMenu.addSectionHeader(juce::translate("Saving & loading"));
    presetMenu.addItem(presetMenuSaveId, juce::translate("Save user preset file..."), true, false);
    presetMenu.addItem(presetMenuLoadId, juce::translate("Load user preset file..."), true, false);
}

void BasePluginEditor::loadPresetEntries(juce::PopupMenu& menu, const juce::ValueTree& node)
{
    for (const auto& child : node)
    {
        // Children of any other type are skipped; each nested folder level adds one more submenu
        // level.
        if (child.hasType(presetFolderType))
        {
            juce::PopupMenu folderMenu;
            loadPresetEntries(folderMenu, child);
            menu.addSubMenu(child.getProperty(nameProperty).toString(), folderMenu, true);
        }
        else if (child.hasType(presetType))
        {
            const int index = child.getProperty(indexProperty);
            // A preset with program index 3 gets id 0x2100 + 3; plugInMenuCallback subtracts the
            // same base to recover 3.
            menu.addItem(presetMenuFirstPresetId + index, child.getProperty(nameProperty).toString(), true,
                         false);
        }
    }
}

void BasePluginEditor::showPresetMenu(juce::Component* target)
{
    // The editor pointer is wrapped so the callback receives null if the editor is deleted before
    // the menu closes.
    presetMenu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(target),
                             juce::ModalCallbackFunction::forComponent(plugInMenuCallback, this));
}

void BasePluginEditor::plugInMenuCallback(int result, BasePluginEditor* editor)
{
    if (editor == nullptr)
        return;
    // A dismissed menu reports 0, which is below every id tested here and so does nothing. Save
    // and load pass an empty path so that the file chooser opens.
    if (result == presetMenuSaveId)
        editor->savePresetFile({});
    else if (result == presetMenuLoadId)
        editor->loadPresetFile({});
    else if (result >= presetMenuFirstPresetId && editor->plugInProcessor != nullptr)
        editor->plugInProcessor->setCurrentProgram(result - presetMenuFirstPresetId);
}

void BasePluginEditor::loadPresetFile(const juce::String& path)
{
    // A non-empty path is imported at once; only an empty one opens the chooser.
    if (path.isNotEmpty())
    {
        importPresetFile(juce::File(path));
        return;
    }
    choosePresetFile(juce::translate("Please select the preset file you want to import..."),
                     juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                     [this](const juce::File& file) { importPresetFile(file); });
}

void BasePluginEditor::savePresetFile(const juce::String& path)
{
    if (path.isNotEmpty())
    {
        exportPresetFile(juce::File(path));
        return;
    }
    choosePresetFile(juce::translate("Please choose a file name for the preset file you want to export..."),
                     juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                         juce::FileBrowserComponent::warnAboutOverwriting,
                     [this](const juce::File& file) { exportPresetFile(file); });
}

void BasePluginEditor::importPresetFile(const juce::File& file)
{
    if (plugInProcessor == nullptr)
        return;
    // The undo state is recorded before the import so that undoing returns to the settings in
    // place before the file was read. It is recorded even when the import then fails.
    plugInProcessor->addUndoState();
    // The controls follow through the processor's parameterChanged(-1); a file that does not
    // import leaves the settings as they were and needs no message.
    [[maybe_unused]] const bool imported = plugInProcessor->importFromPresetFile(file);
}

void BasePluginEditor::exportPresetFile(const juce::File& file)
{
    // A failed export leaves the editor unchanged: the preset name, the controls and the menu are
    // updated only after exportToPresetFile succeeds.
    if (plugInProcessor == nullptr || !plugInProcessor->exportToPresetFile(file))
        return;
    // The file name without its extension becomes the preset name, so exporting to Bright.xml
    // names the preset Bright.
    plugInProcessor->setCurrentPresetName(file.getFileNameWithoutExtension());
    updateParameterControls();
    updatePresetMenu();
}

void BasePluginEditor::choosePresetFile(const juce::String& title, int chooserFlags,
                                        std::function<void(const juce::File&)> onChosen)
{
    if (plugInProcessor == nullptr)
        return;
    // Plug-ins may not run modal loops inside a host, so the chooser reports back asynchronously;
    // the safe pointer drops the answer when the editor has closed meanwhile.
    fileChooser = std::make_unique<juce::FileChooser>(title, plugInProcessor->userPresetFolder, "*.xml", true,
                                                      false, this);
    // The chooser is kept in a member so that it stays alive while the asynchronous dialog is
    // open; a later call replaces it.
    fileChooser->launchAsync(chooserFlags,
                             [safeThis = juce::Component::SafePointer<BasePluginEditor>(this),
                              onChosen = std::move(onChosen)](const juce::FileChooser& chooser)
                             {
                                 const auto file = chooser.getResult();
                                 // An empty File is what the chooser gives back when the user
                                 // cancels, so onChosen never receives one.
                                 if (safeThis == nullptr || file == juce::File())
                                     return;
                                 onChosen(file);
                             });
}
