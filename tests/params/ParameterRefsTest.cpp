// The parameter references: each parameter of the three trees is reached through exactly one of
// them, under its own identifier, and the reference structs hold nothing else.
#include "params/ParameterRefs.h"
#include "support/ParameterTrees.h"

#include <gtest/gtest.h>

#include <map>

TEST (ParameterRefs, EachParameterOfTheThreeTreesHasExactlyOneReference)
{
    testsupport::ParameterTrees trees;
    const auto& refs = trees.refs;

    std::map<const juce::AudioProcessorParameter*, int> references;
    size_t count = 0;
    qvp::forEachParameterRef (refs,
                              [&] (const qvp::ParameterRef& ref)
                              {
                                  ++count;
                                  ASSERT_NE (ref.parameter, nullptr) << ref.id;
                                  EXPECT_EQ (ref.parameter->paramID, ref.id);
                                  EXPECT_EQ (ref.tree->getParameter (ref.id), ref.parameter);
                                  EXPECT_EQ (ref.tree->getRawParameterValue (ref.id), ref.value);
                                  ++references[ref.parameter];
                              });

    // Every member was visited once: the structs are made of references only.
    EXPECT_EQ (count * sizeof (qvp::ParameterRef), sizeof (qvp::ParameterRefs));
    // The three trees' parameters all belong to the one processor here.
    EXPECT_EQ (references.size(), size_t (trees.processor.getParameters().size()));
    for (auto* parameter : trees.processor.getParameters())
        EXPECT_EQ (references[parameter], 1)
            << dynamic_cast<juce::RangedAudioParameter*> (parameter)->paramID;

    // The members are those of their rows.
    EXPECT_EQ (refs.bands[3].thresholdDelta.id, "thresholdDelta03");
    EXPECT_EQ (refs.bands[7].active.tree, &trees.parametersNA);
    EXPECT_EQ (refs.globals.scale.id, "scale");
    EXPECT_EQ (refs.na.maximumDB.id, "maximum_db");
    EXPECT_EQ (refs.state.sideLoudness.opacity.id, "side_loudness_o");
}

TEST (ParameterRefs, TheUIStateTreeAloneGivesTheSameReferences)
{
    testsupport::ParameterTrees trees;
    const auto& all = trees.refs;
    const auto alone = qvp::makeStateParameterRefs (trees.state);

    // The structs are made of references only: compare them member by member.
    constexpr size_t count = sizeof (qvp::StateParameterRefs) / sizeof (qvp::ParameterRef);
    const auto* a = reinterpret_cast<const qvp::ParameterRef*> (&all.state);
    const auto* b = reinterpret_cast<const qvp::ParameterRef*> (&alone);
    for (size_t i = 0; i < count; ++i)
    {
        EXPECT_EQ (a[i].tree, &trees.state) << i;
        EXPECT_EQ (b[i].tree, a[i].tree) << i;
        EXPECT_EQ (b[i].id, a[i].id) << i;
        EXPECT_EQ (b[i].parameter, a[i].parameter) << i;
        EXPECT_EQ (b[i].value, a[i].value) << i;
    }
}
