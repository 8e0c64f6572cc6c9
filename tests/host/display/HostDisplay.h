// Drives the display a hosted editor is on, as a user does: moves the pointer, clicks, and takes
// the picture the plug-in's window shows. Linux uses the X display's tools (xdotool, ImageMagick's
// import); Windows does it in this process (input through the system, the picture read back from
// the plug-in's window). Message thread only; the message loop goes on while a
// call waits.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace hostdisplay
{
/** Whether this process can click on the display and read back the plug-in's window; if not,
    missing says what it needs. */
bool canDrive (juce::String& missing);

/** Moves the display's pointer to p (screen pixels). */
bool movePointer (juce::Point<int> p);

/** A left click where the pointer is, as the display's own input. */
bool click();

/** What the plug-in's editor inside the host's editor window shows on the display: on Linux read
    back from the X server, on Windows from the plug-in's window. Not a picture of the components'
    state: a window that never repaints shows its stale pixels here. Invalid when it failed. */
juce::Image pictureOf (juce::Component& hostEditor);

#if JUCE_LINUX
/** Whether a program of that name is on the PATH. */
bool isOnPath (const juce::String& program);

/** Runs a command (an argument list, no shell) while the message loop goes on; true when it
    ended with exit code 0 within ten seconds. */
bool runPumping (const juce::StringArray& command);

/** What the display shows inside area (screen pixels), read back from the X server. */
juce::Image pictureOfArea (juce::Rectangle<int> area);

/** The host's window as Ardour's meets the plug-in under a window manager: a frame is put around
    the host's top-level window, which the window manager marks as its client (WM_STATE), and
    every click in it first gives the keyboard focus to that top-level window (click to focus),
    before the click reaches the window under the pointer. The host forwards no keys. Its own X
    connection and thread answer the clicks while the message loop goes on; it takes the frame
    away again when it ends, which must be before the host's window closes. */
class HostWindowManager
{
public:
    explicit HostWindowManager (juce::Component& hostEditor);
    ~HostWindowManager();

    /** False when it could not take over the window (no display). */
    bool isManaging() const noexcept;

    /** Which window has the keyboard focus: the host's top-level window itself, the frame around
        it, a window inside it (the plug-in's), or another. */
    enum class Focus
    {
        hostWindow,
        frame,
        inside,
        other
    };
    Focus focus() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

const char* toString (HostWindowManager::Focus f);

/** The process's X error handler as a GTK host has it: put in place before any plug-in window
    exists, and hearing of every error that reaches it (a GTK host's ends the process). It counts
    them by connection: a connection of its own (the host's requests) and any but the host's
    framework's (the plug-in's). The handler in place before comes back at the end. */
class HostErrorHandler
{
public:
    HostErrorHandler();
    ~HostErrorHandler();

    /** Whether this handler is the process's handler itself (no other put itself in front). */
    bool isInPlace() const;

    /** Asks, on its own connection, about a window that no longer exists. */
    void raiseOwnError();

    int ownErrors() const;
    int otherErrors() const;

    /** Destroys the plug-in's window inside the host's editor window, from the host's own
        connection, as a host that destroys its window around the plug-in's does. False when
        there was none. */
    bool destroyPluginWindow (juce::Component& hostEditor);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
#endif
} // namespace hostdisplay
