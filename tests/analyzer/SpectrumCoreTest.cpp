// The spectrum core: transform, grouping, spline, tilt, smoothing and FIFO hand-over.
#include "AnalyzerTestUtils.h"

#include "dsp/analyzer/MakimaSpline.h"
#include "dsp/analyzer/SpectrumCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

using qvdsp::analyzer::kPointNum;
using qvdsp::analyzer::SpectrumCore;
using namespace analyzertest;

namespace
{
/** The magnitudes of bins 0 ... binNum - 1 of the last n samples of x, windowed by a periodic Hann
    window whose (n + 1)-point symmetric form has mean 1, divided by n: in closed form
    w[i] = (1 - cos (2 pi i / n)) (n + 1) / n^2, since the symmetric form sums to n / 2. */
std::vector<double> referenceMagnitudes (const std::vector<double>& x, std::size_t n,
                                         std::size_t binNum)
{
    const std::size_t offset = x.size() - n;
    const double dn = static_cast<double> (n);
    std::vector<double> windowed (n);
    for (std::size_t i = 0; i < n; ++i)
        windowed[i] = x[offset + i] * (1.0 - std::cos (2.0 * kPi * static_cast<double> (i) / dn))
                      * (dn + 1.0) / (dn * dn);

    std::vector<std::complex<double>> twiddles (n);
    for (std::size_t i = 0; i < n; ++i)
        twiddles[i] = std::polar (1.0, -2.0 * kPi * static_cast<double> (i) / dn);

    std::vector<double> magnitudes (binNum);
    for (std::size_t k = 0; k < binNum; ++k)
    {
        std::complex<double> sum = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            sum += windowed[i] * twiddles[(k * i) % n];
        magnitudes[k] = std::abs (sum);
    }
    return magnitudes;
}

/** A core with only input 0 analysed, no decay (each pass shows the current block) and no tilt. */
template <std::size_t InputNum = 2>
void makeRaw (SpectrumCore<InputNum>& core, double sampleRate)
{
    core.isInputOn[0].store (true);
    core.setTiltSlope (0.0f);
    core.prepare (sampleRate);
}

std::size_t argMax (const std::array<float, kPointNum>& values)
{
    return static_cast<std::size_t> (std::max_element (values.begin(), values.end())
                                     - values.begin());
}
} // namespace

TEST (SpectrumCore, WindowedMagnitudesMatchADoublePrecisionDFT)
{
    SpectrumCore<2> core (12);
    makeRaw (core, 48000.0);
    const std::size_t n = core.fftSize.load();
    ASSERT_EQ (n, 4096u);

    // Two sines, one on a bin and one between bins, and a little noise; longer than one
    // transform so that the FIFO wraps.
    const std::size_t length = n + 1500;
    auto x = makeSine (100.0 * 48000.0 / 4096.0, 48000.0, 0.5, length);
    const auto second = makeSine (1234.5, 48000.0, 0.25, length);
    juce::Random random (1234);
    for (std::size_t i = 0; i < length; ++i)
        x[i] += second[i] + 0.01 * (random.nextDouble() - 0.5);

    feed<2> (core, { x, std::vector<double> (length, 0.0) });

    const auto expected = referenceMagnitudes (x, n, core.binNum);
    const double peak = *std::max_element (expected.begin(), expected.end());
    EXPECT_NEAR (peak, 0.5 * 0.5 * (n + 1.0) / n,
                 1e-3); // a sine of amplitude A on a bin reads A / 2

    for (std::size_t k = 0; k < core.binNum; ++k)
    {
        const double actual = std::pow (10.0, core.smoothedDBs[0][k] / 20.0);
        ASSERT_NEAR (actual, expected[k], 1e-6 * peak + 1e-3 * expected[k]) << "bin " << k;
    }
}

TEST (SpectrumCore, BinGroupsPerBaseOrder)
{
    const std::vector<std::pair<std::size_t, std::size_t>> cases{ { 11, 177 },
                                                                  { 12, 195 },
                                                                  { 13, 210 } };
    for (const auto& [order, groups] : cases)
    {
        SpectrumCore<2> core (order);
        EXPECT_EQ (core.binNum, (std::size_t (1) << (order - 1)) + 1);
        EXPECT_EQ (core.groupStarts.size(), groups) << "order " << order;
        ASSERT_EQ (core.groupEnds.size(), groups);
        // Contiguous, non-empty, from the DC bin to one below the top bin.
        EXPECT_EQ (core.groupStarts.front(), 0u);
        EXPECT_EQ (core.groupEnds.back(), core.binNum - 1);
        for (std::size_t g = 0; g < groups; ++g)
        {
            EXPECT_LT (core.groupStarts[g], core.groupEnds[g]);
            if (g > 0)
            {
                EXPECT_EQ (core.groupStarts[g], core.groupEnds[g - 1]);
            }
        }
    }

    SpectrumCore<2> core (12);
    const std::vector<std::pair<std::size_t, std::size_t>> head{ { 0, 1 }, { 1, 2 }, { 2, 3 } };
    for (std::size_t g = 0; g < head.size(); ++g)
    {
        EXPECT_EQ (core.groupStarts[g], head[g].first);
        EXPECT_EQ (core.groupEnds[g], head[g].second);
    }
    const std::size_t k = core.groupStarts.size();
    EXPECT_EQ (core.groupStarts[k - 2], 1992u);
    EXPECT_EQ (core.groupEnds[k - 2], 2031u);
    EXPECT_EQ (core.groupStarts[k - 1], 2031u);
    EXPECT_EQ (core.groupEnds[k - 1], 2048u);
}

