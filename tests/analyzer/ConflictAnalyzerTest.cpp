// Conflict strengths: the threshold, the per-group score, the decay, the spread across frequency
// and the output mapping, from synthetic spectra and from audio.
#include "AnalyzerTestUtils.h"

#include "dsp/analyzer/ConflictAnalyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using qvdsp::analyzer::kPointNum;
using Analyzer = qvdsp::analyzer::ConflictAnalyzer<double>;
using Spectrum = std::array<float, kPointNum>;
using namespace analyzertest;

namespace
{
constexpr std::size_t kNum = Analyzer::kConflictNum;

Spectrum flat (float dB)
{
    Spectrum s;
    s.fill (dB);
    return s;
}

std::vector<float> strengths (const Analyzer& analyzer)
{
    std::vector<float> out;
    for (const auto& c : analyzer.conflicts)
        out.push_back (c.load());
    return out;
}

void pushBlocks (Analyzer& analyzer, const std::vector<double>& main,
                 const std::vector<double>& side, int blockSize)
{
    juce::AudioBuffer<double> mainBlock (2, blockSize), sideBlock (2, blockSize);
    for (std::size_t pos = 0; pos + static_cast<std::size_t> (blockSize) <= main.size();
         pos += static_cast<std::size_t> (blockSize))
    {
        for (int n = 0; n < blockSize; ++n)
        {
            const auto at = pos + static_cast<std::size_t> (n);
            mainBlock.setSample (0, n, main[at]);
            mainBlock.setSample (1, n, 0.0);
            sideBlock.setSample (0, n, 0.5 * side[at]);
            sideBlock.setSample (1, n, 0.5 * side[at]);
        }
        analyzer.push (mainBlock, sideBlock);
    }
}
} // namespace

TEST (ConflictAnalyzer, EqualLevelsBelowZeroGiveNoConflict)
{
    // Main and side at L everywhere: T = 0.75 L and every group scores 0.25 L / (0.001 - 0.75 L),
    // about -1/3, so after a reset the levels stay 0 and every strength reads -1.
    for (const float level : { -6.0f, -60.0f, -200.0f })
    {
        Analyzer analyzer (12);
        analyzer.setConflictStrength (0.375);
        analyzer.toResetConflict.store (true);
        analyzer.updateConflicts (flat (level), flat (level));
        for (std::size_t i = 0; i < kNum; ++i)
        {
            EXPECT_EQ (analyzer.conflictLevels[i], 0.0f);
            EXPECT_EQ (analyzer.conflicts[i].load(), -1.0f);
        }
    }
}

TEST (ConflictAnalyzer, BothAtOrAboveZeroDBScoreOneCappedByTheScale)
{
    struct Case
    {
        float level;
        double scale;
        float expected;
    };
    // With both spectra above 0 dB the threshold is 0; a quieter signal at >= 0.001 dB scores
    // 1, exactly at 0 dB it scores 0.
    const std::vector<Case> cases{
        { 3.0f, 1.0, 0.75f }, { 0.001f, 0.5, 0.5f }, { 3.0f, 3.6, 0.75f }, { 0.0f, 1.0, -1.0f }
    };
    for (const auto& c : cases)
    {
        Analyzer analyzer (12);
        analyzer.setConflictScale (c.scale);
        analyzer.updateConflicts (flat (c.level), flat (c.level));
        for (std::size_t i = 0; i < kNum; ++i)
            EXPECT_FLOAT_EQ (analyzer.conflicts[i].load(), c.expected)
                << "level " << c.level << " scale " << c.scale << " element " << i;
    }
}

TEST (ConflictAnalyzer, OneCollidingGroupSpreadsToItsNeighbours)
{
    // Both spectra at -60 dB except element 20 (points 80 ... 83), where both average -10 dB.
    Spectrum main = flat (-60.0f), side = flat (-60.0f);
    const float groupPoints[4]{ -4.0f, -8.0f, -12.0f, -16.0f };
    for (std::size_t p = 0; p < 4; ++p)
    {
        main[80 + p] = groupPoints[p];
        side[80 + p] = groupPoints[3 - p];
    }

    Analyzer analyzer (12);
    analyzer.setConflictStrength (0.375);
    analyzer.toResetConflict.store (true);
    analyzer.updateConflicts (main, side);

    // T = 0.375 (mean A + mean B), mean A = mean B = (247 (-60) + 4 (-10)) / 251.
    const double t = 0.375 * 2.0 * (247.0 * -60.0 + 4.0 * -10.0) / 251.0;
    const double v = (-10.0 - t) / (0.001 - t);
    // Only element 20 scores above 0; the ascending in-place spread then gives
    // 19: 0.125 v, 20: 0.75 v + 0.125 (0.125 v), 21: 0.125 of element 20's new value.
    const double at19 = 0.125 * v, at20 = 0.75 * v + 0.125 * at19, at21 = 0.125 * at20;
    const auto out = strengths (analyzer);
    EXPECT_NEAR (out[19], at19, 1e-5);
    EXPECT_NEAR (out[20], at20, 1e-5);
    EXPECT_NEAR (out[21], at21, 1e-5);
    EXPECT_NEAR (at20, 0.5932, 1e-4);
    for (std::size_t i = 0; i < kNum; ++i)
    {
        if (i < 19 || i > 21)
        {
            EXPECT_EQ (out[i], -1.0f) << i;
        }
    }
}

