#pragma once

#include "editor/KorvelAudioProcessorEditor.h"
#include "processor/KorvelAudioProcessor.h"
#include "tests/support/TemporaryFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace juce
{
// The framework's own step of the Linux message loop; dispatches one pending message.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace editor_test
{
// Delivers the messages already posted (asynchronous slider notifications, repaints).
inline void deliverPendingMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue(true); ++i)
    {
    }
}

// The first child (at any depth) of that name and type, or null.
template <typename Type> Type* findChild(juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getName() == name)
            if (auto* typed = dynamic_cast<Type*>(child))
                return typed;
        if (auto* below = findChild<Type>(*child, name))
            return below;
    }
    return nullptr;
}

// Records what the host hears: parameter changes by public index.
struct HostRecorder : juce::AudioProcessorListener
{
    struct Change
    {
        int index;
        float value;
    };
    std::vector<Change> changes;

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        changes.push_back({index, value});
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
};

// A product processor whose settings file and preset folders are redirected into a temporary
// folder.
class TestProcessor : public KorvelAudioProcessor
{
public:
    explicit TestProcessor(const juce::File& folder)
    {
        settingsFile = folder.getChildFile("Tessaline1.prop");
        useSettingsFile();
        initializePresetHandling(folder.getChildFile("Factory"), folder.getChildFile("User"));
        factoryPresetFolder.createDirectory();
    }

    // Opens the settings file again, as a new instance would.
    void useSettingsFile()
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.millisecondsBeforeSaving = -1;
        propertiesFile.reset(new juce::PropertiesFile(settingsFile, options));
    }

    juce::PropertiesFile& settings() { return *propertiesFile; }
    juce::File factoryFolder() const { return factoryPresetFolder; }
    juce::File userFolder() const { return userPresetFolder; }

    juce::File settingsFile;
};

// Writes a preset file holding the given engine values by id.
inline void writePreset(const juce::File& file, std::initializer_list<std::pair<int, float>> values)
{
    juce::XmlElement root("Preset");
    auto* settings = root.createNewChildElement("ParameterSettings");
    for (const auto& [id, value] : values)
    {
        auto* parameter = settings->createNewChildElement("Parameter");
        parameter->setAttribute("id", id);
        parameter->setAttribute("value", value);
    }
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE(root.writeTo(file));
}

// A processor in a temporary home with an open editor.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<TestProcessor>(temporary.get());
        processor->addListener(&host);
        openEditor();
    }

    void TearDown() override
    {
        closeEditor();
        processor->removeListener(&host);
    }

    void openEditor() { editor = std::make_unique<KorvelAudioProcessorEditor>(processor.get()); }
    void closeEditor() { editor.reset(); }

    template <typename Type> Type& child(const juce::String& name)
    {
        auto* found = findChild<Type>(*editor, name);
        if (found == nullptr)
            throw std::runtime_error(("no component named " + name).toStdString());
        return *found;
    }

    float engineValue(int id) { return processor->getBaseProcessor()->getParameterValue(id); }

    // Runs blocks of the signal through the processor, as a host would.
    void process(const std::function<float(int)>& sample, int blocks, double sampleRate = 44100.0)
    {
        constexpr int blockSize = 512;
        processor->prepareToPlay(sampleRate, blockSize);
        juce::AudioBuffer<float> buffer(2, blockSize);
        juce::MidiBuffer midi;
        int n = 0;
        for (int b = 0; b < blocks; ++b, n += blockSize)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample(c, i, sample(n + i));
            processor->processBlock(buffer, midi);
        }
    }

    // The settings file and the preset folders; the program runs in a temporary home as well
    // (korvel_isolated_user_folders), so no test reads or writes the real user's files.
    TemporaryFolder temporary{"korvel-editor-test"};
    std::unique_ptr<TestProcessor> processor;
    HostRecorder host;
    std::unique_ptr<KorvelAudioProcessorEditor> editor;
};
} // namespace editor_test
