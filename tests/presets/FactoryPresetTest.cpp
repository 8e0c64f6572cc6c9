// The factory presets: reproducible from their generator, and each one what its name says.
#include "FactoryPresets.h"
#include "support/SavedTrees.h"

#include <gtest/gtest.h>

namespace
{
// The asset folder comes from a build-time define, so the tests read the same files that are
// embedded.
const juce::File kAssets{ OSTRIVO_ASSETS_DIR };

using Trees = testsupport::PresetTrees;

TEST (FactoryPresets, ShippedFilesAreWhatTheGeneratorWrites)
{
    // Regenerates every preset text from the assets and requires all 35 to match the shipped files
    // exactly. A mismatch names the script to rerun.
    const auto presets = makeFactoryPresetTexts (kAssets);
    ASSERT_EQ (presets.size(), 35u);
    for (const auto& [name, text] : presets)
    {
        const auto file = kAssets.getChildFile ("presets").getChildFile (name + ".preset");
        EXPECT_EQ (file.loadFileAsString(), text) << name << ": run scripts/make_presets.sh";
    }
}

TEST (FactoryPresets, EveryPresetLoadsAndCarriesItsExtraEntries)
{
    Trees trees;
    for (const auto& name : trees.presets.settings->factoryPresetNames)
    {
        // The text must carry the dynamic smoothing and band 7 bypass entries. It must carry
        // auto_gain everywhere except in Default, must have no globalMix, and must store its own
        // name in the Preset attribute.
        const auto text = trees.presets.findResourceText (name + ".preset");
        ASSERT_TRUE (text.startsWith ("<?xml")) << name;
        EXPECT_TRUE (text.contains ("<PARAM id=\"dyn_smooth\"")) << name;
        EXPECT_TRUE (text.contains ("<PARAM id=\"dynamic_bypass07\"")) << name;
        EXPECT_EQ (text.contains ("<PARAM id=\"auto_gain\""), name != "Default") << name;
        EXPECT_FALSE (text.contains ("\"globalMix\"")) << name;
        EXPECT_TRUE (text.contains ("Preset=\"" + name + "\"")) << name;

        // Cleared first, so the check below proves that this load set the flag.
        trees.presets.hasLoaded = false;
        trees.presets.loadPreset (name);
        EXPECT_TRUE (trees.presets.hasLoaded) << name;
        EXPECT_TRUE (trees.presets.isFactoryPreset);
        EXPECT_EQ (juce::File (trees.presets.getCurrentPreset()).getFileNameWithoutExtension(),
                   name);
        // Every preset keeps every band in use, the conflict display off.
        for (size_t b = 0; b < qvp::kBandNum; ++b)
            EXPECT_EQ (trees.raw (qvp::appendSuffix ("active", b)), 1.0f) << name;
        EXPECT_EQ (trees.raw ("conflict_on"), 0.0f) << name;
    }
}

TEST (FactoryPresets, DefaultSwitchesEveryBandOffWithItsTimes)
{
    Trees trees;
    trees.presets.loadPreset ("Default");
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        // Default bypasses every band at 0 dB gain, with 50 attack and 500 release.
        EXPECT_EQ (trees.band ("bypass", b), 1.0f);
        EXPECT_EQ (trees.band ("gain", b), 0.0f);
        EXPECT_EQ (trees.band ("attack", b), 50.0f);
        EXPECT_EQ (trees.band ("release", b), 500.0f);
    }
    EXPECT_EQ (trees.raw ("selected_band_idx"), 2.0f);
    EXPECT_EQ (trees.raw ("maximum_db"), 1.0f);
    EXPECT_EQ (trees.raw ("fft_tilt"), 3.0f);
    EXPECT_NEAR (trees.raw ("conflict_strength"), 0.36f, 1e-6f);
}

/** What a word of a preset name asks of a band. */
void expectLevel (float gainDB, const juce::String& word, const juce::String& name)
{
    // A "Boost" word needs a positive gain and "Cut" a negative one. Any other word needs exactly
    // 0 dB. All gains stay within ±6 dB.
    if (word == "Boost")
        EXPECT_GT (gainDB, 0.0f) << name;
    else if (word == "Cut")
        EXPECT_LT (gainDB, 0.0f) << name;
    else
        EXPECT_EQ (gainDB, 0.0f) << name;
    EXPECT_LE (std::abs (gainDB), 6.0f) << name << ": moderate gains";
}

