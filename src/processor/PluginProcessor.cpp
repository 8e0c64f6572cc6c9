#include "processor/PluginProcessor.h"

#include "params/ParameterLayouts.h"

PluginProcessor::PluginProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withInput ("Aux", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (*this, nullptr, "OstrivoParameters", createParameterLayout())
    , parametersNA (dummyProcessor, nullptr, "OstrivoParametersNA", createNAParameterLayout())
    , state (dummyProcessor, nullptr, "OstrivoState", createStateParameterLayout())
{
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

void PluginProcessor::prepareToPlay (double, int) {}

void PluginProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

void PluginProcessor::processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) {}

void PluginProcessor::getStateInformation (juce::MemoryBlock&) {}

void PluginProcessor::setStateInformation (const void*, int) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
