// The three parameter trees against the hand-written tables of the product's parameter lists.
#include "params/ParameterLayouts.h"
#include "processor/DummyProcessor.h"
#include "support/ExpectedLayouts.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Walks the processor's parameter list and the expected table side by side, by index, so a
// parameter out of place fails on its own row; every entry must also report version hint 1, a
// non-inverted orientation and the generic category, whatever the table says.
void expectLayout (const juce::AudioProcessor& processor,
                   const std::vector<expected::Param>& expectedParams)
{
    const auto& params = processor.getParameters();
    // A count mismatch makes this assertion return from the helper at once, before the loop could
    // index past the end of the table.
    ASSERT_EQ (params.size(), int (expectedParams.size()));
    for (int i = 0; i < params.size(); ++i)
    {
        const auto& e = expectedParams[size_t (i)];
        // Every entry must be a ranged parameter; the assertion below returns from the helper on
        // the first that is not, since its identifier and range could not be read otherwise.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        // Each failure below is labelled with the table row's identifier.
        SCOPED_TRACE (e.id);
        EXPECT_EQ (p->getParameterID(), juce::String (e.id));
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_EQ (p->getName (1024), juce::String (e.name));
        EXPECT_EQ (p->getLabel(), juce::String (e.label));
        // The default is compared in normalised form, within 2e-5, so the table's written value
        // need not equal the converted float bit for bit.
        EXPECT_NEAR (p->getDefaultValue(), e.normalisedDefault, 2e-5);
        EXPECT_EQ (p->isAutomatable(), e.automatable);
        EXPECT_EQ (p->isMetaParameter(), e.meta);
        EXPECT_FALSE (p->isOrientationInverted());
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);
    }
}

TEST (Layouts, AutomatableTreeMatchesTheTable)
{
    qvstate::DummyProcessor processor;
    // Building the tree adds the layout's parameters to the processor, which is where expectLayout
    // reads them, so the tree must stay alive for the check.
    juce::AudioProcessorValueTreeState tree (processor, nullptr, "OstrivoParameters",
                                             createParameterLayout());
    expectLayout (processor, expected::automatable());
}

TEST (Layouts, NonAutomatableTreeMatchesTheTable)
{
    qvstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree (processor, nullptr, "OstrivoParametersNA",
                                             createNAParameterLayout());
    expectLayout (processor, expected::nonAutomatable());
}

TEST (Layouts, UIStateTreeMatchesTheTable)
{
    qvstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree (processor, nullptr, "OstrivoState",
                                             createStateParameterLayout());
    expectLayout (processor, expected::uiState());
}

TEST (Layouts, FreshTreesHoldTheirPlainDefaults)
{
    qvstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree (processor, nullptr, "OstrivoParameters",
                                             createParameterLayout());
    // Both trees share one processor here; each parameter is still looked up by its identifier
    // through its own tree.
    juce::AudioProcessorValueTreeState na (processor, nullptr, "OstrivoParametersNA",
                                           createNAParameterLayout());
    struct Raw
    {
        juce::AudioProcessorValueTreeState& tree;
        const char* id;
        float value;
    };
    // the release target's default lies below its range and reads as the range's start
    const Raw cases[]{
        { tree, "targetReleaseParam00", 50.0f },
        { tree, "freq03", 1000.0f },
        { tree, "Q07", 0.707f },
        { tree, "ratio05", 4.0f },
        { tree, "attack02", 100.0f },
        { tree, "bypass01", 1.0f },
        { tree, "dynamic_on04", 1.0f },
        { tree, "globalMix", 1.0f },
        { tree, "scale", 100.0f },
        { tree, "dyn_lookahead", 10.0f },
        { na, "conflict_strength", 0.36f },
        { na, "conflict_scale", 3.6f },
        { na, "fft_tilt", 3.0f },
        { na, "active07", 0.0f },
    };
    // Raw values are plain, not normalised, so they compare directly with the numbers in the table
    // above.
    for (const auto& c : cases)
        EXPECT_NEAR (c.tree.getRawParameterValue (c.id)->load(), c.value, 1e-5f) << c.id;
    // The automatable tree holds no parameter under this identifier, so the lookup yields null.
    EXPECT_EQ (tree.getParameter ("dynamic_bypass03"), nullptr);
}

