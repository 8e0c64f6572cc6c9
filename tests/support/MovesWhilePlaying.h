// A host that moves the plug-in between two ends while audio plays: every parameter at the bottom
// of its range, and every parameter where it started. It moves one parameter after another, or
// it restores the state it saved at each end; it does so on the message thread while the audio
// thread plays on (as a host's UI thread does), or on the audio thread between two blocks. For the
// in-process processor and for the hosted bundle alike. Test threads only.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace testsupport
{
/** The two ends. Parameters are found by the names the host shows ("Bypass03", "Effect ON").

    On the way down the host unbypasses the bands (at 0 dB they change nothing) and switches the
    effect off first, then it cuts the bands' gains and turns the scale round, which makes the
    cuts boosts, then it sets the rest. On the way back it puts the scale and the gains back first
    and switches the effect on just before it bypasses the bands again. Every state in between is
    then as quiet as the two ends, however far the audio thread has got, and no band glides from
    a gain it had while the effect was off: anything louder is the engine's own doing. A block
    that began with the effect on and met the bands' boosts, a few parameters on, would play them
    loud. */
class PluginEnds
{
public:
    enum class Kind
    {
        parameters,
        states
    };

    /** parameters: the plug-in's own, as the host lists them. */
    PluginEnds (Kind k, juce::AudioProcessor& p,
                const juce::Array<juce::AudioProcessorParameter*>& productParameters)
        : kind (k)
        , processor (p)
        , parameters (productParameters)
    {
        const auto named = [&] (const juce::String& name)
        {
            for (int i = 0; i < parameters.size(); ++i)
                if (parameters[i]->getName (1024) == name)
                    return i;
            jassertfalse;
            return -1;
        };
        std::vector<int> bypasses, gains;
        for (int b = 0; b < 8; ++b)
        {
            const auto suffix = juce::String (b).paddedLeft ('0', 2);
            bypasses.push_back (named ("Bypass" + suffix));
            gains.push_back (named ("Gain" + suffix));
        }
        const int effect = named ("Effect ON"), scale = named ("Scale");
        std::vector<int> rest;
        for (int i = 0; i < parameters.size(); ++i)
        {
            start.push_back (parameters[i]->getValue());
            if (i != effect && i != scale && std::count (bypasses.begin(), bypasses.end(), i) == 0
                && std::count (gains.begin(), gains.end(), i) == 0)
                rest.push_back (i);
        }

        const auto append = [] (std::vector<int>& order, const std::vector<int>& more)
        { order.insert (order.end(), more.begin(), more.end()); };
        append (downOrder, bypasses);
        append (downOrder, { effect });
        append (downOrder, gains);
        append (downOrder, { scale });
        append (downOrder, rest);
        append (upOrder, { scale });
        append (upOrder, gains);
        append (upOrder, rest);
        append (upOrder, { effect });
        append (upOrder, bypasses);

        if (kind == Kind::states)
        {
            processor.getStateInformation (startState);
            setEvery (true);
            processor.getStateInformation (bottomState);
            setEvery (false);
        }
    }

    /** Moves the plug-in to one end. */
    void moveTo (bool down)
    {
        if (kind == Kind::parameters)
        {
            setEvery (down);
            return;
        }
        const auto& chunk = down ? bottomState : startState;
        processor.setStateInformation (chunk.getData(), int (chunk.getSize()));
    }

private:
    void setEvery (bool down)
    {
        for (const int i : down ? downOrder : upOrder)
            parameters[i]->setValueNotifyingHost (down ? 0.0f : start[size_t (i)]);
    }

    Kind kind;
    juce::AudioProcessor& processor;
    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::vector<float> start;
    std::vector<int> downOrder, upOrder;
    juce::MemoryBlock startState, bottomState;
};

/** The loudest finite output sample, and whether every sample was finite. */
struct PlayedPeak
{
    double peak = 0.0;
    bool finite = true;
};

/** Noise (uniform, peak 0.5) in blocks of blockSize on every input channel while the plug-in moves
    from one end to the other `moves` times, down first: on the calling (message) thread, a move
    every pauseMs while the audio thread plays on as fast as it can, so that the moves land in the
    middle of its blocks; or on the audio thread, one move before every fourth block. The
    processor must be prepared for blockSize. pump runs the message loop until its argument
    holds. */
inline PlayedPeak playWhileMoving (juce::AudioProcessor& processor, PluginEnds& ends,
                                   bool fromMessageThread, int moves, int blockSize, int pauseMs,
                                   const std::function<bool (const std::function<bool()>&)>& pump)
{
    std::atomic<bool> moving{ fromMessageThread }, done{ false };
    PlayedPeak played;
    std::thread audio (
        [&]
        {
            const int channels = std::max (4, std::max (processor.getTotalNumInputChannels(),
                                                        processor.getTotalNumOutputChannels()));
            const int outputs = processor.getTotalNumOutputChannels();
            juce::AudioBuffer<float> block (channels, blockSize);
            juce::MidiBuffer midi;
            juce::Random random (3);
            // A few blocks more than the moves need, so that the last one is heard.
            for (int i = 0; moving.load() || i < 4 * moves + 8; ++i)
            {
                if (!fromMessageThread && i % 4 == 0 && i / 4 < moves)
                    ends.moveTo (i / 4 % 2 == 0);
                for (int ch = 0; ch < channels; ++ch)
                    for (int s = 0; s < blockSize; ++s)
                        block.setSample (ch, s, 0.5f * (2.0f * random.nextFloat() - 1.0f));
                processor.processBlock (block, midi);
                for (int ch = 0; ch < outputs; ++ch)
                    for (int s = 0; s < blockSize; ++s)
                    {
                        const double x = block.getSample (ch, s);
                        played.finite = played.finite && std::isfinite (x);
                        if (std::isfinite (x))
                            played.peak = std::max (played.peak, std::abs (x));
                    }
            }
            done.store (true);
        });

    // The message thread makes the moves and delivers what the plug-in leaves for it meanwhile.
    int moved = 0;
    auto next = std::chrono::steady_clock::now();
    pump (
        [&]
        {
            if (moving.load() && std::chrono::steady_clock::now() >= next)
            {
                ends.moveTo (moved % 2 == 0);
                next = std::chrono::steady_clock::now() + std::chrono::milliseconds (pauseMs);
                if (++moved == moves)
                    moving.store (false);
            }
            return done.load();
        });
    audio.join();
    return played;
}
} // namespace testsupport