TEST (SpectrumCore, OutputFrequenciesRunFrom10HzTo22kHz)
{
    SpectrumCore<2> core (12);
    EXPECT_FLOAT_EQ (core.pointFreqs[0], 10.0f);
    EXPECT_NEAR (core.pointFreqs[250], 22000.0f, 1.0f);
    EXPECT_NEAR (core.pointFreqs[125], 10.0 * std::sqrt (2200.0), 0.1);
}

TEST (SpectrumCore, TransformSizeFollowsTheSampleRate)
{
    struct Case
    {
        std::size_t baseOrder;
        double sampleRate;
        std::size_t fftSize;
    };
    const std::vector<Case> cases{
        { 12, 44100.0, 4096 },   { 12, 48000.0, 4096 },   { 12, 50000.0, 4096 },
        { 12, 50001.0, 8192 },   { 12, 96000.0, 8192 },   { 12, 100000.0, 8192 },
        { 12, 192000.0, 16384 }, { 12, 200000.0, 16384 }, { 12, 384000.0, 32768 },
        { 11, 44100.0, 2048 },   { 11, 96000.0, 4096 },   { 13, 192000.0, 32768 },
        { 13, 384000.0, 65536 },
    };
    for (const auto& c : cases)
    {
        SpectrumCore<2> core (c.baseOrder);
        core.prepare (c.sampleRate);
        EXPECT_EQ (core.fftSize.load(), c.fftSize) << c.baseOrder << " at " << c.sampleRate;
        EXPECT_FLOAT_EQ (core.binWidth.load(), static_cast<float> (c.sampleRate / c.fftSize));
        EXPECT_EQ (core.circularBuffers[0].size(), c.fftSize);
        // The queue from the audio thread holds what the largest base order takes at the rate.
        EXPECT_EQ (
            core.abstractFifo.getFreeSpace(),
            static_cast<int> (c.fftSize << (qvdsp::analyzer::kLargestBaseOrder - c.baseOrder)) - 1);
    }

    SpectrumCore<2> core (12);
    core.prepare (96000.0);
    EXPECT_FLOAT_EQ (core.binWidth.load(), 11.71875f);
}

// The settings change the base order while the editor is open: the core rebuilds for it at the
// rate it was prepared for, and the audio thread's queue keeps its size.
TEST (SpectrumCore, ANewBaseOrderRebuildsTheTransformAndKeepsTheQueue)
{
    SpectrumCore<2> core (12);
    makeRaw (core, 48000.0);
    const int queue = core.abstractFifo.getFreeSpace();
    for (const std::size_t order : { 11u, 13u, 12u })
    {
        core.setBaseOrder (order);
        const std::size_t size = std::size_t (1) << order;
        EXPECT_EQ (core.fftSize.load(), size) << order;
        EXPECT_EQ (core.binNum, size / 2 + 1) << order;
        EXPECT_EQ (core.smoothedDBs[0].size(), core.binNum) << order;
        EXPECT_EQ (core.groupEnds.back(), core.binNum - 1) << order;
        EXPECT_EQ (core.circularBuffers[0].size(), size) << order;
        EXPECT_EQ (core.abstractFifo.getFreeSpace(), queue) << order;

        // A sine on a bin centre of the new transform peaks on its nearest output point.
        const double freqHz = 23.0 * 48000.0 / double (size);
        feed<2> (core, { makeSine (freqHz, 48000.0, 0.5, 2 * size),
                         std::vector<double> (2 * size, 0.0) });
        ASSERT_TRUE (core.consumeOutput (0)) << order;
        EXPECT_EQ (argMax (core.consumerDBs[0]), nearestPoint (core, freqHz)) << order;
    }

    // Orders the settings do not offer change nothing.
    for (const std::size_t order : { 10u, 14u })
    {
        core.setBaseOrder (order);
        EXPECT_EQ (core.baseOrder, 12u) << order;
    }

    // Before its preparation a core keeps the order for it.
    SpectrumCore<2> unprepared (12);
    unprepared.setBaseOrder (13);
    EXPECT_EQ (unprepared.binNum, 4097u);
    EXPECT_EQ (unprepared.fftSize.load(), 0u);
    unprepared.prepare (48000.0);
    EXPECT_EQ (unprepared.fftSize.load(), 8192u);
}

