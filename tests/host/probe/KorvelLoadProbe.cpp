// korvel-load-probe BUNDLE: loads a VST3 bundle the way a host's plug-in scan and instantiation do,
// then ends. The host tests run it as a separate process, so that a plug-in that crashes or hangs
// while loading fails a test instead of taking the test program with it.
// Exit status: 0 when an instance was made, 1 when none could be, 2 on a bad command line.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage: korvel-load-probe BUNDLE\n", stderr);
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI runtime;
    juce::VST3PluginFormat format;
    juce::KnownPluginList plugins;
    juce::OwnedArray<juce::PluginDescription> found;
    plugins.scanAndAddFile(juce::String::fromUTF8(argv[1]), true, found, format);
    if (found.isEmpty())
        return 1;
    juce::String error;
    const auto instance = format.createInstanceFromDescription(*found.getFirst(), 44100.0, 512, error);
    return instance != nullptr ? 0 : 1;
}
