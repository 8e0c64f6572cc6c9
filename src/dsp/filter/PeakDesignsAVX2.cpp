// The peak designs compiled for AVX2 (without fused multiply-add, so that every lane rounds as the
// baseline does); PeakDesigns.cpp calls them only where the processor has it.
// (Clang takes the target as an attribute of every function from here to the end.)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif

#include "dsp/filter/PeakDesignsKernel.h"

namespace qvdsp::filter::detail
{
void designPeaksAVX2 (const PeakDesigns::Job* jobs, int count, PeakDesigns::Section* out) noexcept
{
    designPeaks<Double4> (jobs, count, out);
}
} // namespace qvdsp::filter::detail

#if defined(__clang__)
#pragma clang attribute pop
#endif
