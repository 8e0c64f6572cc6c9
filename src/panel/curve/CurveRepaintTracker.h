// What of the curve display needs repainting at the next frame: the areas where the builder's last
// pass changed a display path (the old and the new extent of each changed curve), layers whose
// paint state changed on the message thread, and areas that were painted while a builder pass ran
// (a layer may have skipped its busy hand-over there). When nothing changed, nothing is repainted
// and the frame counts as painted (the curve panel then wakes the builder at once), so the display
// keeps following the engine and the analyzers without redrawing what they left as it was.
//
// Threads: the builder thread calls beginPass, markChanged and endPass; the message thread calls
// the paint hooks and takeRegion. The builder's areas cross under a spin lock that the message
// thread only tries.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace qvpanel
{
class CurveRepaintTracker
{
public:
    /** Builder thread: a pass begins. */
    void beginPass() noexcept;

    /** Builder thread: compares a display path with its copy from before the pass and, when it
        changed, marks both extents grown by `margin` (half a stroke and the smoothing). */
    void markChanged (const juce::Path& before, const juce::Path& after, float margin);

    /** Builder thread: marks an area (e.g. a whole layer whose content moved everywhere). */
    void markArea (juce::Rectangle<float> area);

    /** Builder thread: the pass ended; its areas become visible to takeRegion. */
    void endPass();

    /** Any thread: whether a pass runs (it may publish areas at any moment). */
    bool isPassRunning() const noexcept { return (passes.load() & 1) != 0; }

    /** Any thread: how many passes have ended. */
    int getCompletedPasses() const noexcept { return passes.load() / 2; }

    /** Message thread, from the panel's paint and paintOverChildren with the clip of the paint:
        an area painted while a pass ran is repainted at the next frame. */
    void paintBegins() noexcept;
    void paintEnds (juce::Rectangle<int> clip);

    /** Message thread: marks an area of the panel for the next frame. */
    void markMessageArea (juce::Rectangle<int> area);

    /** Message thread: everything marked so far within `bounds` (then cleared); empty when
        nothing was; their bounding box when they are more than kMaxRectangles areas. */
    juce::RectangleList<int> takeRegion (juce::Rectangle<int> bounds);

    static constexpr int kMaxRectangles = 8;

private:
    std::atomic<int> passes{ 0 }; // odd while a pass runs
    int passAtPaint = 0;
    bool passDuringPaint = false;

    juce::RectangleList<float> passAreas;     // builder thread only
    juce::RectangleList<float> finishedAreas; // under lock
    juce::SpinLock lock;
    juce::RectangleList<int> messageAreas; // message thread only
};
} // namespace qvpanel
