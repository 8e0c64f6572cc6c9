// Output gain stage: glides at 1.0 per second, reaches its target, and leaves unity untouched.
#include "dsp/output/GainStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double kFs = 48000.0;
constexpr int kBlock = 48;

double dbToGain (double db)
{
    // At -240 dB and below the gain is exactly 0, so the silence case has a true zero target.
    return db <= -240.0 ? 0.0 : std::pow (10.0, db / 20.0);
}

// Runs a constant 1.0 through the stage for n samples and returns the factor of every sample.
std::vector<double> run (qvdsp::GainStage<double>& stage, long n)
{
    std::vector<double> factors;
    juce::AudioBuffer<double> block (2, kBlock);
    // Whole blocks only, so n is rounded up to a multiple of 48. For example, 0.5 s gives exactly
    // 500 blocks, or 24000 samples.
    for (long done = 0; done < n; done += kBlock)
    {
        // The block is refilled each time because process works in place. With an input of 1.0,
        // each output sample equals the gain factor.
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (block.getWritePointer (ch), 1.0, kBlock);
        stage.process (block);
        for (int i = 0; i < kBlock; ++i)
        {
            factors.push_back (block.getSample (0, i));
            // Both channels must receive the same factor on every sample.
            EXPECT_EQ (block.getSample (1, i), block.getSample (0, i));
        }
    }
    return factors;
}

void prepare (qvdsp::GainStage<double>& stage)
{
    stage.prepare ({ kFs, static_cast<juce::uint32> (kBlock), 2 });
}

// Largest change between neighbouring factors, counting from `previous`.
double largestStep (const std::vector<double>& factors, double previous)
{
    double largest = 0.0;
    for (double f : factors)
    {
        // Starting from the caller's previous value means the jump from the old gain to the first
        // new factor is also counted.
        largest = std::max (largest, std::abs (f - previous));
        previous = f;
    }
    return largest;
}

// Index of the first sample that holds the target exactly from there on, or -1.
long settledAt (const std::vector<double>& factors, double target)
{
    long index = static_cast<long> (factors.size());
    // Walks back from the end while samples equal the target exactly. For {0.5, 0.9, 1, 1} with
    // target 1 it stops at index 2.
    while (index > 0 && factors[static_cast<size_t> (index - 1)] == target)
        --index;
    // A last sample that is not the target yields -1, which the callers assert against.
    return index == static_cast<long> (factors.size()) ? -1 : index;
}
} // namespace

struct RampCase
{
    double fromDb;
    double toDb;
};

void PrintTo (const RampCase& c, std::ostream* os)
{
    *os << c.fromDb << " dB to " << c.toDb << " dB";
}

class GainStageRampTest : public ::testing::TestWithParam<RampCase>
{
};

TEST_P (GainStageRampTest, GlidesToTheTargetAtOnePerSecond)
{
    const auto c = GetParam();
    const double from = dbToGain (c.fromDb);
    const double to = dbToGain (c.toDb);

    qvdsp::GainStage<double> stage;
    prepare (stage);
    stage.setGain (from);
    // The longest case moves 6.31 - 1 = 5.31 from unity, which fits well within 8 s.
    run (stage, static_cast<long> (8.0 * kFs)); // long enough to settle from unity
    ASSERT_NEAR (stage.getCurrentGain(), from, 1e-12);

    stage.setGain (to);
    // For 0 to 6 dB: 1.995 - 1 = 0.995 s, and 0.1 s of slack makes a run of 52560 samples.
    const double seconds = std::abs (to - from); // the factor moves by 1.0 per second
    const auto factors = run (stage, static_cast<long> ((seconds + 0.1) * kFs));

    // At 1.0 per second, no sample may move by more than 1/48000.
    EXPECT_LE (largestStep (factors, from), 1.0 / kFs + 1e-12);
    EXPECT_EQ (factors.back(), to);
    const long settled = settledAt (factors, to);
    ASSERT_GE (settled, 0);
    // The settling time must land within two samples of |to - from| seconds.
    EXPECT_NEAR (static_cast<double> (settled) / kFs, seconds, 2.0 / kFs);
}

INSTANTIATE_TEST_SUITE_P (Changes, GainStageRampTest,
                          ::testing::Values (RampCase{ 0.0, 6.0 },       // 1 -> 1.995: ~0.995 s
                                             RampCase{ 16.0, -16.0 },    // 6.31 -> 0.158: ~6.15 s
                                             RampCase{ 6.0, 0.0 },       // back to unity
                                             RampCase{ -12.0, 0.0 },     // up to unity
                                             RampCase{ -6.0, -240.0 })); // to silence

