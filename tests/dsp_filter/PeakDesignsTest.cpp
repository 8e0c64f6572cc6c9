// The peak designs made together in SIMD lanes: each section's response within 1e-6 (-120 dB) of
// the exact designer's over frequencies from 20 Hz to the design limit, Q from 0.3 to 10 and gains
// of +-30 dB (damping below and above one); the same bits in any lane, alone or among others, with
// the processor's own instruction set and the SSE2 baseline.
#include "dsp/filter/PeakDesigns.h"
#include "dsp/filter/FilterDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
namespace qf = qvdsp::filter;
using PeakJob = qf::PeakDesigns::Job;
using PeakSection = qf::PeakDesigns::Section;

std::vector<PeakJob> peakJobs()
{
    std::vector<PeakJob> all;
    for (const double freq : { 20.0, 61.0, 400.0, 3000.0, 11000.0, 23000.0 })
        for (const double q : { 0.3, 0.71, 2.0, 10.0 })
            for (const double dB : { -30.0, -24.0, -6.5, 0.0, 0.3, 12.0, 24.0, 30.0 })
            {
                const double w0 = std::min (2.0 * qf::design::kPi<double> * freq / 48000.0,
                                            qf::design::kHighestW0<double>);
                const auto ph = qf::design::phiAt (w0);
                all.push_back ({ w0, 1.0 / (2.0 * q), ph.p0, ph.p1, ph.p2, dB });
            }
    return all;
}

bool sameDesignBits (const PeakSection& a, const PeakSection& b)
{
    return std::memcmp (&a, &b, sizeof (PeakSection)) == 0;
}
} // namespace

TEST (PeakDesigns, TheExactDesignsResponse)
{
    // The sections' responses, not their coefficients: those of a low peak come from terms that
    // cancel to a few parts in 1e6, so both designs' rounding shows in them (and, far less, in
    // the response: about -130 dB at worst, for a narrow peak at 20 Hz).
    const auto all = peakJobs();
    std::vector<PeakSection> out (all.size());
    qf::PeakDesigns::design (all.data(), int (all.size()), out.data());
    double worst = 0.0;
    for (size_t k = 0; k < all.size(); ++k)
    {
        const auto& j = all[k];
        const auto e = qf::designPeak (j.w0, std::pow (10.0, j.gainDB / 20.0), 0.5 / j.halfInvQ);
        for (const double w : { j.w0 * 0.1, j.w0 * 0.5, j.w0, j.w0 * 1.7, 0.3, 1.5, 3.0 })
        {
            const std::complex<double> z1 = std::polar (1.0, -w), z2 = z1 * z1;
            const auto response = [&] (double b0, double b1, double b2, double a1, double a2)
            { return (b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2); };
            const auto want = response (e.b0, e.b1, e.b2, e.a1, e.a2);
            const auto got = response (out[k].b0, out[k].b1, out[k].b2, out[k].a1, out[k].a2);
            const double d = std::abs (got - want) / std::abs (want);
            worst = std::max (worst, d);
            ASSERT_LT (d, 1e-6) << "w0 " << j.w0 << ", 1/2Q " << j.halfInvQ << ", " << j.gainDB
                                << " dB, at " << w;
        }
    }
    RecordProperty ("worst", std::to_string (worst));
    std::printf ("[ largest  ] %g relative\n", worst);
}

TEST (PeakDesigns, EveryLaneAndWidthGivesTheSameBits)
{
    const auto all = peakJobs();
    const int n = int (all.size());
    std::vector<PeakSection> together (all.size()), baseline (all.size());
    qf::PeakDesigns::design (all.data(), n, together.data());
    qf::PeakDesigns::designBaseline (all.data(), n, baseline.data());
    for (int k = 0; k < n; ++k)
    {
        PeakSection alone{}, shifted[3]{};
        qf::PeakDesigns::design (&all[size_t (k)], 1, &alone);
        // In another lane: behind one or two others.
        const int from = std::max (0, k - 2);
        qf::PeakDesigns::design (&all[size_t (from)], k - from + 1, shifted);
        EXPECT_TRUE (sameDesignBits (alone, together[size_t (k)])) << k;
        EXPECT_TRUE (sameDesignBits (alone, baseline[size_t (k)])) << k;
        EXPECT_TRUE (sameDesignBits (alone, shifted[k - from])) << k;
    }
}
