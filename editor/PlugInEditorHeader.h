#pragma once

#include "themes/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BasePluginEditor;
class BasePlugInProcessor;

// The bar across the top of the plug-in window: the maker's logo and the plug-in's title (painted
// by the theme), the current preset's name with buttons to step through the programs and to open
// the preset menu, undo and redo, the settings slots A and B with copying between them, and the
// plug-in menu (help, themes, about).
//
// Attach it to its editor and processor before it is painted. Message thread only.
class PlugInEditorHeader : public juce::Component, public juce::Button::Listener
{
public:
    // Told of plug-in menu commands that the header does not handle itself.
    class MenuListener
    {
    public:
        virtual ~MenuListener() = default;
        virtual void menuCommand(int id) = 0;
    };

    // An extra item of the plug-in menu.
    struct MenuCommand
    {
        juce::String text;
        bool enabled = true;
        bool ticked = false;
    };

    static constexpr int menuAboutId = 0x2001;
    static constexpr int menuHelpId = 0x2002;
    static constexpr int menuDarkThemeId = 0x2020;
    static constexpr int menuSteelThemeId = 0x2021;

    // Height of the bar that the theme paints; a soft shadow runs below it to headerShadowBottom.
    static constexpr int barHeight = 40;
    static constexpr int headerShadowBottom = 46;

    // The page the logo opens.
    static const char* const makerWebPage;

    // Embedded SVG drawings, drawn in opaque black so that the icon buttons recolour them.
    static const char* const undo_svg;
    static const int undo_svgSize;
    static const char* const redo_svg;
    static const int redo_svgSize;
    static const char* const arrowLeft_svg;
    static const int arrowLeft_svgSize;
    static const char* const arrowRight_svg;
    static const int arrowRight_svgSize;
    static const char* const menu_svg;
    static const int menu_svgSize;
    static const char* const copyRight_svg;
    static const int copyRight_svgSize;
    static const char* const copyLeft_svg;
    static const int copyLeft_svgSize;
    static const char* const veskDigitalLogo_svg;
    static const int veskDigitalLogo_svgSize;

    PlugInEditorHeader();
    ~PlugInEditorHeader() override;

    // Binds the header once. Copies the current settings into the alternate slot, so that B starts
    // out equal to A with A active.
    void attach(BasePluginEditor* editor, BasePlugInProcessor* processor);
    // Shows the processor's current preset name.
    void updatePresetName();
    // Places the preset controls after the title, whose width the theme reports.
    void updateLayout();
    // Rebuilds the plug-in menu, ticking the active theme.
    void updatePlugInMenu();
    // The plug-in menu's result; header is null when the header is gone by the time it closes.
    static void plugInMenuCallback(int result, PlugInEditorHeader* header);
    // Opens the about box in its own window, centred on the editor.
    void showAboutDialog();

    virtual void onMenuCommand(int id);
    // Passes a command the header does not handle to the menu listeners, the last added first.
    virtual void customMenuCommand(int id);

    void addMenuListener(MenuListener* listener);
    void removeMenuListener(MenuListener* listener);
    // Adds or replaces an extra plug-in menu item under id.
    void setMenuCommand(int id, const MenuCommand& command);

    const juce::PopupMenu& getPlugInMenu() const { return plugInMenu; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    static std::unique_ptr<juce::Drawable> createDrawing(const char* data, int size);
    void setCopyIcon(bool towardsB);
    // Swaps the current settings with the alternate slot when the other slot is the active one.
    void switchToSlot(bool slotA);
    float titleWidth() const;

    juce::Array<MenuListener*> menuListeners;
    BasePluginEditor* editor = nullptr;
    BasePlugInProcessor* plugInProcessor = nullptr;
    bool helpMenuEnabled = true;
    int titleOffset = 0;
    juce::PopupMenu plugInMenu;
    bool themeMenuEnabled = true;
    juce::HashMap<int, MenuCommand> menuCommands;
    std::unique_ptr<IconButton> undoButton;
    std::unique_ptr<IconButton> redoButton;
    std::unique_ptr<juce::TextButton> aSettingsButton;
    std::unique_ptr<juce::TextButton> bSettingsButton;
    std::unique_ptr<IconButton> copyButton;
    std::unique_ptr<IconButton> menuButton;
    std::unique_ptr<IconButton> nextPresetButton;
    std::unique_ptr<IconButton> previousPresetButton;
    std::unique_ptr<juce::TextButton> currentPresetButton;
    std::unique_ptr<juce::DrawableButton> logoButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlugInEditorHeader)
};
