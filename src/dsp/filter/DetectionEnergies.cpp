// The detection band passes side by side: the AVX2 form in DetectionEnergiesAVX2.cpp, used
// where the processor has AVX2 (checked once at start-up, in the baseline instruction set).
#include "dsp/filter/DetectionEnergies.h"
#include "dsp/chore/CpuFeatures.h"

namespace qvdsp::filter
{
namespace detail
{
void runDetectionAVX2 (DetectionEnergies::Section* sections, int count, const double* left,
                       const double* right, int n, double* sums) noexcept;
}

bool DetectionEnergies::isAvailable() noexcept
{
    return qvdsp::chore::hasAVX2();
}

void DetectionEnergies::run (Section* sections, int count, const double* left, const double* right,
                             int n, double* sums) noexcept
{
    if (qvdsp::chore::hasAVX2())
        detail::runDetectionAVX2 (sections, count, left, right, n, sums);
}
} // namespace qvdsp::filter
