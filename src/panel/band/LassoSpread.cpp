/*
 * Maps each of the five kinds to its parameter range, keeps a heard value and a snapshot value per
 * kind and band in atomic arrays, and computes what a linked edit carries over to the other
 * selected bands. A caller starts a snapshot with beginSnapshot, fills it with setSnapshot, checks
 * isSnapshotOlderThan against the current replacement count, then calls spread with each new
 * value. Spread reads only the snapshot, so the calls of one drag all measure from the values at
 * selection time instead of compounding.
 */
#include "panel/band/LassoSpread.h"

namespace qvpanel
{
const juce::NormalisableRange<float>& LassoSpread::rangeOf (size_t kind)
{
    switch (kind)
    {
        case gain:
            return qvp::kGainRange;
        case q:
            return qvp::kQRange;
        case targetGain:
            return qvp::kTargetGainRange;
        case targetQ:
            return qvp::kTargetQRange;
        // Frequency, and any kind index past targetQ, uses the frequency range.
        default:
            return qvp::kFreqRange;
    }
}

float LassoSpread::toNormalised (size_t kind, float value)
{
    return juce::jlimit (0.0f, 1.0f, rangeOf (kind).convertTo0to1 (value));
}

float LassoSpread::hear (size_t kind, size_t band, float value) noexcept
{
    // The swap is atomic, so the caller learns the previous value and records the new one in one
    // step.
    return heard[kind][band].exchange (value);
}

void LassoSpread::beginSnapshot (juce::uint32 replacementCount) noexcept
{
    snapshotReplacements.store (replacementCount);
}

void LassoSpread::setSnapshot (size_t kind, size_t band, float value) noexcept
{
    snapshot[kind][band].store (value);
}

float LassoSpread::getSnapshot (size_t kind, size_t band) const noexcept
{
    return snapshot[kind][band].load();
}

bool LassoSpread::isSnapshotOlderThan (juce::uint32 replacementCount) const noexcept
{
    // Inequality rather than less-than: any change of the count marks the snapshot stale,
    // including a wrap-around.
    return replacementCount != snapshotReplacements.load();
}

LassoSpread::Targets LassoSpread::spread (size_t kind, size_t s, float value,
                                          const std::array<bool, qvp::kBandNum>& selected,
                                          bool proportional, float dB) const noexcept
{
    // Entries stay empty for the edited band and for every unselected band, so those are left
    // alone.
    Targets targets{};
    const auto& taken = snapshot[kind];
    auto each = [&] (auto&& compute)
    {
        for (size_t j = 0; j < qvp::kBandNum; ++j)
            if (j != s && selected[j])
                targets[j] = compute (taken[j].load());
    };
    const float base = taken[s].load();
    if (kind == gain || kind == targetGain)
    {
        if (proportional)
        {
            // Near zero the ratio explodes (base 0.05, value 6 gives 120), so nothing moves.
            if (std::abs (base) <= 0.1f)
                return targets;
            // Base 4 dB edited to 6 gives r = 1.5: a band at -2 dB goes to -3, one at 10 dB goes
            // to 15, clamped to 12 when dB is 12.
            const float r = value / base;
            each ([&] (float x) { return juce::jlimit (-dB, dB, x * r); });
        }
        else
        {
            // Base 4 dB edited to 6 gives d = 2: a band at -2 dB goes to 0.
            const float d = value - base;
            each ([&] (float x) { return juce::jlimit (-dB, dB, x + d); });
        }
    }
    else
    {
        const auto& range = rangeOf (kind);
        // Base 1000 Hz edited to 2000 gives r = 2: a band at 300 Hz goes to 600, snapped to a
        // legal value of its range.
        const float r = value / base;
        each ([&] (float x) { return range.snapToLegalValue (x * r); });
    }
    return targets;
}
} // namespace qvpanel
