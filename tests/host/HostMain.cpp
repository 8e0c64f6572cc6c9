// Entry point of the host-level tests: starts JUCE's message manager, as a host application does.
// An argument left after GoogleTest's own flags is the plug-in file to load.
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    if (argc > 1)
        setHostedPluginPath (argv[1]);

    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
