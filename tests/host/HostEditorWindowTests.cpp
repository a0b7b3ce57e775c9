// Opens the plug-in's window through the framework's VST3 hosting, as a host does, on a real (or
// virtual) X display, and saves what the screen shows. Runs under xvfb-run from CTest; without a
// display it is skipped.
#include "tests/host/EngineValues.h"
#include "tests/host/HostedKorvel.h"
#include "tests/support/TemporaryFolder.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <optional>
#include <set>

namespace
{
// The screen's pixels inside area, read back from the X server.
juce::Image grabScreen(juce::Rectangle<int> area)
{
    juce::Image image(juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return image;
    XSync(display, False);
    if (XImage* shot = XGetImage(display, DefaultRootWindow(display), area.getX(), area.getY(),
                                 static_cast<unsigned>(area.getWidth()),
                                 static_cast<unsigned>(area.getHeight()), AllPlanes, ZPixmap))
    {
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel(shot, x, y);
                image.setPixelAt(x, y,
                                 juce::Colour(static_cast<juce::uint8>((pixel >> 16) & 0xff),
                                              static_cast<juce::uint8>((pixel >> 8) & 0xff),
                                              static_cast<juce::uint8>(pixel & 0xff)));
            }
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

// A bare X server without a window manager lacks the window-manager atoms that the framework looks
// up without creating them, and the framework then sends requests naming atom 0. Creating them
// first, and keeping X errors from ending the process, lets the window open as under a desktop.
void prepareBareXServer()
{
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (Display* display = XOpenDisplay(nullptr))
    {
        for (const char* name :
             {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
              "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
              "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
              "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS"})
            XInternAtom(display, name, False);
        XSync(display, False);
        XCloseDisplay(display);
    }
}

// A click of the first mouse button at a point of the screen, made by the X server's test
// extension: the window under the pointer gets it as it would a real click.
void clickOnScreen(juce::Point<int> point)
{
    if (Display* display = XOpenDisplay(nullptr))
    {
        XTestFakeMotionEvent(display, -1, point.x, point.y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        XCloseDisplay(display);
    }
}

int distinctColours(const juce::Image& image)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            colours.insert(image.getPixelAt(x, y).getARGB());
    return static_cast<int>(colours.size());
}

// A copy of the built bundle with an empty settings file beside its binary, so that the window
// keeps its theme and size there and not in the machine's shared settings.
class BundleCopy
{
public:
    BundleCopy()
    {
        const juce::File original(KORVEL_VST3_BUNDLE);
        bundle = folder.get().getChildFile("Korvel.vst3");
        original.copyDirectoryTo(bundle);
        for (const auto& binary :
             bundle.getChildFile("Contents").findChildFiles(juce::File::findFiles, true, "*.so"))
            binary.getSiblingFile("Tessaline1.prop").replaceWithText("");
    }
    TemporaryFolder folder{"korvel-window-test"};
    juce::File bundle;
};
} // namespace

// The plug-in's window, opened through the framework's VST3 hosting from a copy of the bundle and
// shown at (40, 40).
class HostEditorWindow : public HostedKorvel
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display; CTest runs this under xvfb-run";
        prepareBareXServer();
    }

    void TearDown() override { closeWindow(); }

    void openWindow()
    {
        copy.emplace();
        juce::OwnedArray<juce::PluginDescription> found;
        juce::KnownPluginList plugins;
        plugins.scanAndAddFile(copy->bundle.getFullPathName(), true, found, format());
        ASSERT_EQ(found.size(), 1);
        juce::String error;
        instance = format().createInstanceFromDescription(*found[0], 44100.0, 512, error);
        ASSERT_NE(instance, nullptr) << error;
        ASSERT_TRUE(instance->hasEditor());

        editor.reset(instance->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->getWidth(), 800);
        EXPECT_EQ(editor->getHeight(), 372);

        editor->setTopLeftPosition(40, 40);
        editor->addToDesktop(0);
        editor->setVisible(true);
        pumpMessagesUntil([] { return false; }, 1500);
    }

    void closeWindow()
    {
        editor.reset();
        pumpMessagesUntil([] { return false; }, 200);
        instance.reset();
    }

    std::optional<BundleCopy> copy;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

TEST_F(HostEditorWindow, OpensTheEditorInAWindowAndShowsIt)
{
    openWindow();
    ASSERT_NE(editor, nullptr);

    const auto shot = grabScreen(editor->getScreenBounds());
    const auto file = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                          .getSiblingFile("editor-window-xvfb.png");
    file.deleteFile();
    {
        juce::FileOutputStream out(file);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(shot, out));
    }
    // A drawn window holds the theme's shades, text and controls, not one flat colour.
    EXPECT_GT(distinctColours(shot), 50) << file.getFullPathName();

    // Automation from the host turns the input gain knob at the window's next refresh.
    const juce::Rectangle<int> inputGainKnob(8, 288, 88, 72);
    const auto knobBefore = shot.getClippedImage(inputGainKnob).createCopy();
    instance->getParameters()[3]->setValueNotifyingHost(0.2f);
    pumpMessagesUntil([] { return false; }, 500);
    const auto knobAfter =
        grabScreen(inputGainKnob + editor->getScreenPosition()).convertedToFormat(juce::Image::RGB);
    bool changed = false;
    for (int y = 0; y < inputGainKnob.getHeight() && !changed; ++y)
        for (int x = 0; x < inputGainKnob.getWidth() && !changed; ++x)
            changed = knobBefore.getPixelAt(x, y) != knobAfter.getPixelAt(x, y);
    EXPECT_TRUE(changed);

    closeWindow();

    // Closing the window stored its size beside the binary, not in the machine's settings.
    auto settings =
        copy->bundle.getChildFile("Contents").findChildFiles(juce::File::findFiles, true, "Tessaline1.prop");
    ASSERT_EQ(settings.size(), 1);
    EXPECT_TRUE(settings[0].loadFileAsString().contains("Korvel-LastWindowWidth"));
}

// Undo, redo and the A/B slots, clicked in the window, change the plug-in's values without the
// host's doing: the host must show what the plug-in then uses.
TEST_F(HostEditorWindow, UndoRedoAndTheSlotsClickedInTheWindowShowInTheHost)
{
    openWindow();
    ASSERT_NE(editor, nullptr);
    constexpr int quality = 5;
    // Centres of the header's buttons in an 800-pixel-wide window.
    const juce::Point<int> undo(636, 20), redo(660, 20), slotA(692, 20), slotB(740, 20);

    const int heavy = programIndex(*instance, "Heavy clipping");
    ASSERT_GE(heavy, 0);
    // The program change keeps the settings before it for undo; slot B keeps those the window
    // opened with.
    instance->setCurrentProgram(heavy);
    pumpMessagesUntil([&] { return EngineValues::hostShowsThem(*instance); });
    EngineValues::expectHostShowsThem(*instance, "after the program change");

    const auto click = [&](juce::Point<int> button, float expectedQuality, const std::string& what)
    {
        clickOnScreen(editor->getScreenPosition() + button);
        const bool done =
            pumpMessagesUntil([&] { return EngineValues::of(*instance)[quality] == expectedQuality; }, 5000);
        ASSERT_TRUE(done) << what << " did not change the plug-in's quality to " << expectedQuality;
        pumpMessagesUntil([&] { return EngineValues::hostShowsThem(*instance); });
        EngineValues::expectHostShowsThem(*instance, "after " + what);
    };
    click(undo, 0.5f, "undo");
    click(redo, 0.9f, "redo");
    click(slotB, 0.5f, "switching to B");
    click(slotA, 0.9f, "switching back to A");
}
