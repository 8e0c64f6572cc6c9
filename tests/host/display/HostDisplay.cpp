// Compiled alone: the Windows part needs the system's headers, whose macros must not reach the
// other test files.
#include "HostDisplay.h"

#include "support/MessagePump.h"

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace hostdisplay
{
namespace
{

#if JUCE_WINDOWS
/** The plug-in's own window inside the host's editor: a descendant of the host's window made by
    a copy of the framework (its class name says so) that is none of the host's peers. */
HWND pluginWindow (juce::Component& hostEditor)
{
    // The host editor's peer gives the top-level native window; without one there is nothing to
    // search, so null comes back.
    auto* hostPeer = hostEditor.getPeer();
    if (hostPeer == nullptr)
        return nullptr;
    // EnumChildWindows walks every descendant, not only direct children; the callback writes its
    // match through the LPARAM, which points here, and returns FALSE to end the walk at the first
    // match.
    HWND found = nullptr;
    EnumChildWindows (
        static_cast<HWND> (hostPeer->getNativeHandle()),
        [] (HWND window, LPARAM result) -> BOOL
        {
            // The class name is read into at most 64 wide characters; a longer name is cut short
            // but keeps the prefix tested below.
            wchar_t className[64] = {};
            GetClassNameW (window, className, 64);
            if (!juce::String (className).startsWith ("JUCE_"))
                return TRUE;
            // Windows that belong to any peer of this process's framework, such as the host's own
            // components, are skipped, so the first framework-class window left is the one taken.
            for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
                if (juce::ComponentPeer::getPeer (i)->getNativeHandle() == window)
                    return TRUE;
            *reinterpret_cast<HWND*> (result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM> (&found));
    return found;
}

/** What the window shows, read back from its device context. */
juce::Image readBack (HWND window)
{
    RECT client{};
    if (!GetClientRect (window, &client))
        return {};
    // The client rectangle starts at 0,0, so right and bottom are the size; an empty or minimised
    // window gives an invalid image.
    const int w = client.right - client.left, h = client.bottom - client.top;
    if (w <= 0 || h <= 0)
        return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof (BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h; // top row first
    info.bmiHeader.biPlanes = 1;
    // At 32 bits with BI_RGB each pixel is four bytes (blue, green, red, unused) and a row needs
    // no padding, because 4 * w is already a multiple of four.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Copying the window's device context into a DIB section selected in a memory context gives
    // direct access to the pixels through bits.
    HDC source = GetDC (window);
    HDC memory = CreateCompatibleDC (source);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection (memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    juce::Image picture;
    if (bitmap != nullptr)
    {
        auto* previous = SelectObject (memory, bitmap);
        // When BitBlt fails, picture stays invalid, but the GDI objects are still released below.
        if (BitBlt (memory, 0, 0, w, h, source, 0, 0, SRCCOPY))
        {
            // GDI may still be writing to the DIB; GdiFlush makes those writes finish before the
            // pixels are read.
            GdiFlush();
            picture = juce::Image (juce::Image::RGB, w, h, false, juce::SoftwareImageType());
            juce::Image::BitmapData data (picture, juce::Image::BitmapData::writeOnly);
            // Each row is 4 * w bytes, so for w = 100 the pointer moves 400 bytes per row; bytes
            // 2, 1 and 0 are red, green and blue, and the fourth is ignored, so the result is
            // opaque.
            const auto* row = static_cast<const juce::uint8*> (bits);
            for (int y = 0; y < h; ++y, row += 4 * w)
                for (int x = 0; x < w; ++x)
                    data.setPixelColour (x, y,
                                         juce::Colour (row[4 * x + 2], row[4 * x + 1], row[4 * x]));
        }
        // The previous object is put back before the bitmap is deleted, since a bitmap still
        // selected into a context must not be deleted.
        SelectObject (memory, previous);
        DeleteObject (bitmap);
    }
    DeleteDC (memory);
    // A context from GetDC is released, not deleted.
    ReleaseDC (window, source);
    return picture;
}
#endif
} // namespace

#if JUCE_LINUX
bool isOnPath (const juce::String& program)
{
    // Empty PATH entries, such as a trailing colon leaves, are skipped.
    for (const auto& folder : juce::StringArray::fromTokens (
             juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", ""))
        if (folder.isNotEmpty() && juce::File (folder).getChildFile (program).existsAsFile())
            return true;
    return false;
}

/** Runs a command (an argument list, no shell) while the message loop goes on; true when it
    ended with exit code 0 within ten seconds. */
bool runPumping (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (!process.start (command, 0))
        return false;
    // Pumping in 10 ms steps keeps the message loop running, so the host's windows can repaint and
    // answer the input the command sends while it runs.
    const auto limit = juce::Time::getMillisecondCounter() + 10000;
    while (process.isRunning() && juce::Time::getMillisecondCounter() < limit)
        testsupport::pumpMessagesFor (10);
    // A command still running at the deadline counts as a failure.
    return !process.isRunning() && process.getExitCode() == 0;
}
#endif

bool canDrive (juce::String& missing)
{
#if JUCE_LINUX
    // missing is set before the check, so it is worth reading only when this returns false.
    missing = "xdotool and ImageMagick's import to click and to read the screen";
    return isOnPath ("xdotool") && isOnPath ("import");
#else
    missing = {};
    return true;
#endif
}

bool movePointer (juce::Point<int> p)
{
#if JUCE_LINUX
    // The coordinates go to xdotool as decimal arguments, in screen pixels.
    return runPumping ({ "xdotool", "mousemove", juce::String (p.x), juce::String (p.y) });
#else
    // The 50 ms pump lets the mouse-move messages reach the windows before the caller goes on.
    const bool moved = SetCursorPos (p.x, p.y) != 0;
    testsupport::pumpMessagesFor (50);
    return moved;
#endif
}

bool click()
{
#if JUCE_LINUX
    return runPumping ({ "xdotool", "click", "1" });
#else
    // Press and release go in one SendInput call so no other input falls between them; with no
    // MOVE flag, the click lands where the pointer already is.
    INPUT input[2] = {};
    input[0].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].type = INPUT_MOUSE;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    // SendInput returns how many events it inserted; fewer than both counts as a failure.
    const bool sent = SendInput (2, input, sizeof (INPUT)) == 2;
    testsupport::pumpMessagesFor (50);
    return sent;
#endif
}

#if JUCE_LINUX
juce::Image pictureOfArea (juce::Rectangle<int> area)
{
    const auto scratch = juce::File::createTempFile (".png");
    juce::Image picture;
    // The crop geometry is WxH+X+Y, so the area (10, 20, 300, 200) gives "300x200+10+20"; the
    // "png:" prefix sets the format whatever the extension.
    if (runPumping ({ "import", "-window", "root", "-crop",
                      juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+"
                          + juce::String (area.getX()) + "+" + juce::String (area.getY()),
                      "png:" + scratch.getFullPathName() }))
        picture = juce::ImageFileFormat::loadFrom (scratch);
    // The scratch file is deleted whether or not the command worked.
    scratch.deleteFile();
    return picture;
}
#endif

juce::Image pictureOf (juce::Component& hostEditor)
{
#if JUCE_LINUX
    // A grab of the screen area also shows any window that overlaps the editor there.
    return pictureOfArea (hostEditor.getScreenBounds());
#else
    auto* window = pluginWindow (hostEditor);
    return window != nullptr ? readBack (window) : juce::Image();
#endif
}
} // namespace hostdisplay

#if JUCE_LINUX
// Last in this file: the X11 headers' macros (None, Bool, Status ...) must meet no other code.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// The host's framework's X11 layer: its own display connection.
#include "editor/FrameworkX11.h"

namespace hostdisplay
{
struct HostWindowManager::Impl
{
    // A connection of its own, apart from the framework's; x and y are where the client sat on the
    // root, so the destructor can put it back.
    Display* display = nullptr;
    ::Window root = 0, client = 0, frame = 0;
    int x = 0, y = 0;
    // Xlib calls on display come from both the click thread and focus() on the message thread;
    // this lock keeps them apart.
    mutable std::mutex lock;
    std::atomic<bool> stop{ false };
    std::thread thread;

    /** Click to focus, as a window manager does it: the press waits (a synchronous grab on the
        frame) until the client window has the focus, then goes on to the window under the
        pointer. */
    void answerClicks()
    {
        // The 10 ms poll timeout wakes the loop to check stop even when no events come; XPending,
        // not the poll result, decides whether there is work.
        pollfd connection{ ConnectionNumber (display), POLLIN, 0 };
        while (!stop.load())
        {
            poll (&connection, 1, 10);
            const std::lock_guard<std::mutex> held (lock);
            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);
                if (event.type != ButtonPress)
                    continue;
                // The synchronous grab has frozen the pointer; the focus moves to the client
                // first, and only then does ReplayPointer send the press on to the window under
                // the pointer, so the click arrives after the focus change.
                XSetInputFocus (display, client, RevertToParent, event.xbutton.time);
                XAllowEvents (display, ReplayPointer, event.xbutton.time);
                XFlush (display);
            }
        }
    }
};

HostWindowManager::HostWindowManager (juce::Component& hostEditor)
    : impl (std::make_unique<Impl>())
{
    auto& m = *impl;
    // On Linux the handle is the X window id; zero leaves this object not managing.
    m.client = reinterpret_cast<::Window> (hostEditor.getWindowHandle());
    m.display = m.client != 0 ? XOpenDisplay (nullptr) : nullptr;
    if (m.display == nullptr)
        return;
    m.root = DefaultRootWindow (m.display);
    XWindowAttributes attributes{};
    XGetWindowAttributes (m.display, m.client, &attributes);
    ::Window child = 0;
    // The frame is made at the client's root position and size, so the host's window stays where
    // it is on screen.
    XTranslateCoordinates (m.display, m.client, m.root, 0, 0, &m.x, &m.y, &child);
    m.frame = XCreateSimpleWindow (m.display, m.root, m.x, m.y, unsigned (attributes.width),
                                   unsigned (attributes.height), 0, 0, 0);
    XReparentWindow (m.display, m.client, m.frame, 0, 0);
    XMapWindow (m.display, m.frame);
    // Setting WM_STATE to NormalState on the client marks it as a managed top-level window, as a
    // window manager does; the second value is the icon window, here none.
    const auto wmState = XInternAtom (m.display, "WM_STATE", False);
    const long normal[2]{ NormalState, 0 };
    XChangeProperty (m.display, m.client, wmState, wmState, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (normal), 2);
    // A grab on the frame for any button and modifier catches presses anywhere in the client and
    // its descendants; GrabModeSync freezes the pointer until answerClicks lets the event go on.
    XGrabButton (m.display, AnyButton, AnyModifier, m.frame, False, ButtonPressMask, GrabModeSync,
                 GrabModeAsync, 0, 0);
    XSetInputFocus (m.display, m.client, RevertToParent, CurrentTime);
    // XSync makes the server carry out all these requests before the thread starts reading events.
    XSync (m.display, False);
    // The lambda holds m by reference; Impl stays at one address inside the unique_ptr, and the
    // destructor joins the thread before anything goes away.
    m.thread = std::thread ([&m] { m.answerClicks(); });
}

HostWindowManager::~HostWindowManager()
{
    auto& m = *impl;
    if (m.display == nullptr)
        return;
    // After the thread has joined, the display is used without the lock.
    m.stop.store (true);
    m.thread.join();
    XUngrabButton (m.display, AnyButton, AnyModifier, m.frame);
    // The client goes back to the root at its old position before the frame is destroyed, because
    // destroying a window also destroys the windows inside it.
    XReparentWindow (m.display, m.client, m.root, m.x, m.y);
    XDestroyWindow (m.display, m.frame);
    XSync (m.display, False);
    XCloseDisplay (m.display);
}

bool HostWindowManager::isManaging() const noexcept
{
    return impl->display != nullptr;
}

HostWindowManager::Focus HostWindowManager::focus() const
{
    auto& m = *impl;
    if (m.display == nullptr)
        return Focus::other;
    const std::lock_guard<std::mutex> held (m.lock);
    ::Window focused = 0;
    int revert = 0;
    // The focus can be None (0) or PointerRoot; the walk below ends on either.
    XGetInputFocus (m.display, &focused, &revert);
    if (focused == m.client)
        return Focus::hostWindow;
    if (focused == m.frame)
        return Focus::frame;
    // Inside: the client is among the focused window's ancestors.
    for (::Window w = focused; w != 0 && w != m.root && w != PointerRoot;)
    {
        ::Window rootOfTree = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        // XQueryTree fails for a window that is gone, which ends the walk; only the parent is
        // used.
        if (XQueryTree (m.display, w, &rootOfTree, &parent, &children, &count) == 0)
            break;
        if (children != nullptr)
            XFree (children);
        // A window whose parent is the client gives inside; a deeper one climbs parent by parent
        // until it meets the client or the root.
        if (parent == m.client)
            return Focus::inside;
        w = parent;
    }
    return Focus::other;
}

const char* toString (HostWindowManager::Focus f)
{
    switch (f)
    {
        case HostWindowManager::Focus::hostWindow:
            return "the host's window";
        case HostWindowManager::Focus::frame:
            return "the window manager's frame";
        case HostWindowManager::Focus::inside:
            return "a window inside the host's";
        case HostWindowManager::Focus::other:
        default:
            return "another window";
    }
}
} // namespace hostdisplay

namespace hostdisplay
{
namespace
{
// These are atomic because the handler runs on whichever thread's Xlib call received the error.
std::atomic<Display*> ownDisplay{ nullptr }, frameworkDisplay{ nullptr };
std::atomic<int> ownErrorCount{ 0 }, otherErrorCount{ 0 };

// Xlib calls this for errors on every connection in the process; the Display pointer tells which
// connection the error came on.
int countError (Display* display, XErrorEvent*)
{
    // (The host's framework's own errors, which it makes without a window manager, count as
    // neither.)
    if (display == ownDisplay.load())
        ++ownErrorCount;
    else if (display != frameworkDisplay.load())
        ++otherErrorCount;
    return 0;
}

/** The windows below this one with no windows below them. */
void leavesBelow (Display* display, ::Window window, std::vector<::Window>& leaves)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i)
    {
        ::Window* below = nullptr;
        unsigned int belowCount = 0;
        // The second query only counts grandchildren; if it fails, belowCount stays 0 and the
        // window counts as a leaf.
        if (XQueryTree (display, children[i], &root, &parent, &below, &belowCount) != 0
            && below != nullptr)
            XFree (below);
        if (belowCount == 0)
            leaves.push_back (children[i]);
        else
            leavesBelow (display, children[i], leaves);
    }
    // The list is freed only after the loop, which reads children[i].
    if (children != nullptr)
        XFree (children);
}
} // namespace

struct HostErrorHandler::Impl
{
    Display* display = nullptr;
    XErrorHandler before = nullptr;
};

HostErrorHandler::HostErrorHandler()
    : impl (std::make_unique<Impl>())
{
    // A connection of its own lets countError tell the host's errors apart by their Display
    // pointer.
    impl->display = XOpenDisplay (nullptr);
    ownDisplay.store (impl->display);
    frameworkDisplay.store (juce::XWindowSystem::getInstance()->getDisplay());
    // The counts are shared globals, reset for each new handler.
    ownErrorCount.store (0);
    otherErrorCount.store (0);
    // XSetErrorHandler returns the handler it replaces, which the destructor puts back.
    impl->before = XSetErrorHandler (countError);
}

HostErrorHandler::~HostErrorHandler()
{
    XSetErrorHandler (impl->before);
    if (impl->display != nullptr)
        XCloseDisplay (impl->display);
    ownDisplay.store (nullptr);
}

bool HostErrorHandler::isInPlace() const
{
    // Xlib has no getter, so countError is set to learn the current handler, which is then put
    // back at once.
    const auto current = XSetErrorHandler (countError);
    XSetErrorHandler (current);
    return current == countError;
}

void HostErrorHandler::raiseOwnError()
{
    auto* display = impl->display;
    if (display == nullptr)
        return;
    // Mapping the window after destroying it makes the server report a BadWindow error on this
    // connection; XSync waits for that reply, so the error is counted before this returns.
    const auto window =
        XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow (display, window);
    XMapWindow (display, window);
    XSync (display, False);
}

int HostErrorHandler::ownErrors() const
{
    return ownErrorCount.load();
}

int HostErrorHandler::otherErrors() const
{
    return otherErrorCount.load();
}

bool HostErrorHandler::destroyPluginWindow (juce::Component& hostEditor)
{
    auto* display = impl->display;
    const auto hostWindow = reinterpret_cast<::Window> (hostEditor.getWindowHandle());
    if (display == nullptr || hostWindow == 0)
        return false;
    // The host's window holds its embedding window, which holds the plug-in's.
    std::vector<::Window> leaves;
    // Every leaf is destroyed, not only the first.
    leavesBelow (display, hostWindow, leaves);
    for (const auto window : leaves)
        XDestroyWindow (display, window);
    // XSync makes the destruction, and any errors it causes, complete before the caller checks the
    // counts.
    XSync (display, False);
    return !leaves.empty();
}
} // namespace hostdisplay
#endif