void expectDirection (float direction, const juce::String& word, const juce::String& name)
{
    // A word starting with "Boom" (such as "Boomer") expects qvp::boom. Every other word expects
    // qvp::duck.
    const float expectedDirection =
        word.startsWith ("Boom") ? float (qvp::boom) : float (qvp::duck);
    EXPECT_EQ (direction, expectedDirection) << name;
}

TEST (FactoryPresets, EachPresetIsWhatItsNameSays)
{
    Trees trees;
    for (const auto& name : trees.presets.settings->factoryPresetNames)
    {
        if (name == "Default")
            continue;
        trees.presets.loadPreset (name);
        // Splits on spaces. "4 Peak Boost Boomer" gives words 0 to 3, and "Low Boost Boom - Mid
        // Boost Duck" gives words 0 to 6, with "-" as word 3.
        const auto words = juce::StringArray::fromTokens (name, " ", "");

        std::vector<size_t> on;
        // A band counts as on when its bypass value is below 0.5. The list is in ascending band
        // order.
        for (size_t b = 0; b < qvp::kBandNum; ++b)
            if (trees.band ("bypass", b) < 0.5f)
                on.push_back (b);

        for (auto b : on)
        {
            EXPECT_EQ (trees.band ("dynamic_on", b), 1.0f) << name;
            // thresholds that react on program material
            const float threshold = trees.band ("threshold", b) + trees.band ("thresholdDelta", b);
            EXPECT_LT (threshold, -6.0f) << name;
            EXPECT_GT (threshold, -45.0f) << name;
        }

        if (words[0] == "4")
        {
            ASSERT_EQ (on.size(), 4u) << name;
            std::vector<float> freqs;
            for (auto b : on)
            {
                // Words 2 and 3 give the level and direction shared by all four peak bands.
                EXPECT_EQ (trees.band ("f_type", b), float (qvp::peak)) << name;
                expectLevel (trees.band ("gain", b), words[2], name);
                expectDirection (trees.band ("dr_type", b), words[3], name);
                freqs.push_back (trees.band ("freq", b));
            }
            std::sort (freqs.begin(), freqs.end());
            EXPECT_LT (freqs.front(), 200.0f) << name << ": spread over the spectrum";
            EXPECT_GT (freqs.back(), 5000.0f) << name;
            // Each frequency must be more than double the one below. For example, 100, 250, 1000
            // and 6000 Hz pass, but 1000 and 1800 Hz fail.
            for (size_t i = 1; i < freqs.size(); ++i)
                EXPECT_GT (freqs[i] / freqs[i - 1], 2.0f) << name;
            continue;
        }

        // "Low <level> <direction> - Mid <level> <direction>"
        ASSERT_EQ (on.size(), 2u) << name;
        // The lower band index is taken as the low band and the higher as the mid band.
        const auto low = on[0], mid = on[1];
        const float lowType = trees.band ("f_type", low);
        EXPECT_TRUE (lowType == float (qvp::lowShelf) || lowType == float (qvp::peak)) << name;
        EXPECT_GE (trees.band ("freq", low), 80.0f) << name;
        EXPECT_LE (trees.band ("freq", low), 200.0f) << name;
        // Words 1 and 2 describe the low band. Words 5 and 6, after "-" and "Mid", describe the
        // mid band.
        expectLevel (trees.band ("gain", low), words[1], name);
        expectDirection (trees.band ("dr_type", low), words[2], name);

        EXPECT_EQ (trees.band ("f_type", mid), float (qvp::peak)) << name;
        EXPECT_GE (trees.band ("freq", mid), 500.0f) << name;
        EXPECT_LE (trees.band ("freq", mid), 3000.0f) << name;
        expectLevel (trees.band ("gain", mid), words[5], name);
        expectDirection (trees.band ("dr_type", mid), words[6], name);
    }
}
} // namespace
