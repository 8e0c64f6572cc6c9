// Changes that reach the engine from the message thread while it plays, as a host makes them from
// its UI thread: every parameter moved by turns to the bottom of its range and back, or two whole
// states restored by turns. The output must be what the same changes give when they are made
// between blocks on the audio thread: no block may play settings of two moments (filters designed
// from one state with the memory or the gains of another), which made the output ring up to
// millions.
#include "engine/EngineRig.h"
#include "support/MovesWhilePlaying.h"

#include <gtest/gtest.h>

namespace
{
using namespace enginetest;
using testsupport::PluginEnds;

testsupport::PlayedPeak play (PluginEnds::Kind kind, bool fromMessageThread)
{
    constexpr int block = 64;
    Rig rig;
    rig.prepare (48000.0, block);
    PluginEnds ends (kind, rig.processor, rig.processor.getParameters());
    rig.settle();
    return testsupport::playWhileMoving (rig.processor, ends, fromMessageThread, 100, block, 10,
                                         [] (const std::function<bool()>& done)
                                         { return pumpUntil (done, 600000); });
}

class ChangesWhilePlaying : public testing::TestWithParam<PluginEnds::Kind>
{
};

TEST_P (ChangesWhilePlaying, FromTheMessageThreadPlayAsBetweenBlocks)
{
    const auto betweenBlocks = play (GetParam(), false);
    const auto fromMessageThread = play (GetParam(), true);
    ASSERT_TRUE (betweenBlocks.finite);
    EXPECT_TRUE (fromMessageThread.finite);
    // Within 1 dB.
    EXPECT_LE (fromMessageThread.peak, betweenBlocks.peak * 1.1220184543019633)
        << "between blocks: " << betweenBlocks.peak;
}

INSTANTIATE_TEST_SUITE_P (Engine, ChangesWhilePlaying,
                          testing::Values (PluginEnds::Kind::parameters, PluginEnds::Kind::states),
                          [] (const testing::TestParamInfo<PluginEnds::Kind>& p) {
                              return p.param == PluginEnds::Kind::parameters ? "parameters"
                                                                             : "states";
                          });
} // namespace
