// Renders every control the themes draw, in each of its states, into PNG images for a person to
// look at. No display is needed.
//
//   theme-gallery <output folder>
#include "tools/theme-gallery/GallerySheets.h"
#include "tools/theme-gallery/GalleryThemes.h"

#include <iostream>

namespace
{
bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    const bool written = out.openedOk() && png.writeImageToStream(image, out);
    std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << '\n';
    return written;
}

bool renderTheme(const GalleryTheme& entry, const juce::File& folder)
{
    // The theme's fonts carry its faces, so the process's default look-and-feel is left alone.
    auto theme = entry.create();
    const juce::String prefix(entry.name);
    bool ok = writePng(renderControlsSheet(*theme), folder.getChildFile(prefix + "-controls.png"));
    ok = writePng(renderBackgroundSheet(*theme), folder.getChildFile(prefix + "-background.png")) && ok;
    return ok;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: theme-gallery <output folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    const auto folder =
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1]));
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << '\n';
        return 1;
    }

    bool ok = writePng(renderIconSheet(), folder.getChildFile("icons.png"));
    for (const auto& theme : galleryThemes())
        ok = renderTheme(theme, folder) && ok;
    return ok ? 0 : 1;
}
