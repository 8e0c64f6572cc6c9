// The labelled film-strip knob: one slider, a name label that turns into a value label while the
// pointer is over the knob or the value changes, and a value editor on double-click. Message
// thread. Owners bind getSlider() to a parameter.
#pragma once

#include "gui/NameLookAndFeel.h"
#include "gui/SnappingSlider.h"
#include "gui/TessmarKnobLookAndFeel.h"
#include "gui/TextBoxLabel.h"
#include "gui/UIBase.h"
#include "gui/multilingual/Labels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qvgui
{
class TwoValueRotarySlider : public juce::Component,
                             public juce::Label::Listener,
                             public juce::Slider::Listener,
                             public juce::SettableTooltipClient
{
public:
    /** knobType: 0 big, 1 middle, 2 small strip. */
    TwoValueRotarySlider (int knobType, const juce::String& labelText, UIBase& base,
                          multilingual::Labels tip);
    ~TwoValueRotarySlider() override;

    SnappingSlider& getSlider() { return slider; }

    void setEditable (bool x);
    /** Full-range drag distance in pixels (250 until set), divided by the UI's drag
        sensitivity. */
    void setMouseDragSensitivity (int distance);

    void setUnitIdx (int x) { unitIdx = x; }
    void setRoundedPercentEntry (bool x) { roundedPercentEntry = x; }
    void setPercentEntry (bool x) { percentEntry = x; }
    void setAllowedChars (const juce::String& x) { allowedChars = x; }
    void setTextToValueFunction (std::function<double (juce::String)> x)
    {
        textToValueFunction = std::move (x);
    }
    void setColourIdx (size_t idx);

    /** The value text of a slider with this knob's unit. */
    juce::String getDisplayValue (const juce::Slider& s) const { return formatValue (s, unitIdx); }

    /** The value text of a slider with a unit index 0 ... 4. */
    static juce::String formatValue (const juce::Slider& s, int unitIdx);

    juce::Label& getNameLabel() { return nameLabel; }
    juce::Label& getValueLabel() { return valueLabel; }

    void sliderValueChanged (juce::Slider* s) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void resized() override;
    /** The settings may have changed: takes the rotary style, the drag sensitivity and the
        tooltip's language again. */
    void lookAndFeelChanged() override;

private:
    std::function<double (juce::String)> textToValueFunction;
    juce::String allowedChars{ "-0123456789.kK" };
    UIBase& uiBase;
    SnappingSlider slider;
    int knobType;
    multilingual::Labels tip;
    int dragDistance = 250;
    NameLookAndFeel labelLookAndFeel;
    juce::Label nameLabel;
    TextBoxLabel valueLabel;
    TessmarKnobLookAndFeel knobLookAndFeel;
    int unitIdx{ 0 };
    bool roundedPercentEntry{ false }, percentEntry{ false };

    // The slider gets a drag and a release only when it got their press.
    bool pressForwarded{ false };
    // The editor's text when it opened: only text the user changed is applied.
    juce::String textAtEditorOpen;

    void showValue (bool refreshText);
    void showName();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoValueRotarySlider)
};
} // namespace qvgui
