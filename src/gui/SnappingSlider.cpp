/*
 * Free helpers clamp the rotary style index and scale drag distances by the drag setting.
 * SnappingSlider passes each wheel event through scaleWheel before the base slider sees it, and
 * can post a value change to the message loop as one gesture.
 */
#include "gui/SnappingSlider.h"

namespace qvgui
{
const juce::StringArray kUnitSuffixes{ "", " Hz", " dB", "%", "%" };

juce::Slider::SliderStyle getRotaryStyle (size_t rotaryStyle)
{
    return kRotaryStyles[std::min (rotaryStyle, kRotaryStyles.size() - 1)];
}

int scaledDragDistance (int distance, float dragSensitivity)
{
    // A NaN or infinite setting falls back to 1. For example, distance 200 at 0.5 gives 400, at 0
    // gives 20000, and a distance of 0 still gives 1.
    const float sensitivity =
        std::isfinite (dragSensitivity) ? std::max (dragSensitivity, kMinDragSensitivity) : 1.0f;
    return std::max (1, juce::roundToInt (static_cast<float> (distance) / sensitivity));
}

SnappingSlider::SnappingSlider (UIBase& base, const juce::String& name)
    : juce::Slider (name)
    , uiBase (base)
{
}

SnappingSlider::~SnappingSlider() = default;

void SnappingSlider::setValueAsGestureAsync (double newValue)
{
    // The slider may be deleted before the call runs; the safe pointer then reads null and nothing
    // happens.
    juce::Component::SafePointer<SnappingSlider> safe (this);
    juce::MessageManager::callAsync (
        [safe, newValue]
        {
            if (auto* s = safe.getComponent())
            {
                const juce::Slider::ScopedDragNotification gesture (*s);
                s->setValue (newValue, juce::sendNotificationSync);
            }
        });
}

juce::MouseWheelDetails SnappingSlider::scaleWheel (const juce::ModifierKeys& mods,
                                                    const juce::MouseWheelDetails& wheel) const
{
    auto scaled = wheel;
    const float sensitivity = uiBase.getWheelSensitivity();
    scaled.deltaX *= sensitivity;
    scaled.deltaY *= sensitivity;
    // With sensitivity 2, fine 0.1 and Shift held, a deltaY of 0.5 becomes 0.1, or -0.1 when
    // reversal is on.
    if (mods.isShiftDown())
    {
        float fine = uiBase.getWheelFineSensitivity();
        if (uiBase.getWheelShiftReverse())
            fine = -fine;
        scaled.deltaX *= fine;
        scaled.deltaY *= fine;
    }
    return scaled;
}

void SnappingSlider::mouseWheelMove (const juce::MouseEvent& e,
                                     const juce::MouseWheelDetails& wheel)
{
    juce::Slider::mouseWheelMove (e, scaleWheel (e.mods, wheel));
}
} // namespace qvgui
