// Asynchronous parameter updater: any thread asks, the message thread sets within a gesture.
#include "dsp/chore/ParaUpdater.h"
#include "ParamFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

using qvdsp::chore::ParaUpdater;
using testing_support::pumpMessagesFor;
using testing_support::pumpMessagesUntil;

namespace
{
// Expects exactly the gestures (b, v, e) with the given values, all on the message thread.
void expectGestures (const ParameterRecorder& recorder, std::initializer_list<float> values)
{
    // Exactly three events per value, so any extra or missing gesture fails here.
    ASSERT_EQ (recorder.events.size(), 3 * values.size());
    size_t i = 0;
    for (float v : values)
    {
        EXPECT_EQ (recorder.events[i].kind, 'b');
        EXPECT_EQ (recorder.events[i + 1].kind, 'v');
        EXPECT_FLOAT_EQ (recorder.events[i + 1].value, v);
        EXPECT_EQ (recorder.events[i + 2].kind, 'e');
        for (size_t j = i; j < i + 3; ++j)
            EXPECT_TRUE (recorder.events[j].onMessageThread);
        i += 3;
    }
}
} // namespace

TEST (ParaUpdater, UpdateFromAnotherThreadSetsTheParameterWithinAGestureOnTheMessageThread)
{
    ParamTree params;
    ParaUpdater updater (params.tree, "side_freq03");
    ParameterRecorder recorder (params.param ("side_freq03"));

    std::thread worker ([&updater] { updater.update (0.7f); });
    // Joining ensures update has returned on the worker before the empty check runs.
    worker.join();
    EXPECT_TRUE (recorder.events.empty()); // nothing happens before the message loop runs

    ASSERT_TRUE (pumpMessagesUntil ([&] { return recorder.events.size() >= 3; }));
    // After three events arrive, 50 ms more of pumping gives any extra delivery the chance to show
    // up.
    pumpMessagesFor (50);
    expectGestures (recorder, { 0.7f });
    // getValue is normalized, and the 1e-4 tolerance allows for the range snapping the value.
    EXPECT_NEAR (params.param ("side_freq03").getValue(), 0.7f, 1e-4f); // snapped to the range
}

TEST (ParaUpdater, UpdatesBeforeDeliveryCollapseIntoOneWithTheLastValue)
{
    ParamTree params;
    ParaUpdater updater (params.tree, "side_Q01");
    ParameterRecorder recorder (params.param ("side_Q01"));

    updater.update (0.2f);
    updater.update (0.5f);
    // All three calls come before any pumping, so only one gesture with 0.7 is expected.
    updater.update (0.7f);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return recorder.events.size() >= 3; }, 10000));
    pumpMessagesFor (100);
    expectGestures (recorder, { 0.7f });
}

TEST (ParaUpdater, AnUpdateDuringTheDeliveryPostsOneMore)
{
    ParamTree params;
    ParaUpdater updater (params.tree, "solo02");
    ParameterRecorder recorder (params.param ("solo02"));
    bool again = true;
    recorder.onValue = [&] (float)
    {
        // std::exchange limits the re-entrant update to the first value callback, so exactly two
        // gestures are expected.
        if (std::exchange (again, false))
            updater.update (0.0f);
    };

    updater.update (1.0f);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return recorder.events.size() >= 6; }, 10000));
    pumpMessagesFor (100);
    expectGestures (recorder, { 1.0f, 0.0f });
}

TEST (ParaUpdater, CancelledOrDestroyedUpdatersSendNothing)
{
    ParamTree params;
    ParameterRecorder soloRecorder (params.param ("solo04"));
    ParameterRecorder sideRecorder (params.param ("side_solo04"));

    ParaUpdater cancelled (params.tree, "solo04");
    cancelled.update (1.0f);
    // The cancel comes before the message loop runs, so nothing should be delivered.
    cancelled.cancelPendingUpdate();

    auto destroyed = std::make_unique<ParaUpdater> (params.tree, "side_solo04");
    destroyed->update (1.0f);
    // Destroying an updater with a pending request must also deliver nothing.
    destroyed.reset();

    pumpMessagesFor (100);
    EXPECT_TRUE (soloRecorder.events.empty());
    EXPECT_TRUE (sideRecorder.events.empty());
}

TEST (ParaUpdater, UpdateSyncSetsAtOnce)
{
    ParamTree params;
    ParaUpdater updater (params.tree, "threshold00");
    ParameterRecorder recorder (params.param ("threshold00"));
    // No pumping is done here: the gesture must already be recorded, on this message thread, when
    // updateSync returns.
    updater.updateSync (0.25f);
    expectGestures (recorder, { 0.25f });
}

TEST (ParaUpdater, TriggeringAllocatesNothing)
{
    if (!testing_support::allocationCountingAvailable())
        GTEST_SKIP() << "no counting allocator under the address sanitizer";

    ParamTree params;
    ParaUpdater first (params.tree, "knee_width05");
    ParaUpdater second (params.tree, "side_freq05");

    long allocations = -1;
    {
        testing_support::ScopedAllocationCounter counter;
        // The message loop is idle and its queue empty: the case in which posting a framework
        // message would have to allocate.
        first.update (0.1f);
        second.update (0.2f);
        first.update (0.3f);
        // The count covers only the three update calls, including a repeated call on the first
        // updater.
        allocations = counter.count();
    }
    EXPECT_EQ (allocations, 0);

    pumpMessagesUntil (
        [&]
        {
            // knee_width05 is held to 1e-6, while side_freq05 gets 1e-4 because its range snaps
            // the value.
            return std::abs (params.param ("knee_width05").getValue() - 0.3f) < 1e-6f
                   && std::abs (params.param ("side_freq05").getValue() - 0.2f) < 1e-4f;
        },
        10000);
    EXPECT_NEAR (params.param ("knee_width05").getValue(), 0.3f, 1e-6f);
    EXPECT_NEAR (params.param ("side_freq05").getValue(), 0.2f, 1e-4f);
}
