#include "gui/TooltipLookAndFeel.h"

#include "gui/EmbeddedImages.h"
#include "gui/TooltipFonts.h"
#include "gui/multilingual/LineBreaks.h"

#include <cmath>

namespace qvgui
{
namespace
{
/** The text with line ends where it must wrap to fit the width. The layout itself wraps only at
    spaces, and Chinese and Japanese put none between words, so the lines are broken here at
    every place the language allows. A piece wider than the width keeps a line of its own. */
juce::String wrapToWidth (const juce::String& text, const juce::Font& font, float maxWidth)
{
    juce::String wrapped, line;
    for (const auto& piece : multilingual::splitAtLineBreaks (text))
    {
        if (piece == "\n" || piece == "\r" || piece == "\r\n")
        {
            wrapped << line.trimEnd() << piece;
            line.clear();
            continue;
        }
        if (line.isEmpty() && piece.isNotEmpty() && piece.containsOnly (" \t"))
            continue; // a wrapped line starts with its first word
        if (line.trimEnd().isNotEmpty()
            && font.getStringWidthFloat (line + piece.trimEnd()) > maxWidth)
        {
            wrapped << line.trimEnd() << "\n";
            line.clear();
            if (piece.containsOnly (" \t"))
                continue;
        }
        line << piece;
    }
    return wrapped + line;
}
} // namespace

TooltipLookAndFeel::TooltipLookAndFeel (UIBase& base)
    : uiBase (base)
    , typeface (makeTooltipTypeface (base.getLanguage()))
    , typefaceLanguage (base.getLanguage())
{
}

const juce::Typeface::Ptr& TooltipLookAndFeel::faceForLanguage() const
{
    if (typefaceLanguage != uiBase.getLanguage())
    {
        typefaceLanguage = uiBase.getLanguage();
        typeface = makeTooltipTypeface (typefaceLanguage);
    }
    return typeface;
}

juce::Rectangle<int> TooltipLookAndFeel::boxForLayout (float layoutWidth, float layoutHeight,
                                                       float fontSize)
{
    const float pad = 0.25f * fontSize;
    return { 0, 0, static_cast<int> (std::ceil (layoutWidth + pad)),
             static_cast<int> (std::ceil (layoutHeight + pad)) };
}

juce::TextLayout TooltipLookAndFeel::layOut (const juce::String& text, float maxWidth,
                                             float maxHeight) const
{
    const float height = uiBase.getFontSize() * 1.5f;
    const juce::Font font = faceForLanguage() != nullptr ? juce::Font (typeface).withHeight (height)
                                                         : juce::Font (height);

    juce::AttributedString string;
    string.setJustification (juce::Justification::centred);
    string.setWordWrap (juce::AttributedString::byWord);
    string.append (wrapToWidth (text, font, maxWidth), font, uiBase.getColourByIdx (textColour));

    juce::TextLayout layout;
    layout.createLayout (string, maxWidth, maxHeight);
    return layout;
}

juce::Rectangle<int> TooltipLookAndFeel::getTooltipBounds (const juce::String& tipText,
                                                           juce::Point<int>,
                                                           juce::Rectangle<int> parentArea)
{
    const float maxWidth = 0.4f * static_cast<float> (parentArea.getWidth());
    const float maxHeight = 0.4f * static_cast<float> (parentArea.getHeight());
    const auto layout = layOut (tipText, maxWidth, maxHeight);
    // The layout does not stop at the height it is given: the box does.
    return boxForLayout (layout.getWidth(), std::min (layout.getHeight(), maxHeight),
                         uiBase.getFontSize());
}

void TooltipLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width,
                                      int height)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    if (const auto& image = backgroundImage.get(); image.isValid())
        g.drawImage (image, { 0.0f, 0.0f, w, h }, juce::RectanglePlacement::stretchToFit);

    const auto layout = layOut (text, w, h);
    juce::Rectangle<float> area (8.0f, 8.0f, std::max (w - 16.0f, 0.0f),
                                 std::max (h - 16.0f, 0.0f));
    // The text sits centred in the box, half the padding from each side. A text that was cut
    // to the box keeps its first lines and loses the last ones, not both ends.
    const float pad = 0.25f * uiBase.getFontSize();
    if (layout.getHeight() + pad > h + 0.001f)
        area = { area.getX(), 0.5f * pad, area.getWidth(), layout.getHeight() };
    layout.draw (g, area);
}
} // namespace qvgui
