// Loading presets: factory names exactly, user files by path, and failures that change nothing.
#include "processor/PresetManager.h"
#include "processor/ParameterStateDocument.h"
#include "support/SavedTrees.h"

#include <gtest/gtest.h>

namespace
{
using Trees = testsupport::PresetTrees;

// All files these tests create go under the user's home directory, so the tests need it to be
// writable.
juce::File home()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

// Values written with makeParameterStateDocument come back through loadPreset given the full path,
// in both trees; afterwards the current preset is that path and the flags show a finished load of
// a user file.
TEST (PresetManager, UserFileRoundTrip)
{
    Trees source;
    source.set (source.parameters, "freq02", 87.0f);
    source.set (source.parameters, "ratio06", 9.5f);
    source.set (source.parametersNA, "fft_speed", 5.0f);
    const auto file = home().getChildFile ("mine.preset");
    ASSERT_TRUE (file.replaceWithText (qvstate::toIndentedText (
        qvstate::makeParameterStateDocument (source.parameters, source.parametersNA, "mine"))));

    Trees target;
    // Cleared first so that the later check shows the load itself set hasLoaded.
    target.presets.hasLoaded = false;
    target.presets.loadPreset (file.getFullPathName());
    EXPECT_EQ (target.raw ("freq02"), 87.0f);
    EXPECT_EQ (target.raw ("ratio06"), 9.5f);
    EXPECT_EQ (target.raw ("fft_speed"), 5.0f);
    EXPECT_EQ (target.presets.getCurrentPreset(), file.getFullPathName());
    EXPECT_FALSE (target.presets.isFactoryPreset);
    EXPECT_TRUE (target.presets.hasLoaded);
    EXPECT_FALSE (target.presets.isLoading);
}

// The file holds only the first tree and names only gain03, so gain03 changes while globalMix and
// every value of the second tree keep what they had before the load.
TEST (PresetManager, FileWithoutMixOrWithoutTheOtherTreeKeepsWhatItLacks)
{
    Trees trees;
    trees.set (trees.parameters, "globalMix", 0.3f);
    trees.set (trees.parametersNA, "fft_tilt", 0.0f);
    const auto file = home().getChildFile ("partial.preset");
    ASSERT_TRUE (file.replaceWithText (
        R"(<x><OstrivoParameters><PARAM id="gain03" value="4.0"/></OstrivoParameters></x>)"));

    trees.presets.loadPreset (file.getFullPathName());
    EXPECT_EQ (trees.raw ("gain03"), 4.0f);
    EXPECT_FLOAT_EQ (trees.raw ("globalMix"), 0.3f);
    EXPECT_EQ (trees.raw ("fft_tilt"), 0.0f);
    // The second tree, which the file lacks, must stay valid and keep its children rather than
    // being emptied.
    EXPECT_TRUE (trees.parametersNA.state.isValid());
    EXPECT_EQ (trees.parametersNA.copyState().getNumChildren(), 22);
}

// After Default is loaded and gain01 is edited, each bad input must leave the value, the current
// preset and all three flags as they were: an empty name, a directory, text that is not XML, XML
// without the parameter trees, a missing file, and a factory name in the wrong letter case.
TEST (PresetManager, FailedLoadsChangeNothing)
{
    Trees trees;
    trees.presets.loadPreset ("Default");
    trees.set (trees.parameters, "gain01", 2.0f);
    // Cleared so that a failed load which wrongly set hasLoaded would show.
    trees.presets.hasLoaded = false;
    const auto before = trees.presets.getCurrentPreset();

    const auto folder = home().getChildFile ("a folder.preset");
    ASSERT_TRUE (folder.createDirectory());
    const auto notXml = home().getChildFile ("notxml.preset");
    ASSERT_TRUE (notXml.replaceWithText ("this is not xml <"));
    const auto noTrees = home().getChildFile ("notrees.preset");
    ASSERT_TRUE (noTrees.replaceWithText ("<OstrivoParaState/>"));

    for (const auto& what :
         { juce::String(), folder.getFullPathName(), notXml.getFullPathName(),
           noTrees.getFullPathName(), home().getChildFile ("missing.preset").getFullPathName(),
           juce::String ("default") })
    {
        trees.presets.loadPreset (what);
        EXPECT_EQ (trees.raw ("gain01"), 2.0f) << what;
        EXPECT_EQ (trees.presets.getCurrentPreset(), before) << what;
        EXPECT_FALSE (trees.presets.hasLoaded) << what;
        // Still true from the Default load, since no failed load may change it.
        EXPECT_TRUE (trees.presets.isFactoryPreset) << what;
        EXPECT_FALSE (trees.presets.isLoading) << what;
    }
}

// A listener on bypass00 starts a second factory load from inside the first; isLoading must be
// true inside the inner load and still true after it returns, and false only once the outer load
// has ended.
TEST (PresetManager, NestedLoadKeepsLoadingUntilTheOuterOneEnds)
{
    Trees trees;
    struct Nested : juce::AudioProcessorValueTreeState::Listener
    {
        Trees& trees;
        bool innerSawLoading = false, afterInner = false, done = false;
        explicit Nested (Trees& t)
            : trees (t)
        {
        }
        void parameterChanged (const juce::String&, float) override
        {
            // Lets the listener start one load only, so the inner load's own change to bypass00
            // does not start yet another.
            if (done)
                return;
            done = true;
            innerSawLoading = trees.presets.isLoading;
            trees.presets.loadPreset ("4 Peak Cut Boomer");
            afterInner = trees.presets.isLoading;
        }
    } listener (trees);
    trees.parameters.addParameterListener ("bypass00", &listener);
    trees.presets.loadPreset ("4 Peak Boost Boomer");
    trees.parameters.removeParameterListener ("bypass00", &listener);

    EXPECT_TRUE (listener.innerSawLoading);
    EXPECT_TRUE (listener.afterInner);
    EXPECT_FALSE (trees.presets.isLoading);
}

// Embedded texts are found by exact, case-sensitive file name; a name differing in case or
// punctuation, or an empty name, gives an empty string.
TEST (PresetManager, FindsEmbeddedTextsByExactFileName)
{
    Trees trees;
    EXPECT_TRUE (trees.presets.findResourceText ("def_att.xml").startsWith ("<?xml"));
    EXPECT_TRUE (trees.presets.findResourceText ("Knee_12.xml").contains ("<Curve>"));
    EXPECT_TRUE (trees.presets.findResourceText ("DEF_ATT.xml").isEmpty());
    EXPECT_TRUE (trees.presets.findResourceText ("def_att_xml").isEmpty());
    EXPECT_TRUE (trees.presets.findResourceText ("").isEmpty());
    // front() requires at least one resource, which must carry a name and data.
    const auto& first = trees.presets.resources.front();
    EXPECT_FALSE (first.name.isEmpty());
    EXPECT_NE (first.data, nullptr);
}
} // namespace
