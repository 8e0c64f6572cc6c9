// Drives the display a hosted editor is on, as a user does: moves the pointer, clicks, and takes
// the picture the plug-in's window shows. Linux uses the X display's tools (xdotool, ImageMagick's
// import); Windows does it in this process (input through the system, the picture read back from
// the plug-in's window). Message thread only; the message loop goes on while a
// call waits.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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
#endif
} // namespace hostdisplay
