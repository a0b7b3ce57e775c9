#include "engine/Korvelper/Korvelper.h"

namespace vesk::audio
{

ComplexSignal32 Korvelper::process(const ComplexSignal32& spectrum, const Signal32&, bool)
{
    return spectrum;
}

} // namespace vesk::audio
