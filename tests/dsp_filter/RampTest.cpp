// Frequency, gain and Q glide to new values without clicks and arrive exactly.
#include "FilterHarness.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace filtertest;
namespace qf = qvdsp::filter;

namespace
{
/** One sample through the filter (both channels carry x); returns channel 0. */
double step (Filter& f, juce::AudioBuffer<double>& one, double x)
{
    one.setSample (0, 0, x);
    one.setSample (1, 0, x);
    f.updateForBlock (one);
    f.process<false> (one);
    return one.getSample (0, 0);
}

/** The largest second difference of y: a sine of amplitude A at w has at most A 4 sin^2(w/2); a
    step in the signal shows as a second difference of the step's size. */
double largestSecondDifference (const std::vector<double>& y, size_t from)
{
    double worst = 0.0;
    for (size_t i = from + 2; i < y.size(); ++i)
        worst = std::max (worst, std::abs (y[i] - 2.0 * y[i - 1] + y[i - 2]));
    return worst;
}

std::vector<double> sine (double f, double fs, size_t length)
{
    std::vector<double> x (length);
    for (size_t i = 0; i < length; ++i)
        x[i] = std::sin (2.0 * kPi * f * double (i) / fs);
    return x;
}

bool sameCoefficients (const Filter& f, double fs)
{
    qf::SectionArray<double> s{};
    const size_t count =
        qf::designSections (f.filterType, f.order.load(), 2.0 * kPi * f.currentFreq / fs,
                            std::pow (10.0, f.currentGain / 20.0), f.currentQ, f.isParallelForm, s);
    return count == f.numSections
           && std::memcmp (s.data(), f.coeffs.data(), count * sizeof (s[0])) == 0;
}
} // namespace

TEST (Ramp, FrequencyGlidesOneOctavePerHundredMillisecondsAndSnaps)
{
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
    {
        Filter f;
        setUp (f, fs, { qf::peak, 2, 1000.0, 6.0, 1.0 }, 1);
        juce::AudioBuffer<double> one (2, 1);
        f.setFreq (2000.0);
        int samples = 0;
        double previous = f.currentFreq;
        do
        {
            step (f, one, 0.0);
            ++samples;
            ASSERT_LE (f.currentFreq / previous, f.freqUpMultiplier * (1.0 + 1e-15));
            ASSERT_GE (f.currentFreq, previous);
            previous = f.currentFreq;
        } while (f.freqRamping != 0 && samples < 100000);
        EXPECT_EQ (f.currentFreq, 2000.0);
        EXPECT_NEAR (samples, 0.1 * fs, 1.0) << fs;
        EXPECT_TRUE (sameCoefficients (f, fs));
        step (f, one, 0.0);
        EXPECT_EQ (f.currentFreq, 2000.0);
    }
}

TEST (Ramp, GainArrivesInOneMillisecondOfEqualSteps)
{
    Filter f;
    setUp (f, 48000.0, { qf::lowShelf, 4, 500.0, 0.0, 0.7071 }, 1);
    juce::AudioBuffer<double> one (2, 1);
    f.setGain (6.0);
    for (int k = 1; k <= 48; ++k)
    {
        step (f, one, 0.0);
        EXPECT_NEAR (f.currentGain, 0.125 * k, 1e-12) << k;
    }
    EXPECT_EQ (f.currentGain, 6.0);
    EXPECT_EQ (f.gainRampCount, 0);
    EXPECT_TRUE (sameCoefficients (f, 48000.0));
}

TEST (Ramp, QArrivesInOneMillisecondOfEqualRatios)
{
    Filter f;
    setUp (f, 44100.0, { qf::highPass, 8, 500.0, 0.0, 0.5 }, 1);
    juce::AudioBuffer<double> one (2, 1);
    f.setQ (4.0);
    const double ratio = std::pow (8.0, 1.0 / 44.0);
    double previous = f.currentQ;
    for (int k = 1; k < 44; ++k)
    {
        step (f, one, 0.0);
        EXPECT_NEAR (f.currentQ / previous, ratio, 1e-12);
        previous = f.currentQ;
    }
    step (f, one, 0.0);
    EXPECT_EQ (f.currentQ, 4.0);
    EXPECT_EQ (f.qRampCount, 0);
    EXPECT_TRUE (sameCoefficients (f, 44100.0));
}