TEST (GainStage, AtUnityTheBlockIsLeftBitForBitUnchanged)
{
    qvdsp::GainStage<double> stage;
    prepare (stage);
    stage.setGain (2.0);
    run (stage, static_cast<long> (kFs));
    stage.setGain (1.0);
    // Gliding from 2 down to 1 takes 1 s, and 1.1 s leaves a margin.
    run (stage, static_cast<long> (1.1 * kFs));
    ASSERT_EQ (stage.getCurrentGain(), 1.0);

    juce::AudioBuffer<double> block (2, kBlock);
    for (int i = 0; i < kBlock; ++i)
    {
        block.setSample (0, i, std::sin (0.1 * i) * 0.987654321);
        block.setSample (1, i, std::cos (0.3 * i) * 1.23456789e-5);
    }
    juce::AudioBuffer<double> original (block);
    // Exact equality is required, so at unity the samples must come out unmultiplied.
    stage.process (block);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kBlock; ++i)
            EXPECT_EQ (block.getSample (ch, i), original.getSample (ch, i));
}

TEST (GainStage, AChangeToUnityMidRampGlidesAndTheNextChangeStartsFromThere)
{
    qvdsp::GainStage<double> stage;
    prepare (stage);
    stage.setGain (2.0);
    const auto up = run (stage, static_cast<long> (0.5 * kFs)); // halfway: about 1.5
    const double midway = up.back();
    // Half a second at 1.0 per second from unity gives 1.5.
    ASSERT_NEAR (midway, 1.5, 2.0 / kFs);

    stage.setGain (1.0 + 5e-7); // within 1e-6 of unity counts as unity
    const auto down = run (stage, static_cast<long> (0.6 * kFs));
    EXPECT_LE (largestStep (down, midway), 1.0 / kFs + 1e-12);
    EXPECT_EQ (down.back(), 1.0);
    // Going back from 1.5 to unity takes about 0.5 s.
    EXPECT_NEAR (static_cast<double> (settledAt (down, 1.0)) / kFs, 0.5, 2.0 / kFs);

    stage.setGain (dbToGain (-6.0));
    const auto next = run (stage, kBlock);
    // The next ramp's first sample is one step below 1.0, so it starts from the settled unity
    // value.
    EXPECT_NEAR (next.front(), 1.0 - 1.0 / kFs, 1e-12);
}

TEST (GainStage, PreparationStartsAtTheSetGainAndLaterChangesGlide)
{
    qvdsp::GainStage<double> stage;
    stage.setGain (dbToGain (-12.0)); // a restored session, before playback
    prepare (stage);
    // Right after prepare there is no glide: the first factor already equals the restored gain.
    EXPECT_EQ (run (stage, kBlock).front(), dbToGain (-12.0));

    stage.setGain (1.0 + 5e-7); // within 1e-6 of unity counts as unity
    prepare (stage);
    // Preparing snaps the near-unity gain to exactly 1.0.
    EXPECT_EQ (stage.getCurrentGain(), 1.0);

    stage.setGain (2.0);
    // After prepare, a change glides: the first sample is one step, 1/fs, above unity.
    EXPECT_NEAR (run (stage, kBlock).front(), 1.0 + 1.0 / kFs, 1e-12);
}

TEST (GainStage, BlocksLongerThanPreparedAndUnpreparedStagesStillWork)
{
    qvdsp::GainStage<double> unprepared;
    unprepared.setGain (0.5);
    juce::AudioBuffer<double> block (1, 100);
    juce::FloatVectorOperations::fill (block.getWritePointer (0), 1.0, 100);
    unprepared.process (block);
    // The unprepared stage is expected to apply the set gain directly; the last sample is 0.5.
    EXPECT_EQ (block.getSample (0, 99), 0.5);

    qvdsp::GainStage<double> stage;
    prepare (stage);
    stage.setGain (0.0);
    juce::AudioBuffer<double> longBlock (1, 1000);
    juce::FloatVectorOperations::fill (longBlock.getWritePointer (0), 1.0, 1000);
    stage.process (longBlock);
    for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR (longBlock.getSample (0, i), 1.0 - (i + 1) / kFs, 1e-12) << i;
}
