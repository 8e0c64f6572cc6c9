// The runtime filter's glides against the plain per-sample design (ReferenceGlide): every type,
// slopes 12, 48 and 96 dB/oct, gains across +-24 dB, Q 0.3 to 10, the dynamic band's glide
// ("dyn_hq" on) and its per-block jump (off), frequency and Q glides, on noise and on sines, in
// the plain order of operations and in the dynamic band's short-chain form. The
// outputs stay within -120 dB of each other relative to the signal's peak, and once the gain
// holds, both land on the same sections.
#include "FilterHarness.h"
#include "ReferenceGlide.h"
#include "dsp/filter/PeakGlide.h"

#include <gtest/gtest.h>

#include <string>

using namespace filtertest;
namespace qf = qvdsp::filter;

namespace
{
constexpr double kGlideFs = 48000.0;
constexpr double kTolerance = 1.0e-6; // -120 dB

enum class Drive
{
    glide,      // gain glide restarted every block, as the dynamic band with "dyn_hq" on
    jump,       // gain set once per block, as with "dyn_hq" off
    parameters, // frequency, gain and Q glides of a parameter change
    retuned     // the gain glide of glide, with the frequency and Q moved twice between glides
};

struct Case
{
    int type;
    size_t order;
    double freqHz;
    double q;
    double startDB;
    Drive drive;
    bool sine;
    int blockSize;
    int structure;
    bool shortChain; // run as a dynamic band runs its main filter
};

std::string describe (const Case& c)
{
    return "type " + std::to_string (c.type) + ", order " + std::to_string (c.order) + ", "
           + std::to_string (c.freqHz) + " Hz, Q " + std::to_string (c.q) + ", from "
           + std::to_string (c.startDB) + " dB, drive " + std::to_string (int (c.drive))
           + (c.sine ? ", sines" : ", noise") + ", blocks of " + std::to_string (c.blockSize)
           + ", structure " + std::to_string (c.structure) + (c.shortChain ? ", short chain" : "");
}

/** Targets that move every block across -24 ... 24 dB: small steps, large jumps and the ends. */
double targetFor (int block, double startDB)
{
    static constexpr double walk[] = { 3.0,   -7.5, 0.25, 12.0, -24.0, 24.0, 18.5,  -0.125,
                                       -12.0, 6.0,  24.0, 23.0, -3.0,  9.5,  -20.0, 1.0 };
    if (block >= 80)
        return walk[79 % 16] * 0.5 + startDB * 0.5; // held: the steady state
    return walk[block % 16] * (block % 3 == 0 ? 1.0 : 0.5) + startDB * (block % 3 == 0 ? 0.0 : 0.5);
}

void expectEquivalent (const Case& c)
{
    SCOPED_TRACE (describe (c));
    Filter f;
    setUp (f, kGlideFs, { c.type, c.order, c.freqHz, c.startDB, c.q, c.structure }, c.blockSize);
    ReferenceGlide ref (c.type, c.order, kGlideFs, c.freqHz, c.startDB, c.q,
                        c.structure == qf::svfMode);

    juce::Random random (7 + c.type);
    juce::AudioBuffer<double> block (2, c.blockSize);
    std::vector<double> left (size_t (c.blockSize)), right (size_t (c.blockSize));
    const int blocks = 120 * 48 / c.blockSize;
    double peak = 0.0, worst = 0.0, worstHeld = 0.0;
    long t = 0;
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < c.blockSize; ++i, ++t)
        {
            const double w = 2.0 * kPi * c.freqHz / kGlideFs;
            left[size_t (i)] = c.sine ? 0.5 * std::sin (w * double (t)) : random.nextDouble() - 0.5;
            right[size_t (i)] =
                c.sine ? 0.25 * std::sin (3.1 * w * double (t) + 1.0) : random.nextDouble() - 0.5;
            block.setSample (0, i, left[size_t (i)]);
            block.setSample (1, i, right[size_t (i)]);
        }
        // The glide moves once per 48 samples of input, whatever the block size.
        const int step = int ((long (b) * c.blockSize) / 48);
        const bool moves = (long (b) * c.blockSize) % 48 < c.blockSize;
        const double target = targetFor (step, c.startDB);
        if (c.drive == Drive::parameters && moves && step < 80 && step % 20 == 0)
        {
            const double freq = c.freqHz * (step % 40 == 0 ? 1.5 : 0.6);
            const double q = c.q * (step % 40 == 0 ? 0.5 : 2.0);
            f.setFreq (freq);
            f.setGain (target);
            f.setQ (q);
            ref.glideTo (freq, target, q);
        }
        if (c.drive == Drive::retuned && moves && (step == 20 || step == 40))
        {
            const double freq = c.freqHz * (step == 20 ? 1.05 : 0.9);
            const double q = c.q * (step == 20 ? 0.8 : 1.25);
            f.setFreq (freq);
            f.setGain (target);
            f.setQ (q);
            ref.glideTo (freq, target, q);
        }
        f.updateForBlock (block);
        if ((c.drive == Drive::glide || c.drive == Drive::retuned) && moves)
        {
            f.rampGainTo (target);
            ref.rampGainTo (target);
        }
        else if (c.drive == Drive::jump && moves)
        {
            f.setGainNow (target);
            ref.setGainNow (target);
        }
        if (c.shortChain)
            f.process<false, true> (block);
        else
            f.process<false> (block);
        ref.process (left.data(), right.data(), c.blockSize);

