// Pink noise (Kellet's economy filter) on the main input and white noise band-passed around 3 kHz
// on the side chain, or silence on both, played through a processor in real time (512-sample
// blocks at 48 kHz) on a thread of its own from construction to destruction, as a host's audio
// thread does. The processor (ours, or a hosted instance) must be prepared for 48 kHz; the block
// has the main pair on channels 0 and 1, the side chain on 2 and 3, and silence on any further
// channels.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace testsupport
{
class NoisePlayer
{
public:
    enum class Signal
    {
        noise,
        silence
    };

    explicit NoisePlayer (juce::AudioProcessor& p, Signal s = Signal::noise)
        : processor (p)
        , signal (s)
    {
        bandPass.setCoefficients (juce::IIRCoefficients::makeBandPass (48000.0, 3000.0, 2.0));
        thread = std::thread ([this] { run(); });
    }

    ~NoisePlayer()
    {
        stop.store (true);
        thread.join();
    }

    NoisePlayer (const NoisePlayer&) = delete;
    NoisePlayer& operator= (const NoisePlayer&) = delete;

    /** The playing thread's handle, for its CPU clock. */
    std::thread::native_handle_type nativeHandle() { return thread.native_handle(); }

private:
    void run()
    {
        juce::Thread::setCurrentThreadName ("test_audio");
        constexpr int n = 512;
        const int channels = std::max (4, std::max (processor.getTotalNumInputChannels(),
                                                    processor.getTotalNumOutputChannels()));
        juce::AudioBuffer<float> buffer (channels, n);
        juce::MidiBuffer midi;
        auto next = std::chrono::steady_clock::now();
        while (!stop.load())
        {
            // A processor writes its output into the block: silence is cleared for each.
            if (signal == Signal::silence)
                buffer.clear();
            else
                fillWithNoise (buffer);
            for (int ch = 4; ch < channels; ++ch)
                buffer.clear (ch, 0, n);
            processor.processBlock (buffer, midi);
            next += std::chrono::microseconds (n * 1000000 / 48000);
            std::this_thread::sleep_until (next);
        }
    }

    void fillWithNoise (juce::AudioBuffer<float>& buffer)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float w = white (rng);
            b0 = 0.99765f * b0 + w * 0.0990460f;
            b1 = 0.96300f * b1 + w * 0.2965164f;
            b2 = 0.57000f * b2 + w * 1.0526913f;
            const float pink = 0.1f * (b0 + b1 + b2 + w * 0.1848f);
            buffer.setSample (0, i, pink);
            buffer.setSample (1, i, pink);
            const float side = 0.5f * bandPass.processSingleSampleRaw (white (rng));
            buffer.setSample (2, i, side);
            buffer.setSample (3, i, side);
        }
    }

    juce::AudioProcessor& processor;
    const Signal signal;
    std::mt19937 rng{ 7 };
    std::uniform_real_distribution<float> white{ -1.0f, 1.0f };
    juce::IIRFilter bandPass;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
    std::atomic<bool> stop{ false };
    std::thread thread;
};
} // namespace testsupport
