#include "processor/HostValueAnnouncer.h"

#include "processor/ValuesAsEditsHandler.h"

namespace Vst = Steinberg::Vst;

namespace
{
bool takesValuesOnlyAsEdits(const juce::String& hostName)
{
    return hostName.containsIgnoreCase("Ardour") || hostName.containsIgnoreCase("Mixbus");
}
} // namespace

HostValueAnnouncer::HostValueAnnouncer() = default;

HostValueAnnouncer::~HostValueAnnouncer() = default;

void HostValueAnnouncer::listenerAdded(juce::AudioProcessorListener* listener)
{
    if (auto* editController = dynamic_cast<Vst::EditController*>(listener))
    {
        const juce::ScopedLock scope(lock);
        controller = editController;
        interposeWhereNeeded();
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
    const juce::ScopedLock scope(lock);
    valuesOnlyAsEdits = takesValuesOnlyAsEdits(text);
    interposeWhereNeeded();
}

void HostValueAnnouncer::interposeWhereNeeded()
{
    if (!valuesOnlyAsEdits || controller == nullptr)
        return;
    auto* hostHandler = controller->getComponentHandler();
    if (hostHandler == nullptr || dynamic_cast<ValuesAsEditsHandler*>(hostHandler) != nullptr)
        return;
    const auto handler = Steinberg::owned(new ValuesAsEditsHandler(*controller, *hostHandler));
    controller->setComponentHandler(handler);
}

void HostValueAnnouncer::announce(const std::vector<float>& normalisedValues, int program)
{
    Steinberg::IPtr<Vst::IComponentHandler> handler;
    bool asEdits = false;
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
        handler = controller->getComponentHandler();
        asEdits = valuesOnlyAsEdits;
    }
    // The host is called without the lock, so that it may take its own locks in any order; its
    // reference keeps it alive meanwhile.
    if (handler == nullptr)
        return;
    if (!asEdits)
    {
        handler->restartComponent(Vst::kParamValuesChanged);
        return;
    }
    // Only these values changed: what the host set itself and has yet to hand over (its bypass, a
    // program it chose) stays its own.
    for (size_t index = 0; index < normalisedValues.size(); ++index)
        handler->performEdit(static_cast<Vst::ParamID>(index), normalisedValues[index]);
}
