/*
 * Lists the sample controls of the theme gallery, each with a name, a size and a factory that
 * builds a fresh component in a given state. The helpers make, iconButton, slider and scrollBar
 * produce these factories. Local classes cover the controls that need a model, columns or their
 * own painting. The list is built once, on the first call, and returned by reference, while its
 * factories run each time a control is needed.
 */
#include "tools/theme-gallery/GalleryControls.h"

#include "themes/FontAwesome.h"
#include "themes/IconButton.h"

namespace
{
// The setup callable is copied into the factory. Each call default-constructs a ComponentType,
// runs setup on it and returns it as a base-class pointer.
template <typename ComponentType, typename Setup>
std::function<std::unique_ptr<juce::Component>()> make(Setup setup)
{
    return [setup]
    {
        auto component = std::make_unique<ComponentType>();
        setup(*component);
        return std::unique_ptr<juce::Component>(std::move(component));
    };
}

// The text pointer is captured as is, so it must outlive the factory; the callers pass string
// literals.
std::function<std::unique_ptr<juce::Component>()> iconButton(IconButton::ButtonStyle style, const char* text)
{
    return [style, text]
    {
        auto button = std::make_unique<IconButton>("icon", "");
        // Every icon button shows the same glyph; only the style and text differ.
        button->setIconFromFontAwesome(juce::String(FontAwesomeIcons::UNDO));
        button->setButtonText(text);
        button->setButtonStyle(style);
        return std::unique_ptr<juce::Component>(std::move(button));
    };
}

std::function<std::unique_ptr<juce::Component>()> slider(juce::Slider::SliderStyle style, double value)
{
    return [style, value]
    {
        auto s = std::make_unique<juce::Slider>(style, juce::Slider::NoTextBox);
        s->setRange(0.0, 1.0);
        // The two-value style always shows 0.25 to 0.75 and ignores value. dontSendNotification
        // keeps listeners quiet while the state is set.
        if (style == juce::Slider::TwoValueHorizontal)
            s->setMinAndMaxValues(0.25, 0.75, juce::dontSendNotification);
        else
            s->setValue(value, juce::dontSendNotification);
        return std::unique_ptr<juce::Component>(std::move(s));
    };
}

std::function<std::unique_ptr<juce::Component>()> scrollBar(bool vertical)
{
    return [vertical]
    {
        auto bar = std::make_unique<juce::ScrollBar>(vertical);
        bar->setRangeLimits(0.0, 100.0);
        // The thumb covers 20 to 30 of the 0 to 100 range, a tenth of the track.
        bar->setCurrentRange(20.0, 30.0);
        return std::unique_ptr<juce::Component>(std::move(bar));
    };
}

// Supplies menu names only, with empty menus and no action on selection: enough for the bar to
// draw.
class GalleryMenuModel : public juce::MenuBarModel
{
public:
    juce::StringArray getMenuBarNames() override { return {"File", "Edit", "Help"}; }
    juce::PopupMenu getMenuForIndex(int, const juce::String&) override { return {}; }
    void menuItemSelected(int, int) override {}
};

class MenuBar : public juce::MenuBarComponent
{
public:
    MenuBar() { setModel(&model); }
    // The model member is destroyed before the base-class destructor runs, so the base is detached
    // from it first.
    ~MenuBar() override { setModel(nullptr); }

private:
    GalleryMenuModel model;
};

// A popup menu's look, drawn through the look-and-feel as the framework's menu window does.
class PopupMenuPicture : public juce::Component
{
public:
    void paint(juce::Graphics& g) override
    {
        auto& lf = getLookAndFeel();
        lf.drawPopupMenuBackground(g, getWidth(), getHeight());
        // An empty string marks a separator. In the JUCE call below, row 1 is drawn highlighted
        // and with a submenu arrow, and row 0 is drawn ticked.
        const char* items[] = {"Reset", "Loud drums", "", "Save preset..."};
        auto area = getLocalBounds().reduced(0, 2);
        int index = 0;
        for (auto* item : items)
        {
            const bool separator = *item == 0;
            // The rows take 22 + 22 + 8 + 22 = 74 px, plus the 4 px margin, fitting the 84 px
            // height given in the list.
            const auto row = area.removeFromTop(separator ? 8 : 22);
            lf.drawPopupMenuItem(g, row, separator, isEnabled(), index == 1, index == 0, index == 1, item, "",
                                 nullptr, nullptr);
            ++index;
        }
    }
};

class Window : public juce::DocumentWindow
{
public:
    // The last argument false keeps the window off the desktop, so it can sit inside the sheet as
    // a child.
    Window() : juce::DocumentWindow("Korvel", juce::Colour(0xff303238), allButtons, false)
    {
        setUsingNativeTitleBar(false);
    }
};

class TableHeader : public juce::TableHeaderComponent
{
public:
    TableHeader()
    {
        addColumn("Name", 1, 60);
        addColumn("Value", 2, 50);
        addColumn("Unit", 3, 40);
        // Sorting by column 2, forward, makes the header draw its sort arrow.
        setSortColumnId(2, true);
    }
};
} // namespace

