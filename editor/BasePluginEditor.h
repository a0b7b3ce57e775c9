#pragma once

#include "processor/BasePluginProcessor.h"
#include "themes/DarkTheme.h"
#include "themes/SteelTheme.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

#if JUCE_MAC
#include <juce_opengl/juce_opengl.h>
#endif

// The product-independent part of the plug-in window: owns both themes and installs the one the
// settings file names ("ThemeId"), owns the tooltip window, and owns the preset menu built from the
// processor's preset tree together with the items that import and export user preset files.
//
// The processor outlives the editor. Everything here runs on the message thread.
class BasePluginEditor : public juce::AudioProcessorEditor
{
public:
    // Stored as a plain integer: a value written by a later version survives a round trip through
    // this one (it shows the dark theme but is kept).
    using ThemeId = std::int32_t;
    static constexpr ThemeId simplisticDark = 0;
    static constexpr ThemeId brushedSteel = 1;

    // Settings-file key of the chosen theme.
    static const char* const themeIdKey;

    // Preset menu command ids; a preset's item is presetMenuFirstPresetId + its program number.
    static constexpr int presetMenuSaveId = 0x2010;
    static constexpr int presetMenuLoadId = 0x2011;
    static constexpr int presetMenuFirstPresetId = 0x2100;

    explicit BasePluginEditor(BasePlugInProcessor* processorToEdit);
    ~BasePluginEditor() override;

    // Installs the steel theme for brushedSteel and the dark theme for any other value, and stores
    // the value in the settings file as it is.
    virtual void setTheme(ThemeId id);
    ThemeId getTheme() const { return themeId; }
    BaseTheme* getCurrentTheme() const { return currentTheme; }

    // Refreshes every control from the engine; the product editor fills it in.
    virtual void updateParameterControls() {}

    // The public parameter index of a ParameterSlider, -1 for any other component.
    int getControlParameterIndex(juce::Component& component) override;

    // Rescans the processor's presets and rebuilds the preset menu.
    void updatePresetMenu();
    // Appends node's subfolders as submenus and its presets as items.
    static void loadPresetEntries(juce::PopupMenu& menu, const juce::ValueTree& node);
    // Shows the menu as last built, below target; its result arrives in plugInMenuCallback.
    void showPresetMenu(juce::Component* target);
    // The preset menu's result; editor is null when the editor closed while the menu was open.
    static void plugInMenuCallback(int result, BasePluginEditor* editor);

    // Imports a preset file (recording an undo state first). An empty path lets the user pick one;
    // a cancelled choice changes nothing.
    void loadPresetFile(const juce::String& path);
    // Exports the current settings. An empty path lets the user pick the file. On success the file
    // becomes the current preset and the preset menu is rebuilt.
    void savePresetFile(const juce::String& path);

    const juce::PopupMenu& getPresetMenu() const { return presetMenu; }

protected:
    // The processor's settings file; null when it could not be opened.
    juce::PropertiesFile* getSettingsFile() const;

#if JUCE_MAC
    juce::OpenGLContext openGLContext;
#endif
    BasePlugInProcessor* plugInProcessor = nullptr;
    BaseTheme* currentTheme = nullptr;
    SteelTheme steelTheme;
    DarkTheme darkTheme;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    juce::PopupMenu presetMenu;
    ThemeId themeId = simplisticDark;

private:
    void importPresetFile(const juce::File& file);
    void exportPresetFile(const juce::File& file);
    // Starts an asynchronous file chooser; onChosen runs only when the user picked a file and the
    // editor still exists.
    void choosePresetFile(const juce::String& title, int chooserFlags,
                          std::function<void(const juce::File&)> onChosen);

    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BasePluginEditor)
};
