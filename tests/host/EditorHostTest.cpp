// The editor through a host: it exists, opens at the stored size, follows the host's resizing and
// opens and closes repeatedly. Needs a display (Xvfb on Linux, Wine's own on Windows).
#include "HostedPlugin.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#if JUCE_LINUX
#include <dlfcn.h>
#endif

namespace juce
{
// The message loop's single step (see support/MessagePump.cpp).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
/** Dispatches until nothing has arrived for quietMs (an editor that is not showing posts
    nothing of its own). The host's window embedding answers some X
    events with a callback that it posts with a plain pointer to itself, so a hosted editor is
    deleted only once the window system has gone quiet. */
void pumpUntilQuiet (int quietMs = 150)
{
    auto quietSince = juce::Time::getMillisecondCounter();
    const auto limit = quietSince + 5000;
    while (juce::Time::getMillisecondCounter() - quietSince < juce::uint32 (quietMs)
           && juce::Time::getMillisecondCounter() < limit)
    {
        if (juce::dispatchNextMessageOnSystemQueue (true))
            quietSince = juce::Time::getMillisecondCounter();
        else
            juce::Thread::sleep (1);
    }
}

/** Without a window manager the framework's X calls raise errors that Xlib's default handler
    turns into an exit; the host and the plug-in share one Xlib, so one ignoring handler serves
    both. */
bool prepareDisplay()
{
#if JUCE_LINUX
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
        return false;
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);
    if (x11 == nullptr)
        return false;
    if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
        set ([] (void*, void*) { return 0; });
#endif
    return true;
}

TEST (Editor, OpensResizesAndClosesRepeatedly)
{
    if (!prepareDisplay())
        GTEST_SKIP() << "No X display: the editor needs one (xvfb-run)";
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    EXPECT_TRUE (plugin->hasEditor());

    for (int round = 0; round < 3; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), round == 0 ? 1000 : 1200) << round;
        EXPECT_EQ (editor->getHeight(), round == 0 ? 700 : 840) << round;
        editor->addToDesktop (0);
        editor->setVisible (true);
        testsupport::pumpMessagesFor (300);
        if (round == 0)
        {
            editor->setSize (1200, 840);
            testsupport::pumpMessagesFor (300);
            EXPECT_EQ (editor->getWidth(), 1200);
        }
        editor->setVisible (false);
        pumpUntilQuiet();
        editor.reset();
        pumpUntilQuiet();
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    }
}

/** RMS of the first output channel after feeding the same seeded noise for half a second. */
float noiseRms (juce::AudioPluginInstance& plugin)
{
    juce::Random random (11);
    juce::MidiBuffer midi;
    const int channels =
        std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (channels, 512);
    double sum = 0.0;
    int count = 0;
    for (int n = 0; n < 48; ++n)
    {
        block.clear();
        for (int i = 0; i < 512; ++i)
        {
            const float x = 0.25f * (2.0f * random.nextFloat() - 1.0f);
            block.setSample (0, i, x);
            block.setSample (1, i, x);
        }
        plugin.processBlock (block, midi);
        if (n >= 16)
            for (int i = 0; i < 512; ++i, ++count)
                sum += double (block.getSample (0, i)) * double (block.getSample (0, i));
    }
    return float (std::sqrt (sum / double (count)));
}

TEST (Editor, ClosingItEndsSolo)
{
    if (!prepareDisplay())
        GTEST_SKIP() << "No X display: the editor needs one (xvfb-run)";
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->enableAllBuses();
    plugin->prepareToPlay (48000.0, 512);
    const float open = noiseRms (*plugin);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    testsupport::pumpMessagesFor (200);

    // A soloed band lets only its own range through: broadband noise comes out much quieter.
    auto* solo = host::parameterNamed (*plugin, "Solo02");
    ASSERT_NE (solo, nullptr);
    solo->beginChangeGesture();
    solo->setValueNotifyingHost (1.0f);
    solo->endChangeGesture();
    testsupport::pumpMessagesFor (100);
    EXPECT_LT (noiseRms (*plugin), 0.7f * open) << "soloed";

    editor.reset();
    testsupport::pumpMessagesFor (200);
    EXPECT_EQ (solo->getValue(), 0.0f);
    EXPECT_NEAR (noiseRms (*plugin), open, 0.05f * open) << "no longer soloed";
    plugin->releaseResources();
}
} // namespace
