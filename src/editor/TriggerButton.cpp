/*
 * Builds one of four picture buttons from a pair of embedded images chosen by its kind. It paints
 * them with high-quality resampling, since the fitted images are scaled to the button's size.
 */
#include "editor/TriggerButton.h"

#include "gui/EmbeddedImages.h"

namespace qvgui
{
namespace
{
std::unique_ptr<juce::Drawable> imageDrawable (const char* fileName)
{
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (loadEmbeddedImage (fileName));
    return drawable;
}
} // namespace

TriggerButton::TriggerButton (Kind kind)
    : juce::DrawableButton ("triggerButton", juce::DrawableButton::ImageFitted)
{
    // One row per Kind, in the enum's order: the picture while up, then the picture while held
    // down.
    static constexpr const char* kImages[][2]{ { "save_off.png", "save_on.png" },
                                               { "prev_off.png", "prev_on.png" },
                                               { "next_off.png", "next_on.png" },
                                               { "del_off.png", "del_on.png" } };
    // An out-of-range kind is clamped, so 7 gives the last row and -1 the first.
    const auto k = size_t (juce::jlimit (0, 3, int (kind)));
    const auto normal = imageDrawable (kImages[k][0]);
    const auto down = imageDrawable (kImages[k][1]);
    setImages (normal.get(), nullptr, down.get());
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTriggeredOnMouseDown (true);
    setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
}

void TriggerButton::paint (juce::Graphics& g)
{
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    juce::Button::paint (g);
}
} // namespace qvgui