        for (int i = 0; i < c.blockSize; ++i)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                const double r = ch == 0 ? left[size_t (i)] : right[size_t (i)];
                const double d = std::abs (block.getSample (ch, i) - r);
                peak = std::max (peak, std::abs (r));
                worst = std::max (worst, d);
                if (step >= 100)
                    worstHeld = std::max (worstHeld, d);
            }
        }
    }
    ASSERT_GT (peak, 0.0);
    EXPECT_LE (worst, kTolerance * peak) << "worst " << worst << " of peak " << peak;
    EXPECT_LE (worstHeld, kTolerance * peak);

    // Held at the last target, both run the same sections.
    ASSERT_EQ (f.numSections, ref.count);
    for (size_t k = 0; k < ref.count; ++k)
    {
        const auto& a = f.coeffs[k];
        const auto& e = ref.coeffs[k];
        for (const auto& [x, y] :
             { std::pair (a.a0, e.a0), std::pair (a.a1, e.a1), std::pair (a.a2, e.a2),
               std::pair (a.b0, e.b0), std::pair (a.b1, e.b1), std::pair (a.b2, e.b2) })
            EXPECT_NEAR (x, y, 1e-12 * std::max (1.0, std::abs (y))) << "section " << k;
    }
}

void runTable (std::initializer_list<int> types)
{
    const int blockSizes[] = { 48, 20, 64, 48 };
    int index = 0;
    for (const int type : types)
        for (const size_t order : { size_t (2), size_t (8), size_t (16) })
            for (const double q : { 0.3, 1.0, 10.0 })
                for (const Drive drive : { Drive::glide, Drive::jump, Drive::parameters })
                    for (const double freq : { 30.0, 1000.0, 12000.0 })
                    {
                        ++index;
                        const Case c{ type,
                                      order,
                                      freq,
                                      q,
                                      (index / 8) % 2 == 0 ? 24.0 : -24.0,
                                      drive,
                                      index % 2 == 0,
                                      blockSizes[(index / 2) % 4],
                                      index % 5 == 0 ? qf::svfMode : qf::serialMode,
                                      (index / 4) % 2 == 0 };
                        expectEquivalent (c);
                    }
}
} // namespace

TEST (GlideEquivalence, PeakAndBandShelf)
{
    runTable ({ qf::peak, qf::bandShelf });
}

TEST (GlideEquivalence, Shelves)
{
    runTable ({ qf::lowShelf, qf::highShelf });
}

TEST (GlideEquivalence, PassFilters)
{
    runTable ({ qf::lowPass, qf::highPass, qf::bandPass });
}

