// The editor's guard of the framework's X connection: an X error there (a question about a window
// that another client destroyed meanwhile, such as the frame a window manager takes away when a
// host hides its window) never reaches the host's error handler, which in a GTK host ends the
// process; errors on the host's own connections still do.
#include "editor/HostWindow.h"

#include "editor/FrameworkX11.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
int hostHeard = 0;

/** A host's handler, as a GTK host's: here it only counts. */
int hostHandler (::Display*, XErrorEvent*)
{
    ++hostHeard;
    return 0;
}

/** A window that another client made and destroyed again. */
::Window destroyedWindow (::Display* other)
{
    const auto window =
        XCreateSimpleWindow (other, DefaultRootWindow (other), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow (other, window);
    XSync (other, False);
    return window;
}

/** Asks on this connection which window holds that one, and waits for the answer. */
void askForTheParentOf (::Display* display, ::Window window)
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &count) != 0 && children != nullptr)
        XFree (children);
    XSync (display, False);
}
} // namespace

TEST (DisplayErrorGuard, TheFrameworksXErrorsReachTheHostOnlyBeforeTheFirstEditor)
{
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == 0)
        GTEST_SKIP() << "needs an X display";
    auto* framework = juce::XWindowSystem::getInstance()->getDisplay();
    ASSERT_NE (framework, nullptr);
    auto* host = XOpenDisplay (nullptr);
    ASSERT_NE (host, nullptr);
    // The host's handler is in place before any editor is made, as a GTK host's is.
    const auto before = XSetErrorHandler (hostHandler);
    const auto gone = destroyedWindow (host);

    askForTheParentOf (framework, gone);
    EXPECT_EQ (hostHeard, 1) << "before any editor the framework's errors are the host's";
    qvpanel::guardFrameworkDisplayErrors(); // (as each editor does)
    qvpanel::guardFrameworkDisplayErrors();
    askForTheParentOf (framework, gone);
    EXPECT_EQ (hostHeard, 1);
    askForTheParentOf (host, gone);
    EXPECT_EQ (hostHeard, 2) << "the host's own connection's errors stay the host's";

    XSetErrorHandler (before);
    XCloseDisplay (host);
}
