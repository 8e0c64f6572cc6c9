// A dynamic band driven the way the engine's band paths drive it: refresh, main filter's block
// update, then the band's process, one sub-block at a time, with sine signals of known level.
#pragma once

#include "dsp/band/DynamicBand.h"

#include <cmath>
#include <vector>

namespace bandtest
{
using Band = qvdsp::DynamicBand<double>;

/** The longest RMS time as the engine hands it over: 40 ms divided in single precision. */
inline double maxRmsSeconds()
{
    return static_cast<double> (40.0f / 1000.0f);
}

/** Amplitude of a sine whose mean square is levelDB (10 log10 (A^2 / 2) = levelDB). */
inline double amplitudeForLevel (double levelDB)
{
    return std::sqrt (2.0 * std::pow (10.0, levelDB / 10.0));
}

/** A sine that keeps its phase from block to block. */
struct Sine
{
    double freqHz = 1000.0;
    double amplitude = 0.0;
    double fs = 48000.0;
    long n = 0;

    void fill (juce::AudioBuffer<double>& block, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const double v = amplitude
                             * std::sin (2.0 * juce::MathConstants<double>::pi * freqHz
                                         * static_cast<double> (n + i) / fs);
            for (int ch = 0; ch < block.getNumChannels(); ++ch)
                block.setSample (ch, i, v);
        }
        n += numSamples;
    }
};

struct BandRig
{
    FilterParams params;
    Band band{ &params };
    double fs;
    int k;
    juce::AudioBuffer<double> main, side;
    Sine mainSine, sideSine;

    /** Prepared for the engine's sub-blocks (k = fs / 1000) and switched dynamic, with the
        follower jumping (attack and release 0) and an RMS window of one block. */
    explicit BandRig (double sampleRate = 48000.0, int detectionChannels = 1)
        : fs (sampleRate)
        , k (static_cast<int> (sampleRate * 0.001))
    {
        // Sized through setSize, as the engine sizes its buffers: a buffer made by the
        // constructor counts its allocation smaller and reallocates when it grows back to full
        // length after a shorter block.
        main.setSize (2, k);
        side.setSize (detectionChannels, k);
        band.prepare ({ fs, static_cast<juce::uint32> (k), 2 }, maxRmsSeconds());
        band.setDynamicOn (true);
        band.setAttack (0.0);
        band.setRelease (0.0);
        band.setRmsSeconds (0.0);
        mainSine.fs = sideSine.fs = fs;
        main.clear();
    }

    /** The gain computer through the listeners' writers: threshold (dB), the "knee_width"
        parameter (0 ... 1, 60 dB per unit) and the ratio. */
    void setComputer (double thresholdDB, double kneeParameter, double ratio)
    {
        band.setThreshold (thresholdDB);
        band.setKneeWidthParameter (kneeParameter);
        band.setRatio (ratio);
    }

    /** One block as the band paths run it; the detection block is a sine of sideSine's amplitude
        on every detection channel. */
    template <bool isBypassed = false>
    void runBlock (int numSamples = -1)
    {
        const int n = numSamples < 0 ? k : numSamples;
        main.setSize (2, n, false, false, true);
        side.setSize (side.getNumChannels(), n, false, false, true);
        sideSine.fill (side, n);
        mainSine.fill (main, n);
        band.updateForBlock();
        band.mainFilter.updateForBlock (main);
        band.process<isBypassed> (main, side);
    }

    template <bool isBypassed = false>
    void runBlocks (int count)
    {
        for (int i = 0; i < count; ++i)
            runBlock<isBypassed>();
    }

    /** A steady detection level (dB of mean square per channel) held until the filters and the
        RMS ring have settled. */
    void holdLevel (double levelDB, int blocks = 100)
    {
        sideSine.amplitude = amplitudeForLevel (levelDB);
        runBlocks (blocks);
    }

    /** With the probe computer (threshold -130 dB, knee 0.1 dB, ratio 20) and a jumping follower
        every level above the knee is reduced by (L + 130) x (1 - 1/20): the measured level. */
    void useLevelProbe() { setComputer (-130.0, 0.0, 20.0); }
    double probedLevel() const { return band.followerOut / 0.95 - 130.0; }
};
} // namespace bandtest
