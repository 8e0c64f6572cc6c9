// The host state chunk: its bytes, a full round trip, and broken chunks that change nothing.
#include "processor/ParameterStateDocument.h"
#include "processor/PluginProcessor.h"
#include "processor/UntrustedFile.h"
#include "support/CpuTime.h"
#include "support/StateChunks.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace
{
/** Every parameter of both saved trees and of the UI-state tree, with its current plain value. */
std::map<juce::String, float> snapshot (PluginProcessor& p)
{
    std::map<juce::String, float> values;
    for (auto* tree : { &p.parameters, &p.parametersNA, &p.state })
        for (auto* param : tree->processor.getParameters())
        {
            const auto id = dynamic_cast<juce::RangedAudioParameter*> (param)->getParameterID();
            if (auto* raw = tree->getRawParameterValue (id))
                values[id] = raw->load();
        }
    return values;
}

/** Moves every parameter of a tree to another legal value. */
void scramble (juce::AudioProcessorValueTreeState& tree, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (auto* param : tree.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        if (tree.getParameter (ranged->getParameterID()) == ranged)
            ranged->setValueNotifyingHost (unit (random));
    }
}

using testsupport::chunkOf;
using testsupport::textOfChunk;

TEST (StateChunk, HasTheBinaryXmlLayout)
{
    PluginProcessor processor;
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);

    const auto* bytes = static_cast<const char*> (chunk.getData());
    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (std::string (bytes, 4), "VC2!");
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ (length, chunk.getSize() - 9);
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);
    const juce::String text (bytes + 8, length);
    EXPECT_TRUE (text.startsWith (
        R"(<?xml version="1.0" encoding="UTF-8"?> <OstrivoParaState><OstrivoParameters><PARAM id="Q00")"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.contains ("<OstrivoParametersNA Preset=\""));
}

TEST (StateChunk, RoundTripRestoresBothTreesAndThePresetButNotTheUIState)
{
    PluginProcessor source;
    scramble (source.parameters, 1);
    scramble (source.parametersNA, 2);
    source.presetManager.setCurrentPreset ("/somewhere/My & Preset.preset");
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    const auto saved = snapshot (source);

    PluginProcessor target;
    scramble (target.state, 3);
    const auto uiBefore = snapshot (target);
    target.setStateInformation (chunk.getData(), int (chunk.getSize()));
    const auto restored = snapshot (target);

    for (auto* param : source.dummyProcessor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (param)->getParameterID();
        if (source.state.getParameter (id) != nullptr)
            EXPECT_EQ (restored.at (id), uiBefore.at (id)) << id; // UI state untouched
        else
            EXPECT_EQ (restored.at (id), saved.at (id)) << id;
    }
    for (auto* param : source.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (param)->getParameterID();
        EXPECT_EQ (restored.at (id), saved.at (id)) << id;
    }
    EXPECT_EQ (target.presetManager.getCurrentPreset(), "/somewhere/My & Preset.preset");
    EXPECT_FALSE (target.presetManager.isFactoryPreset);
}

TEST (StateChunk, BrokenChunksChangeNothing)
{
    PluginProcessor processor;
    juce::MemoryBlock good;
    processor.getStateInformation (good);
    const auto goodText = juce::String (static_cast<const char*> (good.getData()) + 8);

    scramble (processor.parameters, 7);
    processor.presetManager.setCurrentPreset ("/kept.preset");
    const auto before = snapshot (processor);

    auto withMagic = [&] (juce::uint32 magic)
    {
        juce::MemoryBlock copy (good);
        *static_cast<juce::uint32*> (copy.getData()) = juce::ByteOrder::swapIfBigEndian (magic);
        return copy;
    };
    const std::vector<std::pair<const char*, juce::MemoryBlock>> broken{
        { "empty", juce::MemoryBlock() },
        { "eight bytes", juce::MemoryBlock (good.getData(), 8) },
        { "wrong magic", withMagic (0x21324357) },
        { "zero length", chunkOf (goodText, 0) },
        { "negative length", chunkOf (goodText, -5) },
        { "not xml", chunkOf ("x", 1) },
        { "truncated xml",
          chunkOf (goodText.substring (0, goodText.length() / 2), goodText.length() / 2) },
        { "wrong root", chunkOf ("<OstrivoState><OstrivoParameters/></OstrivoState>", 49) },
    };
    for (const auto& [what, chunk] : broken)
    {
        processor.setStateInformation (chunk.getData(), int (chunk.getSize()));
        EXPECT_EQ (snapshot (processor), before) << what;
        EXPECT_EQ (processor.presetManager.getCurrentPreset(), "/kept.preset") << what;
    }
}

