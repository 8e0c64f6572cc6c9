/*
 * Lets a frequency knob take typed frequencies or note names.
 */
#include "panel/band/FrequencyEntry.h"

#include "panel/band/NoteNames.h"

namespace qvpanel
{
double parseFrequencyOr (const juce::String& text, double current)
{
    if (const auto f = parseFrequency (text))
        return *f;
    return current;
}

void acceptFrequencyEntry (qvgui::TwoValueRotarySlider& knob)
{
    // Refused text returns the slider's current value, so the knob stays put.
    knob.setTextToValueFunction ([&knob] (juce::String text)
                                 { return parseFrequencyOr (text, knob.getSlider().getValue()); });
    knob.setAllowedChars ("0123456789.kKABCDEFGabcdefg#");
}
} // namespace qvpanel
