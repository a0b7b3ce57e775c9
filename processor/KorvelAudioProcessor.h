#pragma once

#include "processor/BasePluginProcessor.h"

// The product: the clip-restoration engine with its six parameters public to the host, in engine
// order (the public index equals the engine id).
class KorvelAudioProcessor : public BasePlugInProcessor
{
public:
    // "VKOR"
    static constexpr juce::uint32 plugInCode = 0x564B4F52;

    KorvelAudioProcessor();

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
};
