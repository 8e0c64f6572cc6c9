/*
 * A rotary knob with a name label and a value label sharing the strip below it. Hovering or
 * turning shows the value and leaving shows the name. A double-click opens the value label's box;
 * its text is parsed, optionally read as a percentage of the range, and posted to the slider as
 * one gesture. The component takes the mouse itself and forwards single left presses to the inner
 * slider, which intercepts nothing.
 */
#include "gui/TwoValueRotarySlider.h"

namespace qvgui
{
namespace
{
juce::String firstChars (const juce::String& s, int n)
{
    return s.substring (0, n);
}

/** Cuts the text after the n-th character behind its first ".". */
juce::String cutDecimals (const juce::String& s, int n)
{
    const int dot = s.indexOfChar ('.');
    // For example, "3.14159" with n 2 gives "3.14"; a text without a dot is returned whole.
    return dot < 0 ? s : s.substring (0, dot + 1 + n);
}

juce::String plain (double x)
{
    return juce::String (x, 0, false);
}

void styleLabel (juce::Label& label, juce::LookAndFeel& laf)
{
    label.setLookAndFeel (&laf);
    // The labels take no clicks, so presses reach this component and its forwarding.
    label.setInterceptsMouseClicks (false, false);
    label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    label.setColour (juce::CaretComponent::caretColourId, juce::Colours::grey);
    label.setColour (juce::TextEditor::highlightColourId, juce::Colours::darkgrey);
}
} // namespace

TwoValueRotarySlider::TwoValueRotarySlider (int type, const juce::String& labelText, UIBase& base,
                                            multilingual::Labels tooltip)
    : uiBase (base)
    , slider (base, labelText)
    , knobType (type)
    , tip (tooltip)
    , labelLookAndFeel (base)
    , knobLookAndFeel (type)
{
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setDoubleClickReturnValue (true, 0.0);
    slider.setScrollWheelEnabled (true);
    slider.setInterceptsMouseClicks (false, false);
    slider.addListener (this);

    nameLabel.setText (labelText, juce::dontSendNotification);
    valueLabel.setText (getDisplayValue (slider), juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setJustificationType (juce::Justification::centred);
    styleLabel (nameLabel, labelLookAndFeel);
    styleLabel (valueLabel, labelLookAndFeel);
    addAndMakeVisible (nameLabel);
    addChildComponent (valueLabel);

    setEditable (true);

    // These flags mean double-click editing, with focus loss keeping the text. The box is opened
    // by mouseDoubleClick, since the label itself takes no clicks.
    valueLabel.setEditable (false, true, false);
    valueLabel.addListener (this);

    // Applies the style, drag distance and tooltip once from the current settings.
    lookAndFeelChanged();

    addAndMakeVisible (slider);
    slider.setLookAndFeel (&knobLookAndFeel);

    showName();
}

TwoValueRotarySlider::~TwoValueRotarySlider()
{
    slider.removeListener (this);
    valueLabel.removeListener (this);
    // Clears the look pointers so no child refers to the member looks while they are destroyed.
    slider.setLookAndFeel (nullptr);
    nameLabel.setLookAndFeel (nullptr);
    valueLabel.setLookAndFeel (nullptr);
}

void TwoValueRotarySlider::setEditable (bool x)
{
    labelLookAndFeel.setEditable (x);
    // A non-editable knob takes no clicks, so nothing is forwarded to the slider.
    setInterceptsMouseClicks (x, false);
    nameLabel.repaint();
}

void TwoValueRotarySlider::lookAndFeelChanged()
{
    slider.setSliderStyle (getRotaryStyle (uiBase.getRotaryStyle()));
    slider.setMouseDragSensitivity (scaledDragDistance (dragDistance, uiBase.getDragSensitivity()));
    applyTooltip (*this, uiBase, tip);
}

void TwoValueRotarySlider::setMouseDragSensitivity (int distance)
{
    // The unscaled distance is kept so lookAndFeelChanged can rescale it when the drag setting
    // changes.
    dragDistance = distance;
    slider.setMouseDragSensitivity (scaledDragDistance (distance, uiBase.getDragSensitivity()));
}

void TwoValueRotarySlider::setColourIdx (size_t idx)
{
    labelLookAndFeel.setColourIdx (idx);
    valueLabel.repaint();
    nameLabel.repaint();
}

juce::String TwoValueRotarySlider::formatValue (const juce::Slider& constSlider, int unit)
{
    // The framework's range conversions are not marked const, though they change nothing.
    auto& s = const_cast<juce::Slider&> (constSlider);
    // The slider keeps its value snapped to its range already.
    double v = s.getValue();
    // Values within 0.0001 of zero are shown as 0.
    if (std::abs (v) < 0.0001)
        v = 0.0;

    juce::String text;
    switch (unit)
    {
        case 1:
        {
            // Hz values are truncated. Above 9999 they are shown in thousands with K (12000 is
            // divided to 12 before the cut), and each text is cut to four characters.
            const double k = std::trunc (v);
            text =
                k > 9999.0 ? firstChars (plain (k / 1000.0), 4) + "K" : firstChars (plain (k), 4);
            break;
        }
        case 2:
            text = cutDecimals (plain (v), 1);
            break;
        case 3:
            text = plain (std::trunc (v));
            break;
        case 4:
        {
            // Shows the position in the range, not the value: 0.375 of the length shows 38.
            const double p = juce::jlimit (0.0, 1.0, s.valueToProportionOfLength (s.getValue()));
            text = juce::String (juce::roundToIntAccurate (p * 100.0));
            break;
        }
        case 0:
        default:
            text = cutDecimals (plain (v), 2);
            break;
    }
    return text + (unit >= 0 && unit < kUnitSuffixes.size() ? kUnitSuffixes[unit] : juce::String());
}

void TwoValueRotarySlider::showValue (bool refreshText)
{
    nameLabel.setVisible (false);
    if (refreshText)
        valueLabel.setText (getDisplayValue (slider), juce::dontSendNotification);
    valueLabel.setVisible (true);
}

void TwoValueRotarySlider::showName()
{
    nameLabel.setVisible (true);
    valueLabel.setVisible (false);
}

void TwoValueRotarySlider::sliderValueChanged (juce::Slider* s)
{
    if (s == &slider)
        showValue (true);
}

void TwoValueRotarySlider::editorShown (juce::Label*, juce::TextEditor& editor)
{
    textAtEditorOpen = editor.getText();
    // -1 sets no length limit, so only the character set limits typing; the editor takes ownership
    // of the filter.
    editor.setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (-1, allowedChars),
                           true);
    nameLabel.setVisible (false);
    editor.setJustification (juce::Justification::centred);
    const auto colour = uiBase.getColourByIdx (textColour);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::highlightedTextColourId, colour);
    editor.applyFontToAllText (juce::Font (16.0f, juce::Font::plain));
    editor.applyColourToAllText (colour, true);
}

