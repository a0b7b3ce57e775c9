/*
 * Builds the header's buttons, lays them out, paints its bar and shadow, and sends every click
 * through buttonClicked to the processor, the editor or the plug-in menu. The constructor creates
 * each button with the header as its listener and loads its icon from embedded SVG data. attach
 * then binds the editor and processor, which most handlers check for null before using. Layout
 * runs in two passes: resized places the buttons against the right edge, then updateLayout moves
 * the previous-preset button and the preset name to sit after the theme's title. The plug-in menu
 * is rebuilt each time it is shown, and its result comes back later through plugInMenuCallback.
 */
#include "editor/PlugInEditorHeader.h"

#include "editor/AboutDialog.h"
#include "editor/BasePluginEditor.h"
#include "processor/BasePluginProcessor.h"
#include "themes/BaseTheme.h"

#include "KorvelBinaryData.h"

const char* const PlugInEditorHeader::makerWebPage = "https://www.veskdigital.com";

const char* const PlugInEditorHeader::undo_svg = KorvelBinaryData::undo_svg;
const int PlugInEditorHeader::undo_svgSize = KorvelBinaryData::undo_svgSize;
const char* const PlugInEditorHeader::redo_svg = KorvelBinaryData::redo_svg;
const int PlugInEditorHeader::redo_svgSize = KorvelBinaryData::redo_svgSize;
const char* const PlugInEditorHeader::arrowLeft_svg = KorvelBinaryData::arrowLeft_svg;
const int PlugInEditorHeader::arrowLeft_svgSize = KorvelBinaryData::arrowLeft_svgSize;
const char* const PlugInEditorHeader::arrowRight_svg = KorvelBinaryData::arrowRight_svg;
const int PlugInEditorHeader::arrowRight_svgSize = KorvelBinaryData::arrowRight_svgSize;
const char* const PlugInEditorHeader::menu_svg = KorvelBinaryData::menu_svg;
const int PlugInEditorHeader::menu_svgSize = KorvelBinaryData::menu_svgSize;
const char* const PlugInEditorHeader::copyRight_svg = KorvelBinaryData::copyRight_svg;
const int PlugInEditorHeader::copyRight_svgSize = KorvelBinaryData::copyRight_svgSize;
const char* const PlugInEditorHeader::copyLeft_svg = KorvelBinaryData::copyLeft_svg;
const int PlugInEditorHeader::copyLeft_svgSize = KorvelBinaryData::copyLeft_svgSize;
const char* const PlugInEditorHeader::veskDigitalLogo_svg = KorvelBinaryData::veskDigitalLogo_svg;
const int PlugInEditorHeader::veskDigitalLogo_svgSize = KorvelBinaryData::veskDigitalLogo_svgSize;

namespace
{
// Every header button sits 8 px below the top and is 24 px high; all but the 32 px menu button are
// also 24 px wide.
constexpr int buttonTop = 8;
constexpr int buttonSize = 24;
// Title width assumed when the look-and-feel is not a theme or no processor is attached.
constexpr int fallbackTitleWidth = 120;

// The caller owns the button through the returned pointer; parent only shows it. IconButton's
// constructor takes a second string, so it gets the name and an empty string, while other types
// get the name alone.
template <typename ButtonType>
std::unique_ptr<ButtonType> makeButton(juce::Component& parent, juce::Button::Listener& listener,
                                       const juce::String& name, const juce::String& tooltip,
                                       const juce::String& text, int connectedEdges)
{
    std::unique_ptr<ButtonType> button;
    if constexpr (std::is_same_v<ButtonType, IconButton>)
        button = std::make_unique<IconButton>(name, juce::String());
    else
        button = std::make_unique<ButtonType>(name);
    parent.addAndMakeVisible(*button);
    button->setTooltip(juce::translate(tooltip));
    button->setButtonText(juce::translate(text));
    button->setConnectedEdges(connectedEdges);
    button->addListener(&listener);
    return button;
}
} // namespace

