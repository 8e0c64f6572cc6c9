#include "processor/PluginProcessor.h"

#include "params/ParamDefs.h"
#include "params/ParameterLayouts.h"
#include "processor/ParameterStateDocument.h"
#include "processor/UntrustedFile.h"

#include <algorithm>

namespace
{
size_t initialFFTOrder (const qvp::ParameterRef& fftOrder)
{
    const auto index = size_t (fftOrder.get());
    return qvstate::kFFTOrders[std::min (index, qvstate::kFFTOrders.size() - 1)];
}

/** A table that the plug-in ships, through the document gate. */
juce::ValueTree shippedTable (const qvstate::PresetManager& presets, const juce::String& name)
{
    if (auto xml = qvstate::parseUntrustedXml (presets.findResourceText (name)))
        return juce::ValueTree::fromXml (*xml);
    return {};
}

/** The automatic attack and release models' tables the plug-in ships. */
qvp::AutoTimeTables shippedAutoTimeTables (const qvstate::PresetManager& presets)
{
    return { shippedTable (presets, "def_att.xml"), shippedTable (presets, "def_rel.xml") };
}

/** Host channels each layout mode reads; a buffer with fewer passes unprocessed. */
constexpr int kChannelsOfLayout[]{ 1, 2, 3, 2, 3, 4 };

struct Route
{
    int in[4]; // host channel copied into work channel 0 ... 3
    int outs;  // work channels 0 ... outs-1 copied back to the same host channels
};

constexpr Route kRoutes[]{
    { { 0, 0, 0, 0 }, 1 }, // mono
    { { 0, 0, 1, 1 }, 1 }, // mono, mono side chain
    { { 0, 0, 1, 2 }, 1 }, // mono, stereo side chain
    { { 0, 1, 0, 1 }, 2 }, // stereo: the main input stands in for the missing side chain
    { { 0, 1, 2, 2 }, 2 }, // stereo, mono side chain
    { { 0, 1, 2, 3 }, 2 }, // stereo, stereo side chain
};

template <typename Sample>
void copyIn (const juce::AudioBuffer<Sample>& host, int hostChannel, int start,
             juce::AudioBuffer<double>& work, int workChannel, int length)
{
    const Sample* source = host.getReadPointer (hostChannel, start);
    double* destination = work.getWritePointer (workChannel);
    for (int i = 0; i < length; ++i)
        destination[i] = double (source[i]);
}

template <typename Sample>
void copyOut (const juce::AudioBuffer<double>& work, int channel, juce::AudioBuffer<Sample>& host,
              int start, int length)
{
    const double* source = work.getReadPointer (channel);
    Sample* destination = host.getWritePointer (channel, start);
    for (int i = 0; i < length; ++i)
        destination[i] = Sample (source[i]);
}
} // namespace

PluginProcessor::PluginProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withInput ("Aux", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (*this, nullptr, "OstrivoParameters", createParameterLayout())
    , parametersNA (dummyProcessor, nullptr, "OstrivoParametersNA", createNAParameterLayout())
    , state (dummyProcessor, nullptr, "OstrivoState", createStateParameterLayout())
    , parameterRefs (qvp::makeParameterRefs (parameters, parametersNA, state))
    , presetManager (parameters, parametersNA)
    , uiPropertiesFile (
          []() -> std::unique_ptr<qvstate::SettingsFile>
          {
              if (!kProductFolder.isDirectory() && !kProductFolder.createDirectory().wasOk())
                  return {};
              // Read through the outside-input gate, not by the framework's properties file;
              // the plug-in reads none of its values.
              return std::make_unique<qvstate::SettingsFile> (
                  kUIFile, juce::PropertiesFile::Options(), juce::StringArray());
          }())
    , controller (*this, parameterRefs, shippedAutoTimeTables (presetManager),
                  initialFFTOrder (parameterRefs.state.fftOrder))
    , filtersAttach (parameterRefs, controller, presetManager)
    , soloAttach (parameterRefs, controller)
    , choreAttach (parameterRefs, controller)
    , resetAttach (parameterRefs, presetManager)
    , settings (ApplicationSettings::get())
{
    // A preset load or a host-state restore changes every setting, one after another: the audio
    // thread takes them once they are all in.
    controller.holdChangesWhile (presetManager.getTreeReplacementsUnderWay());
    settings->setUpSettingsFile();
    presetManager.syncParamHelpersAfterPresetLoad = [this] { controller.syncParamHelpers(); };
    presetManager.loadPreset ("Default");

    controller.keepManualTimes();
}

PluginProcessor::~PluginProcessor() = default;

const juce::String PluginProcessor::getName() const
{
    return "Ostrivo";
}

// VST3 validators reject a program without a name, and the wrapper publishes one program.
const juce::String PluginProcessor::getProgramName (int)
{
    return "Default";
}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainIn = layouts.getMainInputChannelSet();
    const auto mainOut = layouts.getMainOutputChannelSet();
    const auto side =
        layouts.inputBuses.size() > 1 ? layouts.inputBuses[1] : juce::AudioChannelSet::disabled();

    const bool sideOk = side.isDisabled() || side == juce::AudioChannelSet::mono()
                        || side == juce::AudioChannelSet::stereo();
    if (mainIn == juce::AudioChannelSet::stereo() && mainOut == juce::AudioChannelSet::stereo())
        return sideOk;
    if (mainIn == juce::AudioChannelSet::mono() && mainOut == juce::AudioChannelSet::mono())
        return sideOk;
    return false;
}

