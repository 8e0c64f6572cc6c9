// The second-order peak along a gain glide, designed and run many samples at once: while only the
// gain moves, frequency and Q fix the matching terms, and each sample's design reduces to two
// exponentials, a cosine series and the numerator's square roots. The designs of successive
// samples do not depend on each other, so they run side by side in SIMD registers (two doubles
// with SSE2, four with AVX2 where the processor has it, chosen at run time), with polynomial
// approximations accurate to about 1e-14, while the section runs the samples already designed.
// Called by IIRFilter on the audio thread; allocates nothing.
#pragma once

namespace qvdsp::filter
{
struct PeakGlide
{
    /** What a glide keeps: w0 (radians per sample, already limited to the highest design
        frequency), 1 / (2 Q) and the phi terms at w0. */
    struct Fixed
    {
        double w0 = 0.0;
        double halfInvQ = 0.0;
        double p0 = 0.0, p1 = 0.0, p2 = 0.0;
    };

    /** Runs one second-order section over n samples (any count) of left and, unless it is
        null, right, in place where write is true, its section at sample i designed for the gain
        firstDB + i stepDB as designPeak designs it with G = 10^(dB / 20), within rounding; states
       holds the section's two states of the left channel, then of the right, and is left at their
       values after the last sample. */
    static void run (const Fixed& fixed, double firstDB, double stepDB, int n, double* left,
                     double* right, double* states, bool write) noexcept;

    /** run in the SSE2 form, whatever the processor has. */
    static void runBaseline (const Fixed& fixed, double firstDB, double stepDB, int n, double* left,
                             double* right, double* states, bool write) noexcept;

    /** True where the AVX2 form runs. */
    static bool usesAVX2() noexcept;
};
} // namespace qvdsp::filter
