#include "processor/HostValueAnnouncer.h"

#include "processor/Vst3SdkEditController.h"

namespace Vst = Steinberg::Vst;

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

void HostValueAnnouncer::announce(const std::vector<float>& normalisedValues, int program)
{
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

    if (auto* handler = controller->getComponentHandler())
        handler->restartComponent(Vst::kParamValuesChanged);
}
