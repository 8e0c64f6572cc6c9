// The processor towards its host: construction, folders, bus layouts, routing through the work
// buffer in both precisions.
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

namespace
{
using Set = juce::AudioChannelSet;

// The product folder must be absent before construction, so each directory check below shows that
// the constructor created it. All of the expected paths are children of the folder named by
// XDG_CONFIG_HOME.
TEST (Processor, ConstructionLoadsDefaultAndMakesItsFolders)
{
    ASSERT_FALSE (kProductFolder.exists());
    PluginProcessor processor;
    EXPECT_EQ (processor.getName(), "Ostrivo");
    // Before prepareToPlay the layout mode is 6, the same value the BusLayouts table expects for
    // every rejected layout. The work buffer also has no channels yet.
    EXPECT_EQ (processor.layoutMode, 6);
    EXPECT_EQ (processor.workBuffer.getNumChannels(), 0);
    EXPECT_TRUE (processor.presetManager.hasLoaded);
    EXPECT_TRUE (processor.presetManager.isFactoryPreset);
    EXPECT_EQ (juce::File (processor.presetManager.getCurrentPreset()).getFileName(),
               "Default.preset");
    // Loading the default preset leaves the non-automatable tree's selected_band_idx at 2.
    EXPECT_EQ (processor.parametersNA.getRawParameterValue ("selected_band_idx")->load(), 2.0f);

    const auto config =
        juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
    EXPECT_TRUE (kProductFolder.isDirectory());
    EXPECT_EQ (kProductFolder.getFullPathName(),
               config.getChildFile ("Audio/Presets/Tessmar/Ostrivo").getFullPathName());
    // A UI properties object exists, but nothing has been written to its file yet.
    EXPECT_FALSE (kUIFile.exists());
    EXPECT_NE (processor.uiPropertiesFile, nullptr);
    EXPECT_EQ (processor.settings->presetFolder.getFullPathName(),
               config.getChildFile ("Tessmar/Ostrivo/Presets").getFullPathName());
    EXPECT_TRUE (processor.settings->presetFolder.isDirectory());
    EXPECT_EQ (processor.settings->userSettings->getFile().getFullPathName(),
               config.getChildFile ("Tessmar/Ostrivo/Ostrivo.settings").getFullPathName());
    EXPECT_EQ (kSharedSettingsFolder.getFullPathName(),
               config.getChildFile ("Audio/Presets/Tessmar/Shared Settings").getFullPathName());
}

// A plain file sits where the product folder should be. Construction still loads the preset, but
// no UI properties object is made.
TEST (Processor, WorksWhenItsProductFolderIsAFile)
{
    ASSERT_TRUE (kProductFolder.getParentDirectory().createDirectory());
    ASSERT_TRUE (kProductFolder.replaceWithText ("in the way"));
    PluginProcessor processor;
    EXPECT_EQ (processor.uiPropertiesFile, nullptr);
    EXPECT_TRUE (processor.presetManager.hasLoaded);
}

TEST (Processor, InstancesShareOneSettingsObjectWhileAnyLives)
{
    // The weak pointer watches the shared settings without keeping them alive, so it can show when
    // the last owner has gone.
    std::weak_ptr<ApplicationSettings> first;
    {
        PluginProcessor a;
        PluginProcessor b;
        EXPECT_EQ (a.settings, b.settings);
        // One write through instance a is read back through instance b, which shows that both
        // point at one object rather than at copies.
        a.settings->userSettings->setValue ("tip", true);
        EXPECT_TRUE (b.settings->userSettings->getBoolValue ("tip"));
        first = a.settings;
    }
    // Both processors went out of scope at the closing brace, so the shared settings were released
    // with the last one.
    EXPECT_TRUE (first.expired());
    // the settings were saved when the object went, and a new one reads them back
    PluginProcessor c;
    EXPECT_TRUE (c.settings->userSettings->getBoolValue ("tip"));
}

struct LayoutCase
{
    Set mainIn, side, mainOut;
    bool accepted;
    // This is the expected layoutMode after prepareToPlay, and it is only checked for accepted
    // layouts. Rejected rows carry 6 only to fill the field.
    int mode;
};

// googletest calls this to print a parameter in failure messages, for example "Mono + side none ->
// Stereo".
void PrintTo (const LayoutCase& c, std::ostream* os)
{
    const auto name = [] (const Set& set)
    { return set.isDisabled() ? juce::String ("none") : set.getDescription(); };
    *os << name (c.mainIn) << " + side " << name (c.side) << " -> " << name (c.mainOut);
}

class BusLayouts : public testing::TestWithParam<LayoutCase>
{
};

TEST_P (BusLayouts, AcceptsAndMapsAsThePluginDefines)
{
    const auto& c = GetParam();
    PluginProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses = { c.mainIn, c.side };
    layout.outputBuses = { c.mainOut };
    // The support check is asked first. The mode is compared only after setBusesLayout and
    // prepareToPlay, which is where the test expects it to be derived.
    EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted);
    if (c.accepted)
    {
        ASSERT_TRUE (processor.setBusesLayout (layout));
        processor.prepareToPlay (48000.0, 256);
        EXPECT_EQ (processor.layoutMode, c.mode);
    }
}

