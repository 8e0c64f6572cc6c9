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
} // namespace