TEST (StateChunk, ReadsTheBytesPresentAndAcceptsAnyCaseOfTheRoot)
{
    const juce::String text =
        R"(<OSTRIVOPARASTATE><OstrivoParameters><PARAM id="gain02" value="-7.5"/></OstrivoParameters>)"
        R"(<OstrivoParametersNA Preset="/a/b/Default.preset"><PARAM id="active01" value="0.0"/>)"
        R"(</OstrivoParametersNA></OSTRIVOPARASTATE>)";
    for (const auto& chunk :
         { chunkOf (text, text.length() + 1000), chunkOf (text, text.length(), false) })
    {
        PluginProcessor processor;
        processor.setStateInformation (chunk.getData(), int (chunk.getSize()));
        EXPECT_EQ (processor.parameters.getRawParameterValue ("gain02")->load(), -7.5f);
        EXPECT_EQ (processor.parametersNA.getRawParameterValue ("active01")->load(), 0.0f);
        EXPECT_EQ (processor.presetManager.getCurrentPreset(), "/a/b/Default.preset");
        EXPECT_TRUE (processor.presetManager.isFactoryPreset);
    }
}

TEST (StateChunk, PresetPathDecidesTheFactoryFlagByExactName)
{
    struct Case
    {
        const char* na;
        const char* preset;
        bool factory;
    };
    const Case cases[]{
        { R"(<OstrivoParametersNA Preset="/gone/Low Flat Duck - Mid Flat Boom.preset"/>)",
          "/gone/Low Flat Duck - Mid Flat Boom.preset", true },
        { R"(<OstrivoParametersNA Preset="/gone/default.preset"/>)", "/gone/default.preset",
          false },
        { R"(<OstrivoParametersNA/>)", "", false },
    };
    for (const auto& c : cases)
    {
        PluginProcessor processor;
        const auto text =
            juce::String ("<OstrivoParaState><OstrivoParameters/>") + c.na + "</OstrivoParaState>";
        const auto chunk = chunkOf (text, text.length());
        processor.setStateInformation (chunk.getData(), int (chunk.getSize()));
        EXPECT_EQ (processor.presetManager.getCurrentPreset(), c.preset);
        EXPECT_EQ (processor.presetManager.isFactoryPreset.load(), c.factory) << c.preset;
    }
}

TEST (StateChunk, StateWithoutATreeKeepsThatTree)
{
    PluginProcessor processor;
    scramble (processor.parametersNA, 11);
    const auto before = snapshot (processor);
    const juce::String text =
        R"(<OstrivoParaState><OstrivoParameters><PARAM id="freq04" value="321.0"/></OstrivoParameters></OstrivoParaState>)";
    const auto chunk = chunkOf (text, text.length());
    processor.setStateInformation (chunk.getData(), int (chunk.getSize()));

    EXPECT_EQ (processor.parameters.getRawParameterValue ("freq04")->load(), 321.0f);
    for (auto* param : processor.dummyProcessor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (param)->getParameterID();
        EXPECT_EQ (snapshot (processor).at (id), before.at (id)) << id;
    }
    // the kept tree is still saved with the next state
    juce::MemoryBlock next;
    processor.getStateInformation (next);
    EXPECT_TRUE (juce::String (static_cast<const char*> (next.getData()) + 8)
                     .contains ("<PARAM id=\"selected_band_idx\""));
}

// The factory presets' entries that name no parameter ("dyn_smooth", "auto_gain") are not part
// of the trees, so the next state does not carry them.
TEST (StateChunk, ExtraEntriesOfAPresetAreNotSavedAgain)
{
    PluginProcessor processor;
    processor.presetManager.loadPreset ("4 Peak Cut Ducker");
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    const juce::String text (static_cast<const char*> (chunk.getData()) + 8);
    EXPECT_TRUE (text.contains (R"(<PARAM id="gain00")"));
    EXPECT_FALSE (text.contains ("dyn_smooth"));
    EXPECT_FALSE (text.contains ("auto_gain"));
}