// The accepted rows follow one rule: 3 for a stereo main bus (0 for mono), plus 0, 1 or 2 for a
// disabled, mono or stereo side chain. For example, stereo main with a mono side chain gives 3 + 1
// = 4. Every rejected row either has different input and output widths, a side chain that is
// neither mono nor stereo, a main bus that is neither, or no buses at all.
INSTANTIATE_TEST_SUITE_P (
    Processor, BusLayouts,
    testing::Values (LayoutCase{ Set::mono(), Set::disabled(), Set::mono(), true, 0 },
                     LayoutCase{ Set::mono(), Set::mono(), Set::mono(), true, 1 },
                     LayoutCase{ Set::mono(), Set::stereo(), Set::mono(), true, 2 },
                     LayoutCase{ Set::stereo(), Set::disabled(), Set::stereo(), true, 3 },
                     LayoutCase{ Set::stereo(), Set::mono(), Set::stereo(), true, 4 },
                     LayoutCase{ Set::stereo(), Set::stereo(), Set::stereo(), true, 5 },
                     LayoutCase{ Set::mono(), Set::disabled(), Set::stereo(), false, 6 },
                     LayoutCase{ Set::stereo(), Set::stereo(), Set::mono(), false, 6 },
                     LayoutCase{ Set::stereo(), Set::createLCR(), Set::stereo(), false, 6 },
                     LayoutCase{ Set::stereo(), Set::discreteChannels (1), Set::stereo(), false,
                                 6 },
                     LayoutCase{ Set::createLCR(), Set::disabled(), Set::createLCR(), false, 6 },
                     LayoutCase{ Set::disabled(), Set::disabled(), Set::disabled(), false, 6 }));

// A layout with only one input bus is handled like a disabled side chain. layoutModeFor tells a
// one-channel discrete set apart from mono and gives it 6.
TEST (Processor, LayoutWithoutSideChainBusCountsAsDisabled)
{
    PluginProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses = { Set::stereo() };
    layout.outputBuses = { Set::stereo() };
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout));
    EXPECT_EQ (PluginProcessor::layoutModeFor (Set::stereo(), Set::disabled()), 3);
    EXPECT_EQ (PluginProcessor::layoutModeFor (Set::mono(), Set::disabled()), 0);
    EXPECT_EQ (PluginProcessor::layoutModeFor (Set::discreteChannels (1), Set::disabled()), 6);
}

/** A processor prepared for one layout mode, and a host buffer with a distinct ramp per channel. */
template <typename Sample>
struct Routed
{
    PluginProcessor processor;
    juce::AudioBuffer<Sample> buffer;
    juce::MidiBuffer midi;

    Routed (Set main, Set side, int blockSize, int hostSamples)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = { main, side };
        layout.outputBuses = { main };
        // EXPECT rather than ASSERT, because googletest's fatal assertions cannot return from a
        // constructor.
        EXPECT_TRUE (processor.setBusesLayout (layout));
        // The engine passes audio exactly and undelayed: effect off, no lookahead, zero latency;
        // with the side chain on it leaves the side-chain channels as they came.
        for (const auto& [id, value] : { std::pair{ "effect_on", 0.0f },
                                         { "zero_latency", 1.0f },
                                         { "dyn_lookahead", 0.0f },
                                         { "side_chain", 1.0f } })
        {
            // setValueNotifyingHost takes a normalised value, so the plain value is converted
            // through the parameter's own range first.
            auto* p = processor.parameters.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (value));
        }
        processor.prepareToPlay (48000.0, blockSize);
        // The host buffer holds the main channels first, then the side-chain channels, in bus
        // order.
        buffer.setSize (main.size() + side.size(), hostSamples);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < hostSamples; ++i)
                buffer.setSample (ch, i, Sample (signal (ch, i)));
    }

    // Each channel starts 0.125 higher than the one before, and samples rise by 1e-4 each, so
    // values never collide across channels within 1000 samples. For example, channel 2 at sample
    // 960 is 0.375 + 0.096 = 0.471.
    static double signal (int channel, int i) { return 0.125 * (channel + 1) + 1e-4 * i; }
};

