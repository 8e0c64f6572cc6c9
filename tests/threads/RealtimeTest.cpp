// Every processing path allocates nothing, neither in processBlock nor in the parameter changes a
// host makes on the audio thread between blocks and inside them (where it splits a block at an
// automation point).
#include "engine/EngineRig.h"
#include "params/ParamDefs.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace enginetest;

// Makes sure the counter really counts, so that the zero the path test expects means something: a
// 100-byte MemoryBlock made while a counter lives must count at least once.
TEST (Realtime, TheCounterSeesAllocations)
{
    if (!testsupport::allocationCountingAvailable())
        GTEST_SKIP() << "no counting allocator under the address sanitizer";
    testsupport::AllocationCounter counter;
    juce::MemoryBlock block (100);
    block[0] = 1;
    EXPECT_GE (counter.count(), 1);
}

/** A parameter the host automates, the two values it moves between, and whether it is a band's
    (the band then rotates). */
struct Automation
{
    const char* id;
    float a, b;
    // When true, id is a stem that takes each band's suffix through appendSuffix; when false it
    // names one global parameter.
    bool perBand;
};

// Built once, on the first call, which comes before any counter is open, so building it never
// counts as an allocation.
const std::vector<Automation>& automations()
{
    static const std::vector<Automation> list{
        { "freq", 200.0f, 2000.0f, true },
        { "gain", -6.0f, 6.0f, true },
        { "Q", 0.5f, 3.0f, true },
        { "threshold", -45.0f, -10.0f, true },
        { "slope", 0.0f, 3.0f, true },
        { "lr_type", 0.0f, 4.0f, true },
        { "bypass", 0.0f, 1.0f, true },
        { "flux", 0.2f, 0.8f, true },
        { "autoAttack", 1.0f, 0.0f, true },
        { "output_gain", -3.0f, 3.0f, false },
        { "effect_on", 1.0f, 0.0f, false },
        { "side_chain", 0.0f, 1.0f, false },
        { "filter_structure", 1.0f, 0.0f, false },
        { "dyn_hq", 0.0f, 1.0f, false },
        { "zero_latency", 1.0f, 0.0f, false },
        { "dyn_lookahead", 5.0f, 15.0f, false },
        { "phase_flip", 1.0f, 0.0f, false },
        { "scale", 50.0f, 100.0f, false },
    };
    return list;
}

struct PathCase
{
    const char* name;
    // Set before prepare, so the path is in place before any block is counted; these ids are also
    // left out of the automation.
    std::vector<std::pair<const char*, float>> settings; // the switches that choose the path
};

