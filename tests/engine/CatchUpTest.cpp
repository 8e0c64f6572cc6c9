// Static bands that nobody hears (bypassed in the serial structure, or every band while
// "effect_on" is off and none is dynamic) do not run; they catch up on what they missed when they
// play again. The detectors of dynamic bands always run: their dynamics keep moving, however long
// they are silent, while their main filters catch up as the static bands do.
// Beside an engine whose bands run all the time, the output is the same: to the bit after a stretch
// shorter than the engine keeps (0.2 s; for the staggered cases the whole stretch until the last
// band plays again), and within -120 dB of the signal's peak after a longer one (where the bands'
// filters forget their older state well within that time).
#include "EngineRig.h"
#include "params/ParamDefs.h"
#include "support/ControllerTestHook.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace enginetest;

struct CatchUpCase
{
    const char* name;
    bool effectOff;    // the switch: "effect_on" off, or bypass of bands 1, 3, 4 and 6
    bool staggered;    // instead: bypass of bands 0, 1, 2, 4 and 7, back on in three steps 50 ms
                       // apart (4; 0; the rest), so that skipped bands of the stereo group play
                       // again before and after others of it
    double offSeconds; // how long
    bool lowBands;     // bands down to 30 Hz at 96 dB/oct (else 150 Hz up, 48 dB/oct at most)
    bool sideChain;    // detectors on the side chain (else on a copy of the main input)
    bool zeroLatency;
    double toleranceDB; // relative to the input's peak; 0 asks for the same bits
    int dynamics;       // 0: every band static; 1: the odd bands dynamic; 2: all but band 2
};

void PrintTo (const CatchUpCase& c, std::ostream* os)
{
    *os << c.name;
}

/** Eight bands of every type, on every routing; the dynamic ones move all the time and release
    slowly, so that dynamics that stood still while their band was silent would show long after. */
void setUpBands (Rig& rig, const CatchUpCase& c)
{
    const int types[]{ qvp::peak,     qvp::lowShelf, qvp::highShelf, qvp::lowPass,
                       qvp::highPass, qvp::peak,     qvp::peak,      qvp::highShelf };
    const int routes[]{ qvp::stereo, qvp::left, qvp::stereo, qvp::mid,
                        qvp::stereo, qvp::side, qvp::right,  qvp::stereo };
    const float low[]{ 60.0f, 30.0f, 8000.0f, 15000.0f, 30.0f, 1000.0f, 100.0f, 5000.0f };
    const float high[]{ 300.0f, 200.0f, 8000.0f, 12000.0f, 150.0f, 1000.0f, 3000.0f, 5000.0f };
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        const int slope = c.lowBands ? int (b % 6) : int (b % 4);
        rig.staticBand (b, types[b], c.lowBands ? low[b] : high[b], b % 2 == 0 ? 9.0f : -9.0f,
                        c.lowBands ? 2.0f : 1.2f, routes[b], slope);
        const bool dynamic = c.dynamics == 2 ? b != 2 : c.dynamics == 1 && b % 2 == 1;
        rig.setBand (b, "dynamic_on", dynamic ? 1.0f : 0.0f);
        rig.setBand (b, "threshold", -40.0f);
        rig.setBand (b, "dr_type", float (b % 2));
        rig.setBand (b, "attack", 5.0f);
        rig.setBand (b, "release", 500.0f);
    }
    rig.set ("side_chain", c.sideChain ? 1.0f : 0.0f);
    rig.set ("zero_latency", c.zeroLatency ? 1.0f : 0.0f);
}

void bypass (Rig& rig, std::initializer_list<size_t> bands, bool on)
{
    for (const size_t b : bands)
        rig.setBand (b, "bypass", on ? 1.0f : 0.0f);
}

/** Switches off, or back on in the steps that step (0, 1, 2) selects. */
void switchOff (Rig& rig, const CatchUpCase& c, bool off, int step = 0)
{
    if (c.effectOff)
        rig.set ("effect_on", off ? 0.0f : 1.0f);
    else if (!c.staggered)
        bypass (rig, { 1, 3, 4, 6 }, off);
    else if (off)
        bypass (rig, { 0, 1, 2, 4, 7 }, true);
    else if (step == 0)
        bypass (rig, { 4 }, false);
    else if (step == 1)
        bypass (rig, { 0 }, false);
    else
        bypass (rig, { 1, 2, 7 }, false);
}

