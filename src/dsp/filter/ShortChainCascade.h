// qvdsp::filter::ShortChainCascade: the main filters of a row of dynamic bands, each one fixed
// second-order section for the sub-block, run back to back as one cascade: every sample passes
// through all of them in one pass, left and right side by side in one SSE2 register (the channels
// share each section's coefficients). Each section runs in the short-chain form of the band
// filter's own stereo loop (IIRFilter), with the same operations in the same order per channel, so
// the output and the states are the same to the bit as running the bands one after another.
// Threads: the audio thread only; nothing allocates, locks or waits.
#pragma once

#include "dsp/filter/StereoSection.h"

namespace qvdsp::filter
{
struct ShortChainCascade
{
    using Section = StereoSection;

    /** Runs count sections, in order, over n samples of left and right in place and updates
        their states. */
    static void run (Section* sections, int count, double* left, double* right, int n) noexcept;
};
} // namespace qvdsp::filter