void PrintTo (const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

class Realtime : public testing::TestWithParam<PathCase>
{
};

TEST_P (Realtime, ProcessingAndAutomationAllocateNothing)
{
    if (!testsupport::allocationCountingAvailable())
        GTEST_SKIP() << "no counting allocator under the address sanitizer";
    const auto& c = GetParam();

    Rig rig;
    // Every band busy: dynamic, unbypassed, every type and routing, some with automatic times.
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        // Band b gets type and routing b % 5 at 150 x (b + 1) Hz, so band 0 sits at 150 Hz and
        // band 3 at 600 Hz; even bands get an automatic release.
        rig.staticBand (b, int (b % 5), 150.0f * float (b + 1), 6.0f, 1.0f, int (b % 5));
        rig.setBand (b, "dynamic_on", 1.0f);
        rig.setBand (b, "threshold", -40.0f);
        rig.setBand (b, "autoRelease", b % 2 == 0 ? 1.0f : 0.0f);
    }
    for (const auto& [id, value] : c.settings)
        rig.set (id, value);
    rig.prepare (48000.0, 512);

    // The automation leaves the switches that make this path alone.
    std::vector<Automation> moves;
    // Compares whole ids, so a band setting such as solo03 matches no stem and leaves every band's
    // stems in the automation.
    for (const auto& a : automations())
        if (std::none_of (c.settings.begin(), c.settings.end(),
                          [&] (const auto& s) { return juce::String (s.first) == a.id; }))
            moves.push_back (a);
    std::vector<juce::RangedAudioParameter*> parameters;
    // Entry i takes move i % moves.size() and band i / moves.size(): with 16 moves, entry 17 is
    // move 1 on band 1. A global parameter thus appears once per band.
    for (size_t i = 0; i < moves.size() * qvp::kBandNum; ++i)
    {
        const auto& a = moves[i % moves.size()];
        const size_t band = i / moves.size();
        parameters.push_back (rig.processor.parameters.getParameter (
            a.perBand ? juce::String (qvp::appendSuffix (a.id, band)) : juce::String (a.id)));
    }

    Buffer doubles (4, 512);
    juce::AudioBuffer<float> floats (4, 512);
    juce::Random random (5);
    auto fill = [&random] (auto& buffer, int n)
    {
        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < n; ++i)
                buffer.setSample (
                    ch, i,
                    decltype (buffer.getSample (0, 0)) (0.5 * (2.0 * random.nextDouble() - 1.0)));
    };

    size_t step = 0;
    auto automate = [&]
    {
        // Because parameters.size() is a multiple of moves.size(), this is the move entry step was
        // built from, so a and b belong to p. The first full pass sets the a values, the next sets
        // the b values, and so on.
        const auto& a = moves[step % moves.size()];
        auto* p = parameters[step % parameters.size()];
        const bool second = (step / parameters.size()) % 2 == 1;
        p->setValueNotifyingHost (p->convertTo0to1 (second ? a.b : a.a));
        ++step;
    };

    // Odd and tiny sizes: for n = 1, split is 0, so the first sub-block has no samples at all.
    const int sizes[]{ 512, 100, 7, 1, 333, 48 };
    long allocations = 0;
    for (int block = 0; block < 600; ++block)
    {
        const int n = sizes[block % 6];
        const int split = n / 2;
        fill (doubles, n);
        fill (floats, n);
        // Opened after the fill, so it counts only the automation, the views' construction and the
        // processing. A new counter opens for each block.
        testsupport::AllocationCounter counter;
        automate();
        // Even blocks go through the double path and odd blocks through the float path. Each block
        // moves two parameters, 1200 moves in all.
        if (block % 2 == 0)
        {
            Buffer first (doubles.getArrayOfWritePointers(), 4, 0, split);
            Buffer rest (doubles.getArrayOfWritePointers(), 4, split, n - split);
            rig.processor.processBlock (first, rig.midi);
            automate(); // the host split the block here
            rig.processor.processBlock (rest, rig.midi);
        }
        else
        {
            juce::AudioBuffer<float> first (floats.getArrayOfWritePointers(), 4, 0, split);
            juce::AudioBuffer<float> rest (floats.getArrayOfWritePointers(), 4, split, n - split);
            rig.processor.processBlock (first, rig.midi);
            automate();
            rig.processor.processBlock (rest, rig.midi);
        }
        allocations += counter.count();
    }
    // Summed over all 600 blocks, so a single allocation anywhere fails the test.
    EXPECT_EQ (allocations, 0);
    // Every automated parameter moved both ways.
    EXPECT_GE (step, 2 * parameters.size());
}

// Four cases cover each pair of zero_latency and filter_structure. The solo, detection-solo and
// side-chain paths also switch effect_on on.
INSTANTIATE_TEST_SUITE_P (
    Engine, Realtime,
    testing::Values (
        PathCase{ "subBlocksSerial", { { "zero_latency", 0.0f }, { "filter_structure", 0.0f } } },
        PathCase{ "subBlocksParallel", { { "zero_latency", 0.0f }, { "filter_structure", 1.0f } } },
        PathCase{ "zeroLatencySerial", { { "zero_latency", 1.0f }, { "filter_structure", 0.0f } } },
        PathCase{ "zeroLatencyParallel",
                  { { "zero_latency", 1.0f }, { "filter_structure", 1.0f } } },
        PathCase{ "solo", { { "solo03", 1.0f }, { "effect_on", 1.0f } } },
        PathCase{ "detectionSolo", { { "side_solo05", 1.0f }, { "effect_on", 1.0f } } },
        PathCase{ "sideChain", { { "side_chain", 1.0f }, { "effect_on", 1.0f } } },
        PathCase{ "effectOff", { { "effect_on", 0.0f } } }),
    [] (const testing::TestParamInfo<PathCase>& p) { return p.param.name; });
} // namespace
