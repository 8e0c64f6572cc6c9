// The dynamic equalizer engine: eight bands on a four-channel double-precision work buffer
// (main left, main right, side-chain left, side-chain right).
#pragma once

#include "processor/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace qvp
{
template <typename FloatType>
class Controller
{
public:
    Controller (juce::AudioProcessor&, juce::AudioProcessorValueTreeState&, qvstate::PresetManager&,
                size_t)
    {
    }

    /** Message or host thread, never during process(). */
    void prepare (double, int) {}

    /** Audio thread: processes channels 0 ... 3 in place; channels 0 and 1 hold the output.
        Until the bands are built in, the main channels pass unchanged. */
    void process (juce::AudioBuffer<FloatType>&) noexcept {}

    /** Brings the automatic attack and release helpers into line with the bands' times. */
    void syncParamHelpers() {}
};
} // namespace qvp