int PluginProcessor::layoutModeFor (const juce::AudioChannelSet& mainInput,
                                    const juce::AudioChannelSet& sideChain)
{
    const int sideIndex = sideChain.isDisabled()                         ? 0
                          : sideChain == juce::AudioChannelSet::mono()   ? 1
                          : sideChain == juce::AudioChannelSet::stereo() ? 2
                                                                         : -1;
    if (sideIndex < 0)
        return 6;
    if (mainInput == juce::AudioChannelSet::mono())
        return sideIndex;
    if (mainInput == juce::AudioChannelSet::stereo())
        return 3 + sideIndex;
    return 6;
}

void PluginProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    workBuffer.setSize (4, samplesPerBlock, false, false, false);
    workBuffer.clear();
    preparedBlockSize = std::max (1, samplesPerBlock);

    controller.prepare (sampleRate, samplesPerBlock);
    bypassDelay.prepare (controller.getMaximumLatencySamples());
    unrecordedSamples = 0;

    layoutMode = 6;
    if (getBusCount (true) == 0)
        return;
    const auto* mainBus = getBus (true, 0);
    const auto* sideBus = getBus (true, 1);
    if (mainBus == nullptr)
        return;
    layoutMode = layoutModeFor (mainBus->getCurrentLayout(),
                                sideBus != nullptr ? sideBus->getCurrentLayout()
                                                   : juce::AudioChannelSet::disabled());
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processHostBlock (buffer);
}

void PluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    processHostBlock (buffer);
}

template <typename Sample>
void PluginProcessor::processHostBlock (juce::AudioBuffer<Sample>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();
    if (n == 0 || layoutMode < 0 || layoutMode > 5)
        return;
    // A buffer without the channels that the layout promised passes untouched.
    if (buffer.getNumChannels() < kChannelsOfLayout[layoutMode])
        return;

    // The engine's dry line keeps this block's main input as the bypass delay would: it records
    // from there once a bypass begins (the line is longer than the delay's ring).
    if (recordsBypassWhenItBegins)
        unrecordedSamples = std::min (unrecordedSamples + n, 1 << 30);
    else
        bypassDelay.push (buffer, mainChannels());

    // The engine's buffers are sized for the prepared block: longer host blocks go in pieces.
    for (int start = 0; start < n; start += preparedBlockSize)
        processChunk (buffer, start, std::min (preparedBlockSize, n - start));
}

template <typename Sample>
void PluginProcessor::processChunk (juce::AudioBuffer<Sample>& buffer, int start, int length)
{
    workBuffer.setSize (4, length, false, false, true);

    if constexpr (std::is_same_v<Sample, double>)
    {
        if (layoutMode == 5)
        {
            // The host's buffer already has the engine's layout.
            juce::AudioBuffer<double> view (buffer.getArrayOfWritePointers(), 4, start, length);
            controller.process (view);
            return;
        }
    }

    const auto& route = kRoutes[layoutMode];
    for (int channel = 0; channel < 4; ++channel)
        copyIn (buffer, route.in[channel], start, workBuffer, channel, length);

    controller.process (workBuffer);

    for (int channel = 0; channel < route.outs; ++channel)
        copyOut (workBuffer, channel, buffer, start, length);
}

int PluginProcessor::mainChannels() const noexcept
{
    return layoutMode >= 0 && layoutMode <= 2 ? 1 : 2;
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processBypassed (buffer);
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    processBypassed (buffer);
}

template <typename Sample>
void PluginProcessor::processBypassed (juce::AudioBuffer<Sample>& buffer)
{
    if (layoutMode < 0 || layoutMode > 5)
        return;
    bypassDelay.recordFrom (unrecordedSamples, mainChannels(),
                            [this] (int ch, int back, double* destination, int count)
                            { controller.readDryBack (size_t (ch), back, destination, count); });
    unrecordedSamples = 0;
    bypassDelay.process (buffer, mainChannels(), controller.getReportedLatency());
}

#if OSTRIVO_HEADLESS
juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return nullptr;
}
#endif

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto document = presetManager.makeStateDocument();
    if (auto xml = document.createXml())
        copyXmlToBinary (*xml, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The framework's binary layout, read through the outside-input gate.
    auto xml = qvstate::parseUntrustedXmlBlock (data, sizeInBytes);
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase (qvstate::kParaStateType.toString()))
        return;

    // A state without one of the trees leaves that tree as it is.
    presetManager.installState (qvstate::stateDocumentFromXml (*xml));

    controller.syncParamHelpers();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
