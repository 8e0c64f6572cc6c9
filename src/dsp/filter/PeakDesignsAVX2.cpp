// The peak designs compiled for AVX2 (without fused multiply-add, so that every lane rounds as the
// baseline does); PeakDesigns.cpp calls them only where the processor has it.
#pragma GCC target("avx2")

#include "dsp/filter/PeakDesignsKernel.h"

namespace qvdsp::filter::detail
{
void designPeaksAVX2 (const PeakDesigns::Job* jobs, int count, PeakDesigns::Section* out) noexcept
{
    designPeaks<Double4> (jobs, count, out);
}
} // namespace qvdsp::filter::detail
