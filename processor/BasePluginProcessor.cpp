/*
 * Implements the host-facing identity, listener, parameter and channel-name calls of the plug-in
 * processor. Each parameter call maps a public index to a ParameterDescription through
 * parameterDescriptions, whose indexing gives null for an index outside the list, and each such
 * call turns that null into a neutral answer. Values reach the engine by the description's
 * internal id. The host hears of changes through sendParamChangeMessageToListeners or hostValues,
 * and the editor hears of them through callListeners. Calls that build texts or touch the engine
 * run inside callWithoutThrowing, so a failure gives the fallback value instead of an exception.
 */
#include "processor/BasePluginProcessor.h"

#include "processor/NoThrow.h"

#include <iomanip>
#include <locale>
#include <sstream>

// Prefix of getName's full name.
const char* const vesk::companyName = "Vesk Digital";

namespace
{
// printf's "%.2f" as the C locale writes it. Some hosts switch the process to the user's locale,
// which would otherwise turn the point of every value text into a comma.
juce::String withTwoDecimals(float value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    // Fixed notation with two digits, e.g. 3.14159f gives "3.14" and 1.0f gives "1.00".
    text << std::fixed << std::setprecision(2) << static_cast<double>(value);
    return text.str();
}
} // namespace

// The index-based parameter and channel overrides below belong to the framework's deprecated
// interface; the warnings stay off until the end of the file.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

BasePlugInProcessor::BasePlugInProcessor(std::shared_ptr<vesk::audio::BaseAudioProcessor> engine,
                                         const juce::String& bundle, const juce::String& name,
                                         juce::uint32 code, const juce::String& versionText)
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      plugInName(name), plugInCode(code), bundleName(bundle), version(versionText),
      baseProcessor(std::move(engine))
{
    // The host must get an instance even when a file or folder cannot be used; each part falls
    // back to its empty state on its own.
    callWithoutThrowing([this] { propertiesFile.reset(createPropertiesFile()); });
    callWithoutThrowing([this] { initializeLocalization(); });
    callWithoutThrowing([this] { initializePresetHandling(); });
}

BasePlugInProcessor::~BasePlugInProcessor() = default;

const juce::String BasePlugInProcessor::getName() const
{
    // Building texts allocates; the host gets an empty name rather than an exception.
    return callWithoutThrowing(juce::String(),
                               [&] { return juce::String(vesk::companyName) + " " + plugInName; });
}

juce::String BasePlugInProcessor::getShortName() const
{
    // The name without the company prefix.
    return plugInName;
}

void BasePlugInProcessor::addListener(Listener* listener)
{
    if (listener == nullptr)
        return;
    const juce::ScopedLock lock(listenerLock);
    // Duplicates are ignored, so each listener is called at most once per change.
    listeners.addIfNotAlreadyThere(listener);
}

void BasePlugInProcessor::removeListener(Listener* listener)
{
    const juce::ScopedLock lock(listenerLock);
    // addListener never stores a listener twice, so removing the first match removes its only
    // registration.
    listeners.removeFirstMatchingValue(listener);
}

void BasePlugInProcessor::addListener(juce::AudioProcessorListener* listener)
{
    juce::AudioProcessor::addListener(listener);
    // The order is mirrored in removeListener, so hostValues only knows a listener while the
    // framework holds it.
    hostValues.listenerAdded(listener);
}

void BasePlugInProcessor::removeListener(juce::AudioProcessorListener* listener)
{
    hostValues.listenerRemoved(listener);
    juce::AudioProcessor::removeListener(listener);
}

void BasePlugInProcessor::setIHostApplication(Steinberg::FUnknown* hostApplication)
{
    callWithoutThrowing([&] { hostValues.hostApplicationKnown(hostApplication); });
}

void BasePlugInProcessor::announceValuesToHost()
{
    callWithoutThrowing(
        [this]
        {
            std::vector<float> values;
            // One value per public parameter, in public index order.
            values.reserve(static_cast<size_t>(parameterDescriptions.size()));
            for (auto* description : parameterDescriptions)
                values.push_back(description->getNormalizedParameterValue());
            hostValues.announce(values, getCurrentProgram());
        });
}

void BasePlugInProcessor::tellOfNewSettings()
{
    announceValuesToHost();
    // -1 tells listeners that any parameter may have changed.
    callWithoutThrowing([this] { callListeners(-1); });
}

void BasePlugInProcessor::callListeners(int index)
{
    const juce::ScopedLock lock(listenerLock);
    // Walks from the newest registration down and re-reads the size after every call, so a
    // listener may add or remove listeners (itself included) while it is being called.
    for (int i = listeners.size(); i >= 1; --i)
    {
        // Example: with 3 listeners, i = 3 calls entry 2; if that call removes two listeners, the
        // size becomes 1, so the next i = 2 is clamped to 1 and entry 0 is called.
        if (i > listeners.size())
        {
            i = listeners.size();
            // Every listener was removed during a call.
            if (i == 0)
                break;
        }
        listeners.getUnchecked(i - 1)->parameterChanged(index);
    }
}

