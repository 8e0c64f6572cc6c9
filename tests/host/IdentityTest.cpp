// What a host sees of the bundle: identity, buses, the parameter list, silence in and out.
#include "HostedPlugin.h"
#include "support/ExpectedLayouts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Scans only, with no instance. The category is checked for both words anywhere in its text, not
// for its exact form.
TEST (Identity, ScanReportsVendorNameVersionAndCategory)
{
    auto description = host::describe();
    ASSERT_NE (description, nullptr) << host::bundlePath();
    EXPECT_EQ (description->name, "Ostrivo");
    EXPECT_EQ (description->manufacturerName, "Tessmar");
    EXPECT_EQ (description->version, "1.0.3");
    EXPECT_EQ (description->pluginFormatName, "VST3");
    EXPECT_TRUE (description->category.contains ("Fx"));
    EXPECT_TRUE (description->category.contains ("EQ"));
    EXPECT_FALSE (description->isInstrument);
}

// The counts are asserted first so that the getBus calls below never index a bus that is not
// there.
TEST (Identity, BusesAreInputAuxAndOutput)
{
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    EXPECT_EQ (plugin->getName(), "Ostrivo");
    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Aux");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
}

// The product parameters must match the expected table one for one. The full list is that plus the
// bypass, and getLast shows the bypass comes last.
TEST (Identity, HostSeesThe283ProductParametersInOrderThenTheBypass)
{
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto params = host::productParameters (*plugin);
    const auto table = expected::automatable();
    // An ASSERT, because the loop below indexes the table by the parameter indices and needs equal
    // sizes.
    ASSERT_EQ (params.size(), int (table.size()));
    ASSERT_EQ (plugin->getParameters().size(), 284);
    ASSERT_NE (plugin->getBypassParameter(), nullptr);
    EXPECT_EQ (plugin->getParameters().getLast(), plugin->getBypassParameter());

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& e = table[size_t (i)];
        SCOPED_TRACE (e.id);
        EXPECT_EQ (params[i]->getName (1024), juce::String (e.name));
        EXPECT_EQ (params[i]->getLabel(), juce::String (e.label));
        // Defaults are compared within 2e-5 in normalised units, which allows for float rounding
        // in the table.
        EXPECT_NEAR (params[i]->getDefaultValue(), e.normalisedDefault, 2e-5);
        EXPECT_EQ (params[i]->isAutomatable(), e.automatable);
    }
}

// Each case looks a parameter up by display name and compares getText at a normalised value. For
// example, Output Gain reads 0.0 at 0.5 and 0.1 at 0.503.
TEST (Identity, ValueTextsAreTheFrameworkDefaults)
{
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    struct Text
    {
        const char* name;
        float normalised;
        const char* text;
    };
    const Text cases[]{
        { "Output Gain", 0.5f, "0.0" },        { "Output Gain", 0.503f, "0.1" },
        { "Freq00", 0.5f, "1000.0000000" },    { "Type03", 0.25f, "Low Shelf" },
        { "Slope01", 1.0f, "96 dB/oct" },      { "Mix", 1.0f, "1.00" },
        { "Threshold (dB)05", 0.0f, "-50.0" },
    };
    for (const auto& c : cases)
    {
        auto* p = host::parameterNamed (*plugin, c.name);
        // Stops on an unknown name before p is dereferenced.
        ASSERT_NE (p, nullptr) << c.name;
        EXPECT_EQ (p->getText (c.normalised, 1024), juce::String (c.text)) << c.name;
    }
}

// Processes 50 cleared blocks of 4 channels by 512 samples. It checks every output sample in place
// for NaN, infinity and subnormals, and is templated so the float and double paths share the
// check.
template <typename Sample>
void expectSilenceStaysClean (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<Sample> buffer (4, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 50; ++block)
    {
        buffer.clear();
        plugin.processBlock (buffer, midi);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto x = buffer.getSample (ch, i);
                ASSERT_TRUE (std::isfinite (x));
                // In a helper, an ASSERT returns only from the helper, so the caller goes on to
                // releaseResources.
                ASSERT_FALSE (std::fpclassify (x) == FP_SUBNORMAL);
            }
    }
}

TEST (Identity, ProcessesSilenceWithoutNaNInfOrDenormals)
{
    juce::String error;
    auto plugin = host::instantiate (44100.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    // Four input channels and two outputs, matching the four-channel buffer the helper passes to
    // processBlock.
    plugin->setPlayConfigDetails (4, 2, 44100.0, 512);
    plugin->prepareToPlay (44100.0, 512);
    expectSilenceStaysClean<float> (*plugin);
    plugin->releaseResources();

    // Released first and prepared again after the switch, so the precision changes outside
    // playback. The ASSERT stops the test before requesting a precision the plug-in lacks.
    ASSERT_TRUE (plugin->supportsDoublePrecisionProcessing());
    plugin->setProcessingPrecision (juce::AudioProcessor::doublePrecision);
    plugin->prepareToPlay (44100.0, 512);
    expectSilenceStaysClean<double> (*plugin);
    plugin->releaseResources();
}
} // namespace
