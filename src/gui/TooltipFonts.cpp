/*
 * Picks an embedded CJK font file for each tooltip language and turns its bytes into a typeface.
 * Languages without a file give null, so the caller keeps the default face.
 */
#include "gui/TooltipFonts.h"

#include "gui/EmbeddedImages.h"

namespace qvgui
{
const char* getTooltipFontFileName (multilingual::Language language) noexcept
{
    using multilingual::Language;
    switch (language)
    {
        case Language::chineseSimplified:
            return "NotoSansCJKSC-Tooltip.ttf";
        case Language::chineseTraditional:
            return "NotoSansCJKTC-Tooltip.ttf";
        case Language::japanese:
            return "NotoSansCJKJP-Tooltip.ttf";
        case Language::system:
        case Language::english:
        case Language::italian:
        case Language::german:
        case Language::spanish:
            break;
    }
    // The Latin-script languages, and any value outside the listed ones, end up here with null.
    return nullptr;
}

juce::Typeface::Ptr makeTooltipTypeface (multilingual::Language language)
{
    const char* fileName = getTooltipFontFileName (language);
    if (fileName == nullptr)
        return nullptr;

    int size = 0;
    const char* data = getEmbeddedData (fileName, size);
    // A missing or empty resource gives null rather than a typeface built from no bytes.
    if (data == nullptr || size <= 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
}
} // namespace qvgui
