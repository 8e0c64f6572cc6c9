// qvdsp::RestingDetectors: the dynamics of several resting dynamic bands stepped through the whole
// sub-blocks of a host block at once, after their detection filters have run over them side by
// side: sub-block by sub-block, each stage (the RMS ring, the level, the gain computer, the
// follower, the gain and the record of where the main filter's ramps stood) for every band before
// the next, so that the bands' divisions and logarithms overlap instead of waiting on each other.
// Each band does exactly what its endDetectOnly does for each sub-block in turn, to the bit.
// Threads: the audio thread only; nothing allocates, locks or waits.
#pragma once

#include "dsp/band/DynamicBand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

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
        for (size_t i = 0; i < count; ++i)
        {
            auto& band = *bands[i];
            needsPeak[i] = band.isAutoAttackCopy || band.isAutoReleaseCopy;
            anyPeak = anyPeak || needsPeak[i];
            band.isResting = true;
        }

        std::array<double, kMaxBands> meanSquares{}, levels{};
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
                meanSquares[i] = band.rmsSum / static_cast<double> (band.rmsWindow);
            }
            for (size_t i = 0; i < count; ++i)
            {
                const auto& band = *bands[i];
                levels[i] = band.rmsSum > 0.0 ? band.levelOf (meanSquares[i]) : -120.0;
            }
            for (size_t i = 0; i < count; ++i)
            {
                auto& band = *bands[i];
                const double reduction = band.computeReduction (levels[i]);
                band.updateAutoTimes (band.partialPeakDB, static_cast<float> (reduction));
                band.follow (reduction);
                band.dropPartialBlock();
                band.moveGainAndLogRest (n);
                if (!last)
                    chore::takeFlag (band.sideFilter.toReset);
            }
        }

        for (size_t i = 0; i < count; ++i)
            bands[i]->isResting = false;
    }
};
} // namespace qvdsp
