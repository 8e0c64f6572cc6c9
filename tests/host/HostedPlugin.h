// Loads the built Ostrivo bundle through JUCE's VST3 hosting, as a DAW does.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace host
{
/** The bundle under test: $OSTRIVO_VST3_PATH when set, otherwise the one this build made. */
juce::String bundlePath();

/** The user's application-data folder as the plug-in sees it in this process: on Linux
    $XDG_CONFIG_HOME (fresh per test), on Windows the user's AppData\Roaming (in a Wine prefix
    that is fresh per test). */
juce::File applicationDataFolder();

/** The plug-in's description as the host's scan reports it. */
std::unique_ptr<juce::PluginDescription> describe();

/** A new instance, or null (with the reason in error). */
std::unique_ptr<juce::AudioPluginInstance> instantiate (double sampleRate, int blockSize,
                                                        juce::String& error);

/** The instance's parameters that are the product's own (the wrapper's bypass comes last). */
juce::Array<juce::AudioProcessorParameter*> productParameters (juce::AudioPluginInstance& p);

/** Finds a product parameter by its display name. */
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& p,
                                               const juce::String& name);

/** The plug-in's own state (the component state) inside the host's state block of a JUCE
    host; empty when the block holds none. */
juce::MemoryBlock componentState (const juce::MemoryBlock& hostState);

/** Dispatches until nothing has arrived for quietMs, or for limitMs at most: the plug-in's
    timers go on posting while it lives, so the queue may never go quiet, and the window
    system's answers to a hidden or closed window arrive within a few milliseconds. The host's
    window embedding answers some X events with a callback that it posts with a plain pointer
    to itself, so a hosted editor is deleted only once those answers have been dispatched. */
void pumpUntilQuiet (int quietMs = 150, int limitMs = 1500);
} // namespace host
