/*
 * Draws slider name and value labels: getTextColour takes a colour from uiBase's first colour map
 * or its text colour, scaled by the alpha setter, and drawLabel paints the text at fontSize in
 * that colour.
 */
#include "gui/NameLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace qvgui
{
namespace
{
/** An alpha byte from a real value: nearest integer (halves to even), kept inside 0..255. */
juce::uint8 alphaByte (float value)
{
    // Halves go to even (0.5 gives 0, 1.5 gives 2); a NaN fails the next test and gives 0.
    const float rounded = std::nearbyint (value);
    if (!(rounded > 0.0f))
        return 0;
    return static_cast<juce::uint8> (std::min (rounded, 255.0f));
}
} // namespace

NameLookAndFeel::NameLookAndFeel (UIBase& base)
    : uiBase (base)
{
}

juce::Colour NameLookAndFeel::getTextColour() const
{
    if (editable)
    {
        const auto colour = getColourMapColour (uiBase.getColourMap1Idx(), colourIdx.load());
        return colour.withAlpha (alphaByte (static_cast<float> (colour.getAlpha()) * alpha));
    }
    // Alpha 1 gives 128 (half opacity); alpha 0.5 gives 64.
    return uiBase.getColourByIdx (textColour).withAlpha (alphaByte (alpha * 128.0f));
}

void NameLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (label.isBeingEdited())
        return;

    g.setColour (getTextColour());
    g.setFont (g.getCurrentFont().withHeight (fontSize));
    g.drawText (label.getText(), label.getLocalBounds().toFloat(), label.getJustificationType(),
                true);
}
} // namespace qvgui