PlugInEditorHeader::PlugInEditorHeader()
{
    using B = juce::Button;
    undoButton =
        makeButton<IconButton>(*this, *this, "undoButton", "Undo last changes", "<-", B::ConnectedOnRight);
    redoButton = makeButton<IconButton>(*this, *this, "redoButton", "Redo changes", "->", B::ConnectedOnLeft);
    aSettingsButton = makeButton<juce::TextButton>(*this, *this, "aSettingsButton", "Load A settings", "A",
                                                   B::ConnectedOnRight);
    bSettingsButton = makeButton<juce::TextButton>(*this, *this, "bSettingsButton", "Load B settings", "B",
                                                   B::ConnectedOnLeft);
    copyButton = makeButton<IconButton>(*this, *this, "copyButton", "Copy settings", "->",
                                        B::ConnectedOnLeft | B::ConnectedOnRight);
    menuButton = makeButton<IconButton>(*this, *this, "menuButton", "Display menu", ":=", 0);
    nextPresetButton = makeButton<IconButton>(*this, *this, "nextPresetButton", "Load next preset", "->",
                                              B::ConnectedOnLeft);
    previousPresetButton = makeButton<IconButton>(*this, *this, "previousPresetButton",
                                                  "Load previous preset", "<-", B::ConnectedOnRight);
    currentPresetButton =
        makeButton<juce::TextButton>(*this, *this, "currentPresetButton", "Show available presets", "Default",
                                     B::ConnectedOnLeft | B::ConnectedOnRight);
    // The logo has no text. Its image is scaled to fit the 80 px by barHeight area that resized
    // gives it.
    logoButton = std::make_unique<juce::DrawableButton>(juce::String(), juce::DrawableButton::ImageFitted);
    addAndMakeVisible(*logoButton);
    logoButton->setName("logoButton");

    // setSize runs resized, which dereferences every button, so all of them must exist by this
    // line. With no processor yet, updateLayout uses the fallback title width.
    setSize(800, 200);
    // Exactly one of A and B stays toggled; switchToSlot reads this toggle to decide whether a
    // click switches slots.
    aSettingsButton->setToggleState(true, juce::dontSendNotification);

    previousPresetButton->setIcon(createDrawing(arrowLeft_svg, arrowLeft_svgSize));
    nextPresetButton->setIcon(createDrawing(arrowRight_svg, arrowRight_svgSize));
    undoButton->setIcon(createDrawing(undo_svg, undo_svgSize));
    redoButton->setIcon(createDrawing(redo_svg, redo_svgSize));
    setCopyIcon(true);
    menuButton->setIcon(createDrawing(menu_svg, menu_svgSize));
    // createFromImageData gives null for data it cannot parse, so the logo images are set only
    // when parsing succeeds.
    if (auto logo = createDrawing(veskDigitalLogo_svg, veskDigitalLogo_svgSize))
        logoButton->setImages(logo.get());
    logoButton->addListener(this);

    // Clicks on the header's own area pass through to whatever lies below it, while its child
    // buttons still receive theirs.
    setInterceptsMouseClicks(false, true);
}

// The buttons are released here, in creation order, while the header's other members still exist.
PlugInEditorHeader::~PlugInEditorHeader()
{
    undoButton.reset();
    redoButton.reset();
    aSettingsButton.reset();
    bSettingsButton.reset();
    copyButton.reset();
    menuButton.reset();
    nextPresetButton.reset();
    previousPresetButton.reset();
    currentPresetButton.reset();
    logoButton.reset();
}

std::unique_ptr<juce::Drawable> PlugInEditorHeader::createDrawing(const char* data, int size)
{
    return juce::Drawable::createFromImageData(data, static_cast<size_t>(size));
}

void PlugInEditorHeader::setCopyIcon(bool towardsB)
{
    copyButton->setIcon(towardsB ? createDrawing(copyRight_svg, copyRight_svgSize)
                                 : createDrawing(copyLeft_svg, copyLeft_svgSize));
}

// The menu is rebuilt so that the about item carries the processor's name. The layout is redone
// because the title width depends on the processor's short name.
void PlugInEditorHeader::attach(BasePluginEditor* newEditor, BasePlugInProcessor* processor)
{
    editor = newEditor;
    plugInProcessor = processor;
    if (plugInProcessor != nullptr)
    {
        plugInProcessor->copyToAlternate();
        currentPresetButton->setButtonText(plugInProcessor->getCurrentPresetName());
    }
    updatePlugInMenu();
    updateLayout();
}

void PlugInEditorHeader::updatePresetName()
{
    if (plugInProcessor != nullptr)
        currentPresetButton->setButtonText(plugInProcessor->getCurrentPresetName());
}

// The width is the theme's measure of the processor's short name. It falls back to 120 when the
// look-and-feel is not a BaseTheme or no processor is attached.
float PlugInEditorHeader::titleWidth() const
{
    auto* theme = dynamic_cast<BaseTheme*>(&getLookAndFeel());
    if (theme == nullptr || plugInProcessor == nullptr)
        return static_cast<float>(fallbackTitleWidth);
    return theme->getTitleWidth(plugInProcessor->getShortName());
}

