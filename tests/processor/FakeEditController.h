#pragma once

#include "processor/Vst3Sdk.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A VST3 edit controller as the framework's client gives one to the processor: a listener of the
// processor, with the six public parameters (host ids 0 to 5) and, as in the client, the bypass
// (id 6) and a program-change parameter after it (id 7). It records what a host would see: the values
// it holds, the host's requests to read them again, and the edits reported to it (through the
// processor's listeners, as the framework reports them, or through the host's component handler).
class FakeEditController : public Steinberg::Vst::EditController, public juce::AudioProcessorListener
{
public:
    static constexpr Steinberg::Vst::ParamID bypassId = 6;
    static constexpr Steinberg::Vst::ParamID programId = 7;

    // A request to read the values again, with what the host then reads.
    struct Restart
    {
        int flags = 0;
        std::thread::id thread;
        std::vector<float> values;
        // Made while the host was inside a call of its own into the controller.
        bool insideHostCall = false;
    };

    // A value the host was told as an edit.
    struct Edit
    {
        Steinberg::Vst::ParamID id = 0;
        double value = 0.0;
        std::thread::id thread;
        bool insideHostCall = false;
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
        Steinberg::Vst::ParameterInfo bypass{};
        bypass.id = bypassId;
        bypass.stepCount = 1;
        bypass.flags = Steinberg::Vst::ParameterInfo::kIsBypass | Steinberg::Vst::ParameterInfo::kCanAutomate;
        parameters.addParameter(bypass);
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

    // What the host reads now.
    std::vector<float> values()
    {
        std::vector<float> result;
        for (Steinberg::Vst::ParamID id = 0; id < 6; ++id)
            result.push_back(static_cast<float>(getParamNormalized(id)));
        return result;
    }

    // How often the values were handed over (the processor hands them all, parameter 0 first).
    int handovers()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return handoverCount;
    }

    std::vector<Restart> restarts()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return recorded;
    }

    // Values the processor reported through the framework's route for edits.
    int edits()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return editCount;
    }

    // The edits that reached the host through its component handler, in order.
    std::vector<Edit> hostEdits()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return reportedEdits;
    }

    // Runs call as a host's own call into the controller, such as its change of the program.
    template <typename Call> void duringHostCall(Call&& call)
    {
        insideHostCall = true;
        call();
        insideHostCall = false;
    }

    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID tag,
                                                     Steinberg::Vst::ParamValue value) override
    {
        if (tag == 0)
        {
            const std::lock_guard<std::mutex> guard(lock);
            ++handoverCount;
        }
        return EditController::setParamNormalized(tag, value);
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

    // The SDK's interfaces have no virtual destructor: their objects are reference counted.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wnon-virtual-dtor")
    struct Host : public Steinberg::Vst::IComponentHandler
    {
        explicit Host(FakeEditController& c) : controller(c) {}

        Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override
        {
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                                  Steinberg::Vst::ParamValue value) override
        {
            const std::lock_guard<std::mutex> guard(controller.lock);
            controller.reportedEdits.push_back(
                {id, value, std::this_thread::get_id(), controller.insideHostCall.load()});
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override
        {
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
        {
            Restart restart;
            restart.flags = flags;
            restart.thread = std::this_thread::get_id();
            restart.values = controller.values();
            restart.insideHostCall = controller.insideHostCall;
            const std::lock_guard<std::mutex> guard(controller.lock);
            controller.recorded.push_back(std::move(restart));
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
    std::vector<Restart> recorded;
    std::vector<Edit> reportedEdits;
    int handoverCount = 0;
    int editCount = 0;
    std::atomic<bool> insideHostCall{false};
    Host host{*this};
};

// A VST3 host application of the given name.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wnon-virtual-dtor")
class FakeHostApplication : public Steinberg::Vst::IHostApplication
{
public:
    explicit FakeHostApplication(const juce::String& applicationName) : name(applicationName) {}

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 result) override
    {
        name.copyToUTF16(reinterpret_cast<juce::CharPointer_UTF16::CharType*>(result),
                         sizeof(Steinberg::Vst::String128));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID, Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(wanted, Steinberg::Vst::IHostApplication::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(wanted, Steinberg::FUnknown::iid))
        {
            *object = this;
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    // Lives as long as the test that made it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    juce::String name;
};
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
