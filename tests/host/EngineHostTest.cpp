// The engine as a host sees it: the latency it reports against the delay it gives, host bypass,
// automation during playback, the dynamic link's follow-ups, times restored with the host's
// state, and clean output after a burst. The plug-in's deferred work (latency report, follow-ups,
// restores) runs on its own message thread in this process: results are polled for, while this
// (the host's message) thread runs its own loop, where the host takes a restart request such as a
// latency change.
#include "HostedPlugin.h"
#include "support/MessagePump.h"
#include "support/MovesWhilePlaying.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>

namespace
{
constexpr double kPi = 3.14159265358979323846;

double dB (double ratio)
{
    return 20.0 * std::log10 (ratio);
}

/** Pumps until done holds, within a generous limit: on a busy machine, and under Wine above all, a
    follow-up on the plug-in's message thread may take seconds. */
bool waitFor (const std::function<bool()>& done, int timeoutMs = 30000)
{
    return testsupport::pumpMessagesUntil (done, timeoutMs);
}

/** An instance with both inputs enabled, prepared for single precision. */
struct Hosted
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::MidiBuffer midi;
    double fs;
    int blockSize;

    explicit Hosted (double sampleRate, int block = 512)
        : fs (sampleRate)
        , blockSize (block)
    {
        juce::String error;
        plugin = host::instantiate (sampleRate, block, error);
        EXPECT_NE (plugin, nullptr) << error;
        if (plugin == nullptr)
            return;
        plugin->enableAllBuses();
        plugin->prepareToPlay (sampleRate, block);
    }

    ~Hosted()
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    juce::AudioProcessorParameter& param (const juce::String& name)
    {
        auto* p = host::parameterNamed (*plugin, name);
        EXPECT_NE (p, nullptr) << name;
        return *p;
    }

    /** Sets a parameter as the host's automation does, from its text ("1000", "Low Shelf"). */
    void set (const juce::String& name, const juce::String& text)
    {
        auto& p = param (name);
        p.setValueNotifyingHost (p.getValueForText (text));
    }

    float plain (const juce::String& name)
    {
        auto& p = param (name);
        return p.getText (p.getValue(), 64).getFloatValue();
    }

    int channels() const
    {
        return std::max (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    }

    /** Runs the buffer through in host blocks; the changes set before reach the plug-in with the
        first block. */
    void process (juce::AudioBuffer<float>& buffer, int from = 0, int to = -1,
                  bool bypassed = false)
    {
        to = to < 0 ? buffer.getNumSamples() : to;
        for (int start = from; start < to; start += blockSize)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(),
                                            buffer.getNumChannels(), start,
                                            std::min (blockSize, to - start));
            if (bypassed)
                plugin->processBlockBypassed (block, midi);
            else
                plugin->processBlock (block, midi);
        }
    }

    /** One block of silence: delivers parameter changes to the plug-in. */
    void deliver()
    {
        juce::AudioBuffer<float> block (channels(), blockSize);
        block.clear();
        process (block);
    }
};

juce::AudioBuffer<float> silence (int channels, int n)
{
    juce::AudioBuffer<float> b (channels, n);
    b.clear();
    return b;
}

void addTone (juce::AudioBuffer<float>& b, int ch, double freq, double fs, double amplitude,
              int from = 0)
{
    for (int i = from; i < b.getNumSamples(); ++i)
        b.getWritePointer (ch)[i] += float (amplitude * std::sin (2.0 * kPi * freq * i / fs));
}

/** Amplitude of the sinusoid at freq over [start, start + n), by least squares. */
double toneAmplitude (const juce::AudioBuffer<float>& b, int ch, double freq, double fs, int start,
                      int n)
{
    double ss = 0.0, cc = 0.0, sc = 0.0, xs = 0.0, xc = 0.0;
    for (int i = start; i < start + n; ++i)
    {
        const double s = std::sin (2.0 * kPi * freq * i / fs),
                     c = std::cos (2.0 * kPi * freq * i / fs);
        const double x = b.getSample (ch, i);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        xs += x * s;
        xc += x * c;
    }
    const double det = ss * cc - sc * sc;
    return std::hypot ((xs * cc - xc * sc) / det, (xc * ss - xs * sc) / det);
}

//==================================================================================================
struct LatencyCase
{
    double fs;
    const char* lookaheadMs;
    bool zeroLatency;
    int expected;
};

