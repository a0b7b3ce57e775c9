/*
 * Default behaviour for the engine interface. Format and parameter writes happen under the
 * recursive mutex. Listeners are told only after the lock is released, from a copy of the listener
 * list, so a callback may add or remove listeners while the notification loop runs. Every
 * parameter access goes through parameterAt, which throws before anything is locked or changed.
 * The state stream is a count followed by id/value pairs, and loading replays them through
 * setParameterValue without notification.
 */
#include "engine/Processor/BaseAudioProcessor.h"

#include "engine/Processor/StateStreamFields.h"

#include <algorithm>
#include <stdexcept>

namespace vesk::audio
{

bool BaseAudioProcessor::setFormat(const AudioFormat& input, const AudioFormat& output)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        inputFormat = input;
        outputFormat = output;
    }
    // The scope above has already closed, so listeners run without the mutex held.
    for (Listener* listener : listenersSnapshot())
        listener->formatChanged(input, output);
    return true;
}

ProcessingInfo BaseAudioProcessor::getProcessingInfo()
{
    return ProcessingInfo{};
}

ProcessorParameter& BaseAudioProcessor::parameterAt(int id) const
{
    // A negative id, an id past the end, or a slot that was never registered (still null) all
    // raise the same error.
    if (id < 0 || id >= static_cast<int>(parameters.size()) || parameters[static_cast<size_t>(id)] == nullptr)
        throw std::out_of_range("Parameter index");
    return *parameters[static_cast<size_t>(id)];
}

void BaseAudioProcessor::getParameterRange(int id, float& minimum, float& maximum)
{
    parameterAt(id).getFloatParameterRange(minimum, maximum);
}

float BaseAudioProcessor::getParameterValue(int id)
{
    return parameterAt(id).getAsFloatValue();
}

void BaseAudioProcessor::setParameterValue(int id, float value, bool notify)
{
    // Resolved before locking, so a bad id throws without taking the mutex or changing any value.
    ProcessorParameter& parameter = parameterAt(id);
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        parameter.setFromFloatValue(value);
    }
    if (notify)
        for (Listener* listener : listenersSnapshot())
            listener->parameterValueChanged(id, value);
}

void BaseAudioProcessor::resetParameterValue(int id, bool notify)
{
    ProcessorParameter& parameter = parameterAt(id);
    float value = 0.0f;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        // The default is read and written under one lock, so listeners hear exactly the value that
        // was stored.
        value = parameter.getDefaultValueAsFloat();
        parameter.setFromFloatValue(value);
    }
    if (notify)
        for (Listener* listener : listenersSnapshot())
            listener->parameterValueChanged(id, value);
}

bool BaseAudioProcessor::analyze(const Signal32&, bool)
{
    return false;
}

bool BaseAudioProcessor::saveState(vesk::files::OutputStream* stream)
{
    if (stream == nullptr)
        return false;
    const int count = getNumParameters();
    state_stream::writeInt32(*stream, count);
    for (int id = 0; id < count; ++id)
    {
        state_stream::writeInt32(*stream, id);
        state_stream::writeFloat32(*stream, getParameterValue(id));
    }
    return true;
}

bool BaseAudioProcessor::loadState(vesk::files::InputStream* stream)
{
    if (stream == nullptr)
        return false;
    int32_t count = 0;
    // With a count of zero or below, the loop applies nothing and the listeners are still told
    // stateLoaded.
    if (!state_stream::readInt32(*stream, count))
        return false;
    for (int32_t entry = 0; entry < count; ++entry)
    {
        int32_t id = 0;
        float value = 0.0f;
        // A stream that ends inside the list is broken: keep what was applied, announce nothing.
        if (!state_stream::readInt32(*stream, id) || !state_stream::readFloat32(*stream, value))
            return false;
        try
        {
            setParameterValue(id, value, false);
        }
        catch (const std::out_of_range&)
        {
            // Entries applied before the unknown id keep their values, and no listener is told.
            return false;
        }
    }
    for (Listener* listener : listenersSnapshot())
        listener->stateLoaded();
    return true;
}

vesk::UUID BaseAudioProcessor::getUniqueIdentifier()
{
    return vesk::stock_uuids::Nil;
}

bool BaseAudioProcessor::hasUserInterface()
{
    return false;
}

void* BaseAudioProcessor::createUserInterface()
{
    return nullptr;
}

void BaseAudioProcessor::addListener(Listener* listener)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // A null or already present listener is ignored, so each listener is called once per
    // notification.
    if (listener != nullptr && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void BaseAudioProcessor::removeListener(Listener* listener)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    listeners.remove(listener);
}

std::list<BaseAudioProcessor::Listener*> BaseAudioProcessor::listenersSnapshot()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // The copy lets callers iterate without holding the mutex.
    return listeners;
}

void BaseAudioProcessor::addParameter(int id, ProcessorParameter* parameter)
{
    if (id < 0)
        return;
    // Registering id 3 on an empty list grows it to 4 entries, with slots 0 to 2 left null.
    if (parameters.size() <= static_cast<size_t>(id))
        parameters.resize(static_cast<size_t>(id) + 1, nullptr);
    parameters[static_cast<size_t>(id)] = parameter;
}

} // namespace vesk::audio
