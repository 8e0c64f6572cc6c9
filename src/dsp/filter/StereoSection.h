// qvdsp::filter::StereoSection: one second-order section as the side-by-side kernels take it
// (DetectionEnergies, ShortChainCascade): its coefficients (direct form, a0 = 1) and the states of
// its two channels as the transposed direct form II keeps them, copied from a band filter's
// section and back. Threads: the audio thread only.
#pragma once

namespace qvdsp::filter
{
struct StereoSection
{
    double b0, b1, b2, a1, a2;
    double s1[2], s2[2];

    /** The coefficients and both channels' states of a filter's section. */
    template <typename FilterSection>
    static StereoSection of (const FilterSection& s) noexcept
    {
        return { s.b0, s.b1, s.b2, s.a1, s.a2, { s.s1[0], s.s1[1] }, { s.s2[0], s.s2[1] } };
    }

    /** Hands the states the kernel left back to the filter's section. */
    template <typename FilterSection>
    void storeStatesIn (FilterSection& s) const noexcept
    {
        s.s1[0] = s1[0];
        s.s1[1] = s1[1];
        s.s2[0] = s2[0];
        s.s2[1] = s2[1];
    }
};
} // namespace qvdsp::filter
