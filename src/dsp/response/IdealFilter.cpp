/*
 * Turns the band's settings into analog sections and evaluates them: updateResponse fills the
 * whole grid when a setter raised toUpdate, and responseDbAt gives one frequency from the same
 * sections.
 */
#include "dsp/response/IdealFilter.h"

#include <algorithm>

IdealFilter::IdealFilter()
    : dBs (kGridSize, 0.0)
    , magnitudes (kGridSize, 1.0)
{
}

bool IdealFilter::updateResponse() noexcept
{
    // The flag is taken before the settings are read, so a store that lands during the design
    // raises it again and the next pass redoes the design.
    if (!toUpdate.exchange (false))
        return false;

    sectionCount = designIdealSections (filterType.load(), order.load(), freq.load(),
                                        sampleRate.load(), gain.load(), q.load(), sections);

    const size_t points = std::min (magnitudes.size(), dBs.size());
    std::fill (magnitudes.begin(), magnitudes.end(), 1.0);
    for (size_t k = 0; k < sectionCount; ++k)
    {
        const auto& s = sections[k];
        for (size_t i = 0; i < points; ++i)
        {
            const double w = kWs[i];
            const double w2 = w * w;
            // Squared magnitude per section: a low pass with b2 = 1 over a0 = 1, a1 = √2, a2 = 1
            // at w = 1 gives num = 1 and den = 2, so a factor of 0.707, about -3 dB.
            const double num = (s.b2 - s.b0 * w2) * (s.b2 - s.b0 * w2) + w2 * s.b1 * s.b1;
            const double den = (s.a2 - s.a0 * w2) * (s.a2 - s.a0 * w2) + w2 * s.a1 * s.a1;
            magnitudes[i] *= std::sqrt (num / den);
        }
    }
    for (size_t i = 0; i < points; ++i)
        dBs[i] = magnitudes[i] > 0.0 ? 20.0 * std::log10 (magnitudes[i]) : kSilenceDB;
    return true;
}

double IdealFilter::responseDbAt (double w) const noexcept
{
    if (sectionCount == 0)
        return 0.0;
    double product = 1.0;
    for (size_t k = 0; k < sectionCount; ++k)
        product *= sections[k].magnitudeAt (w);
    return product > 0.0 ? 20.0 * std::log10 (product) : kSilenceDB;
}
