// The engine tests' rig: a PluginProcessor built in this process, parameters set by identifier in
// plain units, audio run through processBlock in host blocks of a chosen size, the message thread's
// deferred work delivered on demand, and tone measurements. Message thread (the test's) only.
#pragma once

#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

namespace enginetest
{
using Buffer = juce::AudioBuffer<double>;
using Set = juce::AudioChannelSet;

inline constexpr double kPi = 3.14159265358979323846;

/** dB of a magnitude ratio. */
double dB (double ratio);

/** Runs the message loop of this thread until done() or timeoutMs has passed; returns done().
    The engine's realtime updaters are delivered at every step. */
bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 2000);

/** Runs the message loop for about ms milliseconds. */
void pumpFor (int ms);

struct Rig
{
    PluginProcessor processor;
    juce::MidiBuffer midi;

    /** Sets a parameter of the automatable tree to a plain value (a choice by its index), as the
        host does: normalised, notifying the host. */
    void set (const juce::String& id, float plain);
    /** The same for band b's parameter stem + suffix. */
    void setBand (size_t band, const char* stem, float plain);
    void setNA (const juce::String& id, float plain);
    float plain (const juce::String& id);

    /** Band b as a static, active, unbypassed filter. */
    void staticBand (size_t band, int type, float freq, float gainDB, float q, int lrType = 0,
                     int slope = 0);

    /** Sets the bus layout, prepares at fs with the host's largest block, and delivers the
        latency report. */
    void prepare (double fs, int maximumBlock, Set main = Set::stereo(), Set side = Set::stereo());

    /** Delivers what waits for the message thread (latency report, follow-ups). */
    void settle();

    /** Runs input through processBlock in blocks of blockSize samples (the last one shorter);
        returns the output (the buffer after processing). afterBlock, where given, is called after
        each block with the number of samples processed so far. */
    template <typename Sample>
    juce::AudioBuffer<Sample> run (const juce::AudioBuffer<Sample>& input, int blockSize,
                                   const std::function<void (int)>& afterBlock = {});

    int latency() { return processor.getLatencySamples(); }
    double sampleRate() const { return fs; }

    double fs = 48000.0;
};

/** A buffer of channels x n samples of silence. */
Buffer silence (int channels, int n);

/** Where two renders differ in their bits over the first n samples of channels 0 and 1: how many
    samples do, and the first of them (-1 where none does). */
struct BitDifferences
{
    int count = 0, firstAt = -1;
};
BitDifferences bitDifferences (const Buffer& a, const Buffer& b, int n);

/** Adds amplitude * sin(2 pi f i / fs) to channel ch (a negative amplitude inverts it). */
void addTone (Buffer& buffer, int ch, double freq, double fs, double amplitude);

/** Fills every channel with independent uniform noise of the given peak amplitude. */
void addNoise (Buffer& buffer, double amplitude, int seed);

/** The amplitude of the sinusoid at freq in x[start ... start + n - 1], by least squares (exact
    for a steady sinusoid, whatever its phase and the window). */
template <typename Sample>
double toneAmplitude (const juce::AudioBuffer<Sample>& buffer, int ch, double freq, double fs,
                      int start, int n);

/** Tones at freq with the given amplitudes on main left, main right, side-chain left and side-chain
    right (a negative amplitude inverts the tone) run through the rig in 512-sample blocks for
    settleSeconds; returns the output amplitudes at freq of the two main channels over the next
    0.1 s, relative to amplitude reference (so 1 is unchanged). */
std::array<double, 2> toneGains (Rig& rig, double freq, std::array<double, 4> amplitudes,
                                 double reference, double settleSeconds = 0.6);

/** Index of the largest magnitude in channel ch. */
template <typename Sample>
int peakIndex (const juce::AudioBuffer<Sample>& buffer, int ch);
} // namespace enginetest