TEST (SpectrumCore, ASineLandsOnTheNearestOutputPoint)
{
    struct Case
    {
        double sampleRate;
        double freqHz;
        std::size_t tolerance; // in output points
    };
    // Below about 500 Hz every group is a single bin: a sine on a bin centre peaks on its node.
    // The bins chosen lie within 0.15 of a point spacing of an output point, which then reads
    // the peak (halfway between two points the two would tie). Higher up a group spans several
    // bins; its centre lies within half a group of the sine, and a group is narrower than the
    // 3.1 % between two output points, so the peak is at most one point away.
    const std::vector<Case> cases{
        { 48000.0, 10.0 * 48000.0 / 4096.0, 0 },
        { 48000.0, 23.0 * 48000.0 / 4096.0, 0 },
        { 44100.0, 8.0 * 44100.0 / 4096.0, 0 },
        { 44100.0, 32.0 * 44100.0 / 4096.0, 0 },
        { 96000.0, 11.0 * 96000.0 / 8192.0, 0 },
        { 192000.0, 26.0 * 192000.0 / 16384.0, 0 },
        { 384000.0, 40.0 * 384000.0 / 32768.0, 0 },
        { 48000.0, 1000.0, 1 },
        { 48000.0, 5000.0, 1 },
        { 44100.0, 2500.0, 1 },
        { 96000.0, 3000.0, 1 },
        { 192000.0, 1500.0, 1 },
        { 384000.0, 700.0, 1 },
    };
    for (const auto& c : cases)
    {
        SpectrumCore<2> core (12);
        makeRaw (core, c.sampleRate);
        const std::size_t length = 2 * core.fftSize.load();
        feed<2> (core, { makeSine (c.freqHz, c.sampleRate, 0.5, length),
                         std::vector<double> (length, 0.0) });

        const auto peak = static_cast<long> (argMax (core.outDBs[0]));
        const auto nearest = static_cast<long> (nearestPoint (core, c.freqHz));
        EXPECT_LE (std::abs (peak - nearest), static_cast<long> (c.tolerance))
            << c.freqHz << " Hz at " << c.sampleRate << ": point " << peak << ", nearest "
            << nearest;
    }
}

TEST (SpectrumCore, TiltPivotsOnTheMiddlePoint)
{
    // Decay 1 keeps a freshly reset spectrum flat at -144 dB, so the output is the tilt alone.
    const std::vector<std::pair<float, float>> cases{
        { 0.0f, 0.0f }, { 4.5f, 0.0f }, { 3.0f, 1.5f }, { 6.0f, -4.5f }, { 0.0f, -3.0f }
    };
    for (const auto& [slope, extra] : cases)
    {
        SpectrumCore<2> core (12);
        core.isInputOn[0].store (true);
        core.setDecayRate (0, 1.0f);
        core.setTiltSlope (slope);
        core.setExtraTilt (extra);
        core.prepare (48000.0);
        feed<2> (core, { std::vector<double> (100, 0.0), std::vector<double> (100, 0.0) });

        const auto& out = core.outDBs[0];
        for (std::size_t j = 0; j < kPointNum; ++j)
        {
            const double octaves = std::log2 (core.pointFreqs[j] / core.pointFreqs[125]);
            ASSERT_NEAR (out[j], -144.0 + (slope + extra) * octaves, 0.01)
                << "point " << j << " tilt " << slope << " + " << extra;
        }
    }

    // The worked figure: 4.5 dB per octave spans +-24.98 dB around the pivot.
    SpectrumCore<2> core (12);
    core.isInputOn[0].store (true);
    core.setDecayRate (0, 1.0f);
    core.prepare (48000.0);
    feed<2> (core, { std::vector<double> (10, 0.0), std::vector<double> (10, 0.0) });
    EXPECT_NEAR (core.outDBs[0][0], -144.0 - 24.98, 0.01);
    EXPECT_NEAR (core.outDBs[0][250], -144.0 + 24.98, 0.01);
}

