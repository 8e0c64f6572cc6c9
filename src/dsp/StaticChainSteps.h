// qvdsp::LoneSectionSteps: a lone second-order section's recursion reformulated to step four
// samples at a time, and the AVX2 kernel that runs it (StaticChain's lone section). Kept apart
// from the engine's headers so that the kernel's file compiles nothing else for AVX2.
// Threads: the audio thread (StaticChain); nothing allocates, locks or waits.
#pragma once

namespace qvdsp
{
/** A lone section's four-sample step, made from its coefficients: with the states s1 and s2
    (as the sample-by-sample form keeps them) before four inputs u0 ... u3, output j is
    fromS1[j] s1 + fromS2[j] s2 + the sum over i <= j of taps[i][j] ui, and the states after
    them are next[0] s1 + next[1] s2 + the sum of toS1[i] ui, and next[2] s1 + next[3] s2 +
    the sum of toS2[i] ui. */
struct LoneSectionSteps
{
    double fromS1[4], fromS2[4], taps[4][4], next[4], toS1[4], toS2[4];
    double b0, b1, b2, a1, a2;

    /** The step of the section y = b0 x + s1; s1 = b1 x - a1 y + s2; s2 = b2 x - a2 y. */
    static LoneSectionSteps of (double b0, double b1, double b2, double a1, double a2) noexcept;
};

namespace detail
{
/** The AVX2 and FMA kernel: runs the section over n samples of both channels in place, with the
    states at states (left s1, right s1, left s2, right s2) before and after. The samples are taken
    as blocks of grid samples (at least 1; the last one shorter), each stepped four at a time from
    its own start, the states silenced after a block that left them not all finite (but the
    last). */
void runFourStepsAVX2 (const LoneSectionSteps& k, double* states, double* left, double* right,
                       int n, int grid = 1 << 30) noexcept;
} // namespace detail
} // namespace qvdsp
