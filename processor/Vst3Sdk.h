#pragma once

// What the processor uses of the VST3 SDK, the edit controller and the host application, as the
// framework compiles it: debug checks off, and without the warnings this project's flags would find
// in it.
#include <juce_core/juce_core.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wconversion", "-Wsign-conversion", "-Wshadow", "-Wunused-parameter",
                                    "-Wnon-virtual-dtor", "-Wzero-as-null-pointer-constant",
                                    "-Woverloaded-virtual", "-Wpedantic", "-Wextra")
#undef DEVELOPMENT
#define DEVELOPMENT 0
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <public.sdk/source/vst/vsteditcontroller.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