/** The state's text with n attributes that no tree has on the automatable tree's element. */
juce::String withForeignAttributes (const juce::String& text, int n)
{
    juce::String attributes;
    attributes.preallocateBytes (size_t (n) * 12);
    for (int i = 0; i < n; ++i)
        attributes << " x" << i << "=\"0\"";
    return text.replace ("<OstrivoParameters>", "<OstrivoParameters" + attributes + ">");
}

// Whatever a state brings beside the trees' own entries (attributes anywhere, entries that name
// no parameter, elements of other kinds, a tree the state does not hold) stays out of the live
// trees: the next save is the plug-in's own state, of its own size, whatever the restore brought.
TEST (StateChunk, OnlyWhatTheTreesKnowIsKeptFromARestore)
{
    PluginProcessor source;
    scramble (source.parameters, 21);
    scramble (source.parametersNA, 22);
    source.presetManager.setCurrentPreset ("/a/Mine.preset");
    juce::MemoryBlock clean;
    source.getStateInformation (clean);
    const auto text = textOfChunk (clean);

    juce::String unknownEntries;
    unknownEntries.preallocateBytes (5000 * 40);
    for (int i = 0; i < 5000; ++i)
        unknownEntries << "<PARAM id=\"unknown" << i << "\" value=\"1.0\"/>";
    const auto junk =
        withForeignAttributes (text, 50000)
            .replace ("<OstrivoParaState>", "<OstrivoParaState a=\"1\">")
            .replace ("<OstrivoParametersNA ", "<OstrivoParametersNA b=\"2\" ")
            .replace ("<PARAM id=\"Q00\"", "<PARAM c=\"3\" id=\"Q00\"")
            .replace ("<PARAM id=\"gain01\" value=\"", "<PARAM id=\"gain01\" d=\"4\" value=\"")
            .replace ("</OstrivoParameters>",
                      unknownEntries + R"(<PARAM id="dyn_smooth" value="0.0"/><PARAM/>)"
                          + R"(<OTHER id="freq00" value="99"><PARAM id="freq00"/></OTHER>)"
                          + "</OstrivoParameters>")
            .replace ("</OstrivoParaState>",
                      R"(<OstrivoState><PARAM id="fft_order" value="2"/></OstrivoState>)"
                      "</OstrivoParaState>");
    ASSERT_LT (junk.getNumBytesAsUTF8(), size_t (qvstate::kMaxUntrustedFileBytes));
    ASSERT_GT (junk.getNumBytesAsUTF8(), 20 * text.getNumBytesAsUTF8());

    PluginProcessor target;
    const auto chunk = chunkOf (junk);
    target.setStateInformation (chunk.getData(), int (chunk.getSize()));
    juce::MemoryBlock saved;
    target.getStateInformation (saved);
    EXPECT_EQ (textOfChunk (saved), text);
    EXPECT_EQ (snapshot (target), snapshot (source));
}

// A restore's cost grows in proportion to the state it reads: four times the foreign attributes
// take at most about four times as long.
TEST (StateChunk, ARestoreTakesTimeInProportionToTheState)
{
    PluginProcessor processor;
    juce::MemoryBlock own;
    processor.getStateInformation (own);
    const auto text = textOfChunk (own);
    auto restoreWith = [&] (int attributes)
    {
        const auto withThem = withForeignAttributes (text, attributes);
        const auto chunk = chunkOf (withThem);
        return [&processor, chunk]
        { processor.setStateInformation (chunk.getData(), int (chunk.getSize())); };
    };
    EXPECT_LT (testsupport::growth (restoreWith (20000), restoreWith (80000)), 8.0);
}

