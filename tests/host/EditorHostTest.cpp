// The editor through a host: it exists, opens at the stored size, follows the host's resizing and
// opens and closes repeatedly. Needs a display (Xvfb on Linux, Wine's own on Windows).
#include "HostedPlugin.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#if JUCE_LINUX
    #include <dlfcn.h>
#endif

namespace
{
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
        testsupport::pumpMessagesFor (200);
        if (round == 0)
        {
            editor->setSize (1200, 840);
            testsupport::pumpMessagesFor (200);
            EXPECT_EQ (editor->getWidth(), 1200);
        }
        editor.reset();
        testsupport::pumpMessagesFor (100);
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    }
}
} // namespace
