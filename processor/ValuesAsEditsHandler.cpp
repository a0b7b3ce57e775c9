/*
 * Wraps the host's component handler. Edit calls are forwarded to the host as they are, while
 * restartComponent strips kParamValuesChanged after replaying every writable value through
 * performEdit. queryInterface answers for this object only as a component handler and otherwise
 * hands back the host's own object. The reference count starts at one, standing for the creator's
 * reference.
 */
#include "processor/ValuesAsEditsHandler.h"

namespace Vst = Steinberg::Vst;

ValuesAsEditsHandler::ValuesAsEditsHandler(Vst::IEditController& editController,
                                           Vst::IComponentHandler& hostHandler)
    : controller(editController), host(&hostHandler)
{
}

Steinberg::tresult PLUGIN_API ValuesAsEditsHandler::beginEdit(Vst::ParamID id)
{
    return host->beginEdit(id);
}

Steinberg::tresult PLUGIN_API ValuesAsEditsHandler::performEdit(Vst::ParamID id,
                                                                Vst::ParamValue valueNormalized)
{
    return host->performEdit(id, valueNormalized);
}

Steinberg::tresult PLUGIN_API ValuesAsEditsHandler::endEdit(Vst::ParamID id)
{
    return host->endEdit(id);
}

Steinberg::tresult PLUGIN_API ValuesAsEditsHandler::restartComponent(Steinberg::int32 flags)
{
    if ((flags & Vst::kParamValuesChanged) != 0)
    {
        reportValuesAsEdits();
        // Only the remaining flags reach the host. Given kParamValuesChanged alone, the host is
        // never called and kResultOk is returned; given it together with kLatencyChanged, the
        // values are reported and the host receives kLatencyChanged only.
        flags &= ~Vst::kParamValuesChanged;
    }
    return flags == 0 ? Steinberg::kResultOk : host->restartComponent(flags);
}

void ValuesAsEditsHandler::reportValuesAsEdits()
{
    // Every value the host could read, as the request means; the program is the host's own choice
    // and read-only values are not the host's to take. Without a gesture around them the host takes
    // these as values, not as a user's touch to record.
    for (Steinberg::int32 index = 0; index < controller.getParameterCount(); ++index)
    {
        Vst::ParameterInfo info{};
        // A parameter whose info cannot be read is skipped rather than ending the loop.
        if (controller.getParameterInfo(index, info) != Steinberg::kResultOk ||
            (info.flags & (Vst::ParameterInfo::kIsProgramChange | Vst::ParameterInfo::kIsReadOnly)) != 0)
            continue;
        // The host's result for each value is not checked, so one refused value does not stop the
        // rest.
        host->performEdit(info.id, controller.getParamNormalized(info.id));
    }
}

Steinberg::tresult PLUGIN_API ValuesAsEditsHandler::queryInterface(const Steinberg::TUID wanted,
                                                                   void** object)
{
    if (Steinberg::FUnknownPrivate::iidEqual(wanted, Vst::IComponentHandler::iid) ||
        Steinberg::FUnknownPrivate::iidEqual(wanted, Steinberg::FUnknown::iid))
    {
        // The reference handed out is counted here; the caller releases it.
        addRef();
        *object = this;
        return Steinberg::kResultOk;
    }
    return host->queryInterface(wanted, object);
}

Steinberg::uint32 PLUGIN_API ValuesAsEditsHandler::addRef()
{
    // Atomic, so addRef and release may come from different threads.
    return ++references;
}

Steinberg::uint32 PLUGIN_API ValuesAsEditsHandler::release()
{
    const auto remaining = --references;
    // The count is read into a local before deleting, so no member is touched after delete this.
    if (remaining == 0)
        delete this;
    return remaining;
}
