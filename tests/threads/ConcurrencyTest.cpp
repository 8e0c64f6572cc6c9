// The engine as a host and an open editor drive it at once: an audio thread processes while the
// message thread moves parameters, delivers the follow-ups and the latency report, and wakes the
// spectrum analyzers, whose workers read what the audio thread hands them. Under the thread
// sanitizer this shows every unsynchronised access between these threads.
#include "dsp/ControllerView.h"
#include "engine/EngineRig.h"
#include "params/ParamDefs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
using namespace enginetest;

TEST (Concurrent, AudioThreadRunsWhileTheMessageThreadAutomatesAndTheAnalyzersWork)
{
    Rig rig;
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        rig.staticBand (b, int (b % 5), 150.0f * float (b + 1), 6.0f, 1.0f, int (b % 5));
        rig.setBand (b, "dynamic_on", 1.0f);
        rig.setBand (b, "threshold", -40.0f);
        rig.setBand (b, "autoAttack", b % 2 == 0 ? 1.0f : 0.0f);
    }
    rig.set ("side_chain", 1.0f);
    rig.prepare (48000.0, 512);

    auto& controller = rig.processor.controller;
    controller.setEditorShown (true);
    controller.view().prePostAnalyzer().setON (true);
    controller.view().prePostAnalyzer().handleAsyncUpdate(); // starts its worker
    controller.view().conflictAnalyzer().setON (true);
    ASSERT_TRUE (controller.view().conflictAnalyzer().startThread (juce::Thread::Priority::low));

    constexpr int kBlocks = 300;
    std::atomic<int> processed{ 0 };
    std::atomic<bool> finite{ true };
    std::thread audio (
        [&]
        {
            juce::Random random (9);
            Buffer block (4, 512);
            for (int i = 0; i < kBlocks; ++i)
            {
                const int n = i % 3 == 0 ? 512 : 1 + random.nextInt (511);
                Buffer view (block.getArrayOfWritePointers(), 4, 0, n);
                for (int ch = 0; ch < 4; ++ch)
                    for (int s = 0; s < n; ++s)
                        view.setSample (ch, s, 0.5 * (2.0 * random.nextDouble() - 1.0));
                rig.processor.processBlock (view, rig.midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int s = 0; s < n; ++s)
                        if (!std::isfinite (view.getSample (ch, s)))
                            finite.store (false);
                processed.store (i + 1);
            }
        });

    // The message thread: the host and the editor at work until the audio thread is done.
    const char* stems[]{ "freq", "gain", "Q", "threshold", "flux", "attack", "lr_type" };
    const float lows[]{ 200.0f, -6.0f, 0.5f, -45.0f, 0.2f, 5.0f, 0.0f };
    const float highs[]{ 2000.0f, 6.0f, 3.0f, -10.0f, 0.8f, 50.0f, 4.0f };
    int step = 0;
    const bool done = pumpUntil (
        [&]
        {
            const size_t band = size_t (step) % qvp::kBandNum;
            const size_t which = size_t (step / int (qvp::kBandNum)) % std::size (stems);
            rig.setBand (band, stems[which], step % 2 == 0 ? lows[which] : highs[which]);
            if (step % 50 == 0)
                rig.set ("dyn_lookahead", step % 100 == 0 ? 5.0f : 12.0f);
            if (step % 70 == 0)
                rig.set ("filter_structure", float ((step / 70) % 2));
            ++step;

            controller.view().prePostAnalyzer().handleAsyncUpdate();
            controller.view().conflictAnalyzer().handleAsyncUpdate();
            for (size_t i = 0; i < 3; ++i)
                controller.view().prePostAnalyzer().core.consumeOutput (i);
            return processed.load() == kBlocks;
        },
        120000);
    audio.join();
    ASSERT_TRUE (done);
    EXPECT_TRUE (finite.load());
    EXPECT_GT (step, 10);

    controller.view().conflictAnalyzer().stopThread (-1);
    controller.view().prePostAnalyzer().setON (false);
    controller.view().prePostAnalyzer().handleAsyncUpdate(); // stops its worker
}
} // namespace