TEST (SpectrumCore, SilenceAfterAResetStaysFinite)
{
    // Equal group levels give zero slopes all around: the spline must not divide 0 by 0.
    for (const float decayBase : { 0.0f, 0.95f, 1.0f })
    {
        SpectrumCore<3> core (12);
        for (auto& on : core.isInputOn)
            on.store (true);
        for (std::size_t i = 0; i < 3; ++i)
            core.setDecayRate (i, decayBase);
        core.prepare (48000.0);

        for (int pass = 0; pass < 3; ++pass)
        {
            const std::vector<double> silence (500, 0.0);
            feed<3> (core, { silence, silence, silence });
            for (std::size_t i = 0; i < 3; ++i)
            {
                // (Once the levels stand still, the consumer keeps the last result.)
                const bool taken = core.consumeOutput (i);
                ASSERT_TRUE (taken || pass > 0);
                for (const float v : core.consumerDBs[i])
                    ASSERT_TRUE (std::isfinite (v)) << "decay " << decayBase << " input " << i;
                const auto [lo, hi] =
                    std::minmax_element (core.consumerDBs[i].begin(), core.consumerDBs[i].end());
                EXPECT_GE (*lo, -240.0f - 25.0f);
                EXPECT_LE (*hi, -144.0f + 25.0f);
            }
        }
    }
}

TEST (SpectrumCore, NaNSamplesShowNoLevel)
{
    // A bin whose power is not a number reads the floor, whatever the NaN's sign.
    for (const double nan : { std::nan (""), -std::nan ("") })
    {
        SpectrumCore<2> core (12);
        makeRaw (core, 48000.0);
        const std::vector<double> samples (2048, nan);
        feed<2> (core, { samples, samples });
        ASSERT_TRUE (core.consumeOutput (0));
        for (const float v : core.consumerDBs[0])
        {
            ASSERT_TRUE (std::isfinite (v)) << nan;
            ASSERT_LE (v, -200.0f) << nan;
        }
    }
}

TEST (SpectrumCore, DecayKeepsTheFallPerSecondAcrossRefreshRates)
{
    const float base = 0.9f;
    for (const float rate : { 23.4375f, 25.0f, 30.0f, 60.0f, 90.0f, 120.0f })
    {
        SpectrumCore<2> core (12);
        core.setRefreshRate (rate);
        core.setDecayRate (0, base);
        // One second of frames keeps what one frame at 23.4375 Hz would keep, 23.4375 times.
        EXPECT_NEAR (std::pow (core.decays[0].load(), rate), std::pow (0.9, 23.4375), 1e-4)
            << rate << " Hz";
    }

    // Doubling the speed of a base that keeps 95 % is a base that keeps 90 %.
    SpectrumCore<2> core (12);
    core.setRefreshRate (23.4375f);
    core.setExtraSpeed (2.0f);
    core.setDecayRate (0, 0.95f);
    EXPECT_NEAR (core.decays[0].load(), 0.9f, 1e-6);

    // A fast speed on an unset base would keep a negative fraction: clamped to no memory.
    core.setExtraSpeed (2.0f);
    EXPECT_FLOAT_EQ (core.decays[1].load(), 0.0f);
}

TEST (SpectrumCore, FallingLevelsDecayPerPassRisingLevelsJump)
{
    for (const float rate : { 25.0f, 60.0f, 120.0f })
    {
        SpectrumCore<2> core (12);
        core.isInputOn[0].store (true);
        core.setRefreshRate (rate);
        core.setDecayRate (0, 1.0f);
        core.prepare (48000.0);
        const std::size_t n = core.fftSize.load();
        const double onBin = 85.0 * 48000.0 / 4096.0;

        // A loud block, then all but one sample of silence, frozen (decay 1: nothing falls).
        feed<2> (core, { makeSine (onBin, 48000.0, 0.5, n), std::vector<double> (n, 0.0) });
        const auto loud = core.smoothedDBs[0];
        EXPECT_NEAR (*std::max_element (loud.begin(), loud.end()), 20.0 * std::log10 (0.25), 0.5);
        feed<2> (core, { std::vector<double> (n - 1, 0.0), std::vector<double> (n - 1, 0.0) },
                 n - 1);
        EXPECT_EQ (core.smoothedDBs[0], loud);

        // The last sample of silence: every bin reads -240 dB and falls by the decay.
        const auto before = core.smoothedDBs[0];
        core.setDecayRate (0, 0.9f);
        const double decay = std::pow (0.9, 23.4375 / rate);
        feed<2> (core, { std::vector<double> (1, 0.0), std::vector<double> (1, 0.0) });
        for (std::size_t k = 0; k < core.binNum; ++k)
            ASSERT_NEAR (core.smoothedDBs[0][k] + 240.0, decay * (before[k] + 240.0), 2e-3)
                << "bin " << k << " at " << rate << " Hz";

        // A rise is taken in full at once.
        core.setDecayRate (0, 0.99f);
        feed<2> (core, { makeSine (onBin, 48000.0, 0.5, n), std::vector<double> (n, 0.0) });
        EXPECT_NEAR (*std::max_element (core.smoothedDBs[0].begin(), core.smoothedDBs[0].end()),
                     *std::max_element (loud.begin(), loud.end()), 1e-3);
    }
}