TEST (Ramp, ChangesDoNotClick)
{
    // A sine through the filter while a setting changes: the output's second difference stays
    // within that of a clean sine at the larger amplitude plus the kink of a linear 1 ms glide
    // between the two amplitudes; a step of a quarter of the change, or of a twentieth of the
    // amplitude, exceeds it.
    struct Change
    {
        Settings from;
        double toFreq, toGainDB, toQ;
        double sineHz;
    };
    const Change changes[] = {
        { { qf::peak, 2, 1000.0, 0.0, 1.0 }, 1000.0, 12.0, 1.0, 1000.0 },
        { { qf::peak, 8, 1000.0, 12.0, 1.0 }, 1000.0, -12.0, 1.0, 1000.0 },
        { { qf::highShelf, 4, 600.0, -9.0, 0.7071 }, 600.0, 9.0, 0.7071, 1000.0 },
        { { qf::peak, 2, 500.0, 12.0, 2.0 }, 1000.0, 12.0, 2.0, 707.0 },
        { { qf::lowPass, 8, 1500.0, 0.0, 0.7071 }, 750.0, 0.0, 0.7071, 1000.0 },
        { { qf::peak, 4, 1000.0, 12.0, 0.5 }, 1000.0, 12.0, 4.0, 900.0 },
    };
    const double fs = 48000.0;
    for (const auto& c : changes)
    {
        Filter f;
        setUp (f, fs, c.from, 48);
        const auto x = sine (c.sineHz, fs, 48 * 400);
        std::vector<double> y (x.size());
        juce::AudioBuffer<double> block (2, 48);
        double amplitude = 0.0, before = 0.0, after = 0.0;
        for (size_t start = 0; start < x.size(); start += 48)
        {
            if (start == 48 * 200)
            {
                f.setFreq (c.toFreq);
                f.setGain (c.toGainDB);
                f.setQ (c.toQ);
            }
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 48; ++i)
                    block.setSample (ch, i, x[start + size_t (i)]);
            f.updateForBlock (block);
            f.process<false> (block);
            for (int i = 0; i < 48; ++i)
            {
                y[start + size_t (i)] = block.getSample (0, i);
                const double v = std::abs (block.getSample (0, i));
                if (start >= 48 * 100)
                    amplitude = std::max (amplitude, v);
                if (start >= 48 * 100 && start < 48 * 200)
                    before = std::max (before, v);
                if (start >= 48 * 350)
                    after = std::max (after, v);
            }
        }
        const double w = 2.0 * kPi * c.sineHz / fs;
        const double change = std::abs (after - before);
        const double allowed =
            1.5 * amplitude * 4.0 * std::pow (std::sin (w / 2.0), 2.0) + 1.5 * change / 48.0;
        EXPECT_LE (largestSecondDifference (y, 48 * 100), allowed)
            << "type " << c.from.type << " order " << c.from.order;
        EXPECT_TRUE (f.targetFreq == c.toFreq && f.targetGain == c.toGainDB && f.targetQ == c.toQ);

        auto stepped = y;
        for (size_t i = 48 * 200 + 10; i < stepped.size(); ++i)
            stepped[i] += std::max (0.25 * change, 0.05 * amplitude);
        EXPECT_GT (largestSecondDifference (stepped, 48 * 100), allowed);
    }
}

TEST (Ramp, ParallelFormRampsItsMultiplierAcrossTheBlock)
{
    // The band pass does not depend on the gain, so a gliding band and one already at the target
    // differ only by the multiplier, ramped linearly from one step past the old value to the new.
    Filter gliding, settled;
    setUp (gliding, 48000.0, { qf::peak, 2, 1000.0, 0.0, 1.0, qf::parallelMode }, 48);
    setUp (settled, 48000.0, { qf::peak, 2, 1000.0, 6.0, 1.0, qf::parallelMode }, 48);
    EXPECT_EQ (gliding.parallelMultiplier, 0.0);
    const auto x = sine (1000.0, 48000.0, 48 * 11);
    juce::AudioBuffer<double> block (2, 48);
    for (size_t start = 0; start < x.size(); start += 48)
    {
        if (start == 48 * 10)
            gliding.setGain (6.0);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 48; ++i)
                block.setSample (ch, i, x[start + size_t (i)]);
        for (Filter* f : { &gliding, &settled })
        {
            f->updateForBlock (block);
            f->process<false> (f->getOwnBuffer());
        }
    }
    const double m1 = std::pow (10.0, 6.0 / 20.0) - 1.0;
    EXPECT_EQ (gliding.currentGain, 6.0);
    EXPECT_EQ (gliding.gainRampCount, 0);
    EXPECT_EQ (gliding.parallelMultiplier, settled.parallelMultiplier);
    const double first = m1 / 48.0; // (0 * 47 + m1) / 48
    for (int i = 0; i < 48; ++i)
    {
        const double expected =
            settled.getOwnBuffer().getSample (0, i) / m1 * (first + i * (m1 - first) / 48.0);
        EXPECT_NEAR (gliding.getOwnBuffer().getSample (0, i), expected, 1e-12) << i;
    }
}

TEST (Ramp, SectionsThatComeIntoUseStartSilent)
{
    // A wide order-8 peak gliding up past the point where its upper edge leaves the design range
    // drops from eight sections to four; gliding back, the four it left come back into use. They
    // must not bring back the states they held when they stopped.
    Filter f;
    setUp (f, 48000.0, { qf::peak, 8, 4000.0, 12.0, 0.3 }, 48);
    EXPECT_EQ (f.numSections, 8u);
    juce::Random random (3);
    std::vector<double> noise (4800 * 2);
    for (auto& x : noise)
        x = random.nextDouble() * 2.0 - 1.0;
    run (f, noise, 48);
    f.setFreq (8000.0);
    run (f, noise, 48);
    EXPECT_EQ (f.numSections, 4u);
    run (f, std::vector<double> (48000, 0.0), 48); // the remaining sections fall silent
    f.setFreq (4000.0);
    const auto y = run (f, std::vector<double> (9600, 0.0), 48);
    EXPECT_EQ (f.numSections, 8u);
    double loudest = 0.0;
    for (const double v : y)
        loudest = std::max (loudest, std::abs (v));
    EXPECT_LT (loudest, 1e-12);
}
