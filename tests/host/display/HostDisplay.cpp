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
#if JUCE_LINUX
bool isOnPath (const juce::String& program)
{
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
    const auto limit = juce::Time::getMillisecondCounter() + 10000;
    while (process.isRunning() && juce::Time::getMillisecondCounter() < limit)
        testsupport::pumpMessagesFor (10);
    return !process.isRunning() && process.getExitCode() == 0;
}
#endif

#if JUCE_WINDOWS
/** The plug-in's own window content inside the host's editor. Its window is a descendant of the
    host's window that is none of the host's peers; the plug-in's copy of the framework keeps the
    window's peer in the window's extra bytes (at 8). That copy is built from the same objects as
    the host's (see CMakeLists.txt), so the host can paint the plug-in's components. */
juce::Component* pluginContent (juce::Component& hostEditor)
{
    auto* hostPeer = hostEditor.getPeer();
    if (hostPeer == nullptr)
        return nullptr;
    juce::Component* found = nullptr;
    EnumChildWindows (
        static_cast<HWND> (hostPeer->getNativeHandle()),
        [] (HWND window, LPARAM result) -> BOOL
        {
            wchar_t className[64] = {};
            GetClassNameW (window, className, 64);
            if (!juce::String (className).startsWith ("JUCE_"))
                return TRUE;
            for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
                if (juce::ComponentPeer::getPeer (i)->getNativeHandle() == window)
                    return TRUE;
            auto* peer = reinterpret_cast<juce::ComponentPeer*> (GetWindowLongPtr (window, 8));
            if (peer == nullptr)
                return TRUE;
            *reinterpret_cast<juce::Component**> (result) = &peer->getComponent();
            return FALSE;
        },
        reinterpret_cast<LPARAM> (&found));
    return found;
}
#endif
} // namespace

bool canDrive (juce::String& missing)
{
#if JUCE_LINUX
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
    return runPumping ({ "xdotool", "mousemove", juce::String (p.x), juce::String (p.y) });
#else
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
    INPUT input[2] = {};
    input[0].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].type = INPUT_MOUSE;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    const bool sent = SendInput (2, input, sizeof (INPUT)) == 2;
    testsupport::pumpMessagesFor (50);
    return sent;
#endif
}

juce::Image pictureOf (juce::Component& hostEditor)
{
#if JUCE_LINUX
    const auto area = hostEditor.getScreenBounds();
    const auto scratch = juce::File::createTempFile (".png");
    juce::Image picture;
    if (runPumping ({ "import", "-window", "root", "-crop",
                      juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+"
                          + juce::String (area.getX()) + "+" + juce::String (area.getY()),
                      "png:" + scratch.getFullPathName() }))
        picture = juce::ImageFileFormat::loadFrom (scratch);
    scratch.deleteFile();
    return picture;
#else
    auto* content = pluginContent (hostEditor);
    if (content == nullptr)
        return {};
    return content->createComponentSnapshot (content->getLocalBounds(), true, 1.0f);
#endif
}
} // namespace hostdisplay
