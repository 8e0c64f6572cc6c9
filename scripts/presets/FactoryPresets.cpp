/*
 * Builds the text of each factory preset by setting values on the two parameter trees the
 * processor hosts and writing them with the processor's document writer. makeFactoryPresetTexts
 * reads the Flux curve defaults once from the assets folder. For each name, makePreset then fills
 * a fresh FactoryTrees: every band gets a spread frequency plus the Flux curve and timing values,
 * and the bands that bandsFor parses from the name are switched on and shaped. The resulting
 * document loses its mix entry, gains the carried entries and is sorted by identifier before it is
 * rendered as indented text.
 */
#include "FactoryPresets.h"

#include "dsp/link/LinkCurveDesigner.h"
#include "params/ParamDefs.h"
#include "params/ParameterLayouts.h"
#include "processor/ApplicationSettings.h"
#include "processor/DummyProcessor.h"
#include "processor/ParameterStateDocument.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
enum class Level
{
    boost,
    cut,
    flat
};

/** One band a preset switches on. */
struct BandSetting
{
    // Held as an int and written as a float into the band's "f_type" parameter.
    int type; // qvp::FilterType
    float freqHz;
    float q;
    Level level;
    int direction; // qvp::DRType
};

// Boosted and cut bands use these gains, and flat bands get 0 dB. The threshold, attack and
// release apply to the bands of every preset except Default.
constexpr float kBoostDB = 3.0f;
constexpr float kCutDB = -3.0f;
constexpr float kThresholdDB = -24.0f;
constexpr float kAttackMs = 20.0f;
constexpr float kReleaseMs = 200.0f;

float gainOf (Level level)
{
    return level == Level::boost ? kBoostDB : level == Level::cut ? kCutDB : 0.0f;
}

Level levelNamed (const juce::String& word)
{
    // Any word other than exactly "Boost" or "Cut", including an empty one, gives flat.
    return word == "Boost" ? Level::boost : word == "Cut" ? Level::cut : Level::flat;
}

int directionNamed (const juce::String& word)
{
    // Only the prefix is checked, so "Boomer" and "Boom" both give boom; any other word, including
    // an empty one, gives duck.
    return word.startsWith ("Boom") ? qvp::boom : qvp::duck;
}

/** The bands a preset name describes: "4 Peak <Level> <Boomer|Ducker>" spreads four peaks over
    the spectrum; "Low <Level> <Boom|Duck> - Mid <Level> <Boom|Duck>" sets a low shelf and a mid
    peak. "Default" switches no band on. */
std::vector<BandSetting> bandsFor (const juce::String& name)
{
    // A word past the end reads as empty. Example: "Low Boost Boom - Mid Cut Duck" splits into
    // Low(0) Boost(1) Boom(2) -(3) Mid(4) Cut(5) Duck(6), hence indices 1, 2, 5 and 6 below.
    const auto words = juce::StringArray::fromTokens (name, " ", "");
    if (words[0] == "4" && words[1] == "Peak")
    {
        std::vector<BandSetting> bands;
        // The four peaks go to bands 0 to 3 in this order, each with Q 1 and the same level and
        // direction.
        for (const float freq : { 100.0f, 500.0f, 2000.0f, 8000.0f })
            bands.push_back (
                { qvp::peak, freq, 1.0f, levelNamed (words[2]), directionNamed (words[3]) });
        return bands;
    }
    if (words[0] == "Low")
        return { { qvp::lowShelf, 150.0f, 0.707f, levelNamed (words[1]),
                   directionNamed (words[2]) },
                 { qvp::peak, 1000.0f, 1.0f, levelNamed (words[5]), directionNamed (words[6]) } };
    // Default and any unrecognised name switch no band on.
    return {};
}

/** The two saved trees, hosted as the processor hosts them. */
struct FactoryTrees
{
    // Declared before both trees so that it is constructed before they attach to it.
    qvstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState parameters{ processor, nullptr, "OstrivoParameters",
                                                   createParameterLayout() };
    juce::AudioProcessorValueTreeState parametersNA{ processor, nullptr, "OstrivoParametersNA",
                                                     createNAParameterLayout() };

