/*
 * Wraps a DrawableButton and rebuilds its four images from the given drawables, swapping black for
 * the UI base's text colour: half alpha for the resting images, full for hover.
 */
#include "editor/ClickButton.h"

namespace qvgui
{
ClickButton::ClickButton (UIBase& base, juce::Drawable* image, juce::Drawable* imageOn)
    : uiBase (base)
    , button ("", juce::DrawableButton::ImageFitted)
    , normalImage (image)
    , onImage (imageOn)
{
    // Both backgrounds are transparent, so only the icon shows in either toggle state.
    button.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    button.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (button);
}

ClickButton::~ClickButton() = default;

void ClickButton::visibilityChanged()
{
    updateImages();
}

void ClickButton::lookAndFeelChanged()
{
    updateImages();
}

void ClickButton::updateImages()
{
    const auto text = uiBase.getColourByIdx (textColour);
    auto recoloured = [] (juce::Drawable* source, juce::Colour colour)
    {
        // Recolours a copy, so the source stays black and every rebuild starts from it.
        auto copy = source->createCopy();
        copy->replaceColour (juce::Colours::black, colour);
        return copy;
    };
    if (normalImage != nullptr)
    {
        normal = recoloured (normalImage, text.withAlpha (juce::uint8 (0x80)));
        normalHover = recoloured (normalImage, text);
    }
    if (onImage != nullptr)
    {
        on = recoloured (onImage, text.withAlpha (juce::uint8 (0x80)));
        onHover = recoloured (onImage, text);
    }
    // No down image is given; the normal and on images and their hovers are set together.
    button.setImages (normal.get(), normalHover.get(), nullptr, on.get(), onHover.get());
}

void ClickButton::resized()
{
    auto bound = getLocalBounds().toFloat();
    // Margins are fractions of the size: 0.1 on a 200 px width trims 20 px; with all four at zero
    // the button fills the component.
    bound.removeFromLeft (lMargin * bound.getWidth());
    bound.removeFromRight (rMargin * bound.getWidth());
    bound.removeFromTop (uMargin * bound.getHeight());
    bound.removeFromBottom (bMargin * bound.getHeight());
    button.setBounds (bound.toNearestInt());
}
} // namespace qvgui
