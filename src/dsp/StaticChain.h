// qvdsp::StaticChain: consecutive static bands of one serial group run as a single cascade. Their
// sections (transposed direct form II, fixed coefficients) are gathered in band order and every
// sample passes through all of them in one pass, left and right side by side in one SSE2 register
// (the channels share the coefficients). Each channel sees the same operations in the same order
// as the band filter's own fixed-coefficient loop, so the output and the states are the same to
// the bit. The one exception is a chain of a single section where the processor has AVX2 and FMA:
// its recursion then steps four samples at a time in state-space form (the same states, within
// rounding of the sample-by-sample form), so that a lone band does not wait for each output
// before the next.
// Threads: the audio thread only (the engine owns one); nothing allocates, locks or waits.
#pragma once

#include "dsp/StaticChainSteps.h"
#include "dsp/filter/IIRFilter.h"

#include <emmintrin.h>

#include <array>
#include <cstddef>

namespace qvdsp
{
class StaticChain
{
public:
    using Filter = filter::IIRFilter<double>;

    static constexpr size_t kMaxFilters = 8;

    /** True when the filter, updated for this block, can join a chain: fixed sections in the
        serial direct form (no glide, no pending design, not the parallel form) on two channels. */
    static bool canRun (const Filter& filter) noexcept;

    StaticChain() noexcept;

    /** Appends the filter's sections behind those already gathered. At most kMaxFilters. */
    void add (Filter& filter) noexcept;

    bool isEmpty() const noexcept { return numFilters == 0; }

    /** Runs every gathered section over n samples of the two channels in place, stores the
        states back in their filters, clears the states of a filter that the block left not
        finite (as the filter itself does), and empties the chain. With a grid below n, the
        samples are taken as blocks of grid samples run one after another (the last one
        shorter), each as a run of its own would take it (a filter's states cleared after a
        block that left them not finite), with the chain gathered once for all of them. */
    void run (double* left, double* right, int n, int grid = 1 << 30) noexcept;

    /** One section's coefficients, each in both lanes. */
    struct Section
    {
        __m128d b0, b1, b2, a1, a2;
    };

    using FourSteps = LoneSectionSteps;

    /** Whether a lone section steps four samples at a time where the processor can (on by
        default). Tests switch it off to run the sample-by-sample form. */
    bool stepsLoneSections = true;

    static constexpr size_t kMaxChainSections = kMaxFilters * filter::kMaxSections;
    /** Samples interleaved at a time (left and right of a sample in one register). */
    static constexpr int kPiece = 64;

private:
    /** Between the blocks of a gridded run: silences the gathered states of each filter whose
        states are not all finite. */
    void clearNonFiniteStates (size_t count) noexcept;

    std::array<Filter*, kMaxFilters> filters{};
    size_t numFilters = 0;
    // The gathered sections and their states, and the piece being filtered.
    Section coeffs[kMaxChainSections];
    __m128d s1[kMaxChainSections], s2[kMaxChainSections];
    __m128d piece[kPiece];
    /** The four-sample step of a lone section, made again only when its coefficients differ
        from those of the last one. */
    template <typename SectionType>
    const FourSteps& loneStepsOf (const SectionType& s) noexcept
    {
        if (!hasLoneSteps || s.b0 != loneSteps.b0 || s.b1 != loneSteps.b1 || s.b2 != loneSteps.b2
            || s.a1 != loneSteps.a1 || s.a2 != loneSteps.a2)
        {
            loneSteps = FourSteps::of (s.b0, s.b1, s.b2, s.a1, s.a2);
            hasLoneSteps = true;
        }
        return loneSteps;
    }

    // The four-sample step of the last lone section, and whether the processor runs it.
    FourSteps loneSteps{};
    bool hasLoneSteps = false;
    bool canStepFour = false;
};

} // namespace qvdsp
