// The detection filters of several bands, run together in SIMD lanes: each filter's energy and
// states are those of the plain section run on its own (transposed direct form II, left channel's
// sum of squares over the divisor, then the right one's), to the bit, for every count of filters,
// blocks shorter and longer than a piece, with the processor's own instruction set and the SSE2
// baseline; and over several pieces in a row, each piece's energy and the states after it those of
// the plain section, which starts a piece from silence after a piece that left it not finite.
#include "dsp/filter/DetectionEnergies.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using Section = qvdsp::filter::DetectionEnergies::Section;

/** A band pass (constant peak gain) at freq with quality q, at 48 kHz, with states from random. */
Section bandPass (double freq, double q, juce::Random& random)
{
    const double w = 2.0 * juce::MathConstants<double>::pi * freq / 48000.0;
    const double alpha = std::sin (w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    Section s{};
    s.b0 = alpha / a0;
    s.b1 = 0.0;
    s.b2 = -alpha / a0;
    s.a1 = -2.0 * std::cos (w) / a0;
    s.a2 = (1.0 - alpha) / a0;
    for (int ch = 0; ch < 2; ++ch)
    {
        s.s1[ch] = random.nextDouble() * 0.1 - 0.05;
        s.s2[ch] = random.nextDouble() * 0.1 - 0.05;
    }
    return s;
}

/** The plain section over one channel: returns its sum of squared outputs. */
double runAlone (Section& s, int ch, const double* x, int n)
{
    double z1 = s.s1[ch], z2 = s.s2[ch], sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double y = s.b0 * x[i] + z1;
        z1 = s.b1 * x[i] - s.a1 * y + z2;
        z2 = s.b2 * x[i] - s.a2 * y;
        sum += y * y;
    }
    s.s1[ch] = z1;
    s.s2[ch] = z2;
    return sum;
}

bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

TEST (DetectionEnergies, EveryFilterAsItsOwnSectionToTheBit)
{
    for (const bool baseline : { false, true })
        for (int count = 1; count <= qvdsp::filter::DetectionEnergies::kMaxFilters; ++count)
            for (const int n : { 1, 7, 48, 130 })
            {
                SCOPED_TRACE (testing::Message() << (baseline ? "SSE2" : "dispatched") << ", "
                                                 << count << " filters, " << n << " samples");
                juce::Random random (count * 1000 + n);
                std::vector<Section> together, alone;
                for (int k = 0; k < count; ++k)
                    together.push_back (bandPass (60.0 * std::pow (2.2, k), 0.4 + 0.9 * k, random));
                alone = together;

                const auto length = static_cast<size_t> (n);
                std::vector<double> left (length), right (length);
                std::vector<double> energies (size_t (count), -1.0);
                // A few blocks in a row, so that the states carry over.
                for (int block = 0; block < 3; ++block)
                {
                    for (int i = 0; i < n; ++i)
                    {
                        left[size_t (i)] = random.nextDouble() * 2.0 - 1.0;
                        right[size_t (i)] = (random.nextDouble() * 2.0 - 1.0) * 0.01;
                    }
                    if (baseline)
                        qvdsp::filter::DetectionEnergies::measureBaseline (
                            together.data(), count, left.data(), right.data(), n, 48.0,
                            energies.data());
                    else
                        qvdsp::filter::DetectionEnergies::measure (together.data(), count,
                                                                   left.data(), right.data(), n,
                                                                   48.0, energies.data());
                    for (int k = 0; k < count; ++k)
                    {
                        auto& s = alone[size_t (k)];
                        double expected = 0.0;
                        expected += runAlone (s, 0, left.data(), n) / 48.0;
                        expected += runAlone (s, 1, right.data(), n) / 48.0;
                        EXPECT_TRUE (sameBits (energies[size_t (k)], expected))
                            << "filter " << k << ": " << energies[size_t (k)] << " vs " << expected;
                        const auto& t = together[size_t (k)];
                        for (int ch = 0; ch < 2; ++ch)
                        {
                            EXPECT_TRUE (sameBits (t.s1[ch], s.s1[ch])) << "filter " << k;
                            EXPECT_TRUE (sameBits (t.s2[ch], s.s2[ch])) << "filter " << k;
                        }
                    }
                }
            }
}

TEST (DetectionEnergies, PiecesInARowAsThePlainSectionPieceByPiece)
{
    using DE = qvdsp::filter::DetectionEnergies;
    constexpr int pieces = 6, n = 48;
    for (const bool baseline : { false, true })
        for (int count = 1; count <= DE::kMaxFilters; ++count)
        {
            SCOPED_TRACE (testing::Message()
                          << (baseline ? "SSE2" : "dispatched") << ", " << count << " filters");
            juce::Random random (count + 77);
            std::vector<Section> together, alone;
            for (int k = 0; k < count; ++k)
                together.push_back (bandPass (80.0 * std::pow (2.1, k), 0.5 + 0.7 * k, random));
            alone = together;

            // Piece 1 ends in a NaN on the left (states not finite); piece 3 holds a value whose
            // square overflows on the right (an infinite energy, finite states before the last
            // piece); piece 5, the last, a NaN again.
            std::vector<std::vector<double>> left, right;
            for (int p = 0; p < pieces; ++p)
            {
                left.emplace_back (size_t (n));
                right.emplace_back (size_t (n));
                for (int i = 0; i < n; ++i)
                {
                    left.back()[size_t (i)] = random.nextDouble() * 2.0 - 1.0;
                    right.back()[size_t (i)] = (random.nextDouble() * 2.0 - 1.0) * 0.1;
                }
            }
            left[1][n - 1] = std::nan ("");
            right[3][20] = 1.0e200;
            left[5][10] = std::nan ("");
            std::vector<const double*> lefts, rights;
            for (int p = 0; p < pieces; ++p)
            {
                lefts.push_back (left[size_t (p)].data());
                rights.push_back (right[size_t (p)].data());
            }

            std::vector<double> energies (size_t (pieces * count), -1.0);
            (baseline ? DE::measurePiecesBaseline
                      : DE::measurePieces) (together.data(), count, lefts.data(), rights.data(),
                                            pieces, n, 48.0, energies.data());

            for (int p = 0; p < pieces; ++p)
                for (int k = 0; k < count; ++k)
                {
                    auto& s = alone[size_t (k)];
                    double expected = 0.0;
                    expected += runAlone (s, 0, lefts[size_t (p)], n) / 48.0;
                    expected += runAlone (s, 1, rights[size_t (p)], n) / 48.0;
                    const double got = energies[size_t (p * count + k)];
                    EXPECT_TRUE (sameBits (got, expected)
                                 || (std::isnan (got) && std::isnan (expected)))
                        << "piece " << p << ", filter " << k << ": " << got << " vs " << expected;
                    const bool finiteStates = std::isfinite (s.s1[0]) && std::isfinite (s.s1[1])
                                              && std::isfinite (s.s2[0]) && std::isfinite (s.s2[1]);
                    if (!finiteStates || (p + 1 < pieces && !std::isfinite (expected)))
                        s.s1[0] = s.s1[1] = s.s2[0] = s.s2[1] = 0.0;
                }
            for (int k = 0; k < count; ++k)
                for (int ch = 0; ch < 2; ++ch)
                {
                    const auto& t = together[size_t (k)];
                    const auto& s = alone[size_t (k)];
                    EXPECT_TRUE (sameBits (t.s1[ch], s.s1[ch])) << "filter " << k;
                    EXPECT_TRUE (sameBits (t.s2[ch], s.s2[ch])) << "filter " << k;
                }
        }
}
} // namespace
