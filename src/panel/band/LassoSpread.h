// The arithmetic of a linked edit of lasso-selected bands: keeps every band's five linked values
// (frequency, gain, Q, target gain, target Q) as last heard and as a snapshot taken when the
// selection was made, and computes what an edit of the selected band carries over to the other
// selected bands (frequencies and Qs by ratio, gains by ratio or by offset, against the snapshot).
// Writes no parameter: the band handle layer writes what it returns.
//
// Threads: every member may run on any thread (atomics only, no allocation, no lock).
#pragma once

#include "params/ParamDefs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <optional>

namespace qvpanel
{
class LassoSpread
{
public:
    /** The five linked values of a band, in this order. */
    enum Kind : size_t
    {
        freq = 0,
        gain,
        q,
        targetGain,
        targetQ,
        kKindNum
    };

    /** The range of a kind's parameters. */
    static const juce::NormalisableRange<float>& rangeOf (size_t kind);

    /** A value of a kind in 0..1 of its parameter's range (clamped). */
    static float toNormalised (size_t kind, float value);

    /** Records value as the last heard value of (kind, band); returns the value heard before. */
    float hear (size_t kind, size_t band, float value) noexcept;

    /** Starts a new snapshot, taken at this preset/state replacement count; setSnapshot then
        fills in the values. */
    void beginSnapshot (juce::uint32 replacementCount) noexcept;
    void setSnapshot (size_t kind, size_t band, float value) noexcept;
    float getSnapshot (size_t kind, size_t band) const noexcept;

    /** True when the trees were replaced (a preset load, a host restore) since the snapshot. */
    bool isSnapshotOlderThan (juce::uint32 replacementCount) const noexcept;

    /** Per band: the value an edit carries over to it (parameter units), or none to leave it. */
    using Targets = std::array<std::optional<float>, qvp::kBandNum>;

    /** What setting the value of kind on band edited to value carries over to every other band
        that selected marks, against the snapshot. Frequencies and Qs keep their ratio to the
        edited band (snapped to their range); gains follow by ratio when proportional (nothing
        moves while the edited band's snapshot gain is within 0.1 dB of 0) or by the same offset,
        clamped to +-maximumDB. */
    Targets spread (size_t kind, size_t edited, float value,
                    const std::array<bool, qvp::kBandNum>& selected, bool proportional,
                    float maximumDB) const noexcept;

private:
    using Values = std::array<std::atomic<float>, qvp::kBandNum>;
    std::array<Values, kKindNum> snapshot{};
    std::array<Values, kKindNum> heard{};
    std::atomic<juce::uint32> snapshotReplacements{ 0 };
};
} // namespace qvpanel