TEST (SpectrumCore, CircularBufferKeepsArrivalOrderAcrossTheFifoWrap)
{
    SpectrumCore<2> core (12);
    core.isInputOn[0].store (true);
    core.prepare (48000.0);
    std::vector<double> ramp (6000);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<double> (i + 1);

    // Two pieces of 3000: the second wraps round the 4096-sample FIFO.
    feed<2> (core, { ramp, std::vector<double> (ramp.size(), 0.0) }, 3000);
    const auto& circular = core.circularBuffers[0];
    ASSERT_EQ (circular.size(), 4096u);
    for (std::size_t i = 0; i < circular.size(); ++i)
        ASSERT_EQ (circular[i], static_cast<float> (6000 - 4096 + 1 + i)) << i;
}

TEST (SpectrumCore, BeforePreparationNothingIsWrittenOrHandedOver)
{
    SpectrumCore<2> core (12);
    core.isInputOn[0].store (true);
    juce::AudioBuffer<double> block (2, 64);
    block.clear();
    core.push (std::array<const juce::AudioBuffer<double>*, 2>{ &block, &block });
    EXPECT_EQ (core.abstractFifo.getNumReady(), 0);

    core.runSpectrumPass();
    EXPECT_FALSE (core.consumeOutput (0));
    for (const float v : core.outDBs[0])
        EXPECT_EQ (v, -144.0f);
}

TEST (SpectrumCore, AnUntakenResultIsKeptUntilTheConsumerTakesIt)
{
    SpectrumCore<2> core (12);
    makeRaw (core, 48000.0);
    const std::size_t n = core.fftSize.load();
    feed<2> (core, { makeSine (1000.0, 48000.0, 0.5, n), std::vector<double> (n, 0.0) });
    const auto first = core.outDBs[0];

    feed<2> (core, { makeSine (5000.0, 48000.0, 0.5, n), std::vector<double> (n, 0.0) });
    EXPECT_EQ (core.outDBs[0], first);
    ASSERT_TRUE (core.consumeOutput (0));
    EXPECT_EQ (core.consumerDBs[0], first);
    EXPECT_FALSE (core.consumeOutput (0));

    feed<2> (core, { makeSine (5000.0, 48000.0, 0.5, n), std::vector<double> (n, 0.0) });
    ASSERT_TRUE (core.consumeOutput (0));
    EXPECT_EQ (argMax (core.consumerDBs[0]), nearestPoint (core, 5000.0));
}

TEST (MakimaSpline, FlatNodesGiveAFlatFiniteCurve)
{
    const std::vector<float> xs{ 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f };
    const std::vector<float> ys (xs.size(), -144.0f);
    qvdsp::analyzer::MakimaSpline spline (xs.data(), ys.data(), xs.size());
    spline.prepare();
    std::vector<float> q, out (60);
    for (int i = 0; i < 60; ++i)
        q.push_back (-0.5f + 0.11f * static_cast<float> (i));
    spline.eval (q.data(), out.data(), q.size());
    for (const float v : out)
        EXPECT_FLOAT_EQ (v, -144.0f);
}

TEST (MakimaSpline, ReproducesAStraightLineAwayFromTheEnds)
{
    // The end tangents are held at 0, so only the spans between inner nodes are exactly linear.
    std::vector<float> xs, ys;
    for (int i = 0; i < 10; ++i)
    {
        xs.push_back (static_cast<float> (i * i + i)); // uneven spacing
        ys.push_back (2.0f * xs.back() + 1.0f);
    }
    qvdsp::analyzer::MakimaSpline spline (xs.data(), ys.data(), xs.size());
    spline.prepare();
    const std::vector<float> q{ 6.0f, 9.5f, 13.0f, 20.0f, 31.0f, 42.0f, 55.0f, 71.9f };
    std::vector<float> out (q.size());
    spline.eval (q.data(), out.data(), q.size());
    for (std::size_t j = 0; j < q.size(); ++j)
        EXPECT_NEAR (out[j], 2.0f * q[j] + 1.0f, 1e-3f) << q[j];
}

