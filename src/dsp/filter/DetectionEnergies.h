// The detection band passes of several bands over one stereo block, run side by side: two bands'
// left and right channels in one AVX register where the processor has AVX2, chosen at run time.
// Each lane does exactly the arithmetic of the plain section (no fused multiply-add), so the
// sums are those of IIRFilter::measureEnergy to the bit. Called by IIRFilter on the audio thread;
// allocates nothing.
#pragma once

namespace qvdsp::filter
{
struct DetectionEnergies
{
    /** The widest group run at once. */
    static constexpr int kMaxGroup = 8;

    /** One filter's section in the group: coefficients, then the states of the left and right
        channels, left at their values after the last sample. */
    struct Section
    {
        double b0, b1, b2, a1, a2;
        double s1[2], s2[2];
    };

    /** True where run can take groups (the processor has AVX2). */
    static bool isAvailable() noexcept;

    /** Runs count sections (an even number up to kMaxGroup) over n samples of left and right,
        writing nothing, and adds each channel's sum of squared outputs, in sample order, to
        sums[2 k] (left) and sums[2 k + 1] (right). Only where isAvailable. */
    static void run (Section* sections, int count, const double* left, const double* right, int n,
                     double* sums) noexcept;
};
} // namespace qvdsp::filter
