// A detection filter's energy measured while it runs (measureEnergy) and for several filters at
// once (measureEnergies) is the energy of what process writes, to the bit, and leaves the same
// states.
#include "FilterHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace filtertest;
namespace qf = qvdsp::filter;

namespace
{
// Fills each channel with uniform values in [-0.5, 0.5) from one seeded juce::Random, channel by
// channel, so a seed always gives the same block and channel 1 continues channel 0's sequence.
juce::AudioBuffer<double> noise (int channels, int n, int seed)
{
    juce::AudioBuffer<double> b (channels, n);
    juce::Random random (seed);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < n; ++i)
            b.setSample (ch, i, random.nextDouble() - 0.5);
    return b;
}

/** The energy as the band sums it from a processed copy: each channel's sum of squares in sample
    order, divided by the divisor, added in channel order. */
double energyOfProcessed (Filter& f, const juce::AudioBuffer<double>& block, double divisor)
{
    // Works on a copy so the caller's block stays the shared input, and calls updateForBlock
    // before process in the same order the measured filter gets.
    juce::AudioBuffer<double> copy;
    copy.makeCopyOf (block);
    f.updateForBlock (copy);
    f.process<false> (copy);
    double energy = 0.0;
    // Sums each channel on its own and then adds the channels in order; the exact ASSERT_EQ
    // against the measured energy holds only if this order is the same as the measuring code's.
    for (int ch = 0; ch < copy.getNumChannels(); ++ch)
    {
        double sum = 0.0;
        for (int i = 0; i < copy.getNumSamples(); ++i)
            sum += copy.getSample (ch, i) * copy.getSample (ch, i);
        energy += sum / divisor;
    }
    return energy;
}
} // namespace

TEST (DetectionEnergy, MeasuredAloneOrTogetherItIsTheEnergyOfTheProcessedBlock)
{
    // Eight entries, one per filter index; the largest count is 8, so freqs[k] stays in range.
    const double freqs[] = { 40.0, 150.0, 400.0, 1000.0, 2500.0, 6000.0, 11000.0, 19000.0 };
    for (const int count : { 1, 2, 3, 4, 5, 7, 8 })
        for (const int channels : { 1, 2 })
        {
            SCOPED_TRACE (std::to_string (count) + " filters, " + std::to_string (channels)
                          + " channels");
            // Each band gets two identically set-up filters: one is measured and one is processed,
            // so their states can be compared afterwards.
            std::vector<std::unique_ptr<Filter>> measured, processed;
            for (int k = 0; k < count; ++k)
                for (auto* list : { &measured, &processed })
                {
                    list->push_back (std::make_unique<Filter>());
                    // Q grows with the index, for example k = 7 gives 0.5 + 0.7 * 7 = 5.4, and the
                    // block size matches the 48-sample blocks fed below.
                    setUp (*list->back(), 48000.0,
                           { qf::bandPass, 2, freqs[k], 0.0, 0.5 + 0.7 * k, qf::serialMode }, 48,
                           channels);
                }
            std::vector<Filter*> filters;
            for (auto& f : measured)
                filters.push_back (f.get());
            for (int block = 0; block < 20; ++block)
            {
                const auto x = noise (channels, 48, 3 + block);
                // Energies are sums of squares and never negative, so a slot left at -1 fails the
                // comparison.
                std::vector<double> energies (size_t (count), -1.0);
                for (auto* f : filters)
                {
                    f->updateForBlock (x);
                    ASSERT_TRUE (f->canMeasure (channels));
                }
                // Stereo blocks go through the joint measureEnergies and mono blocks through
                // measureEnergy, so each call is checked with one channel count only.
                if (channels == 2)
                    Filter::measureEnergies (filters.data(), count, x, 48.0, energies.data());
                else
                    for (size_t k = 0; k < filters.size(); ++k)
                        energies[k] = filters[k]->measureEnergy (x, 48.0);
                for (size_t k = 0; k < size_t (count); ++k)
                {
                    ASSERT_EQ (energies[k], energyOfProcessed (*processed[k], x, 48.0));
                    for (int ch = 0; ch < channels; ++ch)
                    {
                        const auto c = size_t (ch);
                        // Measuring must advance the first section's states exactly as process
                        // does, so that later blocks start from the same place.
                        ASSERT_EQ (measured[k]->sections[0].s1[c], processed[k]->sections[0].s1[c]);
                        ASSERT_EQ (measured[k]->sections[0].s2[c], processed[k]->sections[0].s2[c]);
                    }
                }
            }
        }
}