// A host may send a normalised value that is not a number: every parameter of the three trees
// keeps the value it has, and the tree's raw value stays with it.
TEST (Layouts, EveryParameterIgnoresAValueThatIsNotANumber)
{
    // One processor per tree, so that each tree's processor lists only that tree's parameters and
    // the loop below visits every parameter exactly once.
    qvstate::DummyProcessor processor, naProcessor, stateProcessor;
    juce::AudioProcessorValueTreeState tree (processor, nullptr, "OstrivoParameters",
                                             createParameterLayout());
    juce::AudioProcessorValueTreeState na (naProcessor, nullptr, "OstrivoParametersNA",
                                           createNAParameterLayout());
    juce::AudioProcessorValueTreeState state (stateProcessor, nullptr, "OstrivoState",
                                              createStateParameterLayout());
    int checked = 0;
    for (auto* apvts : { &tree, &na, &state })
        for (auto* p : apvts->processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            // A known valid value first, so the bad inputs below have something to leave
            // untouched; getValue then reads whatever the parameter made of 0.75.
            ranged->setValueNotifyingHost (0.75f);
            const float value = ranged->getValue();
            const float raw = apvts->getRawParameterValue (ranged->getParameterID())->load();
            for (const float bad :
                 { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                   -std::numeric_limits<float>::infinity() })
            {
                ranged->setValueNotifyingHost (bad);
                // Compared exactly: a bad input must leave both the normalised value and the
                // tree's plain value as they were, bit for bit.
                EXPECT_EQ (ranged->getValue(), value) << ranged->getParameterID() << " " << bad;
                EXPECT_EQ (apvts->getRawParameterValue (ranged->getParameterID())->load(), raw)
                    << ranged->getParameterID() << " " << bad;
            }
            // Formatting a NaN must give the same text as the kept value.
            EXPECT_EQ (ranged->getText (std::numeric_limits<float>::quiet_NaN(), 64),
                       ranged->getText (value, 64))
                << ranged->getParameterID();
            ++checked;
        }
    // 283 automatable, 22 non-automatable and 67 UI-state parameters, 372 in all; the first two
    // counts match the saved trees checked in the last test.
    EXPECT_EQ (checked, 283 + 22 + 67);
}

TEST (Layouts, FloatParametersSnapAndShowTheirIntervalsDecimals)
{
    qvstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree (processor, nullptr, "OstrivoParameters",
                                             createParameterLayout());

    auto* outputGain = tree.getParameter ("output_gain");
    // The normalised 0.503 is snapped to the range's interval, so the stored plain value reads 0.1
    // within 1e-6.
    outputGain->setValueNotifyingHost (0.503f);
    EXPECT_NEAR (tree.getRawParameterValue ("output_gain")->load(), 0.1f, 1e-6f);

    struct Text
    {
        const char* id;
        const char* text;
    };
    // Each text fixes how many decimals a parameter shows at its default; f_type00 is a choice and
    // shows its name instead of a number.
    const Text texts[]{
        { "freq00", "1000.0000000" }, { "gain00", "0.00" },
        { "attack00", "100.0" },      { "attackPeakSmoothParam00", "0.000" },
        { "f_type00", "Peak" },       { "scale", "100.0" },
        { "globalMix", "1.00" },
    };
    for (const auto& t : texts)
    {
        auto* p = tree.getParameter (t.id);
        EXPECT_EQ (p->getText (p->getDefaultValue(), 1024), juce::String (t.text)) << t.id;
    }
}

TEST (Layouts, SavedTreeListsParametersInIdentifierOrder)
{
    qvstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree (processor, nullptr, "OstrivoParameters",
                                             createParameterLayout());
    juce::AudioProcessorValueTreeState na (processor, nullptr, "OstrivoParametersNA",
                                           createNAParameterLayout());
    const auto saved = tree.copyState();
    // The 283 children match the automatable tree's parameter count, and the first child is
    // checked by identifier, which fixes the order of the saved list.
    ASSERT_EQ (saved.getNumChildren(), 283);
    EXPECT_EQ (saved.getChild (0).getProperty ("id").toString(), "Q00");
    const auto savedNA = na.copyState();
    ASSERT_EQ (savedNA.getNumChildren(), 22);
    EXPECT_EQ (savedNA.getChild (0).getProperty ("id").toString(), "active00");
    EXPECT_EQ (savedNA.getChild (21).getProperty ("id").toString(), "selected_band_idx");
}
} // namespace
