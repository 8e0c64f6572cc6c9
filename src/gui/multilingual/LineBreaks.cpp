/*
 * Cuts tooltip text into pieces wherever a line may wrap. splitAtLineBreaks walks the text one
 * code point at a time and asks mayBreakBetween about each adjacent pair, which applies the
 * whitespace, punctuation and CJK rules.
 */
#include "gui/multilingual/LineBreaks.h"

namespace qvgui::multilingual
{
namespace
{
bool isIdeographicOrKana (juce::juce_wchar c) noexcept
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF)
           || (c >= 0xFF00 && c <= 0xFFEF);
}

/** Characters that never begin a line: closing punctuation, the prolonged sound mark, small kana.
 */
bool mayNotStartLine (juce::juce_wchar c) noexcept
{
    static const juce::String chars (juce::CharPointer_UTF8 (
        "、。，．：；！？）」』】〕〉》ー・ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ％"));
    return chars.containsChar (c);
}

/** Characters that never end a line: opening brackets. */
bool mayNotEndLine (juce::juce_wchar c) noexcept
{
    static const juce::String chars (juce::CharPointer_UTF8 ("（「『【〔〈《"));
    return chars.containsChar (c);
}

bool isSpace (juce::juce_wchar c) noexcept
{
    return c == '\n' || c == '\r' || juce::CharacterFunctions::isWhitespace (c);
}

bool mayBreakBetween (juce::juce_wchar before, juce::juce_wchar after) noexcept
{
    // A CR LF pair stays together. Example: "ab 漢字" gives "ab", " ", "漢", "字"; the Latin pair a/b
    // gets no break.
    if (isSpace (before) || isSpace (after))
        return !(before == '\r' && after == '\n');
    if (mayNotStartLine (after) || mayNotEndLine (before))
        return false;
    return isIdeographicOrKana (before) || isIdeographicOrKana (after);
}
} // namespace

juce::StringArray splitAtLineBreaks (const juce::String& text)
{
    juce::StringArray pieces;
    auto start = text.getCharPointer();
    auto p = start;
    if (p.isEmpty())
        return pieces;

    auto before = p.getAndAdvance();
    while (!p.isEmpty())
    {
        // Saved before advancing, so each piece ends just before the code point that starts the
        // next; an empty text returns no pieces.
        const auto here = p;
        const auto after = p.getAndAdvance();
        if (mayBreakBetween (before, after))
        {
            pieces.add (juce::String (start, here));
            start = here;
        }
        before = after;
    }
    pieces.add (juce::String (start, p));
    return pieces;
}
} // namespace qvgui::multilingual
