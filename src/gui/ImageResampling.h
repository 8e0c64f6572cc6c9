// Resampling of pictures to another pixel size for caches. Any thread; each call works on its own
// images.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qvgui
{
/** The picture resampled to w x h with the framework's best quality, into a cleared image of the
    same format. (The framework's own rescaled() leaves an opaque picture's new pixels uncleared,
    and its resampler does not fully cover the last column, which then shows whatever memory held:
    the same picture would come out differently from one run to the next.) The picture itself when
    it already has that size, and an invalid image for an invalid one. */
juce::Image rescaledImage (const juce::Image& picture, int w, int h);
} // namespace qvgui
