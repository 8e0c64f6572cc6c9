// The small horizontal or vertical film-strip slider with a name label that turns into a value
// label under the pointer, a value editor and a double-click that resets or opens the editor (as
// the UI settings say). Message thread. Owners bind getSlider() to a parameter or a setting.
#pragma once

#include "gui/FilmStrip.h"
#include "gui/NameLookAndFeel.h"
#include "gui/SnappingSlider.h"
#include "gui/TextBoxLabel.h"
#include "gui/UIBase.h"
#include "gui/multilingual/Labels.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvgui
{
class CompactLinearSliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** direction 0: horizontal strip; any other value: vertical strip. */
    CompactLinearSliderLookAndFeel (UIBase& base, int direction);
    ~CompactLinearSliderLookAndFeel() override;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

    /** The strip frame (0 ... 128) shown at a normalised position. */
    static int getFrame (double proportion);

private:
    UIBase& uiBase;
    juce::SharedResourcePointer<FilmStripLibrary> strips;
    FilmStrip* strip = nullptr; // decoded a frame at a time as frames are drawn
    int direction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactLinearSliderLookAndFeel)
};

class CompactLinearSlider : public juce::Component,
                            public juce::Label::Listener,
                            public juce::Slider::Listener,
                            public juce::SettableTooltipClient
{
public:
    /** direction 0: horizontal; any other value: vertical. tip none: no tooltip. */
    CompactLinearSlider (const juce::String& labelText, UIBase& base, int direction,
                         multilingual::Labels tip);
    ~CompactLinearSlider() override;

    SnappingSlider& getSlider() { return slider; }
    juce::Label& getNameLabel() { return nameLabel; }
    juce::Label& getValueLabel() { return valueLabel; }

    void setEditable (bool x);
    void setUnitIdx (int x) { unitIdx = x; }
    int getUnitIdx() const { return unitIdx; }
    void setFontSize (float x) { labelLookAndFeel.setFontSize (x); }
    void setColourIdx (size_t x) { labelLookAndFeel.setColourIdx (x); }

    /** The value text of a slider with a unit index 0 ... 4 ("12.3K", "-12.5 dB", "12%"). */
    static juce::String getDisplayValue (const juce::Slider& s, int unitIdx);

    void sliderValueChanged (juce::Slider* s) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;
    /** The tooltip follows the language setting. */
    void lookAndFeelChanged() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void resized() override;

private:
    UIBase& uiBase;
    CompactLinearSliderLookAndFeel sliderLookAndFeel;
    int direction;
    NameLookAndFeel labelLookAndFeel;
    SnappingSlider slider;
    juce::Label nameLabel;
    TextBoxLabel valueLabel;
    int unitIdx{ 0 };
    multilingual::Labels tooltipLabel;

    // The slider gets a drag and a release only when it got their press.
    bool pressForwarded{ false };
    bool listeningToValueLabel{ false };
    // The editor's text when it opened: only text the user changed is applied.
    juce::String textAtEditorOpen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactLinearSlider)
};
} // namespace qvgui
