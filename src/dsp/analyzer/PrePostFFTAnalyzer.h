// The worker thread "pre_post_analyzer" that turns the main signal before (pre) and after (post)
// the equalizer and the side-chain signal into three smoothed, tilted 251-point spectra.
//
// Threads: push() on the audio thread (the engine sets isONCopy from isON just before it, once per
// block). prepare() on the host's preparing thread. setInputOn() and the core's settings from
// parameter listeners. setON(), triggerAsyncUpdate() and wakeForFrame() from the display;
// handleAsyncUpdate() on the message thread starts, wakes or stops the worker. The display takes
// results through the core's isOutReady flags and isFrameReady without sharing a lock with the
// worker. Destroying the analyzer stops its thread first (waiting as long as the current pass
// takes).
#pragma once

#include "dsp/analyzer/SpectrumCore.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstddef>
#include <mutex>

namespace qvdsp::analyzer
{
template <typename FloatType>
class PrePostFFTAnalyzer : public juce::Thread, public juce::AsyncUpdater
{
public:
    static constexpr std::size_t kInputNum = 3; // 0 pre, 1 post, 2 side

    /** Builds the core for the base transform order (11, 12 or 13). The thread is not started. */
    explicit PrePostFFTAnalyzer (std::size_t baseOrder)
        : juce::Thread ("pre_post_analyzer")
        , core (baseOrder)
    {
        core.isInputOn[0].store (preOn.load());
        core.isInputOn[1].store (postOn.load());
        core.isInputOn[2].store (sideOn.load());
    }

    ~PrePostFFTAnalyzer() override
    {
        cancelPendingUpdate();
        if (isThreadRunning())
            stopThread (-1);
    }

    /** Prepares the core for the sample rate under its lock; restarts all three spectra. */
    void prepare (double sampleRate) { core.prepare (sampleRate); }

    /** Audio thread, once per processed block; allocation-free and lock-free. */
    void push (const juce::AudioBuffer<FloatType>& pre, const juce::AudioBuffer<FloatType>& post,
               const juce::AudioBuffer<FloatType>& side) noexcept
    {
        if (isInputOnChanged.exchange (false))
            for (auto& r : core.toReset)
                r.store (true);

        if (!isONCopy)
            return;

        core.push (
            std::array<const juce::AudioBuffer<FloatType>*, kInputNum>{ &pre, &post, &side });
    }

    /** Switches one input (0 pre, 1 post, 2 side) on or off; the next push() resets all three
        spectra. */
    void setInputOn (std::size_t idx, bool on)
    {
        switch (idx)
        {
            case 0:
                preOn.store (on);
                break;
            case 1:
                postOn.store (on);
                break;
            case 2:
                sideOn.store (on);
                break;
            default:
                return;
        }
        core.isInputOn[0].store (preOn.load());
        core.isInputOn[1].store (postOn.load());
        core.isInputOn[2].store (sideOn.load());
        isInputOnChanged.store (true);
    }

    /** The display's spectrum layer is visible (the worker should run and be fed) or not. */
    void setON (bool on) { isON.store (on); }

    /** Message thread: starts the worker when wanted and not running, wakes it for one pass when
        running, stops it (waiting for the pass in progress) when no longer wanted. */
    void handleAsyncUpdate() override
    {
        if (isON.load())
        {
            if (!isThreadRunning())
                startThread (juce::Thread::Priority::low);
            else
                notify();
        }
        else if (isThreadRunning())
        {
            stopThread (-1);
        }
    }

    /** Any thread, once per display frame: wakes the running worker for one pass at once when
        it is wanted; otherwise (to be started or stopped) triggers the update, which does that on
        the message thread. (A frame's wake-up then costs the message thread nothing.) */
    void wakeForFrame()
    {
        if (isON.load() && isThreadRunning())
            notify();
        else
            triggerAsyncUpdate();
    }

    /** One spectrum pass right after the start and then one per notify(). */
    void run() override
    {
        juce::ScopedNoDenormals noDenormals;
        while (!threadShouldExit())
        {
            {
                const std::lock_guard<std::mutex> guard (core.lock);
                core.runSpectrumPass();
            }
            isFrameReady.store (true);
            wait (-1);
        }
    }

    SpectrumCore<kInputNum> core;
    std::atomic<bool> isON{ false };
    std::atomic<bool> preOn{ true };
    std::atomic<bool> postOn{ true };
    std::atomic<bool> sideOn{ false };
    bool isONCopy = false;
    std::atomic<bool> isFrameReady{ false };
    std::atomic<bool> isInputOnChanged{ false };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrePostFFTAnalyzer)
};

extern template class PrePostFFTAnalyzer<double>;
} // namespace qvdsp::analyzer
