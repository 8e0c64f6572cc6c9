// qvdsp::GainStage: the output gain. Its linear factor glides towards the set gain at a fixed rate
// of 1.0 per second (rising and falling), so a change never clicks; preparation starts it at the
// set gain; at unity the block is left bit for bit unchanged.
// Threads: prepare belongs to audio setup; setGain and getGain may run on any thread; process and
// getCurrentGain run on the audio thread.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace qvdsp
{
template <typename SampleType>
class GainStage
{
public:
    /** Audio setup: ramp steps of 1/sampleRate per sample and per-sample gains for blocks of
        spec.maximumBlockSize samples; the factor in use becomes the set gain. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        const SampleType step = spec.sampleRate > 0.0
                                    ? static_cast<SampleType> (1.0 / spec.sampleRate)
                                    : SampleType (1);
        upStep = step;
        downStep = -step;
        gains.assign (std::max<size_t> (1, spec.maximumBlockSize), SampleType (1));
        // Nothing has been played with the old factor: playback starts at the set gain instead
        // of gliding to it from unity (a restored session would otherwise fade in or out).
        target = validTarget (gain.load(), target);
        current = target;
        ramping = 0;
    }

    /** Any thread: the linear factor to move to (0 for silence). */
    void setGain (SampleType linearGain) noexcept { gain.exchange (linearGain); }
    SampleType getGain() const noexcept { return gain.load(); }

    /** Audio thread: takes the set gain as process does and tells whether process would leave
        a block as it is (the factor in use and the one set are unity). */
    bool leavesBlocksAlone() noexcept
    {
        target = validTarget (gain.load(), target);
        return current == SampleType (1) && target == SampleType (1);
    }

    /** Audio thread: the factor in use. */
    SampleType getCurrentGain() const noexcept { return current; }

    /** Audio thread: multiplies every channel of the block by the gliding factor. */
    void process (juce::dsp::AudioBlock<SampleType> block) noexcept
    {
        target = validTarget (gain.load(), target);

        // Unprepared (no ramp steps yet): take the new factor at once.
        if (gains.empty() || std::abs (target - current) < SampleType (1e-10))
        {
            current = target;
            ramping = 0;
        }
        else
        {
            rising = target > current;
            ramping = 1;
        }

        const size_t length = block.getNumSamples();
        const size_t channels = block.getNumChannels();

        if (ramping == 0)
        {
            if (current != SampleType (1))
                block.multiplyBy (current);
            return;
        }

        // The per-sample gains are sized for the prepared block; longer blocks go in pieces.
        for (size_t offset = 0; offset < length; offset += gains.size())
        {
            const size_t n = std::min (gains.size(), length - offset);
            for (size_t i = 0; i < n; ++i)
            {
                if (ramping != 0)
                {
                    current += rising ? upStep : downStep;
                    if (rising ? current >= target : current <= target)
                    {
                        current = target;
                        ramping = 0;
                    }
                }
                gains[i] = current;
            }

            for (size_t ch = 0; ch < channels; ++ch)
                juce::FloatVectorOperations::multiply (block.getChannelPointer (ch) + offset,
                                                       gains.data(), static_cast<int> (n));
        }
    }

private:
    /** The factor to glide to: a NaN keeps the last valid one, and a factor within 1e-6 of unity
        is unity, so the glide ends exactly on 1 and the stage stops touching the audio. */
    static SampleType validTarget (SampleType wanted, SampleType last) noexcept
    {
        if (std::isnan (wanted))
            return last;
        return std::abs (wanted - SampleType (1)) <= SampleType (1e-6) ? SampleType (1) : wanted;
    }

    std::atomic<SampleType> gain{ SampleType (1) };
    SampleType current = SampleType (1);
    SampleType target = SampleType (1);
    SampleType upStep = SampleType (0);
    SampleType downStep = SampleType (0);
    int ramping = 0;
    bool rising = false;
    std::vector<SampleType> gains;
};
} // namespace qvdsp
