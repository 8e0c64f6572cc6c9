// The faces the tooltips are drawn with: the framework's default face for the Latin-script
// languages, an embedded CJK face for Simplified Chinese, Traditional Chinese and Japanese (the
// framework has no font fallback, so the default face would draw those characters as boxes).
// Message thread.
#pragma once

#include "gui/multilingual/Language.h"

#include <juce_graphics/juce_graphics.h>

namespace qvgui
{
/** The embedded font file that holds the glyphs of the language's tooltip texts; null for the
    languages that the default face covers. */
const char* getTooltipFontFileName (multilingual::Language language) noexcept;

/** A new typeface made from that embedded file; null for the languages that the default face
    covers (and if the file is not embedded). Make it once per owner and keep it. */
juce::Typeface::Ptr makeTooltipTypeface (multilingual::Language language);
} // namespace qvgui