void PrintTo (const LatencyCase& c, std::ostream* os)
{
    *os << c.fs << " Hz, " << c.lookaheadMs << " ms" << (c.zeroLatency ? ", zero latency" : "");
}

class HostLatency : public testing::TestWithParam<LatencyCase>
{
};

TEST_P (HostLatency, HostHearsTheLatencyAndTheImpulseTakesThatLong)
{
    const auto& c = GetParam();
    Hosted h (c.fs);
    ASSERT_NE (h.plugin, nullptr);
    h.set ("Dynamic Lookahead", c.lookaheadMs);
    h.set ("Zero Latency", c.zeroLatency ? "ON" : "OFF");
    h.deliver();
    EXPECT_TRUE (waitFor ([&] { return h.plugin->getLatencySamples() == c.expected; }))
        << "reported " << h.plugin->getLatencySamples();

    auto buffer = silence (h.channels(), 4096);
    const auto input = juce::AudioBuffer<float> (buffer);
    buffer.setSample (0, 100, 1.0f);
    buffer.setSample (1, 100, 0.5f);
    h.process (buffer);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (buffer.getSample (ch, 100 + c.expected), ch == 0 ? 1.0f : 0.5f);
    EXPECT_EQ (buffer.getMagnitude (0, 0, 100 + c.expected), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Engine, HostLatency,
                          testing::Values (LatencyCase{ 48000.0, "10", false, 528 },
                                           LatencyCase{ 48000.0, "10", true, 480 },
                                           LatencyCase{ 44100.0, "10", false, 485 },
                                           LatencyCase{ 96000.0, "20", false, 2016 }),
                          [] (const testing::TestParamInfo<LatencyCase>& p)
                          {
                              return "fs" + std::to_string (int (p.param.fs)) + "_"
                                     + p.param.lookaheadMs + "ms"
                                     + (p.param.zeroLatency ? "_zeroLatency" : "");
                          });

TEST (HostBypass, DelaysByTheLatencyAndContinuesTheSignal)
{
    Hosted h (48000.0);
    ASSERT_NE (h.plugin, nullptr);
    h.deliver();
    ASSERT_TRUE (waitFor ([&] { return h.plugin->getLatencySamples() == 528; }));

    // "Default" bypasses every band: processed or bypassed, the output is the input 528 samples
    // later, and switching bypass on in the middle continues it seamlessly.
    auto buffer = silence (h.channels(), 48 * 512);
    juce::Random random (3);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
    const juce::AudioBuffer<float> input (buffer);
    h.process (buffer, 0, 20 * 512);
    h.process (buffer, 20 * 512, -1, true);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 528 + 512; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i - 528))
                << "channel " << ch << " sample " << i;
}

/** |H(j2 pi f)| in dB of the peak prototype with centre f0, gain and Q. */
double peakPrototypeDB (double f, double f0, double gainDB, double q)
{
    const double G = std::pow (10.0, gainDB / 20.0), w0 = 2.0 * kPi * f0;
    const std::complex<double> s (0.0, 2.0 * kPi * f);
    return dB (std::abs ((s * s + std::sqrt (G) / q * w0 * s + w0 * w0)
                         / (s * s + w0 / (q * std::sqrt (G)) * s + w0 * w0)));
}

TEST (HostAutomation, MovesTheBandWhilePlaying)
{
    Hosted h (48000.0);
    ASSERT_NE (h.plugin, nullptr);
    h.set ("Bypass03", "0");
    h.set ("Dynamic ON03", "0");
    h.set ("Freq03", "4000");
    h.set ("Gain03", "12");
    h.set ("Q03", "0.707");

    // One second per step: the frequency glides an octave per 100 ms.
    const int second = 48000, window = 4800;
    auto buffer = silence (h.channels(), 4 * second);
    addTone (buffer, 0, 1000.0, 48000.0, 0.1);
    addTone (buffer, 1, 1000.0, 48000.0, 0.1);
    auto gainAt = [&] (int step)
    {
        return dB (toneAmplitude (buffer, 0, 1000.0, 48000.0, (step + 1) * second - window, window)
                   / 0.1);
    };

    h.process (buffer, 0, second);
    h.set ("Freq03", "1000");
    h.process (buffer, second, 2 * second);
    h.set ("Gain03", "-6");
    h.process (buffer, 2 * second, 3 * second);
    h.set ("Q03", "4");
    h.set ("Freq03", "500");
    h.process (buffer, 3 * second, 4 * second);

    EXPECT_NEAR (gainAt (0), peakPrototypeDB (1000.0, 4000.0, 12.0, 0.707), 0.05);
    EXPECT_NEAR (gainAt (1), 12.0, 0.05);
    EXPECT_NEAR (gainAt (2), -6.0, 0.05);
    EXPECT_NEAR (gainAt (3), peakPrototypeDB (1000.0, 500.0, -6.0, 4.0), 0.05);
}

