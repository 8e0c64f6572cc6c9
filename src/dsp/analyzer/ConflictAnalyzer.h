// The worker thread "conflict_analyzer" that compares the spectra of the main signal after the
// equalizer and of the side chain and reduces them to 62 conflict strengths from 10 Hz to 22 kHz.
//
// Threads: push() on the audio thread (the engine sets isONCopy from isON just before it, once per
// block). prepare() on the host's preparing thread. The setters from parameter listeners and the
// message thread. The display starts the thread when it builds its conflict layer, triggers
// handleAsyncUpdate() (message thread: one pass) once per frame while isON, reads `conflicts`
// after isConflictReady, and stops the thread when the layer goes. Destroying the analyzer stops a
// running thread first.
#pragma once

#include "dsp/analyzer/SpectrumCore.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace qvdsp::analyzer
{
template <typename FloatType>
class ConflictAnalyzer : public juce::Thread, public juce::AsyncUpdater
{
public:
    static constexpr std::size_t kInputNum = 2; // 0 main, 1 side
    /** Each strength covers four output points; the top three points belong to none. */
    static constexpr std::size_t kConflictNum = 62;

    /** Builds the core for the base transform order (11, 12 or 13), both inputs on with a decay
        base of 0.985. The thread is not started. */
    explicit ConflictAnalyzer (std::size_t baseOrder)
        : juce::Thread ("conflict_analyzer")
        , core (baseOrder)
    {
        core.setDecayRate (0, 0.985f);
        core.setDecayRate (1, 0.985f);
        for (std::size_t i = 0; i < kInputNum; ++i)
        {
            core.isInputOn[i].store (true);
            core.toReset[i].store (true);
        }
        for (auto& c : conflicts)
            c.store (0.0f);
    }

    ~ConflictAnalyzer() override
    {
        cancelPendingUpdate();
        if (isThreadRunning())
            stopThread (-1);
    }

    /** Prepares the core for the sample rate under its lock; restarts both spectra. */
    void prepare (double sampleRate) { core.prepare (sampleRate); }

    /** Audio thread, once per processed block; allocation-free and lock-free. */
    void push (const juce::AudioBuffer<FloatType>& main,
               const juce::AudioBuffer<FloatType>& side) noexcept
    {
        if (!isONCopy)
            return;
        core.push (std::array<const juce::AudioBuffer<FloatType>*, kInputNum>{ &main, &side });
    }

    /** Switches conflict analysis on or off; both spectra and the levels restart. */
    void setON (bool on)
    {
        for (auto& r : core.toReset)
            r.store (true);
        isON.store (on);
        toResetConflict.store (true);
    }

    void setConflictStrength (double s) { strength.store (s); }
    void setConflictScale (double s) { conflictScale.store (s); }

    /** The horizontal extent of the shading gradient, in the conflict layer's pixels. */
    void setLeftRight (float x1, float x2)
    {
        gradientX1.store (x1);
        gradientX2.store (x2);
    }

    /** Message thread: wakes the worker for one pass. */
    void handleAsyncUpdate() override { notify(); }

    void run() override
    {
        juce::ScopedNoDenormals noDenormals;
        while (!threadShouldExit())
        {
            runOnePass();
            wait (-1);
        }
    }

    /** One pass: the spectrum pass under the core's lock, then the conflict strengths from the
        latest spectra, then isConflictReady. Runs on the worker thread (a test may call it with
        the thread stopped). */
    void runOnePass() noexcept
    {
        {
            const std::lock_guard<std::mutex> guard (core.lock);
            core.runSpectrumPass();
        }
        for (std::size_t i = 0; i < kInputNum; ++i)
            core.consumeOutput (i);

        updateConflicts (core.consumerDBs[0], core.consumerDBs[1]);
        isConflictReady.store (true);
    }

    /** Worker thread: folds one pair of tilted spectra (main, side) into conflictLevels and
        publishes the strengths: -1 for no conflict, else a value in [0.01, 0.75]. */
    void updateConflicts (const std::array<float, kPointNum>& mainDBs,
                          const std::array<float, kPointNum>& sideDBs) noexcept
    {
        const auto mean = [] (const float* values, std::size_t num)
        {
            float sum = 0.0f;
            for (std::size_t j = 0; j < num; ++j)
                sum += values[j];
            return sum / static_cast<float> (num);
        };

        // The threshold follows the overall loudness of both signals.
        const float threshold =
            std::min (0.0f, (mean (mainDBs.data(), kPointNum) + mean (sideDBs.data(), kPointNum))
                                * static_cast<float> (strength.load()));

        if (toResetConflict.exchange (false))
            conflictLevels.fill (0.0f);

        // A group scores 0 where the quieter signal sits at the threshold and 1 where it reaches
        // 0.001 dB; levels fall by 2 % per pass once the conflict ends.
        for (std::size_t i = 0; i < kConflictNum; ++i)
        {
            const float a = mean (mainDBs.data() + 4 * i, 4);
            const float b = mean (sideDBs.data() + 4 * i, 4);
            const float quieter = std::min (a, b);
            const float v = (std::min (0.001f, quieter) - threshold) / (0.001f - threshold);
            conflictLevels[i] = std::max (v, conflictLevels[i] * 0.98f);
        }

        // Spread across frequency, in place from low to high; the end elements stay.
        for (std::size_t k = 1; k + 1 < kConflictNum; ++k)
            conflictLevels[k] = 0.75f * conflictLevels[k]
                                + 0.125f * (conflictLevels[k - 1] + conflictLevels[k + 1]);

        const float scale = static_cast<float> (conflictScale.load());
        for (std::size_t i = 0; i < kConflictNum; ++i)
        {
            const float c = conflictLevels[i] * scale;
            conflicts[i].store (static_cast<double> (c) >= 0.01 ? std::min (c, 0.75f) : -1.0f);
        }
    }

    SpectrumCore<kInputNum> core;
    std::atomic<double> strength{ 0.375 };
    std::atomic<double> conflictScale{ 1.0 };
    std::atomic<bool> isON{ false };
    std::atomic<bool> isConflictReady{ false };
    std::atomic<bool> toResetConflict{ false };
    bool isONCopy = false;
    std::atomic<float> gradientX1{ 0.0f };
    std::atomic<float> gradientX2{ 1.0f };
    std::array<float, kConflictNum> conflictLevels{};
    std::array<std::atomic<float>, kConflictNum> conflicts{};
    /** Opaque red as 0xAARRGGBB; the display turns it into a colour (no graphics types here). */
    const std::uint32_t gradientColour = 0xffff0000;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConflictAnalyzer)
};

extern template class ConflictAnalyzer<double>;
} // namespace qvdsp::analyzer
