#pragma once

// What a host sees of Korvel's six public parameters right after it is created.
struct ExpectedPublicParameter
{
    const char* name;
    float normalizedDefault;
    const char* text;
};

inline constexpr ExpectedPublicParameter expectedPublicParameters[] = {
    {"UpperThreshold", 0.875f, "-6.00 dB"}, {"LowerThreshold", 0.875f, "-6.00 dB"},
    {"LinkThresholds", 1.0f, "On "},        {"InputGain", 0.8f, "0.00 dB"},
    {"OutputGain", 0.8f, "0.00 dB"},        {"QualityFactor", 0.5f, "50.00 %"},
};
