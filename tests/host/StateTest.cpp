// Through a host: the state of one instance restored into another, corrupt chunks, the preset
// and folders that a new instance starts with, and the bus layouts a host may ask for.
#include "HostedPlugin.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
std::unique_ptr<juce::AudioPluginInstance> load()
{
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

juce::StringArray texts (juce::AudioPluginInstance& plugin)
{
    juce::StringArray all;
    for (auto* p : host::productParameters (plugin))
        all.add (p->getText (p->getValue(), 1024));
    return all;
}

/** Every parameter at a random value. Dynamic links and automatic times are then switched off,
    since they move other parameters asynchronously, and the host reads back what the plug-in
    settled on (some parameters move others: "Flux" sets knee, ratio and threshold offset). */
void randomise (juce::AudioPluginInstance& plugin, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (auto* p : host::productParameters (plugin))
        p->setValueNotifyingHost (unit (random));
    for (auto* p : host::productParameters (plugin))
    {
        const auto name = p->getName (64);
        if (name.startsWith ("Dynamic Link") || name.startsWith ("Auto "))
            p->setValueNotifyingHost (0.0f);
    }
    juce::Thread::sleep (200);
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    plugin.setStateInformation (state.getData(), int (state.getSize()));
}

using host::componentState;

/** The host's state block rebuilt around another component state. */
juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState,
                                      const juce::MemoryBlock& component)
{
    auto xml =
        juce::AudioProcessor::getXmlFromBinary (hostState.getData(), int (hostState.getSize()));
    auto* child = xml->getChildByName ("IComponent");
    child->deleteAllTextElements();
    child->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock rebuilt;
    juce::AudioProcessor::copyXmlToBinary (*xml, rebuilt);
    return rebuilt;
}

TEST (HostState, EveryParameterSurvivesSaveAndRestoreIntoAFreshInstance)
{
    auto source = load();
    ASSERT_NE (source, nullptr);
    randomise (*source, 42);

    juce::MemoryBlock saved;
    source->getStateInformation (saved);
    const auto expectedTexts = texts (*source);

    auto target = load();
    ASSERT_NE (target, nullptr);
    target->setStateInformation (saved.getData(), int (saved.getSize()));
    const auto restoredTexts = texts (*target);
    ASSERT_EQ (restoredTexts.size(), 283);
    for (int i = 0; i < restoredTexts.size(); ++i)
        EXPECT_EQ (restoredTexts[i], expectedTexts[i])
            << host::productParameters (*target)[i]->getName (64);

    // What the target saves is what the source saved.
    juce::MemoryBlock again;
    target->getStateInformation (again);
    const auto a = componentState (saved), b = componentState (again);
    ASSERT_GT (a.getSize(), 9u);
    const auto chunkLength =
        juce::ByteOrder::littleEndianInt (static_cast<const char*> (a.getData()) + 4);
    EXPECT_EQ (juce::String (static_cast<const char*> (a.getData()) + 8, chunkLength),
               juce::String (static_cast<const char*> (b.getData()) + 8, chunkLength));
}

// A host sets every parameter in index order and reads back what it shows; the plug-in's own
// follow-ups ("Flux" sets knee, threshold offset and ratio) must reach the host as well, so that
// what it shows is what the plug-in saves and what a fresh instance restores.
TEST (HostState, WhatTheHostShowsAfterSettingEveryParameterIsWhatARestoreShows)
{
    auto source = load();
    ASSERT_NE (source, nullptr);
    std::mt19937 random (42);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (auto* p : host::productParameters (*source))
        p->setValueNotifyingHost (unit (random));

    auto roundTrip = [&] (juce::AudioPluginInstance& target)
    {
        juce::MemoryBlock saved;
        source->getStateInformation (saved);
        target.setStateInformation (saved.getData(), int (saved.getSize()));
        return texts (target);
    };
    // The follow-ups have had their time once the host and a restore agree (checked now and
    // then: a round trip takes a while).
    {
        auto probe = load();
        ASSERT_NE (probe, nullptr);
        auto nextCheck = juce::Time::getMillisecondCounter() + 1500;
        testsupport::pumpMessagesUntil (
            [&]
            {
                if (juce::Time::getMillisecondCounter() < nextCheck)
                    return false;
                nextCheck = juce::Time::getMillisecondCounter() + 100;
                return roundTrip (*probe) == texts (*source);
            },
            15000);
    }

    const auto shown = texts (*source);
    auto target = load();
    ASSERT_NE (target, nullptr);
    const auto restored = roundTrip (*target);
    ASSERT_EQ (restored.size(), 283);
    for (int i = 0; i < restored.size(); ++i)
        EXPECT_EQ (restored[i], shown[i]) << host::productParameters (*target)[i]->getName (64);
}

