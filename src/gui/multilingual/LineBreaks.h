// Where a tooltip text may break between lines. Chinese and Japanese put no spaces between words:
// a line may break between any two of their characters, except before closing punctuation and
// small kana or after an opening bracket. Pure function; any thread.
#pragma once

#include <juce_core/juce_core.h>

namespace qvgui::multilingual
{
/** The text cut at every place where a line may break; the pieces joined give the text back.
    Spaces and line ends are pieces of their own; a run of Latin letters and digits stays whole. */
juce::StringArray splitAtLineBreaks (const juce::String& text);
} // namespace qvgui::multilingual
