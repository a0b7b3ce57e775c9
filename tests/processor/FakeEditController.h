#pragma once

#include "processor/Vst3SdkEditController.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>
#include <thread>
#include <vector>

// A VST3 edit controller as the framework's client gives one to the processor: a listener of the
// processor, with the six public parameters (host ids 0 to 5) and, as in the client, a
// program-change parameter after the bypass (id 7). It records what the host would see: the
// values it holds whenever the host is asked to read them again, and the edits reported to it.
class FakeEditController : public Steinberg::Vst::EditController, public juce::AudioProcessorListener
{
public:
    static constexpr Steinberg::Vst::ParamID programId = 7;

    // What the host reads after a request to read the values again.
    struct Announcement
    {
        std::vector<float> values;
        double programValue = 0.0;
        int flags = 0;
        std::thread::id thread;
    };

    explicit FakeEditController(int numPrograms)
    {
        for (Steinberg::Vst::ParamID id = 0; id < 6; ++id)
        {
            Steinberg::Vst::ParameterInfo info{};
            info.id = id;
            info.flags = Steinberg::Vst::ParameterInfo::kCanAutomate;
            parameters.addParameter(info);
        }
        Steinberg::Vst::ParameterInfo program{};
        program.id = programId;
        program.stepCount = numPrograms - 1;
        program.flags =
            Steinberg::Vst::ParameterInfo::kIsProgramChange | Steinberg::Vst::ParameterInfo::kCanAutomate;
        parameters.addParameter(new ProgramParameter(program));
        setComponentHandler(&host);
    }

    ~FakeEditController() override { setComponentHandler(nullptr); }

    FakeEditController(const FakeEditController&) = delete;
    FakeEditController& operator=(const FakeEditController&) = delete;

    std::vector<Announcement> announcements()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return recorded;
    }

    int edits()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return editCount;
    }

    // The framework's route for values the plug-in reports: the host takes them as edits.
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override
    {
        const std::lock_guard<std::mutex> guard(lock);
        ++editCount;
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

private:
    // Program numbers as the framework's client maps them: program / (count - 1).
    struct ProgramParameter : public Steinberg::Vst::Parameter
    {
        explicit ProgramParameter(const Steinberg::Vst::ParameterInfo& programInfo) : Parameter(programInfo)
        {
        }
        Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue value) const override
        {
            return value * info.stepCount;
        }
        Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue plain) const override
        {
            return plain / info.stepCount;
        }
    };

    // Interfaces of the SDK have no virtual destructor: their objects are reference counted.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wnon-virtual-dtor")
    struct Host : public Steinberg::Vst::IComponentHandler
    {
        explicit Host(FakeEditController& c) : controller(c) {}

        Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override
        {
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID,
                                                  Steinberg::Vst::ParamValue) override
        {
            const std::lock_guard<std::mutex> guard(controller.lock);
            ++controller.editCount;
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override
        {
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
        {
            Announcement announcement;
            for (Steinberg::Vst::ParamID id = 0; id < 6; ++id)
                announcement.values.push_back(static_cast<float>(controller.getParamNormalized(id)));
            announcement.programValue = controller.getParamNormalized(programId);
            announcement.flags = flags;
            announcement.thread = std::this_thread::get_id();
            const std::lock_guard<std::mutex> guard(controller.lock);
            controller.recorded.push_back(std::move(announcement));
            return Steinberg::kResultOk;
        }

        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** object) override
        {
            *object = nullptr;
            return Steinberg::kNoInterface;
        }
        // Lives as long as its controller.
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        FakeEditController& controller;
    };
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    std::mutex lock;
    std::vector<Announcement> recorded;
    int editCount = 0;
    Host host{*this};
};
