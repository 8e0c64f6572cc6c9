// Entry point of the host-level tests: starts JUCE's message manager, as a host application does.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
#if JUCE_LINUX
    // The sanitized bundle's runs preload the sanitizer's runtime into this process. The helper
    // programs the tests start (xdotool, ImageMagick's import) start without it: they are not
    // built for it, and its leak check and symbolizer in them can hang at their exit.
    unsetenv ("LD_PRELOAD");
#endif

    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
