// What a host state or a preset file installs: exactly the saved values, whatever "Flux" and the
// dynamic link would make of them, and never a value that is not a number.
#include "EngineRig.h"
#include "params/ParamDefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace
{
using namespace enginetest;

/** Every parameter of both saved trees with its plain value. */
std::map<juce::String, float> savedValues (PluginProcessor& p)
{
    std::map<juce::String, float> values;
    for (auto* tree : { &p.parameters, &p.parametersNA })
        for (auto* param : tree->processor.getParameters())
        {
            const auto id = dynamic_cast<juce::RangedAudioParameter*> (param)->getParameterID();
            if (tree->getParameter (id) == param)
                values[id] = tree->getRawParameterValue (id)->load();
        }
    return values;
}

/** The processor's state document as XML. */
std::unique_ptr<juce::XmlElement> stateOf (PluginProcessor& p)
{
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), int (chunk.getSize()));
}

/** Installs a document as a host state or as a user preset file. */
void install (PluginProcessor& p, const juce::XmlElement& document, bool asPreset)
{
    if (!asPreset)
    {
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (document, chunk);
        p.setStateInformation (chunk.getData(), int (chunk.getSize()));
        return;
    }
    const juce::TemporaryFile temporary (".preset");
    ASSERT_TRUE (document.writeTo (temporary.getFile()));
    p.presetManager.loadPreset (temporary.getFile().getFullPathName());
}

/** The document with the entries of each tree in reverse order: a document written elsewhere may
    list a value before or after the values that follow it. */
void reverseEntries (juce::XmlElement& document)
{
    for (auto* tree : document.getChildIterator())
    {
        juce::Array<juce::XmlElement*> entries;
        while (auto* entry = tree->getFirstChildElement())
        {
            tree->removeChildElement (entry, false);
            entries.insert (0, entry);
        }
        for (auto* entry : entries)
            tree->addChildElement (entry);
    }
}

class ExactRestore : public testing::TestWithParam<bool>
{
};

// Every parameter moved as a host's automation does, then set once more after the plug-in's
// follow-ups ("Flux", the dynamic links, manual times coming back) have had their time, as the
// automation sends its values block after block: a fresh instance must come out with every value.
TEST_P (ExactRestore, InstallsEveryValueAsSaved)
{
    const bool asPreset = GetParam();
    for (const unsigned seed : { 5u, 6u })
    {
        SCOPED_TRACE (seed);
        Rig source;
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        std::vector<std::pair<juce::AudioProcessorParameter*, float>> values;
        for (auto* tree : { &source.processor.parameters, &source.processor.parametersNA })
            for (auto* param : tree->processor.getParameters())
                values.emplace_back (param, unit (random));
        for (int pass = 0; pass < 2; ++pass)
        {
            for (const auto& [param, value] : values)
                param->setValueNotifyingHost (value);
            pumpFor (100);
        }
        const auto saved = savedValues (source.processor);
        const auto document = stateOf (source.processor);
        ASSERT_NE (document, nullptr);
        reverseEntries (*document);

        Rig target;
        install (target.processor, *document, asPreset);
        pumpFor (100);
        const auto restored = savedValues (target.processor);
        for (const auto& [id, value] : saved)
            EXPECT_EQ (restored.at (id), value) << id;
    }
}

INSTANTIATE_TEST_SUITE_P (Engine, ExactRestore, testing::Bool(),
                          [] (const testing::TestParamInfo<bool>& p)
                          { return p.param ? "userPreset" : "hostState"; });

// A follow-up on its way when a state arrives must not land on what the state brought.
TEST (ExactRestore, FollowUpsScheduledBeforeARestoreAreWithdrawn)
{
    Rig source;
    source.setBand (3, "side_freq", 321.0f);
    source.setBand (3, "side_Q", 3.5f);
    juce::MemoryBlock state;
    source.processor.getStateInformation (state);

    Rig rig;
    rig.setBand (3, "single_dyn_link", 1.0f);
    rig.setBand (3, "freq", 5000.0f); // the detection filter would follow to 5 kHz
    rig.processor.setStateInformation (state.getData(), int (state.getSize()));
    pumpFor (100);
    EXPECT_NEAR (rig.plain ("side_freq03"), 321.0f, 0.05f);
    EXPECT_NEAR (rig.plain ("side_Q03"), 3.5f, 0.0005f);
}

//==================================================================================================
struct BadValueCase
{
    const char* name;
    const char* id;
    const char* text; // the value the document holds
    bool asPreset;
    // The value the parameter takes: its value before the load when not a number, or this one.
    std::optional<float> expected;
};

void PrintTo (const BadValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadValues : public testing::TestWithParam<BadValueCase>
{
};

TEST_P (BadValues, AreReplacedAndTheOutputStaysFinite)
{
    const auto& c = GetParam();

    // Band 3 as a dynamic peak that a loud signal moves, and a frequency to find again.
    std::unique_ptr<juce::XmlElement> document;
    {
        Rig source;
        source.staticBand (3, qvp::peak, 2345.0f, 6.0f, 2.0f);
        source.setBand (3, "dynamic_on", 1.0f);
        source.setBand (3, "threshold", -40.0f);
        source.set ("scale", 80.0f);
        document = stateOf (source.processor);
        ASSERT_NE (document, nullptr);
    }
    auto* entry = document->getChildByName ("OstrivoParameters")->getChildByAttribute ("id", c.id);
    ASSERT_NE (entry, nullptr);
    entry->setAttribute ("value", c.text);

    Rig rig;
    const float before = rig.plain (c.id);
    install (rig.processor, *document, c.asPreset);
    pumpFor (50);

    EXPECT_EQ (rig.plain (c.id), c.expected.value_or (before));
    // The rest of the document loaded.
    EXPECT_NEAR (rig.plain ("freq03"), 2345.0f, 0.5f);
    if (juce::String (c.id) != "scale")
    {
        EXPECT_NEAR (rig.plain ("scale"), 80.0f, 1e-4f);
    }

    rig.prepare (48000.0, 512);
    auto input = silence (4, 48000);
    addTone (input, 0, 2345.0, 48000.0, 0.5);
    addTone (input, 1, 2345.0, 48000.0, 0.5);
    addNoise (input, 0.1, 1);
    const auto output = rig.run (input, 512);
    bool finite = true;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            finite = finite && std::isfinite (output.getSample (ch, i));
    EXPECT_TRUE (finite);
    EXPECT_GT (output.getMagnitude (0, 24000, 24000), 0.1);
}

INSTANTIATE_TEST_SUITE_P (
    Engine, BadValues,
    testing::Values (BadValueCase{ "gainNaNInState", "gain03", "nan", false, {} },
                     BadValueCase{ "gainInfInPreset", "gain03", "inf", true, {} },
                     BadValueCase{ "QInfInState", "Q03", "inf", false, {} },
                     BadValueCase{ "QNaNInPreset", "Q03", "nan", true, {} },
                     BadValueCase{ "thresholdMinusInfInState", "threshold03", "-inf", false, {} },
                     BadValueCase{ "thresholdNaNInPreset", "threshold03", "NaN", true, {} },
                     BadValueCase{ "scaleNaNInState", "scale", "nan", false, {} },
                     BadValueCase{ "scaleInfInPreset", "scale", "inf", true, {} },
                     // Beyond the range: the nearest end.
                     BadValueCase{ "gainBeyondTheRange", "gain03", "1e30", false, 30.0f },
                     BadValueCase{ "scaleBelowTheRange", "scale", "-1e9", true, -200.0f }),
    [] (const testing::TestParamInfo<BadValueCase>& p) { return p.param.name; });
} // namespace
