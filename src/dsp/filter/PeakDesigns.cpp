// The peak designs: the SSE2 baseline compiled here, the AVX2 form in PeakDesignsAVX2.cpp, picked
// once at start-up from what the processor has.
#include "dsp/filter/PeakDesigns.h"
#include "dsp/chore/CpuFeatures.h"
#include "dsp/filter/PeakDesignsKernel.h"

namespace qvdsp::filter
{
namespace detail
{
void designPeaksAVX2 (const PeakDesigns::Job* jobs, int count, PeakDesigns::Section* out) noexcept;
}

void PeakDesigns::design (const Job* jobs, int count, Section* out) noexcept
{
    if (count <= 0)
        return;
    if (chore::hasAVX2())
        detail::designPeaksAVX2 (jobs, count, out);
    else
        designPeaks<Double2> (jobs, count, out);
}

void PeakDesigns::designBaseline (const Job* jobs, int count, Section* out) noexcept
{
    if (count > 0)
        designPeaks<Double2> (jobs, count, out);
}
} // namespace qvdsp::filter
