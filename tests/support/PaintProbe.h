// A component laid over a panel as its top child, to see what the panel repaints: it is painted,
// with the repainted area as its clip, whenever any part of the panel under it is. Message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
struct PaintProbe : juce::Component
{
    PaintProbe() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics& g) override { painted.add (g.getClipBounds()); }
    juce::RectangleList<int> painted;
};
} // namespace testsupport