// Positions count back from the right edge. For w = 800: next 584, undo 624, redo 648, A 680, copy
// 704, B 728, menu 760 to 792. The previous and current preset positions set here are fixed ones;
// updateLayout replaces them right after.
void PlugInEditorHeader::resized()
{
    const int w = getWidth();
    undoButton->setBounds(w - 176, buttonTop, buttonSize, buttonSize);
    redoButton->setBounds(w - 152, buttonTop, buttonSize, buttonSize);
    aSettingsButton->setBounds(w - 120, buttonTop, buttonSize, buttonSize);
    copyButton->setBounds(w - 96, buttonTop, buttonSize, buttonSize);
    bSettingsButton->setBounds(w - 72, buttonTop, buttonSize, buttonSize);
    menuButton->setBounds(w - 40, buttonTop, 32, buttonSize);
    nextPresetButton->setBounds(w - 216, buttonTop, buttonSize, buttonSize);
    previousPresetButton->setBounds(304, buttonTop, buttonSize, buttonSize);
    currentPresetButton->setBounds(328, buttonTop, w - 544, buttonSize);
    logoButton->setBounds(8, 0, 80, barHeight);
    updateLayout();
}

// The current preset button always ends at w - 216, which is where next-preset begins. For
// example, with t = 120, titleOffset 0 and w = 800: previous sits at 272, and current starts at
// 296 with width 288, ending at 584. A wider title shrinks the preset name.
void PlugInEditorHeader::updateLayout()
{
    // The preset controls start after the title and end where the next-preset button begins.
    const int t = static_cast<int>(titleWidth());
    const int start = t + titleOffset;
    previousPresetButton->setBounds(start + 152, buttonTop, buttonSize, buttonSize);
    currentPresetButton->setBounds(start + 176, buttonTop, getWidth() - start - 392, buttonSize);
}

// Both gradient points share the x centre, so the shadow fades vertically, from translucent black
// at barHeight to transparent at headerShadowBottom.
void PlugInEditorHeader::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const auto centre = static_cast<float>(w / 2);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0x32000000), centre, static_cast<float>(barHeight),
                                           juce::Colours::transparentBlack, centre,
                                           static_cast<float>(headerShadowBottom), false));
    g.fillRect(0, barHeight, w, headerShadowBottom - barHeight);

    // A theme paints the bar with the title; any other look-and-feel gets a plain white bar
    // without a title.
    if (auto* theme = dynamic_cast<BaseTheme*>(&getLookAndFeel()))
    {
        theme->paintHeaderBackground(
            g, w, barHeight, plugInProcessor != nullptr ? plugInProcessor->getShortName() : juce::String());
    }
    else
    {
        g.setColour(juce::Colours::white);
        g.fillRect(0, 0, w, barHeight);
    }
}

void PlugInEditorHeader::buttonClicked(juce::Button* button)
{
    // The logo, menu and preset-list buttons work without a processor, so they are handled before
    // the processor null check below.
    if (button == logoButton.get())
    {
        juce::URL(makerWebPage).launchInDefaultBrowser();
        return;
    }
    if (button == menuButton.get())
    {
        updatePlugInMenu();
        // forComponent hands the callback a pointer that becomes null if the header is deleted
        // before the menu closes.
        plugInMenu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(menuButton.get()),
                                 juce::ModalCallbackFunction::forComponent(plugInMenuCallback, this));
        return;
    }
    if (button == currentPresetButton.get())
    {
        if (editor != nullptr)
            editor->showPresetMenu(currentPresetButton.get());
        return;
    }
    if (plugInProcessor == nullptr)
        return;

    if (button == undoButton.get())
        plugInProcessor->undo();
    else if (button == redoButton.get())
        plugInProcessor->redo();
    else if (button == aSettingsButton.get() || button == bSettingsButton.get())
        switchToSlot(button == aSettingsButton.get());
    else if (button == copyButton.get())
        plugInProcessor->copyToAlternate();
    else if (button == nextPresetButton.get() || button == previousPresetButton.get())
    {
        // Stepping wraps around. With n = 5, next from 4 gives 0, and previous from 0 gives (5 + 0
        // - 1) % 5 = 4. Returning on n < 1 avoids a modulo by zero.
        const int n = plugInProcessor->getNumPrograms();
        if (n < 1)
            return;
        const int current = plugInProcessor->getCurrentProgram();
        const int next = button == nextPresetButton.get() ? (current + 1) % n : (n + current - 1) % n;
        plugInProcessor->setCurrentProgram(next);
    }
}

// Example: with A active, clicking B finds A toggled and swaps; clicking A finds B untoggled and
// returns. Afterwards the copy icon points from the active slot to the other. The caller has
// already checked plugInProcessor for null.
void PlugInEditorHeader::switchToSlot(bool slotA)
{
    // A click alone never toggles a slot: only a switch from the other, active slot does.
    if (!(slotA ? bSettingsButton : aSettingsButton)->getToggleState())
        return;
    plugInProcessor->switchToAlternateSettings();
    aSettingsButton->setToggleState(slotA, juce::dontSendNotification);
    bSettingsButton->setToggleState(!slotA, juce::dontSendNotification);
    setCopyIcon(slotA);
}

