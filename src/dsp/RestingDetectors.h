// qvdsp::RestingDetectors: the dynamics of several resting dynamic bands stepped through the whole
// sub-blocks of a host block at once, after their detection filters have run over them side by
// side: sub-block by sub-block, each stage (the RMS ring, the level, the gain computer, the
// follower, the gain and the record of where the main filter's ramps stood) for every band before
// the next, so that the bands' divisions and logarithms overlap instead of waiting on each other.
// The gain computer, the follower and the gain run two bands to an SSE2 register, every branch
// worked out and the one the band takes kept, so that no band's level has a branch to guess.
// Each band does exactly what its endDetectOnly does for each sub-block in turn, to the bit.
// Threads: the audio thread only; nothing allocates, locks or waits.
#pragma once

#include "dsp/band/DynamicBand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace qvdsp
{
template <typename FloatType>
struct RestingDetectors
{
    using Band = DynamicBand<FloatType>;

    static constexpr size_t kMaxBands = Band::kMaxTogether;

    /** For each of count bands (at most kMaxBands, each prepared for sub-blocks of n samples,
        after its block updates and a beginDetectOnly that returned true for the first sub-block,
        and with its detection filter already run through every sub-block), what endDetectOnly
        does for each of numPieces whole sub-blocks in turn: sub-block j's unfiltered channels
        are at lefts[j] and rights[j], band i's energy over it at energies[j * count + i]. A
        restart of the detection filter asked for by a sub-block before the last is taken at
        once (the caller's run has restarted its states already), as after each endDetectOnly. */
    static void run (Band* const* bands, size_t count, const FloatType* const* lefts,
                     const FloatType* const* rights, int numPieces, int n,
                     const double* energies) noexcept
    {
        count = std::min (count, kMaxBands);
        if (count == 0 || numPieces <= 0)
            return;

        // The peak of the unfiltered sub-block is the same for every band that listens to it.
        std::array<bool, kMaxBands> needsPeak{};
        bool anyPeak = false;
        // What the gain computer and the follower of each band hold for the whole host block, a
        // band to a lane; the lanes past the last band run on zeros (over a window of one).
        Lanes lanes{};
        lanes.window.fill (1.0);
        for (size_t i = 0; i < count; ++i)
        {
            auto& band = *bands[i];
            needsPeak[i] = band.isAutoAttackCopy || band.isAutoReleaseCopy;
            anyPeak = anyPeak || needsPeak[i];
            band.isResting = true;
            lanes.lowerKnee[i] = band.lowerKnee;
            lanes.upperKnee[i] = band.upperKnee;
            lanes.slope[i] = band.slope;
            lanes.intercept[i] = band.intercept;
            lanes.kneeCoeff[i] = band.kneeCoeff;
            lanes.attackCoeff[i] = band.attackCoeff;
            lanes.attackComplement[i] = band.attackComplement;
            lanes.releaseCoeff[i] = band.releaseCoeff;
            lanes.releaseComplement[i] = band.releaseComplement;
            lanes.boost[i] = band.isBoomCopy ? 1.0 : -1.0;
            lanes.followerOut[i] = band.followerOut;
            lanes.window[i] = static_cast<double> (band.rmsWindow);
        }

        for (int j = 0; j < numPieces; ++j)
        {
            const double* energy = energies + static_cast<size_t> (j) * count;
            const bool last = j + 1 == numPieces;
            float peakDB = -240.0f;
            if (anyPeak)
            {
                const FloatType* channels[]{ lefts[j], rights[j] };
                peakDB = Band::peakLevel (channels, 2, 0, n);
            }

            for (size_t i = 0; i < count; ++i)
            {
                auto& band = *bands[i];
                // A sub-block whose energy is not finite counts as silence; its filter restarts.
                const bool isFinite = std::isfinite (energy[i]);
                if (!isFinite && last)
                    band.sideFilter.toReset.exchange (true);
                band.partialEnergy = isFinite ? 0.0 + energy[i] : 0.0;
                band.partialPeakDB =
                    isFinite && needsPeak[i] ? std::max (-240.0f, peakDB) : -240.0f;
                band.pushToRing (band.partialEnergy);
                lanes.sum[i] = band.rmsSum;
                lanes.staticGain[i] =
                    band.mainParams != nullptr ? band.mainParams->gain.load() : 0.0;
            }
            lanes.meanSquares (count);
            for (size_t i = 0; i < count; ++i)
            {
                const auto& band = *bands[i];
                lanes.level[i] = band.rmsSum > 0.0 ? band.levelOf (lanes.meanSquare[i]) : -120.0;
            }
            lanes.step (count);
            for (size_t i = 0; i < count; ++i)
            {
                auto& band = *bands[i];
                band.updateAutoTimes (band.partialPeakDB, static_cast<float> (lanes.reduction[i]));
                band.dropPartialBlock();
                band.moveGainAndLogRest (n, lanes.gain[i]);
                if (!last)
                    chore::takeFlag (band.sideFilter.toReset);
            }
        }

        for (size_t i = 0; i < count; ++i)
        {
            bands[i]->followerOut = lanes.followerOut[i];
            bands[i]->isResting = false;
        }
    }

private:
    /** Two doubles: one SSE2 register, each lane computing what the band's own step does. */
    typedef double Pair __attribute__ ((vector_size (16)));

    /** The per-band values of the numeric part of a step, a band to a lane. */
    struct Lanes
    {
        using Row = std::array<double, kMaxBands>;
        Row lowerKnee, upperKnee, slope, intercept, kneeCoeff;
        Row attackCoeff, attackComplement, releaseCoeff, releaseComplement, boost, followerOut;
        Row staticGain, sum, window, meanSquare, level, reduction, gain;

        static Pair at (const Row& a, size_t i) noexcept
        {
            Pair p;
            std::memcpy (&p, a.data() + i, sizeof (Pair));
            return p;
        }

        static void put (Row& a, size_t i, Pair p) noexcept
        {
            std::memcpy (a.data() + i, &p, sizeof (Pair));
        }

        /** For the first count bands: the mean square over the RMS window of each sum. */
        void meanSquares (size_t count) noexcept
        {
            for (size_t i = 0; i < count; i += 2)
                put (meanSquare, i, at (sum, i) / at (window, i));
        }

        /** For the first count bands, from the level each lane holds: the gain computer's
            reduction, the follower's step towards it and the gain it moves the main filter to,
            each with the arithmetic of DynamicBand's own step (computeReduction, follow,
            gainFromFollower), every branch worked out and the taken one kept. */
        void step (size_t count) noexcept
        {
            const Pair lowest{ -30.0, -30.0 }, highest{ 30.0, 30.0 }, zero{};
            for (size_t i = 0; i < count; i += 2)
            {
                const Pair l = at (level, i), lower = at (lowerKnee, i);
                const Pair d = l - lower;
                const Pair knee = l + at (kneeCoeff, i) * d * d;
                const Pair above = at (slope, i) * l + at (intercept, i);
                const Pair out = l <= lower ? l : l >= at (upperKnee, i) ? above : knee;
                const Pair r = l - out;

                const Pair f = at (followerOut, i);
                const Pair attacking = at (attackCoeff, i) * f + at (attackComplement, i) * r;
                const Pair releasing = at (releaseCoeff, i) * f + at (releaseComplement, i) * r;
                const Pair next = r >= f ? attacking : releasing;

                const Pair s = at (staticGain, i);
                const Pair moved = at (boost, i) > zero ? s + next : s - next;
                const Pair g = moved < lowest ? lowest : highest < moved ? highest : moved;

                put (reduction, i, r);
                put (followerOut, i, next);
                put (gain, i, g);
            }
        }
    };
};
} // namespace qvdsp
