// The second-order peak's sections along a gain glide, many samples at once: while only the gain
// moves, frequency and Q fix the matching terms, and each sample's design reduces to a few
// exponentials, one sine and the numerator's square roots. The samples are independent, so they
// run side by side in SIMD registers (two doubles with SSE2, four with AVX2 where the processor
// has it, chosen at run time), with polynomial exponential and sine accurate to a few units in
// the last place. Called by IIRFilter on the audio thread; allocates nothing.
#pragma once

namespace qvdsp::filter
{
struct PeakGlide
{
    /** The most samples one call designs. */
    static constexpr int kMaxSamples = 64;

    /** What a glide keeps: w0 (radians per sample, already limited to the highest design
        frequency), 1 / (2 Q) and the phi terms at w0. */
    struct Fixed
    {
        double w0 = 0.0;
        double halfInvQ = 0.0;
        double p0 = 0.0, p1 = 0.0, p2 = 0.0;
    };

    /** Normalised transposed-direct-form coefficients (a0 = 1), one per sample. */
    struct Sections
    {
        double b0[kMaxSamples], b1[kMaxSamples], b2[kMaxSamples];
        double a1[kMaxSamples], a2[kMaxSamples];
    };

    /** The designs for the gains firstDB + i stepDB, i = 0 ... n - 1 (n at most kMaxSamples), as
        designPeak makes them with G = 10^(dB / 20), within rounding. */
    static void design (const Fixed& fixed, double firstDB, double stepDB, int n,
                        Sections& out) noexcept;

    /** True where the AVX2 form runs. */
    static bool usesAVX2() noexcept;
};
} // namespace qvdsp::filter
