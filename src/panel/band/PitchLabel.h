// The note name of a band's frequency ("A4", "F#5"), which a double-click turns into an editor
// for a note or a frequency in hertz; a committed edit writes the band's freq parameter within a
// change gesture. Message thread only.
#pragma once

#include "gui/NameLookAndFeel.h"
#include "gui/TextBoxLabel.h"
#include "gui/UIBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace qvpanel
{
class PitchLabel : public juce::Component,
                   public juce::Label::Listener,
                   public juce::TextEditor::Listener
{
public:
    /** parameter may be null: nothing is written until the owner points it at a band. */
    PitchLabel (qvgui::UIBase& base, juce::RangedAudioParameter* parameter);
    ~PitchLabel() override;

    void resized() override;
    /** The tooltip follows the language setting. */
    void lookAndFeelChanged() override;

    /** The frequency parameter an edit writes; the owner may re-point it at any time. */
    juce::RangedAudioParameter* parameter = nullptr;

    qvgui::NameLookAndFeel& getLook() noexcept { return look; }
    juce::Label& getLabel() noexcept { return label; }

    /** Shows the note nearest to a frequency. */
    void updateFreq (double freqHz);

    /** Reads a note name with its octave (see noteToFreq in NoteNames.h). */
    static std::optional<double> noteToFreq (const juce::String& text);

    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label*, juce::TextEditor& editor) override;
    void editorHidden (juce::Label*, juce::TextEditor& editor) override;
    void textEditorTextChanged (juce::TextEditor&) override;

private:
    qvgui::UIBase& uiBase;
    qvgui::NameLookAndFeel look;
    qvgui::TextBoxLabel label;
    bool textChanged = false;
    // The text the label showed when its editor opened: closing on the same text (Escape puts it
    // back) writes nothing.
    juce::String shownText;

    /** Shows the note of the value the parameter holds. */
    void showParameter();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchLabel)
};
} // namespace qvpanel