TEST (HostState, ARestoredStateIsExactlyTheSavedOne)
{
    for (const unsigned seed : { 3u, 11u })
    {
        SCOPED_TRACE (seed);
        auto source = load();
        ASSERT_NE (source, nullptr);
        source->enableAllBuses();
        source->prepareToPlay (48000.0, 512);
        // A host's automation sets every parameter to any value inside its range (a choice
        // anywhere inside its step); the plug-in follows some changes up ("Flux", dynamic links,
        // manual times coming back). The automation sends its values again, as it does block
        // after block, and a block delivers them to the audio side and brings back to the host
        // what the plug-in changed there: what the host shows is then what the plug-in holds.
        std::vector<float> values;
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        for ([[maybe_unused]] auto* p : host::productParameters (*source))
            values.push_back (unit (random));
        for (int pass = 0; pass < 2; ++pass)
        {
            for (int i = 0; i < int (values.size()); ++i)
                host::productParameters (*source)[i]->setValueNotifyingHost (values[size_t (i)]);
            testsupport::pumpMessagesFor (300);
        }
        juce::AudioBuffer<float> block (
            std::max (source->getTotalNumInputChannels(), source->getTotalNumOutputChannels()),
            512);
        block.clear();
        juce::MidiBuffer midi;
        source->processBlock (block, midi);
        testsupport::pumpMessagesFor (300);

        juce::MemoryBlock saved;
        source->getStateInformation (saved);
        const auto expectedTexts = texts (*source);

        auto target = load();
        ASSERT_NE (target, nullptr);
        target->setStateInformation (saved.getData(), int (saved.getSize()));
        // Whatever the restore might have set off afterwards has its time too.
        testsupport::pumpMessagesFor (300);
        const auto restoredTexts = texts (*target);
        ASSERT_EQ (restoredTexts.size(), 283);
        for (int i = 0; i < restoredTexts.size(); ++i)
            EXPECT_EQ (restoredTexts[i], expectedTexts[i])
                << host::productParameters (*target)[i]->getName (64);
    }
}

TEST (HostState, CorruptChunksChangeNothing)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    randomise (*plugin, 7);
    juce::MemoryBlock good;
    plugin->getStateInformation (good);
    const auto before = texts (*plugin);
    const auto chunk = componentState (good);

    auto mutated = [&] (size_t offset, char byte, size_t keep)
    {
        juce::MemoryBlock copy (chunk.getData(), std::min (keep, chunk.getSize()));
        if (offset < copy.getSize())
            copy[offset] = byte;
        return copy;
    };
    const std::vector<std::pair<const char*, juce::MemoryBlock>> corrupt{
        { "eight bytes", mutated (99999, 0, 8) },
        { "wrong magic", mutated (0, 'W', chunk.getSize()) },
        { "zero length",
          [&]
          {
              auto c = mutated (99999, 0, chunk.getSize());
              std::memset (static_cast<char*> (c.getData()) + 4, 0, 4);
              return c;
          }() },
        { "broken xml", mutated (40, '<', chunk.getSize()) },
        { "truncated xml", mutated (99999, 0, chunk.getSize() / 2) },
    };
    for (const auto& [what, bytes] : corrupt)
    {
        const auto state = withComponentState (good, bytes);
        plugin->setStateInformation (state.getData(), int (state.getSize()));
        const auto after = texts (*plugin);
        for (int i = 0; i < before.size(); ++i)
            EXPECT_EQ (after[i], before[i])
                << what << " " << host::productParameters (*plugin)[i]->getName (64);
    }
}

TEST (HostState, NewInstanceHasLoadedDefaultAndMadeItsFolders)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    // "Default" sets every band's attack to 50 ms (the layout default is 100 ms)
    auto* attack = host::parameterNamed (*plugin, "Attack05");
    ASSERT_NE (attack, nullptr);
    EXPECT_EQ (attack->getText (attack->getValue(), 64), "50.0");

    const auto config = host::applicationDataFolder();
    EXPECT_TRUE (config.getChildFile ("Tessmar/Ostrivo/Presets").isDirectory());
    EXPECT_TRUE (config.getChildFile ("Audio/Presets/Tessmar/Ostrivo").isDirectory());
}

TEST (HostState, BusLayoutsTheHostMayAskFor)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set main, side;
        bool accepted;
    };
    const Case cases[]{
        { Set::stereo(), Set::stereo(), true },     { Set::stereo(), Set::mono(), true },
        { Set::stereo(), Set::disabled(), true },   { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), true },       { Set::mono(), Set::disabled(), true },
        { Set::createLCR(), Set::stereo(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = { c.main, c.side };
        layout.outputBuses = { c.main };
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted)
            << c.main.getDescription() << " + " << c.side.getDescription();
    }
    juce::AudioProcessor::BusesLayout monoInStereoOut;
    monoInStereoOut.inputBuses = { Set::mono(), Set::stereo() };
    monoInStereoOut.outputBuses = { Set::stereo() };
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (monoInStereoOut));
}
} // namespace
