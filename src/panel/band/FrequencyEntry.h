// Typed frequencies on a band's frequency knob, shared by the control strip and the handle pop-up:
// the knob's value editor takes a note name or a number (with "k" for kilohertz), and text that
// is neither keeps the knob's value. Message thread.
#pragma once

#include "gui/TwoValueRotarySlider.h"

namespace qvpanel
{
/** The frequency typed text gives (see parseFrequency in NoteNames.h), or current when the text
    is refused. */
double parseFrequencyOr (const juce::String& text, double current);

/** Lets the knob's value editor take the characters of notes and frequencies and read them as
    above. */
void acceptFrequencyEntry (qvgui::TwoValueRotarySlider& knob);
} // namespace qvpanel
