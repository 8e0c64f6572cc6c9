/*
 * Shows a band's frequency as a note name and turns a double-click edit into a write of that
 * frequency parameter. editorShown restricts the input and records the text the editor opened on,
 * and textEditorTextChanged flags any typing. editorHidden then writes the parsed value, clamped
 * to the parameter's range, in one gesture. Both that path and the nothing-to-write path end in
 * showParameter, so the label always shows what the parameter holds, not what was typed.
 */
#include "panel/band/PitchLabel.h"

#include "gui/multilingual/Labels.h"
#include "panel/band/NoteNames.h"

namespace qvpanel
{
PitchLabel::PitchLabel (qvgui::UIBase& base, juce::RangedAudioParameter* p)
    : parameter (p)
    , uiBase (base)
    , look (base)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    label.setLookAndFeel (&look);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    label.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xff808080));
    label.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff555555));
    // Editing opens only on a double-click, and losing focus keeps the typed text rather than
    // discarding it, so clicking away commits like Return.
    label.setEditable (false, true, false);
    label.addListener (this);
    // Called once here so the tooltip is set before any language change arrives.
    lookAndFeelChanged();
    addAndMakeVisible (label);
    label.setBufferedToImage (true);
}

PitchLabel::~PitchLabel()
{
    // The listener goes first so that no editor callback reaches this object while it is being
    // torn down.
    label.removeListener (this);
    label.setLookAndFeel (nullptr);
}

void PitchLabel::lookAndFeelChanged()
{
    qvgui::applyTooltip (label, uiBase, qvgui::multilingual::Labels::targetKey);
}

void PitchLabel::resized()
{
    label.setBounds (getLocalBounds());
}

void PitchLabel::updateFreq (double freqHz)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    label.setText (freqToNoteName (freqHz), juce::dontSendNotification);
}

std::optional<double> PitchLabel::noteToFreq (const juce::String& text)
{
    return qvpanel::noteToFreq (text);
}

void PitchLabel::showParameter()
{
    // With no parameter the label keeps its current text; the normalised value is converted back
    // to hertz first.
    if (parameter != nullptr)
        updateFreq (parameter->convertFrom0to1 (parameter->getValue()));
}

void PitchLabel::editorShown (juce::Label*, juce::TextEditor& editor)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    // A limit of 0 means no length limit; other characters, such as a minus sign or spaces, are
    // dropped as they are typed.
    editor.setInputRestrictions (0, "0123456789.ABCDEFGabcdefg#");
    editor.setJustification (juce::Justification::centred);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.applyFontToAllText (juce::Font (16.0f, juce::Font::plain));
    editor.addListener (this);
    // Reset for each editor session, so typing in an earlier session cannot make this one write.
    textChanged = false;
    shownText = label.getText();
}

void PitchLabel::textEditorTextChanged (juce::TextEditor&)
{
    textChanged = true;
}

void PitchLabel::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    editor.removeListener (this);
    const auto text = editor.getText();
    if (!textChanged || text == shownText || parameter == nullptr)
    {
        showParameter();
        return;
    }

    // Text that is neither a note nor a finite frequency changes nothing.
    if (const auto f = parseFrequency (text))
    {
        const auto& range = parameter->getNormalisableRange();
        // For example, with a range of 10 to 20000 Hz, typing 30000 writes 20000.
        const auto limited = juce::jlimit (range.start, range.end, static_cast<float> (*f));
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (limited));
        parameter->endChangeGesture();
    }
    // The note of what the parameter now holds, not of the typed value.
    showParameter();
}
} // namespace qvpanel
