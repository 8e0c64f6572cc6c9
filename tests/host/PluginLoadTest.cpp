// The plug-in file the host was pointed at loads as a VST3 and runs a block of audio.
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

TEST (HostedPlugin, LoadsAndProcessesABlock)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, hostedPluginPath());
    ASSERT_EQ (types.size(), 1) << hostedPluginPath();
    EXPECT_EQ (types[0]->name, "Ostrivo");

    juce::String error;
    auto plugin = format.createInstanceFromDescription (*types[0], 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;

    plugin->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (plugin->getTotalNumInputChannels(), 256);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);
    plugin->releaseResources();
}
