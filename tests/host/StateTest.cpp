// Through a host: the state of one instance restored into another, corrupt chunks, the preset
// and folders that a new instance starts with, and the bus layouts a host may ask for.
#include "HostedPlugin.h"
#include "support/MessagePump.h"
#include "support/StateChunks.h"

#include <gtest/gtest.h>

#include <cstring>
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

/** A component state as the framework's wrapper writes it: the plug-in's chunk, then the wrapper's
    trailer (an 8-byte zero, its private data, the private data's size in 8 little-endian bytes,
    and "JUCEPrivateData"). */
struct WrapperState
{
    static constexpr size_t kFixedTrailerBytes = 8 + 8 + 15;

    juce::MemoryBlock chunk, privateData;

    static WrapperState of (const juce::MemoryBlock& component)
    {
        const auto* bytes = static_cast<const char*> (component.getData());
        const size_t chunkBytes = 9 + juce::ByteOrder::littleEndianInt (bytes + 4);
        const auto privateBytes = component.getSize() - chunkBytes - kFixedTrailerBytes;
        return { { bytes, chunkBytes }, { bytes + chunkBytes + 8, privateBytes } };
    }

    size_t totalBytes() const
    {
        return chunk.getSize() + privateData.getSize() + kFixedTrailerBytes;
    }

    /** With the private data's size field as given. */
    juce::MemoryBlock withSizeField (juce::uint64 size) const { return with (privateData, size); }

    /** With other private data, its size field telling its size. */
    juce::MemoryBlock withPrivateData (const juce::MemoryBlock& data) const
    {
        return with (data, data.getSize());
    }

private:
    juce::MemoryBlock with (const juce::MemoryBlock& data, juce::uint64 size) const
    {
        juce::MemoryOutputStream out;
        out.write (chunk.getData(), chunk.getSize());
        out.writeInt64 (0);
        out.write (data.getData(), data.getSize());
        out.writeInt64 (juce::int64 (size));
        out << "JUCEPrivateData";
        return out.getMemoryBlock();
    }
};

/** Restores of one instance from its own state with the chunk and the trailer made by the test.
    Each case starts from the state named "start" with the host's bypass off; what the instance
    then holds is read back from its own next state: the preset that its chunk names (which only a
    restored chunk changes, while the values a host shows may follow a restore a little later) and
    the bypass in the wrapper's private data. */
struct Restores
{
    std::unique_ptr<juce::AudioPluginInstance> plugin = load();
    juce::MemoryBlock hostState;
    WrapperState bypassOn, bypassOff;

    Restores()
    {
        if (plugin == nullptr)
            return;
        randomise (*plugin, 5);
        plugin->getBypassParameter()->setValueNotifyingHost (1.0f);
        plugin->getStateInformation (hostState);
        bypassOn = WrapperState::of (componentState (hostState));
        plugin->getBypassParameter()->setValueNotifyingHost (0.0f);
        bypassOff = now();
    }

    WrapperState now() const
    {
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        return WrapperState::of (componentState (state));
    }

    /** The parts with the chunk's preset set to the name. */
    static WrapperState naming (WrapperState parts, const juce::String& name)
    {
        const auto text = testsupport::textOfChunk (parts.chunk);
        const auto at = text.indexOf ("Preset=\"") + 8;
        parts.chunk = testsupport::chunkOf (text.substring (0, at) + name
                                            + text.substring (text.indexOfChar (at, '"')));
        return parts;
    }

    /** From the state named "start", a restore of this component state. */
    void restoreFromStart (const juce::MemoryBlock& component) const
    {
        for (const auto& c :
             { naming (bypassOff, "start").withSizeField (bypassOff.privateData.getSize()),
               component })
        {
            const auto state = withComponentState (hostState, c);
            plugin->setStateInformation (state.getData(), int (state.getSize()));
        }
    }

    /** The preset that the chunk now holds. */
    juce::String presetNow() const
    {
        return testsupport::textOfChunk (now().chunk)
            .fromFirstOccurrenceOf ("Preset=\"", false, false)
            .upToFirstOccurrenceOf ("\"", false, false);
    }

    bool bypassedNow() const { return now().privateData == bypassOn.privateData; }
};

