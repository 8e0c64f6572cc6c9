// The look of the name and value labels of the sliders and settings pages: the label's text in a
// colour of the first colour map (editable labels) or in the dimmed text colour, at a set height;
// the label's own colours, font and border are ignored. Message thread; the settings model must
// outlive the look.
#pragma once

#include "gui/UIBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstddef>

namespace qvgui
{
class NameLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit NameLookAndFeel (UIBase& base);

    void setEditable (bool x) { editable = x; }
    void setAlpha (float x) { alpha = x; }
    void setFontSize (float x) { fontSize = x; }
    void setColourIdx (size_t x) { colourIdx.exchange (x); }

    /** Draws nothing while the label is being edited (its editor draws itself). */
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    /** The colour the text is drawn in: entry colourIdx (modulo the map's size) of the first
        colour map with its alpha scaled by alpha when editable, else the text colour at alpha
        times half opacity. */
    juce::Colour getTextColour() const;

private:
    bool editable = true;
    float alpha = 1.0f;
    float fontSize = 16.0f;
    UIBase& uiBase;
    std::atomic<size_t> colourIdx{ 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NameLookAndFeel)
};
} // namespace qvgui
