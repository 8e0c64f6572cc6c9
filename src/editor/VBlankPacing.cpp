// Compiled alone: on Windows it includes the system's headers.
#include "editor/VBlankPacing.h"

#include <algorithm>

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace qvpanel
{
namespace
{
double nowSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}

/** Paints what the window was asked to repaint. Some windows hold their repaints back until the
    display's blank (Windows does); and under Wine the window's paint message may never come
    (its area stays invalid), so a Windows window is updated at once. */
void paintPendingNow (juce::ComponentPeer& peer)
{
    peer.performAnyPendingRepaintsNow();
#if JUCE_WINDOWS
    UpdateWindow (static_cast<HWND> (peer.getNativeHandle()));
#endif
}
} // namespace

void FrameSource::start (double timeSeconds) noexcept
{
    lastBlank = timeSeconds;
    timerPacing = false;
}

void FrameSource::blank (double timeSeconds) noexcept
{
    lastBlank = timeSeconds;
    timerPacing = false;
}

bool FrameSource::timerTick (double timeSeconds) noexcept
{
    if (!timerPacing && timeSeconds - lastBlank >= kBlankSilenceSeconds)
        timerPacing = true;
    return timerPacing;
}

int FrameSource::timerIntervalMs (int frameIntervalMs) const noexcept
{
    return timerPacing ? std::max (1, frameIntervalMs) : kBlankWatchMs;
}

VBlankPacing::VBlankPacing (juce::Component& targetComponent, std::function<void (double)> frame,
                            std::function<int()> frameInterval)
    : target (targetComponent)
    , onFrame (std::move (frame))
    , frameIntervalMs (std::move (frameInterval))
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    jassert (frameIntervalMs != nullptr);
}

VBlankPacing::~VBlankPacing()
{
    stopTimer();
}

bool VBlankPacing::update (bool& lastShowing, bool showingNow)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    if (lastShowing == showingNow)
        return false;
    lastShowing = showingNow;
    if (showingNow)
    {
        attachment = std::make_unique<juce::VBlankAttachment> (&target, [this] { blank(); });
        source.start (nowSeconds());
        retime();
    }
    else
    {
        attachment.reset();
        stopTimer();
    }
    return true;
}

void VBlankPacing::frame()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    if (onFrame)
        onFrame (nowSeconds());
}

void VBlankPacing::blank()
{
    const bool wasTimerPacing = source.isTimerPacing();
    source.blank (nowSeconds());
    if (wasTimerPacing)
        retime();
    frame();
}

void VBlankPacing::timerCallback()
{
    const bool due = source.timerTick (nowSeconds());
    retime();
    if (!due)
        return;
    frame();
    // This frame's repaints and those asked for since the last one.
    if (auto* peer = target.getPeer())
        paintPendingNow (*peer);
}

void VBlankPacing::retime()
{
    const int interval = source.timerIntervalMs (frameIntervalMs());
    if (getTimerInterval() != interval)
        startTimer (interval);
}
} // namespace qvpanel
