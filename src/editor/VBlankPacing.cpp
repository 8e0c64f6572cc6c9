#include "editor/VBlankPacing.h"

#include <algorithm>

namespace qvpanel
{
namespace
{
double nowSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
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
    jassert (frameIntervalMs != nullptr);
}

VBlankPacing::~VBlankPacing()
{
    stopTimer();
}

bool VBlankPacing::update (bool& lastShowing, bool showingNow)
{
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
    if (due)
        frame();
}

void VBlankPacing::retime()
{
    const int interval = source.timerIntervalMs (frameIntervalMs());
    if (getTimerInterval() != interval)
        startTimer (interval);
}
} // namespace qvpanel
