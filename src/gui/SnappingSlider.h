// The editor's slider: a juce::Slider whose mouse-wheel steps follow the UI settings (wheel
// sensitivity, fine sensitivity with Shift, optional reversal). Also the unit suffixes and the
// rotary drag styles shared by the knobs and the compact sliders. Message thread.
#pragma once

#include "gui/UIBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cmath>

namespace qvgui
{
/** Unit suffixes by unit index: none, " Hz", " dB", "%", "%". */
extern const juce::StringArray kUnitSuffixes;

/** Slider style per rotary-style setting (circular, horizontal, vertical, both). */
inline constexpr std::array<juce::Slider::SliderStyle, 4> kRotaryStyles{
    juce::Slider::Rotary, juce::Slider::RotaryHorizontalDrag, juce::Slider::RotaryVerticalDrag,
    juce::Slider::RotaryHorizontalVerticalDrag
};

/** The style of a rotary-style index; an index beyond the table gives the last style. */
juce::Slider::SliderStyle getRotaryStyle (size_t rotaryStyle);

/** The smallest drag sensitivity a drag distance is divided by: a sensitivity of 0 (which the
    setting allows) gives the longest drag instead of an infinite one. */
inline constexpr float kMinDragSensitivity = 0.01f;

/** Pixels for a full-range drag: distance / sensitivity (floored), at least 1. */
int scaledDragDistance (int distance, float dragSensitivity);

class SnappingSlider : public juce::Slider
{
public:
    SnappingSlider (UIBase& base, const juce::String& name);
    ~SnappingSlider() override;

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    /** Sets the value from the message loop, asynchronously, as one change gesture (a typed
        value reaches a bound parameter inside begin and end, like a drag). */
    void setValueAsGestureAsync (double newValue);

    /** The wheel details after the UI settings' scaling for an event with these modifiers. */
    juce::MouseWheelDetails scaleWheel (const juce::ModifierKeys& mods,
                                        const juce::MouseWheelDetails& wheel) const;

private:
    UIBase& uiBase;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnappingSlider)
};
} // namespace qvgui
