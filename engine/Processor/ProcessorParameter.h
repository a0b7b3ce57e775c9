#pragma once

#include <string>

namespace vesk::audio
{

// One setting of an engine, seen through float values whatever its own type. The engine owns its
// parameters as members and registers them by id; readers and writers go through the engine
// (BaseAudioProcessor), which takes its lock for writes.
//
// Threads: the value is atomic, so getAsFloatValue and setFromFloatValue may run on any thread.
// Name, unit, range, decimal places and text function are set while the engine is built and are
// not changed afterwards.
class ProcessorParameter
{
public:
    ProcessorParameter() = default;
    ProcessorParameter(const ProcessorParameter&) = default;
    ProcessorParameter& operator=(const ProcessorParameter&) = default;
    virtual ~ProcessorParameter() = default;

    // The current value as text for display (no unit).
    virtual std::string getValueText() const = 0;
    virtual float getAsFloatValue() const = 0;
    virtual float getDefaultValueAsFloat() const = 0;
    // Stores value, brought into the parameter's range and type. A NaN is ignored: it has no place
    // in any range, and keeping the last value loses nothing.
    virtual void setFromFloatValue(float value) = 0;
    virtual void getFloatParameterRange(float& minimum, float& maximum) const = 0;
    int getNumOfDecimalPlaces() const { return numDecimalPlaces; }

    // The engine's name for the parameter, e.g. "UpperThreshold".
    std::string name;
    // Unit text: "dB", "%" or empty.
    std::string unit;
    // Decimal places of the value text.
    int numDecimalPlaces = 0;
};

} // namespace vesk::audio