TEST (ConflictAnalyzer, TheQuieterSignalDecides)
{
    Spectrum main = flat (-60.0f), side = flat (-60.0f);
    for (std::size_t p = 80; p < 84; ++p)
    {
        main[p] = -10.0f;
        side[p] = -50.0f; // below T, about -44.6 dB
    }
    Analyzer analyzer (12);
    analyzer.updateConflicts (main, side);
    for (const float c : strengths (analyzer))
        EXPECT_EQ (c, -1.0f);
}

TEST (ConflictAnalyzer, LevelsFallTwoPercentPerPassAfterTheConflictEnds)
{
    Analyzer analyzer (12);
    analyzer.updateConflicts (flat (1.0f), flat (1.0f));
    ASSERT_FLOAT_EQ (analyzer.conflicts[30].load(), 0.75f);

    // From a level of 1, 0.98^n falls below 0.01 at n = 228 (the uniform spread keeps it).
    for (int pass = 1; pass <= 227; ++pass)
        analyzer.updateConflicts (flat (-60.0f), flat (-60.0f));
    for (const std::size_t i : { std::size_t (0), std::size_t (30), kNum - 1 })
        EXPECT_NEAR (analyzer.conflicts[i].load(), std::pow (0.98, 227), 1e-4) << i;

    analyzer.updateConflicts (flat (-60.0f), flat (-60.0f));
    for (const float c : strengths (analyzer))
        EXPECT_EQ (c, -1.0f);
}

TEST (ConflictAnalyzer, SwitchingOnResetsLevelsAndSpectra)
{
    Analyzer analyzer (12);
    analyzer.updateConflicts (flat (1.0f), flat (1.0f));
    analyzer.core.toReset[0].store (false);
    analyzer.core.toReset[1].store (false);

    analyzer.setON (true);
    EXPECT_TRUE (analyzer.isON.load());
    EXPECT_TRUE (analyzer.core.toReset[0].load());
    EXPECT_TRUE (analyzer.core.toReset[1].load());
    analyzer.updateConflicts (flat (-60.0f), flat (-60.0f));
    for (const float c : strengths (analyzer))
        EXPECT_EQ (c, -1.0f);
}

TEST (ConflictAnalyzer, SilenceGivesNoConflictAndNoNaN)
{
    // Right after a reset and on digital silence both spectra are flat; the spline must keep
    // them finite, or NaN would pass the threshold as a full-strength conflict.
    Analyzer analyzer (12);
    analyzer.prepare (48000.0);
    analyzer.setON (true);
    analyzer.isONCopy = true;

    const std::vector<double> silence (480, 0.0);
    for (int pass = 0; pass < 20; ++pass)
    {
        pushBlocks (analyzer, silence, silence, 48);
        analyzer.runOnePass();
        ASSERT_TRUE (analyzer.isConflictReady.exchange (false));
        for (std::size_t i = 0; i < 2; ++i)
            for (const float v : analyzer.core.consumerDBs[i])
                ASSERT_TRUE (std::isfinite (v)) << "pass " << pass;
        for (const float c : strengths (analyzer))
            ASSERT_EQ (c, -1.0f) << "pass " << pass;
    }
}

TEST (ConflictAnalyzer, BeforePreparationEveryStrengthReadsNoConflict)
{
    Analyzer analyzer (12);
    analyzer.runOnePass();
    EXPECT_TRUE (analyzer.isConflictReady.load());
    for (const float c : strengths (analyzer))
        EXPECT_EQ (c, -1.0f);
}