/** Noise whose level jumps every 30 ms, on all four channels. */
Buffer movingNoise (int n)
{
    auto signal = silence (4, n);
    addNoise (signal, 1.0, 5);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < n; ++i)
            signal.getWritePointer (ch)[i] *= (i / 1440) % 2 == 0 ? 0.8 : 0.01;
    return signal;
}

class CatchUp : public testing::TestWithParam<CatchUpCase>
{
};

TEST_P (CatchUp, OutputAsIfTheBandsHadRunAllTheTime)
{
    const auto& c = GetParam();
    const int before = 14400, off = int (c.offSeconds * 48000.0), after = 24000;
    const auto input = movingNoise (before + off + after);
    auto piece = [&] (int start, int n)
    {
        Buffer b (4, n);
        for (int ch = 0; ch < 4; ++ch)
            b.copyFrom (ch, 0, input, ch, start, n);
        return b;
    };

    auto render = [&] (bool skipping)
    {
        Rig rig;
        qvp::ControllerTestHook (rig.processor.controller).skipsUnheardBands = skipping;
        setUpBands (rig, c);
        rig.prepare (48000.0, 512);
        Buffer output (2, input.getNumSamples());
        auto runInto = [&] (int start, int n)
        {
            const auto out = rig.run (piece (start, n), 512);
            for (int ch = 0; ch < 2; ++ch)
                output.copyFrom (ch, start, out, ch, 0, n);
        };
        runInto (0, before);
        switchOff (rig, c, true);
        runInto (before, off);
        if (c.staggered)
        {
            for (int step = 0; step < 2; ++step)
            {
                switchOff (rig, c, false, step);
                runInto (before + off + step * 2400, 2400);
            }
            switchOff (rig, c, false, 2);
            runInto (before + off + 4800, after - 4800);
        }
        else
        {
            switchOff (rig, c, false);
            runInto (before + off, after);
        }
        return output;
    };

    const auto reference = render (false);
    const auto output = render (true);
    const double limit = c.toleranceDB == 0.0 ? 0.0 : 0.8 * std::pow (10.0, c.toleranceDB / 20.0);
    double worst = 0.0;
    int worstAt = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const double d = std::abs (output.getSample (ch, i) - reference.getSample (ch, i));
            if (d > worst)
            {
                worst = d;
                worstAt = i;
            }
        }
    EXPECT_LE (worst, limit) << "worst at sample " << worstAt << " (the switch back at "
                             << before + off << ")";
}

INSTANTIATE_TEST_SUITE_P (
    Engine, CatchUp,
    testing::Values (
        CatchUpCase{ "effectOffShort", true, false, 0.15, true, false, false, 0.0, 0 },
        CatchUpCase{ "effectOffShortDynamic", true, false, 0.15, true, true, false, 0.0, 2 },
        CatchUpCase{ "effectOffLong", true, false, 1.0, false, false, false, -120.0, 0 },
        CatchUpCase{ "effectOffLongZeroLatency", true, false, 1.0, false, false, true, -120.0, 0 },
        CatchUpCase{ "effectOffLongDynamic", true, false, 1.0, false, true, false, -120.0, 2 },
        CatchUpCase{ "bypassShort", false, false, 0.15, true, false, false, 0.0, 1 },
        CatchUpCase{ "bypassShortSideChain", false, false, 0.15, true, true, false, 0.0, 1 },
        CatchUpCase{ "bypassShortZeroLatency", false, false, 0.15, true, false, true, 0.0, 1 },
        CatchUpCase{ "bypassLong", false, false, 1.0, false, false, false, -120.0, 1 },
        CatchUpCase{ "staggeredShort", false, true, 0.08, true, false, false, 0.0, 1 },
        CatchUpCase{ "staggeredShortZeroLatency", false, true, 0.08, true, true, true, 0.0, 1 },
        CatchUpCase{ "staggeredLong", false, true, 1.0, false, false, false, -120.0, 1 }),
    [] (const testing::TestParamInfo<CatchUpCase>& p) { return p.param.name; });
} // namespace
