// What the GUI tests share: a display check with an ignoring X error handler, a window on the
// desktop that holds the component under test, mouse and wheel events sent through its peer, a
// UI-state tree with a processor of its own, gesture counting on parameters, and pictures of
// components written as PNG files. Message thread only.
#pragma once

#include "params/ParameterLayouts.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace testsupport
{
/** True when an X display is available; installs an X error handler that ignores errors (without a
    window manager the framework sets properties with atoms that do not exist). */
bool prepareDisplay();

/** Skips the current test, with a reason, when there is no display. */
#define OSTRIVO_REQUIRE_DISPLAY()                                                                  \
    if (!testsupport::prepareDisplay())                                                            \
    GTEST_SKIP() << "No X display (DISPLAY is not set): GUI tests need one, e.g. xvfb-run"

/** Counts change gestures and value changes of one parameter, and records whether every value
    change happened inside a gesture. */
class GestureCounter : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureCounter (juce::AudioProcessorParameter& p);
    ~GestureCounter() override;

    int begins = 0, ends = 0, changes = 0, changesOutsideGesture = 0;
    bool inGesture() const { return begins > ends; }
    /** Exactly one finished gesture, and every change inside one. */
    bool oneGesture() const { return begins == 1 && ends == 1 && changesOutsideGesture == 0; }
    void reset() { begins = ends = changes = changesOutsideGesture = 0; }

private:
    juce::AudioProcessorParameter& parameter;
    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool starting) override;
};

/** A processor that no host sees, with the UI-state tree and, optionally, extra parameters. */
struct StateHolder
{
    StateHolder();
    explicit StateHolder (juce::AudioProcessorValueTreeState::ParameterLayout layout);

    juce::AudioProcessor& processor();
    std::unique_ptr<juce::AudioProcessor> owner;
    std::unique_ptr<juce::AudioProcessorValueTreeState> tree;

    juce::RangedAudioParameter& parameter (const juce::String& id);
    float raw (const juce::String& id);
    /** Sets the parameter to a value in its own units (not as a gesture). */
    void setRaw (const juce::String& id, float value);
};

/** A window on the desktop holding one component at (0, 0), and a mouse that acts on it through
    the window's peer. Positions are in the window's (= the component's) coordinates. */
class TestWindow
{
public:
    TestWindow (juce::Component& content, int width, int height);
    ~TestWindow();

    juce::ComponentPeer& peer();

    void setModifiers (juce::ModifierKeys keyboardModifiers) { keys = keyboardModifiers; }

    void move (juce::Point<float> p);
    void press (juce::Point<float> p,
                juce::ModifierKeys::Flags button = juce::ModifierKeys::leftButtonModifier);
    void dragTo (juce::Point<float> p, int steps = 4);
    void release();
    /** Move, press, release; the next press counts as a separate click. */
    void click (juce::Point<float> p);
    void doubleClick (juce::Point<float> p,
                      juce::ModifierKeys::Flags button = juce::ModifierKeys::leftButtonModifier);
    /** A drag from a to b with the left button (in steps), released at b. */
    void drag (juce::Point<float> a, juce::Point<float> b, int steps = 4);
    void wheel (juce::Point<float> p, float deltaY, bool reversed = false);

private:
    /** The window: opaque, so it paints its own background where the content leaves gaps. */
    struct Host : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };

    Host host;
    juce::Component& content;
    juce::ModifierKeys keys;
    juce::ModifierKeys::Flags heldButton = juce::ModifierKeys::noModifiers;
    juce::Point<float> lastPosition;
    juce::int64 clock;

    void send (juce::Point<float> p, int buttons);
    juce::int64 tick (int ms);
};

/** Pumps the message loop until done() (generous limit); true if it happened. */
bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 5000);

/** A picture of the component at a scale, with its children. */
juce::Image snapshot (juce::Component& c, float scale);

/** Writes an image as PNG into the build folder's screenshots folder; returns the file. */
juce::File writeScreenshot (const juce::Image& image, const juce::String& fileName);
} // namespace testsupport
