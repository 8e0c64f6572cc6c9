// Widgets of the colour settings page: a colour swatch with a call-out picker and an optional
// opacity slider, and a colour-map choice with a preview strip. Message thread.
#pragma once

#include "gui/CompactCombobox.h"
#include "gui/CompactLinearSlider.h"
#include "gui/UIBase.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace qvgui
{
/** Look of the call-out box around the picker: a raised rounded panel without the arrow. */
class CallOutBoxLAF : public juce::LookAndFeel_V4
{
public:
    explicit CallOutBoxLAF (UIBase& base);

    void drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                   juce::Image& cachedImage) override;

private:
    UIBase& base;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CallOutBoxLAF)
};

/** The content of the call-out box: a colour-space picker without alpha. */
class SelectorBox : public juce::Component
{
public:
    explicit SelectorBox (UIBase& base);
    ~SelectorBox() override;

    juce::ColourSelector& getPicker() { return picker; }
    void resized() override;

private:
    juce::ColourSelector picker;
    UIBase& base;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectorBox)
};

/** A colour swatch; a click opens the picker in a call-out box over the parent component. */
class ColourSelector : public juce::Component, public juce::ChangeListener
{
public:
    ColourSelector (UIBase& base, juce::Component& parent);
    ~ColourSelector() override;

    juce::Colour getSelectedColour() const { return selectedColour; }
    void setSelectedColour (juce::Colour c)
    {
        selectedColour = c;
        repaint();
    }

    /** The open picker, if any. */
    SelectorBox* getSelectorBox() const { return selectorBox.getComponent(); }
    juce::CallOutBox* getCallOutBox() const { return callOutBox.getComponent(); }

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    UIBase& base;
    CallOutBoxLAF callOutLaf;
    juce::Component& parent;
    float widthScale{ 12.0f }, heightScale{ 10.0f };
    juce::Colour selectedColour{ 0xffff0000 };

    juce::Component::SafePointer<SelectorBox> selectorBox;
    juce::Component::SafePointer<juce::CallOutBox> callOutBox;

    /** Stops listening to the open picker and dismisses its call-out box. */
    void closePicker();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSelector)
};

class ColourOpacitySelector : public juce::Component, public juce::Slider::Listener
{
public:
    ColourOpacitySelector (UIBase& base, juce::Component& parent, bool withOpacity);
    ~ColourOpacitySelector() override;

    juce::Colour getColourValue() const { return colourSelector.getSelectedColour(); }
    /** Sets the swatch and moves the opacity slider to the colour's alpha (asynchronously). */
    void setColourValue (juce::Colour c);

    ColourSelector& getColourSelector() { return colourSelector; }
    CompactLinearSlider& getOpacitySlider() { return opacitySlider; }

    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

private:
    UIBase& base;
    ColourSelector colourSelector;
    CompactLinearSlider opacitySlider;
    bool withOpacity;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourOpacitySelector)
};

class ColourMapSelector : public juce::Component, public juce::ComboBox::Listener
{
public:
    explicit ColourMapSelector (UIBase& base);
    ~ColourMapSelector() override;

    CompactCombobox& getBox() { return mapBox; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;

private:
    UIBase& base;
    CompactCombobox mapBox;
    float boxProportion{ 0.5f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourMapSelector)
};
} // namespace qvgui
