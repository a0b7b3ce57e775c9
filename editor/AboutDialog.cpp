#include "editor/AboutDialog.h"

#include "processor/KorvelConstants.h"
#include "themes/EmbeddedRoboto.h"

#include <KorvelBinaryData.h>

#include <algorithm>
#include <cmath>

namespace
{
const juce::Colour okButtonColour{0xffffda73};

// The maker's ownership notice; a legal text, so it is not translated.
const char* const legalNotice = "\xc2\xa9 2026 Vesk Digital\nAll rights reserved.";

// The maker's face; where the system lacks it, the embedded Roboto in the same style, rather than
// the framework's stand-in, which is never bold and misplaces the text vertically.
juce::Font makerFont(float height, int style)
{
    const juce::String makerFace("Segoe UI");
    const bool installed = juce::Font::findAllTypefaceNames().contains(makerFace);
    return juce::Font(installed ? makerFace : juce::String(embedded_roboto::familyName), height, style);
}

void setUpLabel(juce::Label& label, const juce::String& name, const juce::String& text,
                const juce::Font& font, juce::Justification justification)
{
    label.setName(name);
    label.setText(text, juce::dontSendNotification);
    label.setFont(font);
    label.setJustificationType(justification);
    label.setEditable(false, false, false);
}
} // namespace

AboutDialog::AboutDialog()
{
    okButton.setName("okButton");
    okButton.setButtonText(TRANS("OK"));
    okButton.setColour(juce::TextButton::buttonColourId, okButtonColour);
    okButton.setColour(juce::TextButton::buttonOnColourId, okButtonColour);
    okButton.addListener(this);
    addAndMakeVisible(okButton);

    setUpLabel(versionLabel, "versionLabel", TRANS("#VERSION"), juce::Font(15.0f, juce::Font::plain),
               juce::Justification::centredLeft);
    addAndMakeVisible(versionLabel);

    setUpLabel(legalNoticeLabel, "copyrightLabel", juce::String::fromUTF8(legalNotice),
               juce::Font(14.0f, juce::Font::plain), juce::Justification::topLeft);
    addAndMakeVisible(legalNoticeLabel);

    setUpLabel(veskLabel, "veskLabel", TRANS("Vesk Digital"), makerFont(26.0f, juce::Font::bold),
               juce::Justification::bottomLeft);
    addAndMakeVisible(veskLabel);

    // Shares the maker label's component name.
    setUpLabel(nameLabel, "veskLabel", TRANS("#NAME"), makerFont(48.0f, juce::Font::plain),
               juce::Justification::centredLeft);
    addAndMakeVisible(nameLabel);

    setSize(400, 240);
    setLookAndFeel(&steelTheme);

    logoDrawing = juce::Drawable::createFromImageData(
        KorvelBinaryData::logoWaves_svg, static_cast<size_t>(KorvelBinaryData::logoWaves_svgSize));

    versionLabel.setText(TRANS("Version") + " " + KorvelConstants::plugInVersion, juce::dontSendNotification);
}

AboutDialog::~AboutDialog()
{
    setLookAndFeel(nullptr);
    okButton.removeListener(this);
}

void AboutDialog::setPlugInName(const juce::String& name)
{
    nameLabel.setText(name, juce::dontSendNotification);
}

void AboutDialog::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
    if (logoDrawing != nullptr)
        logoDrawing->drawWithin(g, {48.0f, 20.0f, 352.0f, 100.0f}, juce::RectanglePlacement::stretchToFit,
                                1.0f);
}

void AboutDialog::resized()
{
    okButton.setBounds(288, 200, 94, 24);
    versionLabel.setBounds(16, 112, 368, 24);
    legalNoticeLabel.setBounds(16, 192, 256, 40);
    // The maker's name sits on the line y = 64; its label is as high and as wide as the text in
    // the face the theme draws it in, so no descender is cut off.
    const auto makerTextFont = steelTheme.withThemeTypeface(veskLabel.getFont());
    const auto border = veskLabel.getBorderSize();
    const int makerHeight = border.getTopAndBottom() + static_cast<int>(std::ceil(makerTextFont.getHeight()));
    const int makerWidth =
        border.getLeftAndRight() +
        static_cast<int>(std::ceil(makerTextFont.getStringWidthFloat(veskLabel.getText())));
    veskLabel.setBounds(16, 64 - makerHeight, std::min(368, makerWidth), makerHeight);
    nameLabel.setBounds(13, 64, 371, 48);
}

void AboutDialog::buttonClicked(juce::Button* button)
{
    // Without a window around it there is nothing to hide.
    if (button == &okButton)
        if (auto* parent = getParentComponent())
            parent->setVisible(false);
}