TEST (GlideEquivalence, PeakGlidesAfterTheFrequencyAndQMoved)
{
    // The glides keep what frequency and Q fix for them: those must follow a retuned band.
    int index = 0;
    for (const double q : { 0.3, 1.0, 10.0 })
        for (const double freq : { 30.0, 1000.0, 12000.0 })
            for (const bool shortChain : { false, true })
            {
                ++index;
                expectEquivalent ({ qf::peak, 2, freq, q, index % 2 == 0 ? 24.0 : -24.0,
                                    Drive::retuned, index % 3 == 0, index % 4 < 2 ? 48 : 20,
                                    qf::serialMode, shortChain });
            }
}

TEST (GlideEquivalence, BothSimdWidthsFollowThePlainDesigns)
{
    // Glides of 48 to 200 samples across both pole forms (damping below and above 1), across the
    // boundary between them and to the ends of the forms' series, against designPeak per sample on
    // noise.
    struct Glide
    {
        double freqHz, q, fromDB, toDB;
        int samples;
    };
    const Glide glides[] = { { 30.0, 10.0, -24.0, 24.0, 48 },    { 1000.0, 1.0, 12.0, -12.0, 48 },
                             { 12000.0, 0.3, 24.0, -24.0, 97 },  { 200.0, 0.3, -30.0, -20.0, 48 },
                             { 5000.0, 0.5, -6.0, 6.0, 200 },    { 21000.0, 2.0, 0.0, 30.0, 51 },
                             { 12000.0, 0.3, -24.0, -12.0, 48 }, { 8000.0, 0.4, -3.0, -24.0, 48 },
                             { 15000.0, 0.7, -30.0, 0.0, 48 },   { 21000.0, 0.5, -7.0, 0.0, 48 } };
    for (const auto& g : glides)
    {
        const double w0 =
            std::min (2.0 * kPi * g.freqHz / kGlideFs, qf::design::kHighestW0<double>);
        const auto ph = qf::design::phiAt (w0);
        const qf::PeakGlide::Fixed fixed{ w0, 1.0 / (2.0 * g.q), ph.p0, ph.p1, ph.p2 };
        const double step = (g.toDB - g.fromDB) / g.samples;

        juce::Random random (3);
        std::vector<double> input (size_t (g.samples));
        for (auto& x : input)
            x = random.nextDouble() - 0.5;

        std::vector<double> expected (input);
        double z1 = 0.0, z2 = 0.0;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const auto c =
                qf::designPeak (w0, std::pow (10.0, (g.fromDB + double (i) * step) / 20.0), g.q);
            const double x = expected[i];
            const double y = c.b0 / c.a0 * x + z1;
            z1 = c.b1 / c.a0 * x - c.a1 / c.a0 * y + z2;
            z2 = c.b2 / c.a0 * x - c.a2 / c.a0 * y;
            expected[i] = y;
        }
        const double peak = std::abs (*std::max_element (expected.begin(), expected.end(),
                                                         [] (double a, double b)
                                                         { return std::abs (a) < std::abs (b); }));

        for (const bool baseline : { true, false })
        {
            SCOPED_TRACE (std::to_string (g.freqHz) + " Hz, Q " + std::to_string (g.q)
                          + (baseline ? ", SSE2" : ", dispatched"));
            std::vector<double> left (input), right (input);
            double states[4] = {};
            if (baseline)
                qf::PeakGlide::runBaseline (fixed, g.fromDB, step, g.samples, left.data(),
                                            right.data(), states, true);
            else
                qf::PeakGlide::run (fixed, g.fromDB, step, g.samples, left.data(), right.data(),
                                    states, true);
            for (size_t i = 0; i < input.size(); ++i)
            {
                ASSERT_NEAR (left[i], expected[i], kTolerance * peak) << i;
                ASSERT_EQ (left[i], right[i]) << i;
            }
            EXPECT_NEAR (states[0], z1, kTolerance * peak);
            EXPECT_NEAR (states[1], z2, kTolerance * peak);
        }
    }
}
