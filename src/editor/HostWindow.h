// The editor's window as part of a host's window: whether it is on the display, the keyboard focus
// between the two, and the framework's X errors kept from the host's handler. A host may hide,
// unmap or minimise its own window around the plug-in's without the framework hearing of it, and a
// host that embeds the window (XEmbed on X11) keeps the keyboard unless the plug-in asks for it.
// Message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvpanel
{
/** False while the peer's window is minimised or, on X11, not viewable (it or a window it is
    embedded in is unmapped); true otherwise. */
bool isPeerOnScreen (juce::ComponentPeer& peer);

/** Takes the keyboard to the peer's window: focuses it and asks the window that embeds it (if
    any) for the focus, as the embedding protocol has it. Nothing on other platforms. */
void takeKeyboardFocusFromHost (juce::ComponentPeer& peer);

/** Gives the keyboard back to the host's window that holds the peer's (the one the window manager
    manages, not its frame) when the peer's window holds it. Nothing on other platforms. */
void giveKeyboardFocusToHost (juce::ComponentPeer& peer);

/** From the first editor on, until the framework closes its display connection, an X error on
    that connection is ignored instead of reaching the host's error handler, which in a GTK host
    ends the process. The framework asks about windows that other clients (the host, the window
    manager) may destroy at any moment, such as the frame a window manager takes away when the
    host hides its window, and it ignores such errors itself only in an application of its own.
    Errors on every other connection go to the handler that was in place before. Nothing on other
    platforms. */
void guardFrameworkDisplayErrors();
} // namespace qvpanel