// Extra commands come first, in the hash map's own order, not the order they were set. An extra
// command whose id equals a built-in id is handled as the built-in one by plugInMenuCallback.
void PlugInEditorHeader::updatePlugInMenu()
{
    plugInMenu.clear();
    plugInMenu.setLookAndFeel(&getLookAndFeel());
    if (menuCommands.size() > 0)
    {
        for (juce::HashMap<int, MenuCommand>::Iterator i(menuCommands); i.next();)
            plugInMenu.addItem(i.getKey(), i.getValue().text, i.getValue().enabled, i.getValue().ticked);
        plugInMenu.addSeparator();
    }
    if (helpMenuEnabled)
        plugInMenu.addItem(menuHelpId, juce::translate("Help..."), true, false);
    plugInMenu.addSeparator();
    if (themeMenuEnabled)
    {
        // With no editor, the dark theme is shown ticked.
        const auto theme = editor != nullptr ? editor->getTheme() : BasePluginEditor::simplisticDark;
        juce::PopupMenu themes;
        themes.addItem(menuDarkThemeId, juce::translate("Simplistic dark"), true,
                       theme == BasePluginEditor::simplisticDark);
        themes.addItem(menuSteelThemeId, juce::translate("Brushed steel"), true,
                       theme == BasePluginEditor::brushedSteel);
        plugInMenu.addSubMenu(juce::translate("Themes"), themes);
    }
    const auto name = plugInProcessor != nullptr ? plugInProcessor->getName() : juce::String();
    plugInMenu.addItem(menuAboutId, juce::translate("About") + " " + name + "...", true, false);
}

// Any result not matched below goes to the menu listeners, and that includes 0.
void PlugInEditorHeader::plugInMenuCallback(int result, PlugInEditorHeader* header)
{
    if (header == nullptr)
        return;
    switch (result)
    {
    case menuAboutId:
        header->showAboutDialog();
        break;
    case menuHelpId:
        if (header->plugInProcessor != nullptr)
            header->plugInProcessor->showHelp();
        break;
    case menuDarkThemeId:
    case menuSteelThemeId:
        if (header->editor != nullptr)
            header->editor->setTheme(result == menuSteelThemeId ? BasePluginEditor::brushedSteel
                                                                : BasePluginEditor::simplisticDark);
        // Rebuilding ticks the newly chosen theme and gives the menu the current look-and-feel.
        header->updatePlugInMenu();
        break;
    default:
        header->customMenuCommand(result);
        break;
    }
}

// The dialog window owns the about content once launched. It is centred on the editor and kept
// above other windows.
void PlugInEditorHeader::showAboutDialog()
{
    const auto name = plugInProcessor != nullptr ? plugInProcessor->getName() : juce::String();
    auto dialog = std::make_unique<AboutDialog>();
    if (plugInProcessor != nullptr)
        dialog->setPlugInName(plugInProcessor->getShortName());

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = juce::translate("About") + " " + name;
    options.content.setOwned(dialog.release());
    options.componentToCentreAround = getParentComponent();
    options.dialogBackgroundColour = juce::Colours::white;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
    if (auto* window = options.launchAsync())
        window->setAlwaysOnTop(true);
}

// Does nothing here; subclasses may override it.
void PlugInEditorHeader::onMenuCommand(int) {}

// Example: listeners 0 to 2, and listener 2 removes itself and listener 1 while being told. The
// next index, 1, is clamped to size - 1 = 0, so listener 0 is still told once, and the loop then
// ends.
void PlugInEditorHeader::customMenuCommand(int id)
{
    // A listener may remove itself (or others) while it is told, so the position is re-clamped.
    for (int i = menuListeners.size(); --i >= 0;)
    {
        i = juce::jmin(i, menuListeners.size() - 1);
        if (i < 0)
            break;
        menuListeners.getUnchecked(i)->menuCommand(id);
    }
}

// Null pointers are ignored and duplicates are not added, so each listener hears a command at most
// once.
void PlugInEditorHeader::addMenuListener(MenuListener* listener)
{
    if (listener != nullptr)
        menuListeners.addIfNotAlreadyThere(listener);
}

void PlugInEditorHeader::removeMenuListener(MenuListener* listener)
{
    menuListeners.removeFirstMatchingValue(listener);
}

// Setting an id that already exists replaces its text, enabled and ticked state. The change
// appears the next time the menu is rebuilt.
void PlugInEditorHeader::setMenuCommand(int id, const MenuCommand& command)
{
    menuCommands.set(id, command);
}
