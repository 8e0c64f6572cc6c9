// The host state chunk saved on one thread while another sets the current preset.
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
TEST (StateChunk, SavingWhileAnotherThreadSetsThePresetIsSafe)
{
    PluginProcessor processor;
    std::atomic<bool> stop{ false };
    std::thread writer (
        [&]
        {
            // Each pass sets a new, differently numbered preset path, so the current preset keeps
            // changing until the main thread sets stop.
            for (int i = 0; !stop; ++i)
                processor.presetManager.setCurrentPreset ("/presets/some rather long name number "
                                                          + juce::String (i) + ".preset");
        });
    // Many saves in a row raise the chance that a save overlaps a preset change.
    for (int i = 0; i < 2000; ++i)
    {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        // Skips the first 8 bytes of the chunk, then reads the rest as text.
        ASSERT_TRUE (
            juce::String (static_cast<const char*> (chunk.getData()) + 8).contains ("Preset=\""));
    }
    // Must come before join, or the writer loop never ends and join blocks.
    stop = true;
    writer.join();
}
} // namespace