const std::vector<GalleryControl>& galleryControls()
{
    using Slider = juce::Slider;
    // The static list is built once; each entry's factory is called whenever a control is needed.
    static const std::vector<GalleryControl> controls{
        {"text button", 120, 28, make<juce::TextButton>([](auto& b) { b.setButtonText("Detect"); })},
        {"connected buttons", 120, 28,
         make<juce::TextButton>(
             [](auto& b)
             {
                 b.setButtonText("A");
                 b.setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
             })},
        {"toggle button", 140, 24,
         make<juce::ToggleButton>([](auto& b) { b.setButtonText("Link thresholds"); })},
        {"radio button", 140, 24,
         make<juce::ToggleButton>(
             [](auto& b)
             {
                 b.setButtonText("Brushed steel");
                 b.setRadioGroupId(1);
             })},
        {"icon button", 40, 28, iconButton(IconButton::standardStyle, "")},
        {"flat icon button", 40, 28, iconButton(IconButton::flatStyle, "")},
        {"icon, text, drop-down", 140, 28,
         iconButton(IconButton::withText | IconButton::withDropDown, "Presets")},
        {"linear slider at 0", 150, 24, slider(Slider::LinearHorizontal, 0.0)},
        {"linear slider at 0.6", 150, 24, slider(Slider::LinearHorizontal, 0.6)},
        {"linear slider at 1", 150, 24, slider(Slider::LinearHorizontal, 1.0)},
        {"vertical slider", 40, 100, slider(Slider::LinearVertical, 0.3)},
        {"two-value slider", 150, 24, slider(Slider::TwoValueHorizontal, 0.0)},
        {"rotary slider", 88, 72, slider(Slider::RotaryHorizontalVerticalDrag, 0.65)},
        {"group box", 150, 70, make<juce::GroupComponent>([](auto& g) { g.setText("Threshold settings"); })},
        {"vertical scrollbar", 20, 100, scrollBar(true)},
        {"horizontal scrollbar", 150, 20, scrollBar(false)},
        {"progress 0.5", 150, 20,
         []
         {
             // The progress bar keeps a reference to this value, so it must outlive every bar. The
             // static gives it that lifetime and is shared by all instances.
             static double progress = 0.5;
             return std::unique_ptr<juce::Component>(std::make_unique<juce::ProgressBar>(progress));
         }},
        {"progress finished", 150, 20,
         []
         {
             static double progress = 1.0;
             return std::unique_ptr<juce::Component>(std::make_unique<juce::ProgressBar>(progress));
         }},
        {"combo box", 140, 26,
         make<juce::ComboBox>(
             [](auto& c)
             {
                 // Item IDs start at 1, because a ComboBox uses 0 for no selection.
                 c.addItemList({"Reset", "Loud drums"}, 1);
                 c.setSelectedId(1, juce::dontSendNotification);
             })},
        {"popup menu", 150, 84, make<PopupMenuPicture>([](auto&) {})},
        {"menu bar", 150, 24, make<MenuBar>([](auto&) {})},
        {"window", 150, 60, make<Window>([](auto&) {})},
        {"tab buttons", 150, 30,
         []
         {
             auto tabs = std::make_unique<juce::TabbedButtonBar>(juce::TabbedButtonBar::TabsAtTop);
             // A transparent tab colour and index -1, which appends each tab at the end.
             tabs->addTab("Input", juce::Colours::transparentBlack, -1);
             tabs->addTab("Output", juce::Colours::transparentBlack, -1);
             return std::unique_ptr<juce::Component>(std::move(tabs));
         }},
        {"table header", 150, 24, make<TableHeader>([](auto&) {})},
        {"toolbar", 150, 30, make<juce::Toolbar>([](auto&) {})},
    };
    return controls;
}
