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
    juce::RectangleList<int> region;
    {
        const juce::SpinLock::ScopedTryLockType hold (lock);
        if (hold.isLocked())
        {
            for (const auto& r : finishedAreas)
                region.add (r.getSmallestIntegerContainer());
            finishedAreas.clear();
        }
        // (else the builder is handing over: its areas wait for the next frame)
    }
    region.add (messageAreas);
    messageAreas.clear();
    region.clipTo (bounds);
    region.consolidate();
    return region;
}
} // namespace qvpanel