TEST (MakimaSpline, AStepDoesNotOvershootAndEndsAreHeld)
{
    const std::vector<float> xs{ 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f };
    const std::vector<float> ys{ 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    qvdsp::analyzer::MakimaSpline spline (xs.data(), ys.data(), xs.size());
    spline.prepare();
    std::vector<float> q, out (81);
    for (int i = 0; i <= 80; ++i)
        q.push_back (-0.5f + 0.1f * static_cast<float> (i));
    spline.eval (q.data(), out.data(), q.size());
    for (std::size_t j = 0; j < q.size(); ++j)
    {
        EXPECT_GE (out[j], 0.0f) << q[j];
        EXPECT_LE (out[j], 1.0f) << q[j];
        if (q[j] <= 3.0f)
        {
            EXPECT_NEAR (out[j], 0.0f, 1e-6f) << q[j];
        }
        if (q[j] >= 4.0f)
        {
            EXPECT_NEAR (out[j], 1.0f, 1e-6f) << q[j];
        }
    }
    EXPECT_NEAR (out[40], 0.5f, 1e-6f); // x = 3.5, the middle of the step
}

TEST (SpectrumCore, AToneKeepsItsPowerInWideGroups)
{
    // A sine of amplitude A reads A / 2 on its bin; the periodic Hann window spreads it over
    // neighbouring bins whose powers add up to 1.5 (A / 2)^2 (mean of the squared window over
    // its squared mean). However wide the groups around the tone, their power summed over their
    // widths gives that total back: 20 log10 (A / 2) + 10 log10 (1.5) dB, -16.24 dB at -12 dBFS.
    const double amplitude = std::pow (10.0, -12.0 / 20.0);
    const double expectedDB = 20.0 * std::log10 (amplitude / 2.0) + 10.0 * std::log10 (1.5);
    for (const double freqHz : { 30.0, 100.0, 440.0, 1000.0, 3000.0, 6000.0, 12000.0, 18000.0 })
    {
        SpectrumCore<2> core (12);
        makeRaw (core, 48000.0);
        const auto sine = makeSine (freqHz, 48000.0, amplitude, 4 * 4096);
        feed<2> (core, { sine, sine });

        const double binHz = double (core.binWidth.load());
        double power = 0.0;
        for (std::size_t g = 0; g < core.groupDBs.size(); ++g)
        {
            const double lowHz = double (core.groupStarts[g]) * binHz;
            const double highHz = double (core.groupEnds[g]) * binHz;
            if (highHz < freqHz * 0.8 || lowHz > freqHz * 1.25)
                continue;
            power += double (core.groupEnds[g] - core.groupStarts[g])
                     * std::pow (10.0, 0.1 * double (core.groupDBs[g]));
        }
        EXPECT_NEAR (10.0 * std::log10 (power), expectedDB, 0.5) << freqHz << " Hz";
    }
}

TEST (SpectrumCore, AToneReadsItsLevelAtEveryFrequency)
{
    // A sine of amplitude A on a bin centre reads A / 2 there, -18.02 dB at -12 dBFS; low down,
    // where the output points are denser than the bins, the curve passes through that bin. Off a
    // bin centre the Hann window loses at most 1.42 dB. Wherever the tone falls, the display
    // must show it near that level and on the output point nearest to it.
    const double amplitude = std::pow (10.0, -12.0 / 20.0);
    const auto readTone = [&] (double sampleRate, double freqHz)
    {
        SpectrumCore<2> core (12);
        makeRaw (core, sampleRate);
        const auto sine = makeSine (freqHz, sampleRate, amplitude, 3 * core.fftSize.load());
        feed<2> (core, { sine, sine });
        const auto peak = argMax (core.outDBs[0]);
        return std::make_pair (core.outDBs[0][peak],
                               static_cast<long> (peak)
                                   - static_cast<long> (nearestPoint (core, freqHz)));
    };

    const double reference = readTone (48000.0, 16.0 * 48000.0 / 4096.0).first;
    EXPECT_NEAR (reference, 20.0 * std::log10 (amplitude / 2.0), 0.1);

    for (const double sampleRate : { 48000.0, 44100.0, 96000.0 })
        for (const double freqHz :
             { 30.0, 55.0, 110.0, 250.0, 480.0, 700.0, 1000.0, 1500.0, 2200.0, 3300.0, 4700.0,
               6000.0, 8200.0, 10000.0, 12000.0, 15000.0, 18000.0 })
        {
            const auto [level, offset] = readTone (sampleRate, freqHz);
            EXPECT_NEAR (level, reference, 3.0) << freqHz << " Hz at " << sampleRate;
            EXPECT_LE (std::abs (offset), 1) << freqHz << " Hz at " << sampleRate;
        }
}

TEST (SpectrumCore, WhiteNoiseReadsFlat)
{
    // White noise has the same power in every bin. With the tilt off the display must show it
    // flat: each output point's level, averaged as power over many frames, within 0.5 dB of
    // that at 100 ... 300 Hz from 50 Hz to 16 kHz, at the fastest fall the settings allow (base
    // 0.9 at twice the speed, 25 frames per second), at the default speed and at the slowest.
    // (Taking the loudest bin that each point covers lifted it by several dB at 6 ... 16 kHz,
    // where a point covers dozens of bins.)
    struct Setting
    {
        float decayBase, extraSpeed, frameRate;
    };
    const Setting settings[]{ { 0.9f, 2.0f, 25.0f },
                              { 0.95f, 1.0f, 60.0f },
                              { 0.99f, 1.0f, 60.0f } };
    const double freqs[]{ 50.0,   70.0,   100.0,  200.0,  400.0,   700.0,  1000.0,
                          2000.0, 4000.0, 6000.0, 8000.0, 12000.0, 16000.0 };
    for (const double sampleRate : { 48000.0, 44100.0, 96000.0 })
        for (const auto& setting : settings)
        {
            SpectrumCore<2> core (12);
            makeRaw (core, sampleRate);
            core.setRefreshRate (setting.frameRate);
            core.setExtraSpeed (setting.extraSpeed);
            core.setDecayRate (0, setting.decayBase);

            juce::Random random (7);
            const auto frame = static_cast<std::size_t> (sampleRate / setting.frameRate);
            const int frames = static_cast<int> (40.0f * setting.frameRate); // 40 seconds
            std::vector<double> noise (frame);
            const std::vector<double> silence (frame, 0.0);
            std::array<double, kPointNum> power{};
            for (int f = 0; f < frames; ++f)
            {
                for (auto& x : noise)
                    x = random.nextDouble() - 0.5;
                feed<2> (core, { noise, silence });
                ASSERT_TRUE (core.consumeOutput (0));
                if (f >= frames / 10) // once the smoothing has settled
                    for (std::size_t j = 0; j < kPointNum; ++j)
                        power[j] += std::pow (10.0, 0.1 * core.consumerDBs[0][j]);
            }
            const auto levelAround = [&] (double lowHz, double highHz)
            {
                double sum = 0.0;
                int num = 0;
                for (std::size_t j = 0; j < kPointNum; ++j)
                    if (core.pointFreqs[j] >= lowHz && core.pointFreqs[j] <= highHz)
                    {
                        sum += power[j];
                        ++num;
                    }
                return 10.0 * std::log10 (sum / num);
            };
            const double reference = levelAround (100.0, 300.0);
            for (const double freqHz : freqs)
                EXPECT_NEAR (levelAround (freqHz / 1.06, freqHz * 1.06), reference, 0.5)
                    << freqHz << " Hz at " << sampleRate << ", decay base " << setting.decayBase
                    << " x" << setting.extraSpeed << " at " << setting.frameRate << " Hz";
        }
}

TEST (SpectrumCore, AToneReadsItsLevelWhereverItFalls)
{
    // A sine of amplitude A reads A / 2 on a bin centre, -18.02 dB at -12 dBFS. Between bins,
    // between output points, at every frequency and sample rate the display must show it within
    // 1 dB of that, on the point nearest to it. The frequencies step by a ratio that lands on
    // every fraction of a bin and of a point spacing; a few lie midway between two points.
    const double amplitude = std::pow (10.0, -12.0 / 20.0);
    const double expected = 20.0 * std::log10 (amplitude / 2.0);
    for (const double sampleRate : { 48000.0, 44100.0, 96000.0 })
    {
        SpectrumCore<2> points (12);
        std::vector<double> freqs;
        for (double f = 40.0; f < 18000.0; f *= 1.0913)
            freqs.push_back (f);
        for (const std::size_t j : std::array<std::size_t, 6>{ 80, 125, 170, 200, 225, 240 })
            freqs.push_back (
                std::sqrt (double (points.pointFreqs[j]) * double (points.pointFreqs[j + 1])));
        for (const double freqHz : freqs)
        {
            SpectrumCore<2> core (12);
            makeRaw (core, sampleRate);
            const auto sine = makeSine (freqHz, sampleRate, amplitude, 2 * core.fftSize.load());
            feed<2> (core, { sine, sine });
            const auto peak = argMax (core.outDBs[0]);
            EXPECT_NEAR (core.outDBs[0][peak], expected, 1.0) << freqHz << " Hz at " << sampleRate;
            EXPECT_LE (std::abs (static_cast<long> (peak)
                                 - static_cast<long> (nearestPoint (core, freqHz))),
                       1)
                << freqHz << " Hz at " << sampleRate;
        }
    }
}

TEST (MakimaSpline, APeakNodeIsNotOvershot)
{
    // A tone's group between narrow groups on one side and wider ones on the other: the cubic
    // beside the peak would rise above it, and a tone would read louder than it is.
    const std::vector<float> xs{ 40.0f, 41.0f, 42.0f, 43.0f, 44.5f, 46.5f, 49.0f, 52.0f };
    const std::vector<float> ys{ -60.0f, -50.0f, -24.0f, -18.0f, -27.0f, -45.0f, -60.0f, -70.0f };
    qvdsp::analyzer::MakimaSpline spline (xs.data(), ys.data(), xs.size());
    spline.prepare();
    std::vector<float> q, out (121);
    for (int i = 0; i <= 120; ++i)
        q.push_back (40.0f + 0.1f * static_cast<float> (i));
    spline.eval (q.data(), out.data(), q.size());
    for (std::size_t j = 0; j < q.size(); ++j)
        EXPECT_LE (out[j], -18.0f) << q[j];
}

namespace
{
/** One pass over what was pushed, as the worker makes it; returns whether it worked. */
bool pass (SpectrumCore<2>& core)
{
    const std::lock_guard<std::mutex> guard (core.lock);
    return core.runSpectrumPass();
}

void pushBlock (SpectrumCore<2>& core, double value)
{
    juce::AudioBuffer<double> block (2, 512);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (block.getWritePointer (ch), value, 512);
    core.push (std::array<const juce::AudioBuffer<double>*, 2>{ &block, &block });
}

/** Passes (each taking the result) until one rests; false when none did within a limit. */
bool settle (SpectrumCore<2>& core)
{
    for (int k = 0; k < 100000; ++k)
    {
        if (!pass (core))
            return true;
        core.consumeOutput (0);
        core.consumeOutput (1);
    }
    return false;
}
} // namespace

TEST (SpectrumCore, RestsWhileItsSpectraStandStillAndWakesForWhatMovesThem)
{
    SpectrumCore<2> core (11);
    makeRaw (core, 48000.0);

    // Without new samples the levels fall to the floor and then stand still; silence added to a
    // silent buffer changes nothing either, and hands nothing over (a host plays silence while
    // nothing sounds). A consumer that asks for the results gets the same ones again.
    ASSERT_TRUE (settle (core));
    EXPECT_FALSE (pass (core));
    const auto rested = core.outDBs[0];
    pushBlock (core, 0.0);
    EXPECT_FALSE (pass (core));
    EXPECT_FALSE (core.consumeOutput (0));
    core.askForResults();
    EXPECT_FALSE (pass (core));
    ASSERT_TRUE (core.consumeOutput (0));
    EXPECT_EQ (core.consumerDBs[0], rested);
    EXPECT_FALSE (pass (core));
    EXPECT_FALSE (core.consumeOutput (0));

    struct Case
    {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[]{
        { "a sound", [&] { pushBlock (core, 0.25); } },
        { "silence after a sound", [&] { pushBlock (core, 0.0); } },
        { "the tilt", [&] { core.setTiltSlope (3.0f); } },
        { "the decay", [&] { core.setDecayRate (0, 0.5f); } },
        { "another input", [&] { core.isInputOn[1].store (true); } },
        { "a reset", [&] { core.toReset[0].store (true); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (settle (core));
        c.change();
        EXPECT_TRUE (pass (core));
        EXPECT_TRUE (core.consumeOutput (0));
    }

    // A result the consumer had not taken when the levels stopped moving is still handed over
    // (falls taken at once: the levels stand still right after a change).
    core.setDecayRate (0, 0.0f);
    core.setDecayRate (1, 0.0f);
    ASSERT_TRUE (settle (core));
    pushBlock (core, 0.25);
    ASSERT_TRUE (pass (core));
    pushBlock (core, 0.5);
    ASSERT_TRUE (pass (core)); // not handed over: the first result is not taken yet
    ASSERT_TRUE (core.consumeOutput (0));
    ASSERT_TRUE (core.consumeOutput (1));
    const auto first = core.consumerDBs[0];
    EXPECT_TRUE (pass (core));
    ASSERT_TRUE (core.consumeOutput (0));
    ASSERT_TRUE (core.consumeOutput (1));
    EXPECT_NE (core.consumerDBs[0], first);
    EXPECT_FALSE (pass (core));
}

TEST (SpectrumCore, RestsOnceSilenceHasTakenTheLevelsOutOfSight)
{
    // Silence takes the levels towards the floor for a long while; once every one of them is
    // below what any display shows, the passes stop, long before the levels reach the floor.
    SpectrumCore<2> core (11);
    makeRaw (core, 48000.0);
    core.setDecayRate (0, 0.95f);
    pushBlock (core, 0.25);
    ASSERT_TRUE (pass (core));
    core.consumeOutput (0);
    int passes = 0;
    for (; passes < 2000; ++passes)
    {
        pushBlock (core, 0.0);
        if (!pass (core))
            break;
        core.consumeOutput (0);
    }
    EXPECT_LT (passes, 2000);
    const auto& levels = core.smoothedDBs[0];
    const float top = *std::max_element (levels.begin(), levels.end());
    EXPECT_LE (top, qvdsp::analyzer::kUnseenDB);
    EXPECT_GT (top, qvdsp::analyzer::kFloorDB + 1.0f);
}
