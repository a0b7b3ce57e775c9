/*
 * Emits the float and bool parameter classes once, for the header's extern template declarations.
 */
#include "engine/Processor/TypedProcessorParameter.h"

namespace vesk::audio
{

template class TypedProcessorParameter<float, void>;
template class TypedProcessorParameter<bool, void>;

} // namespace vesk::audio
