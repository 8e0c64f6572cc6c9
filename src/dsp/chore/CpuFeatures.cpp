/*
 * Reads the processor's AVX2 and FMA support once, during static initialisation, and answers every
 * later query from that stored result.
 */
#include "dsp/chore/CpuFeatures.h"

namespace qvdsp::chore
{
namespace
{
struct Features
{
    bool avx2 = false, fma = false;
};

Features readFeatures() noexcept
{
    // The builtin detection must be initialised before querying support while static initialisers
    // run.
    __builtin_cpu_init();
    return { __builtin_cpu_supports ("avx2") != 0, __builtin_cpu_supports ("fma") != 0 };
}

const Features features = readFeatures();
} // namespace

bool hasAVX2() noexcept
{
    return features.avx2;
}

bool hasAVX2AndFMA() noexcept
{
    return features.avx2 && features.fma;
}
} // namespace qvdsp::chore
