// The plug-in's audio processor, created by the host through createPluginFilter. It owns the
// three parameter trees, the preset manager and the engine, and routes host audio through a
// four-channel work buffer (main left, main right, side-chain left, side-chain right).
#pragma once

#include "dsp/Controller.h"
#include "params/ParameterRefs.h"
#include "processor/ApplicationSettings.h"
#include "processor/BypassDelay.h"
#include "processor/DummyProcessor.h"
#include "processor/PresetManager.h"
#include "processor/SettingsFile.h"
#include "processor/attach/ChoreAttach.h"
#include "processor/attach/FiltersAttach.h"
#include "processor/attach/ResetAttach.h"
#include "processor/attach/SoloAttach.h"

// A headless build (the thread sanitizer's test build) leaves the editor's code out.
#ifndef OSTRIVO_HEADLESS
#define OSTRIVO_HEADLESS 0
#endif

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class PluginProcessor : public juce::AudioProcessor
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    const juce::String getName() const override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&) override;
    // While the host bypasses the plug-in the main channels pass delayed by the reported latency,
    // which the host keeps compensating; every other channel passes untouched (the framework's
    // default would clear the output channels beyond the main input's count).
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&) override;
    bool supportsDoublePrecisionProcessing() const override { return true; }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    /** Defined beside the editor (PluginEditor.cpp), so that the processor's code does not include
        the editor's; a headless build makes none. */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return !OSTRIVO_HEADLESS; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** How host channels map onto the work buffer: 0 mono, 1 mono + mono side chain, 2 mono +
        stereo side chain, 3 stereo, 4 stereo + mono side chain, 5 stereo + stereo side chain,
        6 no usable layout (audio passes unprocessed). */
    static int layoutModeFor (const juce::AudioChannelSet& mainInput,
                              const juce::AudioChannelSet& sideChain);

    qvstate::DummyProcessor dummyProcessor;
    juce::AudioProcessorValueTreeState parameters;
    juce::AudioProcessorValueTreeState parametersNA;
    juce::AudioProcessorValueTreeState state;
    /** Every parameter of the three trees, looked up once. */
    const qvp::ParameterRefs parameterRefs;
    qvstate::PresetManager presetManager;
    std::unique_ptr<qvstate::SettingsFile> uiPropertiesFile;
    qvp::Controller<double> controller;
    qvp::FiltersAttach<double> filtersAttach;
    qvp::SoloAttach<double> soloAttach;
    qvp::ChoreAttach<double> choreAttach;
    /** Band activation by "bypass" and the reset by "active", editor or not. */
    qvp::ResetAttach resetAttach;
    juce::AudioBuffer<double> workBuffer;
    int layoutMode = 6;
    /** Whether the bypass delay records the processed blocks only when a bypass begins, from the
        engine's dry line (which keeps every processed block's main input), instead of block by
        block. Tests switch it off, before processing, to compare with the recording made in every
        block. */
    bool recordsBypassWhenItBegins = true;
    std::shared_ptr<ApplicationSettings> settings;

private:
    template <typename Sample>
    void processHostBlock (juce::AudioBuffer<Sample>& buffer);
    template <typename Sample>
    void processChunk (juce::AudioBuffer<Sample>& buffer, int start, int length);
    template <typename Sample>
    void processBypassed (juce::AudioBuffer<Sample>& buffer);

    /** Output channels of the layout: what the bypass delay works on. */
    int mainChannels() const noexcept;

    BypassDelay bypassDelay;
    int preparedBlockSize = 0;
    // Input samples processed since the bypass delay last recorded (see recordsBypassWhenItBegins).
    int unrecordedSamples = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
