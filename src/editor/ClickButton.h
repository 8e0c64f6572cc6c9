// An icon button of the settings overlay: a black icon recoloured in the settings' text colour
// (dimmed, full on hover), redrawn when the button is shown or the look changes. Message thread;
// the drawable is not owned and must outlive the button.
#pragma once

#include "gui/UIBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qvgui
{
class ClickButton : public juce::Component
{
public:
    ClickButton (UIBase& base, juce::Drawable* image, juce::Drawable* onImage = nullptr);
    ~ClickButton() override;

    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void resized() override;

    juce::DrawableButton& getButton() { return button; }

    /** Recolours the icons from the text colour. */
    void updateImages();

private:
    UIBase& uiBase;
    juce::DrawableButton button;
    juce::Drawable* normalImage;
    juce::Drawable* onImage;
    float lMargin = 0.0f, rMargin = 0.0f, uMargin = 0.0f, bMargin = 0.0f;
    std::unique_ptr<juce::Drawable> normal, normalHover, on, onHover;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClickButton)
};
} // namespace qvgui
