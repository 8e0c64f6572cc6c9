// The editor's window as part of a host's window: whether it is on the display, and the keyboard
// focus between the two. A host may hide, unmap or minimise its own window around the plug-in's
// without the framework hearing of it, and a host that embeds the window (XEmbed on X11) keeps
// the keyboard unless the plug-in asks for it. Message thread.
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
} // namespace qvpanel
