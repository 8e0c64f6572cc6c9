/*
 * Test helpers for the GUI tests, all run on the message thread. A display check installs a
 * process-wide X error handler. GestureCounter listens to one parameter and tallies gesture
 * starts, ends and value changes. StateHolder owns a dummy processor and the tree bound to it.
 * TestWindow puts a component on the desktop and synthesises mouse and wheel events through its
 * peer, advancing a private clock so that timing between events is deterministic.
 */
#include "support/GuiFixture.h"

#include "params/ParameterLayouts.h"
#include "processor/DummyProcessor.h"
#include "support/MessagePump.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <stdexcept>

namespace testsupport
{
namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

bool prepareDisplay()
{
    const char* display = std::getenv ("DISPLAY");
    // An empty DISPLAY counts as having no display, the same as an unset one.
    if (display == nullptr || *display == 0)
        return false;
    // This replaces the process's X error handler on every call.
    XSetErrorHandler (ignoreXError);
    return true;
}

GestureCounter::GestureCounter (juce::AudioProcessorParameter& p)
    : parameter (p)
{
    parameter.addListener (this);
}

GestureCounter::~GestureCounter()
{
    parameter.removeListener (this);
}

void GestureCounter::parameterValueChanged (int, float)
{
    ++changes;
    // A change counts as outside a gesture when no begin is open (begins ≤ ends), so the begin
    // must arrive before the changes it covers.
    if (!inGesture())
        ++changesOutsideGesture;
}

void GestureCounter::parameterGestureChanged (int, bool starting)
{
    if (starting)
        ++begins;
    else
        ++ends;
}

StateHolder::StateHolder()
    : StateHolder (createStateParameterLayout())
{
}

// owner is created before the tree is built, because the tree binds to *owner. owner is declared
// before tree, so the tree is destroyed first.
StateHolder::StateHolder (juce::AudioProcessorValueTreeState::ParameterLayout layout)
    : owner (std::make_unique<qvstate::DummyProcessor>())
{
    tree = std::make_unique<juce::AudioProcessorValueTreeState> (*owner, nullptr, "OstrivoState",
                                                                 std::move (layout));
}

juce::AudioProcessor& StateHolder::processor()
{
    return *owner;
}

// An unknown id throws instead of returning null, so a mistyped id fails the test at once.
juce::RangedAudioParameter& StateHolder::parameter (const juce::String& id)
{
    auto* p = tree->getParameter (id);
    if (p == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());
    return *p;
}

float StateHolder::raw (const juce::String& id)
{
    return tree->getRawParameterValue (id)->load();
}

void StateHolder::setRaw (const juce::String& id, float value)
{
    auto& p = parameter (id);
    // The plain value is mapped to the 0 to 1 scale and sent without begin and end gesture calls.
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

TestWindow::TestWindow (juce::Component& c, int width, int height)
    : content (c)
    , clock (juce::Time::currentTimeMillis())
{
    host.setOpaque (true);
    host.setBounds (40, 40, width, height);
    host.addAndMakeVisible (content);
    content.setBounds (0, 0, width, height);
    host.addToDesktop (0);
    host.setVisible (true);
    // This waits for the peer, because every synthetic event is sent through host.getPeer().
    pumpUntil ([this] { return host.getPeer() != nullptr && host.isShowing(); });
}

TestWindow::~TestWindow()
{
    // A held button is released so the component does not stay mid-drag. The global modifiers that
    // send() writes are then cleared so they do not leak into the next test.
    if (heldButton != juce::ModifierKeys::noModifiers)
        release();
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    host.removeChildComponent (&content);
    host.removeFromDesktop();
}

juce::ComponentPeer& TestWindow::peer()
{
    return *host.getPeer();
}

juce::int64 TestWindow::tick (int ms)
{
    clock += ms;
    return clock;
}

void TestWindow::send (juce::Point<float> p, int buttons)
{
    lastPosition = p;
    // The global modifiers are set to match the event, so code that reads
    // ModifierKeys::currentModifiers sees the same buttons. Mouse bits are removed from the
    // keyboard keys and replaced with the button argument.
    juce::ModifierKeys::currentModifiers = keys.withoutMouseButtons().withFlags (buttons);
    peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p,
                             keys.withoutMouseButtons().withFlags (buttons),
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, tick (20));
}

void TestWindow::move (juce::Point<float> p)
{
    send (p, heldButton);
}

void TestWindow::press (juce::Point<float> p, juce::ModifierKeys::Flags button)
{
    // The first send is a move with the previously held button, usually none; the second send,
    // with the new button, is the down event.
    send (p, heldButton);
    heldButton = button;
    send (p, heldButton);
}

void TestWindow::dragTo (juce::Point<float> p, int steps)
{
    const auto start = lastPosition;
    // The path is linear interpolation that ends exactly on p. For example, from (0, 0) to (40, 0)
    // in 4 steps it sends x = 10, 20, 30, 40; with zero steps it sends nothing.
    for (int i = 1; i <= steps; ++i)
        send (start + (p - start) * (static_cast<float> (i) / static_cast<float> (steps)),
              heldButton);
}

void TestWindow::release()
{
    heldButton = juce::ModifierKeys::noModifiers;
    send (lastPosition, heldButton);
}

void TestWindow::click (juce::Point<float> p)
{
    // The 1000 ms gaps on each side keep this click from joining a neighbouring one into a
    // double-click, whereas the events inside are only 20 ms apart.
    tick (1000);
    press (p);
    release();
    tick (1000);
}

void TestWindow::doubleClick (juce::Point<float> p, juce::ModifierKeys::Flags button)
{
    tick (1000);
    press (p, button);
    release();
    press (p, button);
    release();
    tick (1000);
}

void TestWindow::drag (juce::Point<float> a, juce::Point<float> b, int steps)
{
    tick (1000);
    press (a);
    dragTo (b, steps);
    release();
    tick (1000);
}

void TestWindow::wheel (juce::Point<float> p, float deltaY, bool reversed)
{
    // The pointer moves to p first, so the wheel event arrives where the mouse already is.
    send (p, heldButton);
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = reversed;
    details.isSmooth = false;
    details.isInertial = false;
    peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, p, tick (100),
                             details);
}

bool pumpUntil (const std::function<bool()>& done, int timeoutMs)
{
    return pumpMessagesUntil (done, timeoutMs);
}

juce::Image snapshot (juce::Component& c, float scale)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
}

juce::File writeScreenshot (const juce::Image& image, const juce::String& fileName)
{
#ifdef OSTRIVO_SCREENSHOT_DIR
    const juce::File dir (OSTRIVO_SCREENSHOT_DIR);
#else
    const auto dir = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                         .getParentDirectory()
                         .getChildFile ("screenshots");
#endif
    dir.createDirectory();
    const auto file = dir.getChildFile (fileName);
    // The old file is removed first, because juce::FileOutputStream appends to a file that already
    // exists.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    // Returns a default-constructed File when the file cannot be opened or the PNG cannot be
    // written.
    if (!out.openedOk() || !png.writeImageToStream (image, out))
        return {};
    return file;
}
} // namespace testsupport