struct RouteCase
{
    Set main, side;
    // For each of the four work-buffer channels, this is the host channel expected to have been
    // copied into it. For example, {0, 1, 2, 2} means a mono side chain in host channel 2 fills
    // both side slots.
    std::array<int, 4> workFromHost;
};

// This builds names such as "mainStereoSideMono". They must stay letters only, because googletest
// takes them as test name suffixes.
std::string routeName (const RouteCase& c)
{
    const auto width = [] (const Set& set) { return set.size() == 1 ? "Mono" : "Stereo"; };
    return std::string ("main") + width (c.main) + (c.side.isDisabled() ? "" : "Side")
           + (c.side.isDisabled() ? "" : width (c.side));
}

void PrintTo (const RouteCase& c, std::ostream* os)
{
    *os << routeName (c);
}

class Routing : public testing::TestWithParam<RouteCase>
{
};

template <typename Sample>
void expectRouting (const RouteCase& c)
{
    Routed<Sample> r (c.main, c.side, 64, 64);
    // The copy keeps the host input, so the in-place output can be compared sample by sample.
    const auto input = juce::AudioBuffer<Sample> (r.buffer);
    r.processor.processBlock (r.buffer, r.midi);

    // Until the engine changes the sound, the main channels come back as they went in.
    for (int ch = 0; ch < r.buffer.getNumChannels(); ++ch)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (r.buffer.getSample (ch, i), input.getSample (ch, i));

    // In double precision with stereo main and stereo side, the test expects the work buffer to
    // stay all zero. That case is not copied through it.
    const bool direct = std::is_same_v<Sample, double> && r.processor.layoutMode == 5;
    for (int work = 0; work < 4; ++work)
        for (int i = 0; i < 64; ++i)
        {
            // The ramp is rounded through Sample before widening, so float cases compare against
            // exactly what the host buffer held.
            const double expectedSample =
                direct
                    ? 0.0
                    : double (Sample (Routed<Sample>::signal (c.workFromHost[size_t (work)], i)));
            ASSERT_EQ (r.processor.workBuffer.getSample (work, i), expectedSample) << work;
        }
}

TEST_P (Routing, FillsTheWorkBufferInBothPrecisions)
{
    expectRouting<float> (GetParam());
    expectRouting<double> (GetParam());
}

INSTANTIATE_TEST_SUITE_P (
    Processor, Routing,
    testing::Values (RouteCase{ Set::mono(), Set::disabled(), { 0, 0, 0, 0 } },
                     RouteCase{ Set::mono(), Set::mono(), { 0, 0, 1, 1 } },
                     RouteCase{ Set::mono(), Set::stereo(), { 0, 0, 1, 2 } },
                     RouteCase{ Set::stereo(), Set::disabled(), { 0, 1, 0, 1 } },
                     RouteCase{ Set::stereo(), Set::mono(), { 0, 1, 2, 2 } },
                     RouteCase{ Set::stereo(), Set::stereo(), { 0, 1, 2, 3 } }),
    [] (const testing::TestParamInfo<RouteCase>& p) { return routeName (p.param); });

