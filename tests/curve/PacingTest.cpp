// Repaint pacing driven by synthetic time stamps: the refresh-rate table, a tick exactly at the
// interval is too early, and a repaint that has not been painted blocks the next one.
#include "panel/curve/RepaintPacing.h"

#include <gtest/gtest.h>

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

TEST (Pacing, APaintThatNobodyAskedForWakesNothing)
{
    RepaintPacing pacing;
    EXPECT_FALSE (pacing.takePainted());
}
} // namespace