void TwoValueRotarySlider::editorHidden (juce::Label* label, juce::TextEditor& editor)
{
    // Escape puts the opening text back before the editor closes, so it applies nothing, and
    // neither does Return on the rounded text the editor opened with.
    const auto text = editor.getText();
    if (label == &valueLabel && text != textAtEditorOpen)
    {
        double v = 0.0;
        // Without a custom parser, a k or K anywhere in the text multiplies by 1000, so "2.5k"
        // gives 2500.
        if (textToValueFunction)
            v = textToValueFunction (text);
        else
            v = text.getDoubleValue() * (text.containsAnyOf ("kK") ? 1000.0 : 1.0);

        // Typed percentages are held to 0..100 and turned into a proportion: 150 gives 1 and -5
        // gives 0. q is used only in the two percent modes.
        const double q = v < 0.0 ? 0.0 : std::min (v, 100.0) / 100.0;
        // Rounded percent entry also rounds the resulting value to a whole number.
        if (roundedPercentEntry)
            v = juce::roundToIntAccurate (slider.proportionOfLengthToValue (q));
        else if (percentEntry)
            v = slider.proportionOfLengthToValue (q);
        slider.setValueAsGestureAsync (v);
    }
    // The value label stays shown with its old text; the posted value replaces that text when
    // sliderValueChanged runs.
    showValue (false);
}

void TwoValueRotarySlider::mouseMove (const juce::MouseEvent&)
{
    showValue (false);
}

void TwoValueRotarySlider::mouseEnter (const juce::MouseEvent& e)
{
    slider.mouseEnter (e);
    showValue (true);
}

void TwoValueRotarySlider::mouseExit (const juce::MouseEvent& e)
{
    slider.mouseExit (e);
    // While the box is open the value label stays, so leaving does not hide the box being typed
    // in.
    if (valueLabel.getCurrentTextEditor() == nullptr)
        showName();
}

void TwoValueRotarySlider::mouseDown (const juce::MouseEvent& e)
{
    // Only single left presses without Ctrl reach the slider; the flag makes the drag and the
    // release follow that same press.
    pressForwarded =
        e.getNumberOfClicks() <= 1 && e.mods.isLeftButtonDown() && !e.mods.isCtrlDown();
    if (pressForwarded)
        slider.mouseDown (e);
}

void TwoValueRotarySlider::mouseDrag (const juce::MouseEvent& e)
{
    if (pressForwarded && e.mods.isLeftButtonDown())
        slider.mouseDrag (e);
}

void TwoValueRotarySlider::mouseUp (const juce::MouseEvent& e)
{
    if (pressForwarded)
        slider.mouseUp (e);
    pressForwarded = false;
}

void TwoValueRotarySlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // A disabled knob (a bypassed band's) takes no value: its box would open but refuse every key.
    if (!isEnabled())
        return;
    valueLabel.setVisible (true);
    valueLabel.showEditor();
}

void TwoValueRotarySlider::visibilityChanged()
{
    showName();
}

void TwoValueRotarySlider::resized()
{
    const int w = getWidth(), h = getHeight();
    // Small knobs (type 2) get a slider 13 pixels taller than it is wide.
    slider.setBounds (0, 0, w, knobType == 2 ? w + 13 : w);
    // Both labels share the bottom strip, at most 20 high; for h 100 they sit at y 80.
    const int m = std::min (h, 20);
    nameLabel.setBounds (0, h - m, w, m);
    valueLabel.setBounds (0, h - m, w, m);
}
} // namespace qvgui
