#include "panel/band/NoteNames.h"

#include <cmath>

namespace qvpanel
{
const juce::StringArray kNoteNames{
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"
};

namespace
{
/** Semitones above C of the natural notes A to G. */
constexpr int kLetterSemitones[]{ 9, 11, 0, 2, 4, 5, 7 };

/** MIDI note number of A4. */
constexpr int kA4Note = 69;
/** MIDI note number of A0, the lowest name shown. */
constexpr int kA0Note = 21;

bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

/** True when the whole text is a decimal number: digits with at most one point (at least one
    digit), optionally followed by an exponent. */
bool isPlainNumber (const juce::String& s)
{
    int i = 0;
    const int n = s.length();
    int digits = 0;
    while (i < n && isDigit (s[i]))
        ++i, ++digits;
    if (i < n && s[i] == '.')
    {
        ++i;
        while (i < n && isDigit (s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E'))
    {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            ++i;
        int expDigits = 0;
        while (i < n && isDigit (s[i]))
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    return i == n;
}
} // namespace

std::optional<double> noteToFreq (const juce::String& input)
{
    const auto text = input.trim();
    if (text.isEmpty())
        return std::nullopt;

    const auto letter = juce::CharacterFunctions::toUpperCase (text[0]);
    if (letter < 'A' || letter > 'G')
        return std::nullopt;
    int semitone = kLetterSemitones[letter - 'A'];

    int i = 1;
    if (i < text.length() && text[i] == '#')
        ++semitone, ++i;
    else if (i < text.length() && text[i] == 'b')
        --semitone, ++i;

    const auto octaveText = text.substring (i);
    if (!octaveText.containsOnly ("0123456789"))
        return std::nullopt;
    // Long digit strings would overflow the integer: they are far outside any range anyway.
    if (octaveText.length() > 4)
        return std::nullopt;
    const int octave = octaveText.isEmpty() ? 0 : octaveText.getIntValue();

    const int note = (octave + 1) * 12 + semitone;
    const double f = 440.0 * std::pow (2.0, double (note - kA4Note) / 12.0);
    if (!std::isfinite (f))
        return std::nullopt;
    return f;
}

juce::String freqToNoteName (double freqHz)
{
    if (!(freqHz > 0.0) || !std::isfinite (freqHz))
        return "A0";
    // Ties go to the even note, as the display has always rounded.
    const double n = std::nearbyint (12.0 * std::log2 (freqHz / 440.0)) + kA4Note;
    if (n <= kA0Note)
        return "A0";
    const auto note = static_cast<long long> (n);
    return kNoteNames[static_cast<int> (note % 12)] + juce::String (note / 12 - 1);
}

std::optional<double> parseFrequency (const juce::String& input)
{
    if (const auto note = noteToFreq (input))
        return note;

    auto text = input.trim();
    double factor = 1.0;
    if (text.endsWithChar ('k') || text.endsWithChar ('K'))
    {
        factor = 1000.0;
        text = text.dropLastCharacters (1).trimEnd();
    }
    if (!isPlainNumber (text))
        return std::nullopt;
    // The framework's reader ignores the C locale's decimal separator.
    const double f = text.getDoubleValue() * factor;
    if (!std::isfinite (f))
        return std::nullopt;
    return f;
}
} // namespace qvpanel