bool BasePlugInProcessor::shouldNotifyEngine() const
{
    // Null when no editor is open, so engine writes notify the engine's listeners only then.
    return dynamic_cast<juce::AudioProcessorEditor*>(getActiveEditor()) == nullptr;
}

int BasePlugInProcessor::getNumParameters()
{
    return parameterDescriptions.size();
}

float BasePlugInProcessor::getParameter(int index)
{
    // -1 stands for an unknown index or a failed call.
    return callWithoutThrowing(-1.0f,
                               [&]
                               {
                                   auto* description = parameterDescriptions[index];
                                   return description != nullptr ? description->getNormalizedParameterValue()
                                                                 : -1.0f;
                               });
}

void BasePlugInProcessor::setParameter(int index, float value)
{
    callWithoutThrowing(
        [&]
        {
            auto* description = parameterDescriptions[index];
            if (description == nullptr)
                return;
            // The engine-notify flag goes along with the normalized value to the description.
            description->setNormalizedParameterValue(value, shouldNotifyEngine());
            // The host is not told: the change came from the host.
            callListeners(index);
        });
}

const juce::String BasePlugInProcessor::getParameterName(int index)
{
    auto* description = parameterDescriptions[index];
    return description != nullptr ? description->name : juce::String();
}

const juce::String BasePlugInProcessor::getParameterText(int index)
{
    return callWithoutThrowing(
        juce::String(),
        [&]
        {
            auto* description = parameterDescriptions[index];
            if (description == nullptr)
                return juce::String();

            float minimum = 0.0f;
            float maximum = 0.0f;
            // Range and value are read in engine units, not as normalized values.
            baseProcessor->getParameterRange(description->internalId, minimum, maximum);
            const float value = baseProcessor->getParameterValue(description->internalId);

            // A step spanning the whole range marks an on/off switch.
            const juce::String text = description->step == maximum - minimum
                                          ? juce::String(value > 0.5f ? "On" : "Off")
                                          : withTwoDecimals(value);
            // The unit is part of the value text; the blank comes even without a unit.
            return text + " " + description->unit;
        });
}

float BasePlugInProcessor::getParameterDefaultValue(int index)
{
    auto* description = parameterDescriptions[index];
    // 0 for an index outside the list.
    return description != nullptr ? description->defaultNormalizedValue : 0.0f;
}

void BasePlugInProcessor::resetParameter(int index, bool notifyHost)
{
    callWithoutThrowing(
        [&]
        {
            auto* description = parameterDescriptions[index];
            if (description == nullptr)
                return;
            // The default is written in engine units straight to the engine, and the processor's
            // listeners are not called.
            baseProcessor->setParameterValue(description->internalId, description->defaultValue,
                                             shouldNotifyEngine());
            if (notifyHost)
                sendParamChangeMessageToListeners(findPublicParameterIndex(description->internalId),
                                                  description->getNormalizedParameterValue());
        });
}

void BasePlugInProcessor::notifyInternalParameterChange(int id)
{
    callWithoutThrowing(
        [&]
        {
            const int index = findPublicParameterIndex(id);
            // An engine id with no public parameter is not reported to the host.
            if (index < 0)
                return;
            sendParamChangeMessageToListeners(
                index, parameterDescriptions.getUnchecked(index)->getNormalizedParameterValue());
        });
}

int BasePlugInProcessor::findPublicParameterIndex(int id) const
{
    // Linear search: when public parameters share an engine id, the lowest index wins.
    for (int index = 0; index < parameterDescriptions.size(); ++index)
        if (parameterDescriptions.getUnchecked(index)->internalId == id)
            return index;
    return -1;
}

ParameterDescription* BasePlugInProcessor::findPublicParameter(int id) const
{
    // An unknown id gives index -1, which the array's indexing turns into null.
    return parameterDescriptions[findPublicParameterIndex(id)];
}

int BasePlugInProcessor::getInternalParameterId(int index) const
{
    auto* description = parameterDescriptions[index];
    return description != nullptr ? description->internalId : -1;
}

void BasePlugInProcessor::clearSettings()
{
    // Excluded engine ids keep their values; the host is not notified of the others.
    for (int index = 0; index < parameterDescriptions.size(); ++index)
        if (!excludedParameterIds.contains(parameterDescriptions.getUnchecked(index)->internalId))
            resetParameter(index, false);
}

bool BasePlugInProcessor::fillCustomDataXmlElement(juce::XmlElement*)
{
    // No custom preset data by default; subclasses override both hooks.
    return false;
}

void BasePlugInProcessor::parseCustomDataXmlElement(juce::XmlElement*) {}

const juce::String BasePlugInProcessor::getInputChannelName(int channel) const
{
    // Channels are named by 1-based number, e.g. channel 0 is "1".
    return callWithoutThrowing(juce::String(), [&] { return juce::String(channel + 1); });
}

const juce::String BasePlugInProcessor::getOutputChannelName(int channel) const
{
    // Output channels use the same names as input channels.
    return getInputChannelName(channel);
}

bool BasePlugInProcessor::isInputChannelStereoPair(int) const
{
    // Every channel is reported as part of a stereo pair.
    return true;
}

bool BasePlugInProcessor::isOutputChannelStereoPair(int) const
{
    return true;
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
