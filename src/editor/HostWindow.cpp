#include "editor/HostWindow.h"

#include <algorithm>

#if JUCE_LINUX || JUCE_BSD
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>

// The framework's X11 layer (this file compiles alone).
#include "editor/FrameworkX11.h"
#endif

namespace qvpanel
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
::Window windowOf (juce::ComponentPeer& peer)
{
    return reinterpret_cast<::Window> (peer.getNativeHandle());
}

/** The window above this one, or 0 at the root (or when the server cannot say). */
::Window parentOf (::Display* display, ::Window window, ::Window& root)
{
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    auto& x11 = *juce::X11Symbols::getInstance();
    if (x11.xQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        x11.xFree (children);
    return parent == root ? 0 : parent;
}

/** Whether the window carries the property. */
bool hasProperty (::Display* display, ::Window window, Atom property)
{
    int count = 0;
    auto& x11 = *juce::X11Symbols::getInstance();
    auto* properties = x11.xListProperties (display, window, &count);
    const bool found =
        properties != nullptr
        && std::find (properties, properties + count, property) != properties + count;
    if (properties != nullptr)
        x11.xFree (properties);
    return found;
}

// The guard's state: the framework's display from the first editor until the framework closes it
// (else none), and the handler that was in place when the guard first installed its own.
std::atomic<::Display*> guardedDisplay{ nullptr };
std::atomic<XErrorHandler> handlerBefore{ nullptr };

/** Ends the guard of a display just before the framework closes it (the framework deletes its
    window system after the objects made later): another connection may take its address. */
struct DisplayRelease : juce::DeletedAtShutdown
{
    explicit DisplayRelease (::Display* d)
        : display (d)
    {
    }

    ~DisplayRelease() override
    {
        {
            // Errors of the last requests arrive while the display is still guarded.
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            juce::X11Symbols::getInstance()->xSync (display, False);
        }
        auto* expected = display;
        guardedDisplay.compare_exchange_strong (expected, nullptr);
    }

    ::Display* const display;
};

int ignoreFrameworkDisplayErrors (::Display* display, XErrorEvent* event)
{
    if (display != nullptr && display == guardedDisplay.load())
        return 0;
    const auto before = handlerBefore.load();
    return before != nullptr ? before (display, event) : 0;
}

/** Whether the code at this address stays loaded for the rest of the process: the program's own,
    or a library that is now kept loaded. */
bool keepLoaded (void* address)
{
    Dl_info info{};
    if (dladdr (address, &info) == 0 || info.dli_fname == nullptr)
        return false;
    if (dlopen (info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr)
        return true;
    char* self = realpath ("/proc/self/exe", nullptr);
    char* module = realpath (info.dli_fname, nullptr);
    const bool program = self != nullptr && module != nullptr && std::strcmp (self, module) == 0;
    std::free (self);
    std::free (module);
    return program;
}

/** Installs the handler once per process. The code stays loaded from then on: a handler that
    another installs later may hand errors on to this one at any time. */
void installErrorHandler()
{
    static std::once_flag once;
    std::call_once (once,
                    []
                    {
                        if (keepLoaded (reinterpret_cast<void*> (&ignoreFrameworkDisplayErrors)))
                            handlerBefore.store (juce::X11Symbols::getInstance()->xSetErrorHandler (
                                ignoreFrameworkDisplayErrors));
                    });
}

/** Whether the keyboard focus is on this window or one inside it. */
bool holdsFocus (::Display* display, ::Window window)
{
    ::Window focus = 0;
    int revert = 0;
    juce::X11Symbols::getInstance()->xGetInputFocus (display, &focus, &revert);
    for (::Window root = 0; focus != 0 && focus != PointerRoot;
         focus = parentOf (display, focus, root))
        if (focus == window)
            return true;
    return false;
}
} // namespace
#endif

bool isPeerOnScreen (juce::ComponentPeer& peer)
{
    if (peer.isMinimised())
        return false;
#if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto window = windowOf (peer);
    if (display == nullptr || window == 0)
        return true;
    XWindowAttributes attributes;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (juce::X11Symbols::getInstance()->xGetWindowAttributes (display, window, &attributes) == 0)
        return true;
    // Viewable: mapped, and so is every window above it (a host's hidden window is unmapped).
    return attributes.map_state == IsViewable;
#else
    return true;
#endif
}

void takeKeyboardFocusFromHost ([[maybe_unused]] juce::ComponentPeer& peer)
{
#if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto window = windowOf (peer);
    if (display == nullptr || window == 0 || !isPeerOnScreen (peer))
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto& x11 = *juce::X11Symbols::getInstance();
    x11.xSetInputFocus (display, window, RevertToParent, CurrentTime);
    // The embedder decides where its keys go: it is asked (XEMBED_REQUEST_FOCUS), and answers by
    // focusing the embedded window.
    ::Window root = 0;
    if (const auto embedder = parentOf (display, window, root))
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = embedder;
        event.xclient.message_type = x11.xInternAtom (display, "_XEMBED", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 3; // XEMBED_REQUEST_FOCUS
        x11.xSendEvent (display, embedder, False, NoEventMask, &event);
    }
    x11.xFlush (display);
#endif
}

void giveKeyboardFocusToHost ([[maybe_unused]] juce::ComponentPeer& peer)
{
#if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto window = windowOf (peer);
    if (display == nullptr || window == 0)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (!holdsFocus (display, window))
        return;
    // The host's window that holds this one takes the keys again, so that its shortcuts work:
    // the one the window manager manages (a window manager's frame around it takes no keys and
    // makes it focus another window), else the one below the root.
    auto& x11 = *juce::X11Symbols::getInstance();
    const auto wmState = x11.xInternAtom (display, "WM_STATE", True);
    ::Window root = 0, top = window;
    for (auto parent = parentOf (display, top, root); parent != 0;
         parent = parentOf (display, top, root))
    {
        top = parent;
        if (wmState != None && hasProperty (display, top, wmState))
            break;
    }
    if (top != window)
    {
        x11.xSetInputFocus (display, top, RevertToParent, CurrentTime);
        x11.xFlush (display);
    }
#endif
}

void guardFrameworkDisplayErrors()
{
#if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr || guardedDisplay.load() == display)
        return;
    installErrorHandler();
    guardedDisplay.store (display);
    new DisplayRelease (display);
#endif
}
} // namespace qvpanel