    static void set (juce::AudioProcessorValueTreeState& tree, const std::string& id, float value)
    {
        auto* p = tree.getParameter (id);
        jassert (p != nullptr);
        // Values are given in the parameter's own units and converted to its normalised range; an
        // unknown id trips the assertion in debug builds.
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    void setBand (const std::string& base, size_t band, float value)
    {
        set (parameters, qvp::appendSuffix (base, band), value);
    }
};

/** The knee, threshold offset and ratio that the "Flux" control's curves give at its default,
    so that a preset's values agree with what moving "Flux" back to its default would set. */
struct FluxDefaults
{
    float kneeWidth, thresholdDelta, ratio;
};

FluxDefaults fluxDefaults (const juce::File& assets)
{
    auto entry = [&] (const char* file)
    {
        LinkCurveDesigner designer;
        designer.loadLinkCurve (assets.getChildFile (file).loadFileAsString());
        // Each curve table is read at index 511 (0.5 × 1023, truncated) and inverted; the range
        // below maps that normalised value to the parameter's units and snaps it to a legal step.
        return 1.0f - designer.getTable()[size_t (0.5f * 1023.0f)];
    };
    return { qvp::kKneeWidthRange.snapToLegalValue (
                 qvp::kKneeWidthRange.convertFrom0to1 (entry ("Knee_12.xml"))),
             qvp::kThresholdDeltaRange.snapToLegalValue (
                 qvp::kThresholdDeltaRange.convertFrom0to1 (entry ("Thresh_12.xml"))),
             qvp::kRatioRange.snapToLegalValue (
                 qvp::kRatioRange.convertFrom0to1 (entry ("Ratio_12.xml"))) };
}

/** Entries that every factory preset carries although no parameter reads them. */
void addCarriedEntries (juce::ValueTree& automatable, bool withAutoGain)
{
    auto add = [&] (const juce::String& id)
    {
        juce::ValueTree entry ("PARAM");
        entry.setProperty ("id", id, nullptr);
        // Every carried entry holds 0, and Default leaves out auto_gain.
        entry.setProperty ("value", 0.0, nullptr);
        automatable.appendChild (entry, nullptr);
    };
    add ("dyn_smooth");
    for (size_t band = 0; band < qvp::kBandNum; ++band)
        add (qvp::appendSuffix ("dynamic_bypass", band));
    if (withAutoGain)
        add ("auto_gain");
}

/** Factory presets list their entries in identifier order. */
void sortEntries (juce::ValueTree& tree)
{
    struct ById
    {
        static int compareElements (const juce::ValueTree& a, const juce::ValueTree& b)
        {
            // Case-sensitive lexicographic order of the ids; the sort keeps entries with equal ids
            // in their existing order.
            return a.getProperty ("id").toString().compare (b.getProperty ("id").toString());
        }
    } comparator;
    tree.sort (comparator, nullptr, true);
}

juce::String makePreset (const juce::String& name, const FluxDefaults& flux)
{
    // A fresh pair of trees per preset, so nothing set for one preset carries into the next.
    FactoryTrees trees;
    const bool isDefault = name == "Default";

    // Eight bands spread over the spectrum, all in use and switched off.
    const float spread[]{ 60.0f, 150.0f, 400.0f, 1000.0f, 2500.0f, 5000.0f, 10000.0f, 16000.0f };
    for (size_t band = 0; band < qvp::kBandNum; ++band)
    {
        // Bands switched on below overwrite freq and side_freq with their own values, while unused
        // bands keep the spread.
        trees.setBand ("freq", band, spread[band]);
        trees.setBand ("side_freq", band, spread[band]);
        trees.setBand ("knee_width", band, flux.kneeWidth);
        trees.setBand ("thresholdDelta", band, flux.thresholdDelta);
        trees.setBand ("ratio", band, flux.ratio);
        // Default uses 50 ms attack, 500 ms release and the threshold from its layout.
        trees.setBand ("attack", band, isDefault ? 50.0f : kAttackMs);
        trees.setBand ("release", band, isDefault ? 500.0f : kReleaseMs);
        if (!isDefault)
            trees.setBand ("threshold", band, kThresholdDB);
    }

    const auto bands = bandsFor (name);
    // Setting i goes to band i, so a 4 Peak preset shapes bands 0 to 3 and a Low/Mid preset shapes
    // bands 0 and 1.
    for (size_t band = 0; band < bands.size(); ++band)
    {
        const auto& b = bands[band];
        trees.setBand ("bypass", band, 0.0f);
        trees.setBand ("f_type", band, float (b.type));
        trees.setBand ("freq", band, b.freqHz);
        trees.setBand ("Q", band, b.q);
        trees.setBand ("gain", band, gainOf (b.level));
        trees.setBand ("side_freq", band, b.freqHz);
        trees.setBand ("side_Q", band, b.q);
        trees.setBand ("dynamic_on", band, 1.0f);
        trees.setBand ("dr_type", band, float (b.direction));
    }

    FactoryTrees::set (trees.parametersNA, "conflict_on", 0.0f);
    // Default selects band 2 and every other preset selects band 0.
    FactoryTrees::set (trees.parametersNA, "selected_band_idx", isDefault ? 2.0f : 0.0f);
    for (size_t band = 0; band < qvp::kBandNum; ++band)
        FactoryTrees::set (trees.parametersNA, qvp::appendSuffix ("active", band), 1.0f);

    auto document =
        qvstate::makeParameterStateDocument (trees.parameters, trees.parametersNA, name);
    // The first child is treated as the automatable entries, from which the mix is removed and to
    // which the carried entries are added.
    auto automatable = document.getChild (0);
    // The mix is not part of a preset: loading one keeps the mix the user has.
    automatable.removeChild (automatable.getChildWithProperty ("id", "globalMix"), nullptr);
    addCarriedEntries (automatable, !isDefault);
    // Sorting after the additions places the carried entries among the others by id.
    sortEntries (automatable);
    return qvstate::toIndentedText (document);
}
} // namespace

std::vector<std::pair<juce::String, juce::String>> makeFactoryPresetTexts (const juce::File& assets)
{
    // Read once and shared by every preset.
    const auto flux = fluxDefaults (assets);
    std::vector<std::pair<juce::String, juce::String>> presets;
    for (const auto* name : kFactoryPresetNames)
        presets.emplace_back (name, makePreset (name, flux));
    return presets;
}
