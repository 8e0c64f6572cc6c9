/*
 * Resamples a picture by drawing it, scaled, into a new cleared image of the same format and pixel
 * type.
 */
#include "gui/ImageResampling.h"

namespace qvgui
{
juce::Image rescaledImage (const juce::Image& picture, int w, int h)
{
    if (!picture.isValid() || (picture.getWidth() == w && picture.getHeight() == h))
        return picture;
    // Sizes below one pixel become one, so a zero request still gives a valid image.
    juce::Image result (picture.getFormat(), juce::jmax (1, w), juce::jmax (1, h), true,
                        *picture.getPixelData()->createType());
    juce::Graphics g (result);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (
        picture,
        juce::AffineTransform::scale (float (result.getWidth()) / float (picture.getWidth()),
                                      float (result.getHeight()) / float (picture.getHeight())),
        false);
    return result;
}
} // namespace qvgui
