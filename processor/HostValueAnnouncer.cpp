#include "processor/HostValueAnnouncer.h"

#include "processor/Vst3Sdk.h"

namespace Vst = Steinberg::Vst;

HostValueAnnouncer::HostValueAnnouncer() : hostReadRequest([this] { askHostToReadValues(); }) {}

HostValueAnnouncer::~HostValueAnnouncer() = default;

void HostValueAnnouncer::listenerAdded(juce::AudioProcessorListener* listener)
{
    if (auto* editController = dynamic_cast<Vst::EditController*>(listener))
    {
        const juce::ScopedLock scope(lock);
        controller = editController;
    }
}

void HostValueAnnouncer::listenerRemoved(juce::AudioProcessorListener* listener)
{
    const juce::ScopedLock scope(lock);
    if (controller != nullptr && dynamic_cast<Vst::EditController*>(listener) == controller)
        controller = nullptr;
}

void HostValueAnnouncer::hostApplicationKnown(Steinberg::FUnknown* hostApplication)
{
    Steinberg::FUnknownPtr<Vst::IHostApplication> application(hostApplication);
    Vst::String128 name{};
    if (application == nullptr || application->getName(name) != Steinberg::kResultOk)
        return;
    const juce::String text(
        juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(name)));
    askFromTheMessageThread = text.containsIgnoreCase("Ardour") || text.containsIgnoreCase("Mixbus");
}

void HostValueAnnouncer::announce(const std::vector<float>& normalisedValues, int program)
{
    {
        // Held while the controller is used: it must not leave in between.
        const juce::ScopedLock scope(lock);
        if (controller == nullptr)
            return;

        // The controller compares each value with the processor's, finds them equal and writes
        // nothing back.
        for (size_t index = 0; index < normalisedValues.size(); ++index)
            controller->setParamNormalized(static_cast<Vst::ParamID>(index), normalisedValues[index]);

        for (Steinberg::int32 k = 0; k < controller->getParameterCount(); ++k)
        {
            Vst::ParameterInfo info{};
            if (controller->getParameterInfo(k, info) != Steinberg::kResultOk ||
                (info.flags & Vst::ParameterInfo::kIsProgramChange) == 0)
                continue;
            // A program outside the host's list has no value there; the host keeps its own.
            if (program >= 0 && program <= info.stepCount)
                controller->setParamNormalized(info.id, controller->plainParamToNormalized(info.id, program));
            break;
        }
    }
    if (askFromTheMessageThread)
        hostReadRequest.trigger();
    else
        askHostToReadValues();
}

void HostValueAnnouncer::askHostToReadValues()
{
    // The host is called without the lock, so that it may take its own locks in any order; its
    // reference keeps it alive meanwhile.
    Steinberg::IPtr<Vst::IComponentHandler> handler;
    {
        const juce::ScopedLock scope(lock);
        if (controller != nullptr)
            handler = controller->getComponentHandler();
    }
    if (handler != nullptr)
        handler->restartComponent(Vst::kParamValuesChanged);
}