//==================================================================================================
struct LinkCase
{
    const char* name;
    const char* type;
    const char* freq;
    const char* q;
    double sideFreq, sideQ;
};

void PrintTo (const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class DynamicLink : public testing::TestWithParam<LinkCase>
{
};

TEST_P (DynamicLink, DetectionFilterFollowsTheBand)
{
    const auto& c = GetParam();
    Hosted h (48000.0);
    ASSERT_NE (h.plugin, nullptr);
    h.set ("Dynamic Link02", "1");
    h.set ("Type02", c.type);
    h.set ("Freq02", c.freq);
    h.set ("Q02", c.q);
    h.deliver();

    // Side Freq snaps to 0.1 Hz, Side Q to 0.001.
    const bool followed = waitFor (
        [&]
        {
            return std::abs (h.plain ("Side Freq02") - c.sideFreq) <= 0.06
                   && std::abs (h.plain ("Side Q02") - c.sideQ) <= 0.0006;
        });
    EXPECT_TRUE (followed) << h.plain ("Side Freq02") << " Hz, Q " << h.plain ("Side Q02");
}

// Shelves and passes listen to the octaves they shape: from 1 Hz to f (low shelf, high pass) or
// from f to half the sample rate (high shelf, low pass), centred geometrically, with the Q of that
// bandwidth; a peak listens where it acts.
INSTANTIATE_TEST_SUITE_P (
    Engine, DynamicLink,
    testing::Values (LinkCase{ "lowShelf1kHz", "Low Shelf", "1000", "0.707", 31.6, 0.032 },
                     LinkCase{ "lowShelf100Hz", "Low Shelf", "100", "0.707", 10.0, 0.101 },
                     LinkCase{ "lowShelf20HzClamped", "Low Shelf", "20", "0.707", 10.0, 0.235 },
                     LinkCase{ "lowPass1kHz", "Low Pass", "1000", "0.707", 4899.0, 0.213 },
                     LinkCase{ "peak", "Peak", "2500", "2", 2500.0, 2.0 }),
    [] (const testing::TestParamInfo<LinkCase>& p) { return p.param.name; });

//==================================================================================================
TEST (HostState, RestoredTimesStayWhenAutomaticTimesWereOn)
{
    juce::MemoryBlock state;
    {
        Hosted source (48000.0);
        ASSERT_NE (source.plugin, nullptr);
        source.set ("Attack03", "37");
        source.set ("Release03", "420");
        source.deliver();
        source.plugin->getStateInformation (state);
    }

    Hosted h (48000.0);
    ASSERT_NE (h.plugin, nullptr);
    h.set ("Attack03", "777");
    h.set ("Release03", "3210");
    h.set ("Auto Attack03", "AUTO");
    h.set ("Auto Release03", "AUTO");
    h.deliver();
    h.set ("Auto Attack03", "DIRECT"); // the manual times would come back 20 ms later
    h.set ("Auto Release03", "DIRECT");
    h.deliver();
    h.plugin->setStateInformation (state.getData(), int (state.getSize()));

    juce::Thread::sleep (100);
    EXPECT_NEAR (h.plain ("Attack03"), 37.0f, 0.05f);
    EXPECT_NEAR (h.plain ("Release03"), 420.0f, 0.05f);
}

/** The plain value that the plug-in's saved state holds for a parameter of its automatable
    tree, as text. */
juce::String savedValue (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    const auto component = host::componentState (hostState);
    auto document =
        juce::AudioProcessor::getXmlFromBinary (component.getData(), int (component.getSize()));
    if (document != nullptr)
        if (auto* tree = document->getChildByName ("OstrivoParameters"))
            if (auto* entry = tree->getChildByAttribute ("id", id))
                return entry->getStringAttribute ("value");
    return {};
}

// The host sets every parameter to the bottom of its range and back again by turns, from its
// message thread while the audio plays (as a host's generic editor does): the output must be what
// the same moves give between blocks, not a burst.
TEST (HostAutomation, EveryParameterMovedWhileAudioPlaysAsBetweenBlocks)
{
    const auto play = [] (bool fromMessageThread)
    {
        Hosted h (48000.0, 64);
        if (h.plugin == nullptr)
            return testsupport::PlayedPeak{ 0.0, false };
        testsupport::PluginEnds ends (testsupport::PluginEnds::Kind::parameters, *h.plugin,
                                      host::productParameters (*h.plugin));
        return testsupport::playWhileMoving (*h.plugin, ends, fromMessageThread, 40, 64, 10,
                                             [] (const std::function<bool()>& done)
                                             { return waitFor (done, 600000); });
    };
    const auto betweenBlocks = play (false);
    const auto fromMessageThread = play (true);
    ASSERT_TRUE (betweenBlocks.finite);
    EXPECT_TRUE (fromMessageThread.finite);
    // Within 1 dB.
    EXPECT_LE (fromMessageThread.peak, betweenBlocks.peak * 1.1220184543019633)
        << "between blocks: " << betweenBlocks.peak;
}

// A host whose automation sends a value that is not a number: the parameter keeps its value and
// the output stays a signal.
TEST (HostAutomation, ANormalisedValueThatIsNotANumberIsIgnored)
{
    struct Case
    {
        const char* name;
        const char* id;
        const char* legal;
    };
    const Case cases[]{ { "Gain03", "gain03", "6" },
                        { "Scale", "scale", "50" },
                        { "Output Gain", "output_gain", "-3" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Hosted h (48000.0);
        ASSERT_NE (h.plugin, nullptr);
        h.set ("Bypass03", "0");
        h.set ("Freq03", "1000");
        h.set (c.name, c.legal);
        h.deliver();
        ASSERT_TRUE (waitFor (
            [&]
            {
                return savedValue (*h.plugin, c.id).getFloatValue()
                       == juce::String (c.legal).getFloatValue();
            }));
        const auto before = savedValue (*h.plugin, c.id);

        // Through the edit controller and with the next block, as a host sends a change.
        h.param (c.name).setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        h.deliver();
        testsupport::pumpMessagesFor (200);

        auto buffer = silence (h.channels(), 48000);
        for (int ch = 0; ch < 2; ++ch)
            addTone (buffer, ch, 1000.0, 48000.0, 0.25);
        h.process (buffer);
        bool finite = true;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                finite = finite && std::isfinite (buffer.getSample (ch, i));
        EXPECT_TRUE (finite);
        EXPECT_GT (buffer.getMagnitude (0, 24000, 24000), 0.01f);
        EXPECT_EQ (savedValue (*h.plugin, c.id), before);
    }
}

TEST (HostSilence, NoNaNInfOrDenormalsAfterABurst)
{
    for (const char* structure : { "Serial", "Parallel" })
    {
        SCOPED_TRACE (structure);
        Hosted h (44100.0, 256);
        ASSERT_NE (h.plugin, nullptr);
        // Every band dynamic and busy, steep and narrow ones among them, on every routing.
        const char* types[]{ "Peak", "Low Shelf", "High Shelf", "Low Pass", "High Pass" };
        const char* slopes[]{ "12 dB/oct", "48 dB/oct", "96 dB/oct" };
        for (int b = 0; b < 8; ++b)
        {
            const auto suffix = "0" + juce::String (b);
            h.set ("Bypass" + suffix, "0");
            h.set ("Type" + suffix, types[b % 5]);
            h.set ("Slope" + suffix, slopes[b % 3]);
            h.set ("Freq" + suffix, juce::String (30 * (b + 1) * (b + 1)));
            h.set ("Gain" + suffix, b % 2 == 0 ? "18" : "-18");
            h.set ("Q" + suffix, b % 2 == 0 ? "8" : "0.3");
            h.set ("Threshold (dB)" + suffix, "-50");
            h.set ("LRType" + suffix, juce::String (b % 5));
        }
        h.set ("Filter Structure", structure);

        // Half a second of full-scale noise, then silence.
        auto buffer = silence (h.channels(), 44100 * 3);
        juce::Random random (9);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < 22050; ++i)
                buffer.setSample (ch, i, 2.0f * random.nextFloat() - 1.0f);
        h.process (buffer);

        EXPECT_GT (buffer.getMagnitude (0, 0, 22050), 0.0f);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float x = buffer.getSample (ch, i);
                ASSERT_TRUE (std::isfinite (x)) << "channel " << ch << " sample " << i;
                ASSERT_NE (std::fpclassify (x), FP_SUBNORMAL)
                    << "channel " << ch << " sample " << i;
            }
    }
}
} // namespace
