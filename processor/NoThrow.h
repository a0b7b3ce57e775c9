#pragma once

#include <type_traits>
#include <utility>

// Runs a call that must not let an exception out into the host. Whatever it throws is swallowed and
// the neutral answer is returned instead: the host keeps running and the processor keeps its state.
template <typename Function, typename Result = std::invoke_result_t<Function>>
Result callWithoutThrowing(Result neutralAnswer, Function&& function) noexcept
{
    try
    {
        return std::forward<Function>(function)();
    }
    catch (...)
    {
        return neutralAnswer;
    }
}

template <typename Function> void callWithoutThrowing(Function&& function) noexcept
{
    try
    {
        std::forward<Function>(function)();
    }
    catch (...)
    {
    }
}