// A chunk is read from outside as a file is: a text beyond the files' cap is refused.
TEST (StateChunk, AChunkLargerThanAFileMayBeChangesNothing)
{
    PluginProcessor processor;
    juce::MemoryBlock own;
    processor.getStateInformation (own);
    const auto text = textOfChunk (own);
    for (const auto& [bytes, restores] : { std::pair (qvstate::kMaxUntrustedFileBytes, true),
                                           std::pair (qvstate::kMaxUntrustedFileBytes + 1, false) })
    {
        scramble (processor.parameters, 31);
        const auto before = snapshot (processor);
        const auto padded = text + juce::String::repeatedString (" ", int (bytes) - text.length());
        const auto chunk = chunkOf (padded);
        processor.setStateInformation (chunk.getData(), int (chunk.getSize()));
        EXPECT_EQ (snapshot (processor) == before, !restores) << bytes;
    }
}

/** The plug-in's own state (after the given scramble) with its "Preset" replaced. */
juce::MemoryBlock ownStateNaming (PluginProcessor& processor, const juce::String& preset)
{
    juce::MemoryBlock own;
    processor.getStateInformation (own);
    const auto text = textOfChunk (own);
    const auto at = text.indexOf ("Preset=\"") + 8;
    return chunkOf (text.substring (0, at) + preset + text.substring (text.indexOfChar (at, '"')));
}

// A "Preset" longer than a path may be is not taken: the parameters restore, the current preset
// becomes none, as without one. Up to that length the path is resolved as the file system would.
TEST (StateChunk, APresetLongerThanAPathMayBeIsNotTaken)
{
    const auto steps = [] (size_t bytes)
    { return juce::String::repeatedString ("./", int (bytes / 2)); };
    struct Case
    {
        juce::String preset;
        bool taken, factory;
    };
    const Case cases[]{
        { "/" + juce::String::repeatedString ("a", 4086) + "/x.preset", true, false },
        { "/" + juce::String::repeatedString ("a", 4087) + "/x.preset", false, false },
        { "/" + steps (4080) + "Default.preset", true, true },
        { "/" + steps (4082) + "Default.preset", false, false },
        { "/" + steps (256 << 10) + "Default.preset", false, false },
    };
    for (const auto& c : cases)
    {
        PluginProcessor source, target;
        scramble (source.parameters, 41);
        source.presetManager.setCurrentPreset ("/a/Before.preset");
        const auto chunk = ownStateNaming (source, c.preset);
        target.setStateInformation (chunk.getData(), int (chunk.getSize()));
        const auto bytes = c.preset.getNumBytesAsUTF8();
        EXPECT_EQ (snapshot (target), snapshot (source)) << bytes;
        EXPECT_EQ (target.presetManager.getCurrentPreset(), c.taken ? c.preset : juce::String())
            << bytes;
        EXPECT_EQ (target.presetManager.isFactoryPreset.load(), c.factory) << bytes;
    }
}

// Resolving the restored "Preset" takes time in proportion to its length, whatever its steps.
TEST (StateChunk, ALongPresetPathIsReadInTimeInProportionToIt)
{
    PluginProcessor processor;
    auto restoreWith = [&processor] (int bytes)
    {
        const auto chunk = ownStateNaming (
            processor, "/" + juce::String::repeatedString ("./", bytes / 2) + "x.preset");
        return [&processor, chunk]
        { processor.setStateInformation (chunk.getData(), int (chunk.getSize())); };
    };
    EXPECT_LT (testsupport::growth (restoreWith (64 << 10), restoreWith (256 << 10)), 8.0);
}

/** The first time the watched live tree is replaced on the test's thread (a step of a load, a
    restore or a save under way), starts work on a "host" thread and gives it time to get as far
    as it can; then notes what it sees and lets the step go on. */
struct MidStepProbe : juce::ValueTree::Listener
{
    juce::AudioProcessorValueTreeState& tree;
    std::function<bool()> isTheStep;
    std::function<void()> work;
    std::function<void()> whileTheStepWaits;
    const std::thread::id stepThread = std::this_thread::get_id();
    std::thread host;
    bool started = false;

    MidStepProbe (juce::AudioProcessorValueTreeState& t, std::function<bool()> step,
                  std::function<void()> hostWork, std::function<void()> check = {})
        : tree (t)
        , isTheStep (std::move (step))
        , work (std::move (hostWork))
        , whileTheStepWaits (std::move (check))
    {
        tree.state.addListener (this);
    }

    ~MidStepProbe() override
    {
        tree.state.removeListener (this);
        join();
    }

    void join()
    {
        if (host.joinable())
            host.join();
    }

