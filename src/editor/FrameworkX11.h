// The framework's X11 layer, as its own module includes it: the display connection it uses, its
// lock and its loaded Xlib functions. Only for files that compile alone: the X11 headers' macros
// (None, Bool, Status ...) must meet no other code. Linux only.
#pragma once

// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/Xmd.h>
#include <X11/keysym.h>
#include <X11/XKBlib.h>
#include <X11/cursorfont.h>
#if JUCE_USE_XRANDR
#include <X11/extensions/Xrandr.h>
#endif
#if JUCE_USE_XINERAMA
#include <X11/extensions/Xinerama.h>
#endif
#if JUCE_USE_XSHM
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif
#if JUCE_USE_XRENDER
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xrender.h>
#endif
#if JUCE_USE_XCURSOR
#include <X11/Xcursor/Xcursor.h>
#endif
#undef SIZEOF
#undef KeyPress
#include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>
#include <juce_gui_basics/native/x11/juce_linux_X11_Symbols.h>
// clang-format on
