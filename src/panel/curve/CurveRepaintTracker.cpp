#include "panel/curve/CurveRepaintTracker.h"

namespace qvpanel
{
namespace
{
void addExtent (juce::RectangleList<float>& list, const juce::Path& path, float margin)
{
    if (path.isEmpty())
        return;
    const auto bounds = path.getBounds();
    // a path with coordinates far off the panel (non-finite levels are put at 100000) only needs
    // the panel's part, which the caller's clip to the panel bounds gives
    if (bounds.isFinite())
        list.addWithoutMerging (bounds.expanded (margin));
}
} // namespace

void CurveRepaintTracker::beginPass() noexcept
{
    passes.fetch_add (1);
}

void CurveRepaintTracker::markChanged (const juce::Path& before, const juce::Path& after,
                                       float margin)
{
    if (before == after)
        return;
    addExtent (passAreas, before, margin);
    addExtent (passAreas, after, margin);
}

void CurveRepaintTracker::markArea (juce::Rectangle<float> area)
{
    passAreas.addWithoutMerging (area);
}

void CurveRepaintTracker::endPass()
{
    if (!passAreas.isEmpty())
    {
        const juce::SpinLock::ScopedLockType hold (lock);
        for (const auto& r : passAreas)
            finishedAreas.addWithoutMerging (r);
    }
    passAreas.clear();
    passes.fetch_add (1);
}

void CurveRepaintTracker::paintBegins() noexcept
{
    passAtPaint = passes.load();
    passDuringPaint = (passAtPaint & 1) != 0;
}

void CurveRepaintTracker::paintEnds (juce::Rectangle<int> clip)
{
    // a pass that ran at the start, or began or ended since, may have held a layer's hand-over
    if (passDuringPaint || passes.load() != passAtPaint)
        messageAreas.addWithoutMerging (clip);
    passDuringPaint = false;
}

void CurveRepaintTracker::markMessageArea (juce::Rectangle<int> area)
{
    messageAreas.addWithoutMerging (area);
}

juce::RectangleList<int> CurveRepaintTracker::takeRegion (juce::Rectangle<int> bounds)
{
    // Gathered without merging: merging many overlapping areas one by one splits them into
    // ever more pieces.
    juce::RectangleList<int> areas;
    {
        const juce::SpinLock::ScopedTryLockType hold (lock);
        if (hold.isLocked())
        {
            for (const auto& r : finishedAreas)
                areas.addWithoutMerging (r.getSmallestIntegerContainer());
            finishedAreas.clear();
        }
        // (else the builder is handing over: its areas wait for the next frame)
    }
    for (const auto& r : messageAreas)
        areas.addWithoutMerging (r);
    messageAreas.clear();
    areas.clipTo (bounds);

    // Every layer clips its drawing to each rectangle of the region: beyond a few, their
    // bounding box paints faster than the pieces.
    if (areas.getNumRectangles() > kMaxRectangles)
        return juce::RectangleList<int> (areas.getBounds());
    juce::RectangleList<int> region;
    for (const auto& r : areas)
        region.add (r);
    region.consolidate();
    return region;
}
} // namespace qvpanel
