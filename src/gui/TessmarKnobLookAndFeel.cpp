/*
 * Maps knob types to embedded strip files and frame counts, and gets the strip from a shared
 * library in the constructor. Each paint draws the frame chosen from the slider's proportional
 * position.
 */
#include "gui/TessmarKnobLookAndFeel.h"

namespace qvgui
{
const char* TessmarKnobLookAndFeel::getStripFileName (int type)
{
    switch (type)
    {
        case 0:
            return "knob_big_scaled.png";
        case 1:
            return "knob_middle.png";
        case 2:
            return "knob_small.png";
        default:
            return nullptr;
    }
}

int TessmarKnobLookAndFeel::getFrame (int type, float position)
{
    const int last = getLastFrame (type);
    // Zero, negative and NaN positions give frame 0. For type 0, a position of 0.5 gives 128 and
    // 1.2 is held to 256.
    if (!(position > 0.0f))
        return 0;
    return std::min (last, static_cast<int> (static_cast<float> (last) * position));
}

TessmarKnobLookAndFeel::TessmarKnobLookAndFeel (int type)
    : knobType (type)
{
    // Asks for last frame + 1 frames: 257 for type 0, 129 for the others.
    strip = strips->get (getStripFileName (knobType), getLastFrame (knobType) + 1);
}

TessmarKnobLookAndFeel::~TessmarKnobLookAndFeel()
{
    strip = nullptr; // the library lets the strip go with its last holder
}

void TessmarKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width,
                                               int height, float sliderPosProportional, float,
                                               float, juce::Slider&)
{
    if (strip == nullptr)
        return;

    int destHeight = height;
    // Middle and small knobs are drawn 10% and 5% taller than the given height (100 becomes 110 or
    // 105); the width stays as given.
    if (knobType == 1)
        destHeight = static_cast<int> (static_cast<float> (height) * 1.1f);
    else if (knobType == 2)
        destHeight = static_cast<int> (static_cast<float> (height) * 1.05f);

    // the frame's own image holds exactly the strip's rows of that frame
    const auto frame = strip->getFrame (getFrame (knobType, sliderPosProportional));
    if (frame.isValid())
        g.drawImage (frame, x, y, width, destHeight, 0, 0, frame.getWidth(), frame.getHeight());
}
} // namespace qvgui
