// A band's "bypass" and "active" go together without an editor: switching bypass off (from
// whatever thread the host automates on) activates the band, which then processes audio;
// deactivating it returns eleven of its settings to their defaults. A preset load or host-state
// restore installs both flags and every setting as saved.
#include "EngineRig.h"
#include "params/ParamDefs.h"
#include "processor/ParameterStateDocument.h"
#include "support/ControllerTestHook.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace enginetest;

constexpr size_t kBand = 3;

std::string bandId (const char* stem)
{
    return qvp::appendSuffix (stem, kBand);
}

struct ResetRig : Rig
{
    juce::RangedAudioParameter& active()
    {
        return *processor.parametersNA.getParameter (bandId ("active"));
    }
    bool isActive() { return active().getValue() > 0.5f; }
    float band (const char* stem) { return plain (bandId (stem)); }
    void setActive (bool on)
    {
        setNA (bandId ("active"), on ? 1.0f : 0.0f);
        settle();
    }
};

TEST (BandReset, AutomationSwitchingBypassOffActivatesTheBand)
{
    ResetRig rig;
    rig.setActive (false);
    ASSERT_FALSE (rig.isActive());
    rig.setBand (kBand, "dynamic_on", 0.0f);
    rig.setBand (kBand, "f_type", float (qvp::peak));
    rig.setBand (kBand, "freq", 1000.0f);
    rig.setBand (kBand, "gain", 12.0f);
    rig.setBand (kBand, "Q", 1.0f);
    rig.prepare (48000.0, 512);

    // The host's automation, on a thread that is not the message thread.
    auto& bypass = *rig.processor.parameters.getParameter (bandId ("bypass"));
    std::thread automation ([&] { bypass.setValueNotifyingHost (0.0f); });
    automation.join();
    ASSERT_TRUE (pumpUntil ([&] { return rig.isActive(); }));

    const auto gains = toneGains (rig, 1000.0, { 0.1, 0.1, 0.0, 0.0 }, 0.1);
    EXPECT_TRUE (qvp::ControllerTestHook (rig.processor.controller).isBandActive[kBand].load());
    EXPECT_NEAR (dB (gains[0]), 12.0, 0.1);
    EXPECT_NEAR (dB (gains[1]), 12.0, 0.1);
}

TEST (BandReset, DeactivatingTheBandResetsElevenParameters)
{
    ResetRig rig;
    rig.setActive (true);
    rig.setBand (kBand, "threshold", -30.0f);
    rig.setBand (kBand, "f_type", float (qvp::highShelf));
    rig.setBand (kBand, "slope", 3.0f);
    rig.setBand (kBand, "lr_type", float (qvp::side));
    rig.setBand (kBand, "attack", 20.0f);
    rig.setBand (kBand, "bypass", 0.0f);
    rig.setBand (kBand, "freq", 200.0f);
    rig.setBand (kBand, "ratio", 8.0f);
    rig.settle();

    rig.setNA (bandId ("active"), 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return rig.band ("bypass") > 0.5f; }));
    EXPECT_EQ (rig.band ("threshold"), 0.0f);
    EXPECT_EQ (rig.band ("f_type"), 0.0f);
    EXPECT_EQ (rig.band ("slope"), 0.0f);
    EXPECT_EQ (rig.band ("lr_type"), 0.0f);
    EXPECT_NEAR (rig.band ("attack"), 100.0f, 0.01f);
    // Others keep their values.
    EXPECT_NEAR (rig.band ("freq"), 200.0f, 0.1f);
    EXPECT_NEAR (rig.band ("ratio"), 8.0f, 0.01f);
}

/** Installs a state document as a host state or as a user preset file. */
void installAsSaved (PluginProcessor& p, const juce::XmlElement& document, bool asPreset)
{
    if (!asPreset)
    {
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (document, chunk);
        p.setStateInformation (chunk.getData(), int (chunk.getSize()));
        return;
    }
    const juce::TemporaryFile temporary (".preset"); // a name of its own: tests run side by side
    ASSERT_TRUE (document.writeTo (temporary.getFile()));
    p.presetManager.loadPreset (temporary.getFile().getFullPathName());
}

TEST (BandReset, ReplacedTreesKeepTheirFlagsAndSettings)
{
    // Saved: the band inactive with its bypass off and a threshold and type of its own, which
    // neither follow-up would leave so.
    std::unique_ptr<juce::XmlElement> saved;
    {
        ResetRig source;
        const qvstate::PresetManager::ScopedTreeReplacement replacing (
            source.processor.presetManager);
        source.setNA (bandId ("active"), 0.0f);
        source.setBand (kBand, "bypass", 0.0f);
        source.setBand (kBand, "threshold", -20.0f);
        source.setBand (kBand, "f_type", float (qvp::highShelf));
        saved = qvstate::makeParameterStateDocument (source.processor.parameters,
                                                     source.processor.parametersNA, {})
                    .createXml();
    }
    ASSERT_NE (saved, nullptr);

    struct Case
    {
        const char* name;
        bool activeBefore, asPreset;
    };
    const Case cases[] = {
        { "host state over an inactive band", false, false },
        { "preset over an inactive band", false, true },
        { "host state over an active band", true, false },
        { "preset over an active band", true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetRig rig;
        rig.setActive (c.activeBefore); // bypassed, as every band of "Default"
        ASSERT_GT (rig.band ("bypass"), 0.5f);

        installAsSaved (rig.processor, *saved, c.asPreset);
        rig.settle();
        EXPECT_FALSE (rig.isActive());
        EXPECT_LT (rig.band ("bypass"), 0.5f);
        EXPECT_EQ (rig.band ("threshold"), -20.0f);
        EXPECT_EQ (rig.band ("f_type"), float (qvp::highShelf));
    }

    // A request made just before a replacement begins is withdrawn by it.
    ResetRig rig;
    rig.setActive (false);
    rig.setBand (kBand, "bypass", 0.0f);
    {
        const qvstate::PresetManager::ScopedTreeReplacement replacing (rig.processor.presetManager);
    }
    rig.settle();
    EXPECT_FALSE (rig.isActive());
}
} // namespace
