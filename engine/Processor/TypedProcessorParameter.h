#pragma once

#include "engine/Processor/ProcessorParameter.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

namespace vesk::audio
{

// A parameter whose value is a T (float or bool). The owner default-constructs it, then sets name,
// unit, minimum, maximum, defaultValue, value and numDecimalPlaces, and registers it.
//
// Float values are clamped to [minimum, maximum]. Bool values arrive as floats, are rounded to the
// nearest integer with ties to even (so 0.5 is false and 1.5 is true) and any nonzero result is
// true; then minimum and maximum clamp in the order false < true.
template <typename T, typename Unused = void> class TypedProcessorParameter : public ProcessorParameter
{
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, bool>, "float and bool parameters only");

public:
    TypedProcessorParameter() = default;

    TypedProcessorParameter(const TypedProcessorParameter& other)
        : ProcessorParameter(other), value(other.value.load()), defaultValue(other.defaultValue),
          minimum(other.minimum), maximum(other.maximum), valueToText(other.valueToText)
    {
    }

    // Copies every field; the value is one atomic store, the assignment as a whole is not atomic.
    TypedProcessorParameter& operator=(TypedProcessorParameter other)
    {
        value.store(other.value.load());
        defaultValue = other.defaultValue;
        minimum = other.minimum;
        maximum = other.maximum;
        valueToText = std::move(other.valueToText);
        name = std::move(other.name);
        unit = std::move(other.unit);
        numDecimalPlaces = other.numDecimalPlaces;
        return *this;
    }

    std::string getValueText() const override
    {
        const T current = value.load();
        if (valueToText)
            return valueToText(current);
        if constexpr (std::is_same_v<T, bool>)
        {
            return std::to_string(current ? 1 : 0);
        }
        else
        {
            std::ostringstream text;
            text.imbue(std::locale::classic());
            text.setf(std::ios::fixed, std::ios::floatfield);
            text.precision(numDecimalPlaces > 0 ? numDecimalPlaces : 0);
            text << current;
            return text.str();
        }
    }

    float getAsFloatValue() const override { return toFloat(value.load()); }
    float getDefaultValueAsFloat() const override { return toFloat(defaultValue); }

    void setFromFloatValue(float x) override
    {
        if (std::isnan(x))
            return;
        if constexpr (std::is_same_v<T, bool>)
        {
            bool b = roundHalfToEven(x) != 0.0f;
            if (minimum && !b)
                b = true;
            if (!maximum && b)
                b = false;
            value.exchange(b);
        }
        else
        {
            value.exchange(x < minimum ? minimum : (maximum < x ? maximum : x));
        }
    }

    void getFloatParameterRange(float& lowest, float& highest) const override
    {
        lowest = toFloat(minimum);
        highest = toFloat(maximum);
    }

    std::atomic<T> value{};
    T defaultValue{};
    T minimum{};
    T maximum{};
    // Optional display text of a value; without it the value is printed with numDecimalPlaces.
    std::function<std::string(T)> valueToText;

private:
    static float toFloat(T v)
    {
        if constexpr (std::is_same_v<T, bool>)
            return v ? 1.0f : 0.0f;
        else
            return v;
    }

    // Independent of the thread's floating-point rounding mode, which a host may have changed.
    static float roundHalfToEven(float x)
    {
        const float below = std::floor(x);
        const float fraction = x - below;
        if (fraction > 0.5f)
            return below + 1.0f;
        if (fraction < 0.5f)
            return below;
        return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
    }
};

extern template class TypedProcessorParameter<float, void>;
extern template class TypedProcessorParameter<bool, void>;

} // namespace vesk::audio
