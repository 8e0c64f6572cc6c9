// The look of the editor's tooltip: a box in the top-left corner of the tooltip window's parent,
// sized to the wrapped text, over the stretched panel background, with the text in the settings'
// text colour and a face that has the glyphs of the tooltip language. Message thread; the
// settings model must outlive the look.
#pragma once

#include "gui/EmbeddedImages.h"
#include "gui/UIBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvgui
{
class TooltipLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit TooltipLookAndFeel (UIBase& base);

    /** The box at the parent's top-left corner: the text wrapped at 0.4 of the parent's width and
        cut at 0.4 of its height, plus a quarter of the font size. The pointer is not used. */
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;

    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

    /** Box size for a text layout of that size: each side plus a quarter of the font size,
        rounded up. */
    static juce::Rectangle<int> boxForLayout (float layoutWidth, float layoutHeight,
                                              float fontSize);

private:
    juce::TextLayout layOut (const juce::String& text, float maxWidth, float maxHeight) const;

    UIBase& uiBase;
    // decoded when a tooltip first shows
    LazyEmbeddedImage backgroundImage{ "contol panel background.png" };
    /** The face for the settings' language, made again when the language changed. */
    const juce::Typeface::Ptr& faceForLanguage() const;
    mutable juce::Typeface::Ptr typeface;
    mutable multilingual::Language typefaceLanguage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipLookAndFeel)
};
} // namespace qvgui