    void valueTreeRedirected (juce::ValueTree&) override
    {
        if (started || std::this_thread::get_id() != stepThread || !isTheStep())
            return;
        started = true;
        host = std::thread (work);
        // Far longer than the work takes when nothing holds it up.
        juce::WaitableEvent().wait (300);
        if (whileTheStepWaits)
            whileTheStepWaits();
    }
};

/** Answers the save dialogs with a name. */
struct SaveAs : qvstate::PresetSaveDialogs
{
    juce::String name;
    explicit SaveAs (juce::String n)
        : name (std::move (n))
    {
    }
    void askForName (const juce::String&,
                     std::function<void (bool, const juce::String&)> onClosed) override
    {
        onClosed (true, name);
    }
    void refuseFactoryName (std::function<void()> onClosed) override { onClosed(); }
    void confirmOverwrite (std::function<void (bool)> onClosed) override { onClosed (true); }
    void showProblem (const juce::String&, const juce::String&,
                      std::function<void()> onClosed) override
    {
        onClosed();
    }
    void finished() override {}
};

// A state saved while a preset loads holds the trees and the preset of one side of the load.
TEST (StateChunk, AStateSavedDuringAPresetLoadNamesThePresetOfItsTrees)
{
    PluginProcessor processor;
    juce::MemoryBlock midLoad;
    {
        MidStepProbe probe (
            processor.parameters, [] { return true; },
            [&] { processor.getStateInformation (midLoad); });
        processor.presetManager.loadPreset ("4 Peak Cut Ducker");
        probe.join();
        ASSERT_TRUE (probe.started);
    }
    juce::MemoryBlock afterLoad;
    processor.getStateInformation (afterLoad);
    const auto presetOf = [] (const juce::MemoryBlock& chunk)
    {
        return qvstate::parseParameterStateDocument (textOfChunk (chunk))
            .getChildWithName ("OstrivoParametersNA")
            .getProperty (qvstate::kPresetProperty)
            .toString();
    };
    EXPECT_TRUE (presetOf (afterLoad).endsWith ("4 Peak Cut Ducker.preset"));
    EXPECT_EQ (presetOf (midLoad), presetOf (afterLoad));
    // (the whole texts, which are too long to print)
    EXPECT_TRUE (textOfChunk (midLoad) == textOfChunk (afterLoad));
}

// A host restore that arrives while a preset save sets the current preset on the live tree
// waits for that step, and is then installed whole.
TEST (StateChunk, AHostRestoreDuringAPresetSaveWaitsForItAndIsKept)
{
    PluginProcessor source;
    source.parameters.getParameter ("gain03")->setValueNotifyingHost (0.9f);
    source.parametersNA.getParameter ("conflict_strength")->setValueNotifyingHost (0.8f);
    source.presetManager.setCurrentPreset ("/restored/Restored.preset");
    juce::MemoryBlock restore;
    source.getStateInformation (restore);
    const auto restored = snapshot (source);

    PluginProcessor processor;
    const auto before = processor.parameters.getRawParameterValue ("gain03")->load();
    ASSERT_NE (before, restored.at ("gain03"));
    bool restoreLandedMidStep = false;
    SaveAs dialogs ("Saved During Restore");
    {
        MidStepProbe probe (
            processor.parametersNA,
            [&]
            {
                return processor.parametersNA.state.getProperty (qvstate::kPresetProperty)
                       == juce::var ("Saved During Restore");
            },
            [&] { processor.setStateInformation (restore.getData(), int (restore.getSize())); },
            [&] {
                restoreLandedMidStep =
                    processor.parameters.getRawParameterValue ("gain03")->load() != before;
            });
        processor.presetManager.savePreset (dialogs);
        probe.join();
        ASSERT_TRUE (probe.started);
    }
    EXPECT_FALSE (restoreLandedMidStep);
    const auto after = snapshot (processor);
    for (const auto& id : { "gain03", "conflict_strength" })
        EXPECT_EQ (after.at (id), restored.at (id)) << id;
    EXPECT_EQ (processor.presetManager.getCurrentPreset(), "/restored/Restored.preset");
    EXPECT_EQ (processor.parametersNA.state.getProperty (qvstate::kPresetProperty).toString(),
               "/restored/Restored.preset");
}
} // namespace