// The size in the wrapper's trailer comes from the project file: a size that does not fit in
// front of it (huge, negative, one byte too many) must neither crash the host nor reach the
// plug-in; a size that fits restores as before.
TEST (HostState, ATrailerSizeThatDoesNotFitChangesNothing)
{
    Restores r;
    ASSERT_NE (r.plugin, nullptr);
    ASSERT_TRUE (r.bypassOn.privateData.toString().startsWith ("JUCEPrivateData"));
    ASSERT_NE (r.bypassOn.privateData, r.bypassOff.privateData);
    const auto parts = Restores::naming (r.bypassOn, "restored");
    const auto own = juce::uint64 (parts.privateData.getSize());
    const auto room = juce::uint64 (parts.totalBytes() - WrapperState::kFixedTrailerBytes);
    struct Case
    {
        const char* what;
        juce::uint64 size;
        bool restores;
    };
    const Case cases[]{
        { "2^63 + 1", (juce::uint64 (1) << 63) + 1, false },
        { "-16 MiB", juce::uint64 (-(juce::int64 (16) << 20)), false },
        { "-1000", juce::uint64 (juce::int64 (-1000)), false },
        { "-1", ~juce::uint64 (0), false },
        { "2^32 + its own", (juce::uint64 (1) << 32) + own, false },
        { "the whole state", parts.totalBytes(), false },
        { "one past the end", room + 1, false },
        { "all that fits (nothing left for the plug-in)", room, false },
        { "zero", 0, true },
        { "its own", own, true },
    };
    for (const auto& c : cases)
    {
        r.restoreFromStart (parts.withSizeField (c.size));
        EXPECT_EQ (r.presetNow(), c.restores ? "restored" : "start") << c.what;
        // Only the wrapper's own size reads its private data (the host bypass).
        EXPECT_EQ (r.bypassedNow(), c.size == own) << c.what;
    }
}

// A component state cut short anywhere in the trailer has no trailer the wrapper knows: the
// plug-in's chunk, whole in front of it, restores. (Cut right behind the identifier at the start
// of the private data, it ends as a trailer does, with the 8-byte zero as its size: the wrapper
// then hands over the chunk less 8 bytes, which restores nothing.)
TEST (HostState, AStateCutShortInItsTrailerRestoresItsChunk)
{
    Restores r;
    ASSERT_NE (r.plugin, nullptr);
    const auto parts = Restores::naming (r.bypassOn, "restored");
    const auto component = parts.withSizeField (parts.privateData.getSize());
    const auto looksLikeATrailer = parts.chunk.getSize() + 8 + 15;
    for (auto length = parts.chunk.getSize(); length < component.getSize(); ++length)
    {
        r.restoreFromStart ({ component.getData(), length });
        EXPECT_EQ (r.presetNow(), length == looksLikeATrailer ? "start" : "restored")
            << "cut to " << length;
        EXPECT_FALSE (r.bypassedNow()) << "cut to " << length;
    }
}

// Private data of the right size but not in the form the wrapper writes (a tree nested deeper
// than a stack holds, counts far beyond the data) is ignored: the chunk still restores and the
// host bypass stays as it was.
TEST (HostState, PrivateDataThatTheWrapperDidNotWriteIsIgnored)
{
    Restores r;
    ASSERT_NE (r.plugin, nullptr);
    const auto parts = Restores::naming (r.bypassOn, "restored");

    auto bytes = [] (std::initializer_list<int> values)
    {
        juce::MemoryOutputStream out;
        for (auto v : values)
            out.writeByte (char (v));
        return out.getMemoryBlock();
    };
    auto named = [&] (const char* type, const juce::MemoryBlock& rest)
    {
        juce::MemoryOutputStream out;
        out.write (type, std::strlen (type) + 1);
        out << rest;
        return out.getMemoryBlock();
    };
    // Each level a tree "a" without properties and with one child.
    juce::MemoryOutputStream deep;
    for (int i = 0; i < 300000; ++i)
        deep << named ("a", bytes ({ 0, 1, 1 }));
    deep << named ("a", bytes ({ 0, 0 }));

    const std::pair<const char*, juce::MemoryBlock> cases[]{
        { "nested 300,000 deep", deep.getMemoryBlock() },
        { "2^31 - 1 properties", named ("JUCEPrivateData", bytes ({ 4, 0xff, 0xff, 0xff, 0x7f })) },
        { "2^31 - 1 children",
          named ("JUCEPrivateData", bytes ({ 0, 4, 0xff, 0xff, 0xff, 0x7f })) },
    };
    for (const auto& [what, data] : cases)
    {
        r.restoreFromStart (parts.withPrivateData (data));
        EXPECT_EQ (r.presetNow(), "restored") << what;
        EXPECT_FALSE (r.bypassedNow()) << what;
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
