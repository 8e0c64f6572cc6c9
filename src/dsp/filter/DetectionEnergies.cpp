// The detection band passes side by side: the AVX2 form in DetectionEnergiesAVX2.cpp, used
// where the processor has AVX2 (checked once at start-up, in the baseline instruction set).
#include "dsp/filter/DetectionEnergies.h"

namespace qvdsp::filter
{
namespace detail
{
void runDetectionAVX2 (DetectionEnergies::Section* sections, int count, const double* left,
                       const double* right, int n, double* sums) noexcept;
}

namespace
{
bool detectDetectionAVX2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

const bool hasDetectionAVX2 = detectDetectionAVX2();
} // namespace

bool DetectionEnergies::isAvailable() noexcept
{
    return hasDetectionAVX2;
}

void DetectionEnergies::run (Section* sections, int count, const double* left, const double* right,
                             int n, double* sums) noexcept
{
    if (hasDetectionAVX2)
        detail::runDetectionAVX2 (sections, count, left, right, n, sums);
}
} // namespace qvdsp::filter
