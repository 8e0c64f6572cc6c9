// How parameter changes reach the engine: "Flux" and the Q coupling through the link curves, and
// the manual attack and release times that come back 20 ms after automatic mode is switched off,
// but never over times that a preset or a host state has just brought.
#include "engine/EngineRig.h"
#include "params/ParamDefs.h"
#include "processor/ApplicationSettings.h"
#include "support/ControllerTestHook.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace enginetest;

/** A parameter's plain value as it holds it: on the nearest step of its interval. */
double snapped (double value, double start, double interval)
{
    return start + interval * std::round ((value - start) / interval);
}

struct FluxCase
{
    float flux;
    // The link tables' entries at trunc(flux x 1023); the driven parameters take 1 - entry.
    double kneeEntry, thresholdEntry, ratioEntry;
};

void PrintTo (const FluxCase& c, std::ostream* os)
{
    *os << "flux " << c.flux;
}

class Flux : public testing::TestWithParam<FluxCase>
{
};

TEST_P (Flux, SetsKneeThresholdOffsetAndRatioFromTheLinkCurves)
{
    const auto& c = GetParam();
    Rig rig;
    rig.setBand (5, "flux", c.flux);

    // knee_width 0 ... 1 with skew 0.5 (plain = normalised^2) in steps of 0.01; thresholdDelta
    // -15 ... 0 dB and ratio 1 ... 20, both in steps of 0.1.
    const double knee = snapped (std::pow (1.0 - c.kneeEntry, 2.0), 0.0, 0.01);
    const double thresholdDelta = snapped (-15.0 + 15.0 * (1.0 - c.thresholdEntry), -15.0, 0.1);
    const double ratio = snapped (1.0 + 19.0 * (1.0 - c.ratioEntry), 1.0, 0.1);
    EXPECT_NEAR (rig.plain ("knee_width05"), knee, 1e-6);
    EXPECT_NEAR (rig.plain ("thresholdDelta05"), thresholdDelta, 1e-5);
    EXPECT_NEAR (rig.plain ("ratio05"), ratio, 1e-5);

    // The engine follows, from its next block (or its preparation) on: a knee of 60 dB per unit
    // (at least 0.1 dB), the offset, the ratio.
    rig.prepare (48000.0, 512);
    qvp::ControllerTestHook controller (rig.processor.controller);
    EXPECT_NEAR (controller.bands[5].kneeWidth.load(), std::max (0.1, 60.0 * knee), 1e-4);
    EXPECT_NEAR (controller.bands[5].thresholdDelta.load(), thresholdDelta, 1e-5);
    EXPECT_NEAR (controller.thresholdDeltas[5].load(), thresholdDelta, 1e-5);
    EXPECT_NEAR (controller.ratios[5].load(), ratio, 1e-5);
}

INSTANTIATE_TEST_SUITE_P (Engine, Flux,
                          testing::Values (FluxCase{ 0.0f, 0.4030, 1.1920929e-7, 1.0 },
                                           FluxCase{ 0.5f, 0.5726, 1.1920929e-7, 0.6712 },
                                           FluxCase{ 1.0f, 0.8756, 0.6742, 0.0113 }),
                          [] (const testing::TestParamInfo<FluxCase>& p)
                          { return "flux" + std::to_string (int (p.param.flux * 100.0f)); });

TEST (QCoupling, QShiftsTheThresholdThroughTheQLinkCurve)
{
    struct Case
    {
        float q;
        double entry; // Q link table at trunc(normalised Q x 1023)
    };
    // Q's range is 0.025 ... 15 with 0.707 in the middle.
    for (const auto& c : { Case{ 0.025f, 0.0001 }, Case{ 0.707f, 0.1964 }, Case{ 15.0f, 0.7330 } })
    {
        Rig rig;
        rig.setBand (6, "Q", c.q);
        // The point 1 - entry of qThreshDelta's range, -15 ... 0 dB in steps of 0.1.
        const double expected = snapped (-15.0 + 15.0 * (1.0 - c.entry), -15.0, 0.1);
        rig.prepare (48000.0, 512); // the engine takes it from here on
        qvp::ControllerTestHook controller (rig.processor.controller);
        EXPECT_NEAR (controller.bands[6].qThreshDelta.load(), expected, 1e-5) << "Q " << c.q;
        EXPECT_NEAR (controller.qThreshDeltas[6].load(), expected, 1e-5) << "Q " << c.q;
    }
}

//==================================================================================================
// Automatic attack and release.

/** Band b's attack and release as manual times, then automatic mode on (which keeps them as the
    times to come back to). */
void automaticWithManualTimes (Rig& rig, size_t band, float attack, float release)
{
    rig.setBand (band, "attack", attack);
    rig.setBand (band, "release", release);
    rig.setBand (band, "autoAttack", 1.0f);
    rig.setBand (band, "autoRelease", 1.0f);
}