TEST (ConflictAnalyzer, SharedFrequenciesCollideSeparateOnesDoNot)
{
    const double rate = 48000.0;
    const std::size_t length = 3 * 4096;
    const auto element = [] (std::size_t point) { return point / 4; };

    struct Case
    {
        double mainHz, sideHz;
        bool collide;
    };
    for (const auto& c : { Case{ 1000.0, 1000.0, true }, Case{ 200.0, 5000.0, false } })
    {
        Analyzer analyzer (12);
        analyzer.prepare (rate);
        analyzer.setON (true);
        analyzer.isONCopy = true;

        const auto main = makeSine (c.mainHz, rate, 0.5, length);
        const auto side = makeSine (c.sideHz, rate, 0.5, length);
        constexpr std::size_t frame = 800; // one 60 Hz display frame at 48 kHz per pass
        for (std::size_t pos = 0; pos + frame <= length; pos += frame)
        {
            const auto from = static_cast<std::ptrdiff_t> (pos);
            const auto to = static_cast<std::ptrdiff_t> (pos + frame);
            pushBlocks (analyzer, std::vector<double> (main.begin() + from, main.begin() + to),
                        std::vector<double> (side.begin() + from, side.begin() + to), 80);
            analyzer.runOnePass();
        }

        const auto out = strengths (analyzer);
        const std::size_t mainElement = element (nearestPoint (analyzer.core, c.mainHz));
        const std::size_t sideElement = element (nearestPoint (analyzer.core, c.sideHz));
        if (c.collide)
        {
            EXPECT_GT (out[mainElement], 0.3f);
            // Two octaves away (11 elements) there is no conflict.
            for (std::size_t i = 0; i < kNum; ++i)
            {
                if (i + 11 < mainElement || i > mainElement + 11)
                {
                    EXPECT_EQ (out[i], -1.0f) << i;
                }
            }
        }
        else
        {
            for (std::size_t i = 0; i < kNum; ++i)
                EXPECT_EQ (out[i], -1.0f) << i;
            EXPECT_NE (mainElement, sideElement);
        }
    }
}

TEST (ConflictAnalyzer, WhiteNoiseSpectraReadFlatOnceUntilted)
{
    // The strengths compare the two spectra as the conflict analyzer's own passes show them
    // (tilted by 4.5 dB per octave about the middle point). Equal white noise in main and side
    // must give both spectra flat, once the tilt is taken off: each point's level, averaged as
    // power over many frames, within 0.5 dB of that at 100 ... 300 Hz from 50 Hz to 16 kHz.
    // (Taking the loudest bin each point covers lifted the top octaves by over 2 dB, and their
    // strengths with them.)
    for (const double rate : { 48000.0, 96000.0 })
    {
        Analyzer analyzer (12);
        analyzer.prepare (rate);
        analyzer.setON (true);
        analyzer.isONCopy = true;

        juce::Random random (11);
        const auto frame = static_cast<std::size_t> (rate / 60.0);
        std::vector<double> main (frame), side (frame);
        std::array<std::array<double, kPointNum>, 2> power{};
        const int frames = 60 * 40; // 40 seconds at 60 frames per second
        for (int f = 0; f < frames; ++f)
        {
            for (std::size_t n = 0; n < frame; ++n)
            {
                main[n] = random.nextDouble() - 0.5;
                side[n] = random.nextDouble() - 0.5;
            }
            pushBlocks (analyzer, main, side, static_cast<int> (frame));
            analyzer.runOnePass();
            if (f < frames / 10) // the smoothing settles first
                continue;
            for (std::size_t i = 0; i < 2; ++i)
                for (std::size_t j = 0; j < kPointNum; ++j)
                {
                    const double octaves = std::log2 (double (analyzer.core.pointFreqs[j])
                                                      / double (analyzer.core.pointFreqs[125]));
                    power[i][j] +=
                        std::pow (10.0, 0.1 * (analyzer.core.consumerDBs[i][j] - 4.5 * octaves));
                }
        }

        for (std::size_t i = 0; i < 2; ++i)
        {
            const auto levelAround = [&] (double lowHz, double highHz)
            {
                double sum = 0.0;
                int num = 0;
                for (std::size_t j = 0; j < kPointNum; ++j)
                    if (analyzer.core.pointFreqs[j] >= lowHz
                        && analyzer.core.pointFreqs[j] <= highHz)
                    {
                        sum += power[i][j];
                        ++num;
                    }
                return 10.0 * std::log10 (sum / num);
            };
            const double reference = levelAround (100.0, 300.0);
            for (const double freqHz :
                 { 50.0, 200.0, 500.0, 1000.0, 2000.0, 4000.0, 6000.0, 8000.0, 12000.0, 16000.0 })
                EXPECT_NEAR (levelAround (freqHz / 1.06, freqHz * 1.06), reference, 0.5)
                    << (i == 0 ? "main " : "side ") << freqHz << " Hz at " << rate;
        }
    }
}
