// A component laid over a panel as its top child, to see what the panel repaints: it is painted,
// with the repainted area as its clip, whenever any part of the panel under it is. Message thread.
#pragma once

#include "support/GuiFixture.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
struct PaintProbe : juce::Component
{
    PaintProbe() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics& g) override { painted.add (g.getClipBounds()); }

    /** The window system repaints a new window whole, sometimes several times and a while after
        it appeared: waits until the probe has been painted and then left alone for a second
        (or timeoutMs has passed at either step); painted is empty after it. */
    bool waitUntilLeftAlone (int timeoutMs)
    {
        if (!pumpUntil ([this] { return !painted.isEmpty(); }, timeoutMs))
            return false;
        auto quietSince = juce::Time::getMillisecondCounter();
        return pumpUntil (
            [&]
            {
                if (!painted.isEmpty())
                {
                    painted.clear();
                    quietSince = juce::Time::getMillisecondCounter();
                }
                return juce::Time::getMillisecondCounter() - quietSince >= 1000;
            },
            timeoutMs);
    }

    juce::RectangleList<int> painted;
};
} // namespace testsupport
