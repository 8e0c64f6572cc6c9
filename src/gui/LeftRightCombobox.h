// A choice box without pop-up: the current choice as centred text on a background picture, with
// two arrow buttons that step back and forth and wrap around. Message thread.
#pragma once

#include "gui/UIBase.h"
#include "gui/multilingual/Labels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace qvgui
{
class LeftRightButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit LeftRightButtonLookAndFeel (UIBase& base);

    /** Below 0.1: the arrow points right; between 0.45 and 0.55: left; otherwise no arrow. */
    void setArrowDirection (float x) { arrowDirection = x; }

    void drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button,
                             bool shouldDrawButtonAsHighlighted,
                             bool shouldDrawButtonAsDown) override;

private:
    float arrowDirection{ 0.0f };
    UIBase& uiBase;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftRightButtonLookAndFeel)
};

class LeftRightComboboxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit LeftRightComboboxLookAndFeel (UIBase& base);
    ~LeftRightComboboxLookAndFeel() override;

    void setColourIdx (size_t x) { colourIdx.exchange (x); }

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX,
                       int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    UIBase& uiBase;
    juce::Image backgroundImage;
    std::atomic<size_t> colourIdx{ 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftRightComboboxLookAndFeel)
};

class LeftRightCombobox : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** Choice i becomes item id i + 1; nothing is selected at first. */
    LeftRightCombobox (const juce::StringArray& choices, UIBase& base, multilingual::Labels tip);
    ~LeftRightCombobox() override;

    juce::ComboBox& getBox() { return box; }
    juce::DrawableButton& getLeftButton() { return leftButton; }
    juce::DrawableButton& getRightButton() { return rightButton; }
    void setColourIdx (size_t x) { boxLookAndFeel.setColourIdx (x); }

    /** The item id a step forward or back selects from selectedId among n items. */
    static int nextId (int selectedId, int n);
    static int previousId (int selectedId, int n);

    void resized() override;
    /** The tooltip follows the language setting. */
    void lookAndFeelChanged() override;

private:
    UIBase& uiBase;
    multilingual::Labels tooltipLabel;
    juce::DrawableButton leftButton{ juce::String(), juce::DrawableButton::ImageFitted };
    juce::DrawableButton rightButton{ juce::String(), juce::DrawableButton::ImageFitted };
    LeftRightButtonLookAndFeel leftLookAndFeel, rightLookAndFeel;
    juce::ComboBox box;
    LeftRightComboboxLookAndFeel boxLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftRightCombobox)
};
} // namespace qvgui
