// Repaint pacing driven by synthetic time stamps: the refresh-rate table, a tick exactly at the
// interval is too early, a repaint that has not been painted blocks the next one, and the frame
// rates that jittered display ticks give.
#include "panel/curve/RepaintPacing.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using qvpanel::RepaintPacing;

/** A pacing whose last repaint was at t seconds (and has been painted). */
RepaintPacing repaintedAt (double t)
{
    RepaintPacing pacing;
    EXPECT_TRUE (pacing.isDue (t, 0));
    EXPECT_TRUE (pacing.requestRepaint (t));
    EXPECT_TRUE (pacing.takePainted());
    return pacing;
}

TEST (Pacing, TheFirstTickRepaints)
{
    RepaintPacing pacing;
    EXPECT_TRUE (pacing.isDue (100.0, 0));
    EXPECT_TRUE (pacing.requestRepaint (100.0));
    EXPECT_TRUE (pacing.isRepaintPending());
}

TEST (Pacing, EachRefreshRateWaitsItsInterval)
{
    // "25 Hz", "30 Hz", "60 Hz", "90 Hz", "120 Hz".
    const int intervals[]{ 39, 33, 16, 11, 8 };
    for (size_t rate = 0; rate < 5; ++rate)
        for (const double t0 : { 1.0, 1234.5678, 86400.25 })
        {
            const auto pacing = repaintedAt (t0);
            const double ms = intervals[rate];
            EXPECT_FALSE (pacing.isDue (t0 + (ms - 0.5) / 1000.0, rate)) << rate;
            EXPECT_FALSE (pacing.isDue (t0 + ms / 1000.0, rate)) << "exactly at " << ms << " ms";
            EXPECT_TRUE (pacing.isDue (t0 + (ms + 0.01) / 1000.0, rate)) << rate;
        }
}

TEST (Pacing, TicksThirtyMillisecondsApartRepaintEveryOtherTickAt25Hz)
{
    RepaintPacing pacing;
    int repaints = 0;
    for (int tick = 1; tick <= 10; ++tick)
    {
        const double t = 10.0 + 0.030 * tick;
        if (pacing.isDue (t, 0) && pacing.requestRepaint (t))
        {
            ++repaints;
            EXPECT_TRUE (pacing.takePainted());
        }
        EXPECT_EQ (repaints, (tick + 1) / 2) << "tick " << tick;
    }
}

TEST (Pacing, APendingRepaintBlocksTheNext)
{
    RepaintPacing pacing;
    ASSERT_TRUE (pacing.requestRepaint (5.0));

    // Not painted yet: a tick that is due asks for nothing and keeps the time.
    EXPECT_TRUE (pacing.isDue (5.1, 2));
    EXPECT_FALSE (pacing.requestRepaint (5.1));
    EXPECT_EQ (pacing.getLastRepaintTime(), 5.0);

    // The paint clears it (once: the builder runs once per painted repaint) ...
    EXPECT_TRUE (pacing.takePainted());
    EXPECT_FALSE (pacing.takePainted());

    // ... and the next tick repaints at once, being long due.
    EXPECT_TRUE (pacing.isDue (5.101, 2));
    EXPECT_TRUE (pacing.requestRepaint (5.101));
    EXPECT_EQ (pacing.getLastRepaintTime(), 5.101);
}

/** Frames per second over ten seconds of display ticks periodMs apart, each moved by up to
    jitterMs (a fixed irregular pattern), every repaint painted at once. */
double framesPerSecond (size_t rate, double periodMs, double jitterMs)
{
    static constexpr std::array<double, 11> pattern{ 0.9, -1.0, 0.4,  -0.7, 1.0, -0.2,
                                                     0.0, 0.6,  -0.9, 0.3,  -0.5 };
    RepaintPacing pacing;
    int frames = 0;
    constexpr double seconds = 10.0;
    for (int tick = 1;; ++tick)
    {
        const double t =
            100.0 + (tick * periodMs + jitterMs * pattern[size_t (tick) % pattern.size()]) * 1e-3;
        if (t > 100.0 + seconds)
            break;
        if (pacing.tick (t, rate) && pacing.requestRepaint (t))
        {
            ++frames;
            EXPECT_TRUE (pacing.takePainted());
        }
    }
    return frames / seconds;
}