// With 64 prepared and 1000 given, there are 15 full pieces (960 samples) and a 40-sample tail.
// The work buffer ends sized 40, and its channel 2 starts at host sample 960.
TEST (Processor, BlocksLongerThanPreparedAreProcessedInPieces)
{
    Routed<float> r (Set::stereo(), Set::stereo(), 64, 1000);
    const auto input = juce::AudioBuffer<float> (r.buffer);
    r.processor.processBlock (r.buffer, r.midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (r.buffer.getSample (ch, i), input.getSample (ch, i));
    // the last piece is the tail of the block
    EXPECT_EQ (r.processor.workBuffer.getNumSamples(), 1000 % 64);
    EXPECT_EQ (r.processor.workBuffer.getSample (2, 0), float (Routed<float>::signal (2, 960)));
}

// This stereo plus stereo layout needs four channels. A two-channel buffer is neither changed nor
// copied, so the work buffer stays zero.
TEST (Processor, BufferWithTooFewChannelsPassesUntouched)
{
    Routed<double> r (Set::stereo(), Set::stereo(), 64, 64);
    juce::AudioBuffer<double> twoChannels (2, 64);
    twoChannels.clear();
    twoChannels.setSample (0, 3, 0.5);
    r.processor.processBlock (twoChannels, r.midi);
    EXPECT_EQ (twoChannels.getSample (0, 3), 0.5);
    EXPECT_EQ (r.processor.workBuffer.getSample (0, 3), 0.0);
}

TEST (Processor, UnpreparedProcessorAndBypassLeaveAudioUntouched)
{
    PluginProcessor processor;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (4, 32);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < 32; ++i)
            buffer.setSample (ch, i, float (ch + i));
    const juce::AudioBuffer<float> input (buffer);

    // Unprepared, the processor is still in mode 6, so the block must come back unchanged.
    processor.processBlock (buffer, midi); // layout mode 6 before preparation
    processor.prepareToPlay (44100.0, 32);
    processor.processBlockBypassed (buffer, midi);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));
}

// The bypass delay records the processed blocks when a bypass begins, from the engine's dry line.
// Beside the recording made block by block, every output is the same to the bit: mono and stereo,
// both precisions, bypasses shorter and longer than the latency after processed stretches shorter
// and longer than the delay's ring, host blocks longer than the prepared one, the latency moving.
TEST (Processor, BypassRecordedWhenItBeginsAsBlockByBlock)
{
    // The first argument only carries the sample type. The third argument selects which bypass
    // recording is used, and the two results must match.
    const auto render = [] (auto sample, Set main, bool whenItBegins)
    {
        using Sample = decltype (sample);
        PluginProcessor processor;
        processor.recordsBypassWhenItBegins = whenItBegins;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = { main, Set::stereo() };
        layout.outputBuses = { main };
        EXPECT_TRUE (processor.setBusesLayout (layout));
        processor.prepareToPlay (48000.0, 256);
        juce::MidiBuffer midi;
        // A fixed seed gives both renders of a pair the same input blocks.
        juce::Random random (3);
        const int channels = main.size() + 2;
        // Host blocks: length, bypassed; the lookahead moves (and with it the latency) halfway.
        const std::pair<int, bool> blocks[]{ { 256, false },  { 256, true }, { 100, false },
                                             { 37, true },    { 600, true }, { 256, false },
                                             { 3000, false }, { 5, true },   { 256, true },
                                             { 700, false },  { 256, true }, { 256, false } };
        std::vector<Sample> output;
        int index = 0;
        for (const auto& [length, bypassed] : blocks)
        {
            // The index is incremented before the check, so the seventh block (3000 samples) is
            // the first to run with a lookahead of 3.
            if (++index == 7)
            {
                auto* lookahead = processor.parameters.getParameter ("dyn_lookahead");
                lookahead->setValueNotifyingHost (lookahead->convertTo0to1 (3.0f));
            }
            // The latency report, which the message thread would deliver.
            processor.controller.handleAsyncUpdate();
            juce::AudioBuffer<Sample> block (channels, length);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < length; ++i)
                    block.setSample (ch, i, Sample (random.nextDouble() - 0.5));
            if (bypassed)
                processor.processBlockBypassed (block, midi);
            else
                processor.processBlock (block, midi);
            // Only the main output channels are collected; the side-chain channels are not part of
            // the comparison.
            for (int ch = 0; ch < main.size(); ++ch)
                output.insert (output.end(), block.getReadPointer (ch),
                               block.getReadPointer (ch) + length);
        }
        return output;
    };
    for (const auto& main : { Set::mono(), Set::stereo() })
    {
        EXPECT_EQ (render (0.0f, main, true), render (0.0f, main, false)) << main.getDescription();
        EXPECT_EQ (render (0.0, main, true), render (0.0, main, false)) << main.getDescription();
    }
}

TEST (Processor, EmptyBlockLeavesTheFloatingPointModeAsItWas)
{
    Routed<float> r (Set::stereo(), Set::stereo(), 64, 0);
    // This reads the SSE control register, which holds the rounding and denormal flags. Processing
    // an empty block must leave it exactly as it was.
    const auto before = _mm_getcsr();
    r.processor.processBlock (r.buffer, r.midi);
    EXPECT_EQ (_mm_getcsr(), before);
}
} // namespace
