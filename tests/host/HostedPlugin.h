// Where the host-level tests find the plug-in they load. Set once by main before any test runs;
// read by the tests on the message thread.
#pragma once

#include <juce_core/juce_core.h>

/** The plug-in file to host: the path given on the command line, else this build's own bundle.
    A Windows build is given the bundle's inner DLL, since JUCE's Windows VST3 hosting does not
    open bundle folders. */
juce::String hostedPluginPath();

void setHostedPluginPath (const juce::String& path);
