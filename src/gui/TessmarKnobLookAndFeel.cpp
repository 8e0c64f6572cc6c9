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
    if (!(position > 0.0f))
        return 0;
    return std::min (last, static_cast<int> (static_cast<float> (last) * position));
}

TessmarKnobLookAndFeel::TessmarKnobLookAndFeel (int type)
    : knobType (type)
{
    strip = strips->get (getStripFileName (knobType), getLastFrame (knobType) + 1);
    if (strip != nullptr)
        knobImage = strip->getImage();
}

TessmarKnobLookAndFeel::~TessmarKnobLookAndFeel()
{
    knobImage = juce::Image();
}

void TessmarKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width,
                                               int height, float sliderPosProportional, float,
                                               float, juce::Slider&)
{
    if (!knobImage.isValid())
        return;

    const int last = getLastFrame (knobType);
    const int frameHeight = knobImage.getHeight() / (last + 1);
    if (frameHeight <= 0)
        return;

    int destHeight = height;
    if (knobType == 1)
        destHeight = static_cast<int> (static_cast<float> (height) * 1.1f);
    else if (knobType == 2)
        destHeight = static_cast<int> (static_cast<float> (height) * 1.05f);

    const int frame = getFrame (knobType, sliderPosProportional);
    strip->prepareFrame (frame);
    g.drawImage (knobImage, x, y, width, destHeight, 0, frame * frameHeight, knobImage.getWidth(),
                 frameHeight);
}
} // namespace qvgui
