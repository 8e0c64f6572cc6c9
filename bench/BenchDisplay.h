// What the benchmarks of an open editor share: the X display set-up, the message loop run for a
// while, and CPU clocks. Message thread.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <dlfcn.h>
#include <time.h>

namespace juce
{
// The message loop's single step.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace benchdisplay
{
/** Seconds of a CPU clock (a thread's or the process's); 0 when the clock cannot be read. */
inline double cpuSeconds (clockid_t clock)
{
    timespec t{};
    if (clock_gettime (clock, &t) != 0)
        return 0.0;
    return double (t.tv_sec) + double (t.tv_nsec) * 1e-9;
}

inline double nowSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}

/** Without a window manager the framework sets properties with atoms that do not exist; Xlib's
    default handler would end the process on those errors. False without a display. */
inline bool prepareDisplay()
{
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
        return false;
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);
    auto set =
        x11 != nullptr ? reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")) : nullptr;
    if (set == nullptr)
        return false;
    set ([] (void*, void*) { return 0; });
    return true;
}

/** Runs the message loop for a while. */
inline void pumpFor (double seconds)
{
    const auto end = nowSeconds() + seconds;
    while (nowSeconds() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}
} // namespace benchdisplay
