// qvdsp::filter::PeakDesigns: second-order peak sections for gains set once per sub-block (the
// main filters of dynamic bands without "dyn_hq"), several at once: each design is one lane of a
// SIMD register (two with SSE2, four with AVX2 where the processor has it, chosen at run time),
// with polynomial exponentials and cosines accurate to about 1e-14 in place of the library's pow,
// exp, cos and cosh. A design is the same to the bit whichever lane and width computes it (no
// fused multiply-add), so a band designed alone equals one designed with others. Called on the
// audio thread; allocates nothing.
#pragma once

namespace qvdsp::filter
{
struct PeakDesigns
{
    /** One design: w0 (radians per sample, already limited to the highest design frequency),
        1 / (2 Q), the phi terms at w0 and the gain in dB (G = 10^(dB / 20)). */
    struct Job
    {
        double w0, halfInvQ, p0, p1, p2, gainDB;
    };

    /** The section of a design, a0 = 1. */
    struct Section
    {
        double b0, b1, b2, a1, a2;
    };

    /** Designs count jobs into out: each as designPeak designs it, within rounding. */
    static void design (const Job* jobs, int count, Section* out) noexcept;

    /** design in the SSE2 form, whatever the processor has (for tests). */
    static void designBaseline (const Job* jobs, int count, Section* out) noexcept;
};
} // namespace qvdsp::filter
