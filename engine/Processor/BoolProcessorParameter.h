#pragma once

#include "engine/Processor/TypedProcessorParameter.h"

namespace vesk::audio
{

// An on/off parameter whose value text is "On" or "Off"; it starts off.
class BoolProcessorParameter : public TypedProcessorParameter<bool, void>
{
public:
    BoolProcessorParameter()
    {
        valueToText = [](bool on) { return std::string(on ? "On" : "Off"); };
        value.store(false);
    }
};

} // namespace vesk::audio
