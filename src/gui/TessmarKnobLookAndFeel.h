// Draws a rotary slider as one frame of an embedded film strip (frame 0 = minimum at the top).
// Message thread.
#pragma once

#include "gui/FilmStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvgui
{
class TessmarKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** 0 big (257 frames), 1 middle, 2 small (129 frames each); any other type draws nothing. */
    explicit TessmarKnobLookAndFeel (int knobType);
    ~TessmarKnobLookAndFeel() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider& slider) override;

    /** The strip's file name for a knob type, or null for an unknown type. */
    static const char* getStripFileName (int knobType);

    /** Frames after the first (the strip holds this + 1 frames). */
    static int getLastFrame (int knobType) { return knobType == 0 ? 256 : 128; }

    /** The frame shown at a slider position, 0 ... last frame. */
    static int getFrame (int knobType, float position);

private:
    int knobType;
    juce::SharedResourcePointer<FilmStripLibrary> strips;
    FilmStrip* strip = nullptr; // the knob's strip, decoded a frame at a time as frames are drawn

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessmarKnobLookAndFeel)
};
} // namespace qvgui
