// The spectrum machinery shared by the analyzers: per-input FIFOs fed by the audio thread, windowed
// FFTs, smoothed dB levels grouped on a logarithmic scale, a makima spline sampled at 251 output
// frequencies from 10 Hz to 22 kHz (the point nearest to a tone raised to the tone's level), a
// spectral tilt, and a single-slot hand-over per input.
//
// Threads: push() runs on the audio thread (lock-free, allocation-free). runSpectrumPass() runs on
// the owning analyzer's worker thread while it holds `lock`. prepare() runs on the host's
// preparing thread while no audio block runs; setBaseOrder() on any thread but the audio thread,
// also while audio runs (the audio thread's queue keeps its size). Both plan and allocate first
// and take `lock` only to install the results; they take turns through a lock of their own.
// `lock` is a mutex: a thread that finds it taken sleeps until it is free. The other setters are
// atomic stores that any thread may make. consumeOutput() belongs to the single consumer of the
// results.
#pragma once

#include "dsp/analyzer/FFTWRealFFT.h"
#include "dsp/analyzer/MakimaSpline.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace qvdsp::analyzer
{
/** Number of output points: 10 Hz, then 2^(j / 250 * log2 (2200) + log2 (10)) Hz up to 22 kHz. */
inline constexpr std::size_t kPointNum = 251;

/** Octaves from 10 Hz to 22 kHz, log2 (2200). */
inline constexpr float kOutputOctaves = 11.103288f;

/** Levels are floored here (magnitude 0 included) before smoothing. */
inline constexpr float kFloorDB = -240.0f;

/** A reset spectrum starts from this level. */
inline constexpr float kResetDB = -144.0f;

/** Levels up to this are shown by no display: the lowest display floor (-120 dB) less the
    greatest tilt at the top of the range (10.5 dB per octave over half the output octaves,
    about 58 dB), with a margin. */
inline constexpr float kUnseenDB = -200.0f;

/** Decay bases are fractions kept per frame at 48000 / 2048 frames per second. */
inline constexpr float kReferenceFrameRate = 23.4375f;

/** The base transform orders a core takes (2048 to 8192 points at 44.1 or 48 kHz). */
inline constexpr std::size_t kSmallestBaseOrder = 11;
inline constexpr std::size_t kLargestBaseOrder = 13;

template <std::size_t InputNum>
class SpectrumCore
{
public:
    using Spectrum = std::array<float, kPointNum>;

    /** Fixes the bin groups for the base order (11, 12 or 13) and the output frequencies. The
        FIFO holds nothing until prepare(). Allocates. */
    explicit SpectrumCore (std::size_t baseOrder);

    SpectrumCore (const SpectrumCore&) = delete;
    SpectrumCore& operator= (const SpectrumCore&) = delete;

    /** Picks the transform order (one more than the base above 50 kHz, two above 100 kHz, three
        above 200 kHz), plans the FFT, builds the window and sizes every buffer (the audio
        thread's queue for the largest base order), then under `lock` puts them in place,
        restarts every spectrum from -144 dB and raises isPrepared. Allocates. A sample rate
        that is not a positive finite number leaves everything as it was. */
    void prepare (double newSampleRate);

    /** Takes another base order (11 to 13; others are ignored): the bin groups, and once
        prepared the transform and its buffers, are built for it and put in place under `lock`,
        and every spectrum restarts. The audio thread's queue stays as it is. Allocates; nothing
        happens for the order the core has. */
    void setBaseOrder (std::size_t order);

    /** Stores the fraction of a falling level kept per frame at 23.4375 frames per second for
        one input (1 freezes falling levels) and recomputes every input's per-frame decay. */
    void setDecayRate (std::size_t idx, float base);
    /** The consumer's frame rate in Hz; the per-frame decays follow so that the fall per second
        stays the same. Non-positive rates are ignored. */
    void setRefreshRate (float hz);
    /** Multiplies the fall speed of every input. */
    void setExtraSpeed (float speed);
    void setExtraTilt (float dBPerOctave) { extraTilt.store (dBPerOctave); }
    void setTiltSlope (float dBPerOctave) { tiltSlope.store (dBPerOctave); }

    /** Audio thread: writes the channel sum of each enabled input's buffer into its FIFO, as many
        samples as fit and as every enabled buffer has; the rest is dropped. */
    template <typename FloatType>
    void push (const std::array<const juce::AudioBuffer<FloatType>*, InputNum>& buffers) noexcept;

    /** Worker thread, with `lock` held: one spectrum pass over the enabled inputs, ending with the
        hand-over of every input whose previous result was taken. Does nothing before prepare().
        Returns whether it computed new spectra: not when they would come out the same, that is
        when no input got a sound it did not already hold (no new samples, or silence added to
        silence), every smoothed level stood still at the last pass (or only fell below
        kUnseenDB), and no reset, decay, tilt or enabled input changed. Then nothing is handed
        over (the consumer holds these results already) unless a consumer asked for them again
        (askForResults). */
    bool runSpectrumPass() noexcept;

    /** Any thread: a consumer that holds no results yet (a display that was just made) asks for
        them; the next pass hands them over even when they stand still. */
    void askForResults() noexcept { resultsAskedFor.store (true); }

    /** Consumer: if input idx has a result not yet taken, copies it into consumerDBs[idx], clears
        the flag and returns true. */
    bool consumeOutput (std::size_t idx) noexcept;

    std::mutex lock;
    // The base order and what follows from it are changed under `lock` only.
    std::size_t baseOrder = 0;
    std::size_t binNum = 0;
    std::array<std::vector<float>, InputNum> inputFifos;
    std::array<std::vector<float>, InputNum> circularBuffers; // oldest sample first
    juce::AbstractFifo abstractFifo{ 1 };
    FFTWFloatVector fftBuffer;
    std::array<std::vector<float>, InputNum> smoothedDBs;
    std::vector<float> groupFreqs;
    std::vector<std::size_t> groupStarts;
    std::vector<std::size_t> groupEnds;
    std::vector<float> groupDBs;
    std::unique_ptr<MakimaSpline> spline;
    Spectrum pointFreqs{};
    /** The output point whose share of the axis holds each bin (the points split the axis at
        their geometric midpoints), kPointNum for bins below 10 Hz or above 22 kHz. */
    std::vector<std::size_t> binPoints;
    std::array<Spectrum, InputNum> interpolatedDBs{};
    std::array<Spectrum, InputNum> outDBs{};
    std::array<Spectrum, InputNum> consumerDBs{};
    std::array<std::atomic<bool>, InputNum> isOutReady{};
    std::atomic<float> binWidth{ 0.0f };
    std::atomic<float> refreshRate{ 60.0f };
    std::atomic<float> tiltSlope{ 4.5f };
    std::array<std::atomic<float>, InputNum> decayBases{};
    std::array<std::atomic<float>, InputNum> decays{};
    std::atomic<float> extraTilt{ 0.0f };
    std::atomic<float> extraSpeed{ 1.0f };
    FFTWRealFFT fft;
    std::vector<float> window;
    std::atomic<std::size_t> fftSize{ 0 };
    std::atomic<float> sampleRate{ 0.0f };
    std::array<std::atomic<bool>, InputNum> toReset{};
    std::atomic<bool> isPrepared{ false };
    std::array<std::atomic<bool>, InputNum> isInputOn{};
    std::atomic<bool> resultsAskedFor{ false };

private:
    /** What the base order fixes. */
    struct OrderTables
    {
        std::size_t baseOrder = 0, binNum = 0;
        std::vector<std::size_t> groupStarts, groupEnds;
        std::vector<float> groupFreqs, groupDBs;
        std::unique_ptr<MakimaSpline> spline;
        std::array<std::vector<float>, InputNum> smoothedDBs;
    };
    /** What the base order and the sample rate fix together. */
    struct RateTables
    {
        FFTWRealFFT fft;
        std::size_t size = 0;
        float width = 0.0f;
        std::vector<float> window, groupFreqs;
        std::vector<std::size_t> binPoints;
        FFTWFloatVector fftBuffer;
        std::array<std::vector<float>, InputNum> circularBuffers;
    };
    static OrderTables makeOrderTables (std::size_t order);
    static void makeRateTables (const OrderTables& order, float rate, RateTables& tables);
    /** With `lock` held (or before any other thread sees the core): swap the tables in. */
    void install (OrderTables& order);
    void install (RateTables& rate, float newSampleRate);
    /** Taken by prepare() and setBaseOrder(), so that one builds on what the other installed. */
    std::mutex configLock;

    void updateDecays();
    /** The tilted results of the listed inputs into outDBs, for each whose last one was taken. */
    void handOver (const std::array<std::size_t, InputNum>& listed, std::size_t listedNum,
                   float total) noexcept;

    // Worker thread, under `lock`: what the last pass was made from and whether it moved any
    // smoothed level, and how many samples at the end of each circular buffer are zero.
    std::array<bool, InputNum> lastListed{};
    std::array<bool, InputNum> levelsMoved{};
    std::array<bool, InputNum> notHandedOver{};
    std::array<float, InputNum> lastDecays{};
    float lastTilt = 0.0f;
    bool passedOnce = false;
    std::array<std::size_t, InputNum> trailingZeros{};
};

template <std::size_t InputNum>
template <typename FloatType>
void SpectrumCore<InputNum>::push (
    const std::array<const juce::AudioBuffer<FloatType>*, InputNum>& buffers) noexcept
{
    std::array<bool, InputNum> on{};
    int n = abstractFifo.getFreeSpace();
    for (std::size_t i = 0; i < InputNum; ++i)
    {
        on[i] = isInputOn[i].load() && buffers[i] != nullptr;
        if (on[i])
            n = std::min (n, buffers[i]->getNumSamples());
    }
    if (n <= 0)
        return;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    abstractFifo.prepareToWrite (n, start1, size1, start2, size2);

    for (std::size_t i = 0; i < InputNum; ++i)
    {
        if (!on[i])
            continue;

        const auto& buffer = *buffers[i];
        const int channels = buffer.getNumChannels();
        float* fifo = inputFifos[i].data();

        const auto writeRegion = [&] (int fifoStart, int regionSize, int sourceStart)
        {
            for (int j = 0; j < regionSize; ++j)
            {
                FloatType sum = 0;
                for (int ch = 0; ch < channels; ++ch)
                    sum += buffer.getSample (ch, sourceStart + j);
                fifo[fifoStart + j] = static_cast<float> (sum);
            }
        };
        writeRegion (start1, size1, 0);
        writeRegion (start2, size2, size1);
    }

    abstractFifo.finishedWrite (size1 + size2);
}

extern template class SpectrumCore<2>;
extern template class SpectrumCore<3>;
} // namespace qvdsp::analyzer
