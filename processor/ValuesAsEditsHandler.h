#pragma once

#include "processor/Vst3Sdk.h"

#include <atomic>

// Stands between the framework's VST3 edit controller and the host's component handler, for hosts
// that cannot be asked to read every value again while they are inside a call of their own: a
// request to do so (restartComponent with kParamValuesChanged) is answered instead by reporting
// every value the controller holds as an edit (performEdit), on the calling thread, before the
// request returns. Other restart flags, edits and interface queries pass to the host unchanged.
//
// The controller owns this through its handler reference and outlives it.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wnon-virtual-dtor")
class ValuesAsEditsHandler final : public Steinberg::Vst::IComponentHandler
{
public:
    ValuesAsEditsHandler(Steinberg::Vst::IEditController& editController,
                         Steinberg::Vst::IComponentHandler& hostHandler);
    ValuesAsEditsHandler(const ValuesAsEditsHandler&) = delete;
    ValuesAsEditsHandler& operator=(const ValuesAsEditsHandler&) = delete;

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    // This object answers for the component handler; any other interface is the host's own.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    // Reference counted: release deletes it.
    ~ValuesAsEditsHandler() = default;

    void reportValuesAsEdits();

    Steinberg::Vst::IEditController& controller;
    Steinberg::IPtr<Steinberg::Vst::IComponentHandler> host;
    std::atomic<Steinberg::uint32> references{1};
};
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