TEST (Pacing, JitteredTicksPaintAtTheChosenRateAtMost)
{
    struct Case
    {
        size_t rate;
        double periodMs, jitterMs, leastFps, mostFps;
    };
    // At most the chosen rate (1000 / interval) and the display's; at least every tick when the
    // display is no faster than the setting, else every n-th tick, the first n ticks past the
    // interval (a 60 Hz display gives "25 Hz" 20 fps, every third tick).
    const Case cases[]{
        { 2, 16.0, 1.5, 61.5, 62.5 }, // "60 Hz", the framework's 60 Hz timer on Linux (16 ms)
        { 2, 1000.0 / 60, 1.5, 59.0, 60.1 }, // "60 Hz" on a 60 Hz display
        { 2, 1000.0 / 60, 0.0, 59.0, 60.1 },
        { 4, 1000.0 / 60, 1.5, 59.0, 60.1 }, // "120 Hz" on a 60 Hz display
        { 3, 1000.0 / 60, 1.5, 59.0, 60.1 }, // "90 Hz"
        { 1, 1000.0 / 60, 1.5, 29.0, 30.4 }, // "30 Hz": every other tick
        // "25 Hz": every third tick, or now and then the second
        { 0, 1000.0 / 60, 1.5, 19.9, 25.7 },
        { 2, 1000.0 / 75, 1.0, 37.4, 62.6 },  // "60 Hz" on a 75 Hz display
        { 2, 1000.0 / 144, 1.0, 47.9, 62.6 }, // "60 Hz" on a 144 Hz display
        { 0, 30.0, 0.0, 16.6, 16.7 },         // "25 Hz", ticks 30 ms apart: every other tick
        // "60 Hz" at the framework's 100 Hz ticks for a display that reports no rate (Xvfb):
        // a tick 10 ms after a frame is too early, so every other tick
        { 2, 10.0, 1.0, 49.5, 50.1 },
    };
    for (const auto& c : cases)
    {
        const double fps = framesPerSecond (c.rate, c.periodMs, c.jitterMs);
        EXPECT_GE (fps, c.leastFps) << "rate " << c.rate << ", ticks " << c.periodMs << " ms";
        EXPECT_LE (fps, c.mostFps) << "rate " << c.rate << ", ticks " << c.periodMs << " ms";
    }
}

TEST (Pacing, ADisplayAtRestLooksAtTheChosenRate)
{
    // A due tick that finds nothing to repaint counts as a frame: the display looks for changes
    // as often as it would paint them, not at every display tick (the framework's 100 Hz ticks
    // where the display reports no rate, "30 Hz": every fourth tick).
    for (const size_t rate : { size_t (0), size_t (1), size_t (2) })
    {
        RepaintPacing resting, painting;
        int looked = 0, painted = 0;
        for (int tick = 1; tick <= 1000; ++tick) // ten seconds
        {
            const double t = 50.0 + 0.010 * tick;
            if (resting.tick (t, rate))
            {
                ++looked;
                resting.skipFrame (t);
            }
            if (painting.tick (t, rate) && painting.requestRepaint (t))
            {
                ++painted;
                painting.takePainted();
            }
        }
        EXPECT_EQ (looked, painted) << "rate " << rate;
        EXPECT_LE (looked, 10000 / (kRefreshIntervalsMs[rate] + 1) + 1) << "rate " << rate;
    }

    // A change found by the next due tick repaints then, an interval after the resting frame.
    RepaintPacing pacing;
    ASSERT_TRUE (pacing.tick (10.0, 1));
    pacing.skipFrame (10.0);
    EXPECT_FALSE (pacing.tick (10.030, 1));
    EXPECT_TRUE (pacing.tick (10.040, 1));
    EXPECT_TRUE (pacing.requestRepaint (10.040));
}

TEST (Pacing, APaintThatNobodyAskedForWakesNothing)
{
    RepaintPacing pacing;
    EXPECT_FALSE (pacing.takePainted());
}
} // namespace