TEST (ManualTimes, ComeBack20msAfterAutomaticModeIsSwitchedOff)
{
    Rig rig;
    automaticWithManualTimes (rig, 1, 777.0f, 3210.0f);
    // What automatic mode wrote meanwhile.
    rig.setBand (1, "attack", 40.0f);
    rig.setBand (1, "release", 400.0f);

    rig.setBand (1, "autoAttack", 0.0f);
    rig.setBand (1, "autoRelease", 0.0f);
    EXPECT_NEAR (rig.plain ("attack01"), 40.0f, 0.05f);
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (rig.plain ("attack01") - 777.0f) < 0.05f; }));
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (rig.plain ("release01") - 3210.0f) < 0.05f; }));
}

/** The attack and release of band b in a preset or state document. */
std::pair<float, float> timesIn (const juce::ValueTree& document, size_t band)
{
    const auto tree = document.getChildWithName ("OstrivoParameters");
    auto value = [&] (const char* stem)
    {
        return float (
            tree.getChildWithProperty ("id", juce::String (qvp::appendSuffix (stem, band)))
                .getProperty ("value"));
    };
    return { value ("attack"), value ("release") };
}

TEST (ManualTimes, EveryPresetLoadKeepsThePresetsTimes)
{
    Rig rig;
    for (const auto* name : kFactoryPresetNames)
    {
        SCOPED_TRACE (name);
        const auto document =
            juce::ValueTree::fromXml (juce::File (OSTRIVO_ASSETS_DIR)
                                          .getChildFile ("presets")
                                          .getChildFile (juce::String (name) + ".preset")
                                          .loadFileAsString());
        ASSERT_TRUE (document.isValid());

        for (size_t b = 0; b < qvp::kBandNum; ++b)
            automaticWithManualTimes (rig, b, 777.0f, 3210.0f);
        rig.processor.presetManager.loadPreset (name);
        pumpFor (60);

        for (size_t b = 0; b < qvp::kBandNum; ++b)
        {
            const auto [attack, release] = timesIn (document, b);
            EXPECT_NEAR (rig.plain (qvp::appendSuffix ("attack", b)), attack, 0.05f) << b;
            EXPECT_NEAR (rig.plain (qvp::appendSuffix ("release", b)), release, 0.05f) << b;
        }
    }
}

struct RestoreCase
{
    const char* name;
    bool switchedOffJustBefore; // automatic mode was switched off less than 20 ms before
    bool fromUserPreset;        // the times come from a preset file instead of a host state
};

void PrintTo (const RestoreCase& c, std::ostream* os)
{
    *os << c.name;
}

class RestoredTimes : public testing::TestWithParam<RestoreCase>
{
};

TEST_P (RestoredTimes, AreNotOverwrittenByTheManualTimes)
{
    const auto& c = GetParam();

    juce::MemoryBlock state;
    {
        Rig source;
        source.setBand (3, "attack", 37.0f);
        source.setBand (3, "release", 420.0f);
        source.processor.getStateInformation (state);
    }
    const juce::TemporaryFile temporary (".preset"); // a name of its own: tests run side by side
    const auto presetFile = temporary.getFile();
    if (c.fromUserPreset)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), int (state.getSize()));
        ASSERT_NE (xml, nullptr);
        ASSERT_TRUE (xml->writeTo (presetFile));
    }

    Rig rig;
    automaticWithManualTimes (rig, 3, 777.0f, 3210.0f);
    if (c.switchedOffJustBefore)
    {
        rig.setBand (3, "autoAttack", 0.0f);
        rig.setBand (3, "autoRelease", 0.0f);
    }
    if (c.fromUserPreset)
        rig.processor.presetManager.loadPreset (presetFile.getFullPathName());
    else
        rig.processor.setStateInformation (state.getData(), int (state.getSize()));
    pumpFor (100);

    EXPECT_NEAR (rig.plain ("attack03"), 37.0f, 0.05f);
    EXPECT_NEAR (rig.plain ("release03"), 420.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P (Engine, RestoredTimes,
                          testing::Values (RestoreCase{ "hostState", false, false },
                                           RestoreCase{ "hostStateAfterSwitchingOff", true, false },
                                           RestoreCase{ "userPreset", false, true },
                                           RestoreCase{ "userPresetAfterSwitchingOff", true,
                                                        true }),
                          [] (const testing::TestParamInfo<RestoreCase>& p)
                          { return p.param.name; });

TEST (ManualTimes, DestroyingTheProcessorRightAfterSwitchingOffIsSafe)
{
    for (const bool delivered : { false, true })
    {
        auto rig = std::make_unique<Rig>();
        automaticWithManualTimes (*rig, 2, 777.0f, 3210.0f);
        rig->setBand (2, "autoAttack", 0.0f);
        rig->setBand (2, "autoRelease", 0.0f);
        if (delivered)
            rig->settle(); // the restore now waits on its timer
        rig.reset();
        pumpFor (60); // nothing may reach the destroyed processor
    }
    SUCCEED();
}
} // namespace
