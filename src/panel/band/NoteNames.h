// Note names and typed frequencies of the band controls: twelve-tone equal temperament with
// A4 = 440 Hz and octave numbers that change at C (C4 = 261.63 Hz, middle C). Pure functions,
// any thread.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace qvpanel
{
/** Note names by semitone above C. */
extern const juce::StringArray kNoteNames;

/** The frequency of a note name: a letter A to G (either case), an optional sharp "#" or flat
    (a lower-case "b" after the letter: "Bb3", "eb4"), an optional octave number (0 when left out).
    Anything else, or a note whose frequency is not finite, is no note. */
std::optional<double> noteToFreq (const juce::String& text);

/** The name of the note nearest to a frequency ("A4", "F#5"); everything at or below the A0
    semitone shows "A0", as do zero, negative and not-a-number frequencies. */
juce::String freqToNoteName (double freqHz);

/** A typed frequency: a note name, or a plain decimal number (optionally with an exponent),
    times 1000 when it ends in "k" or "K" ("1.5k" = 1500). Empty when the text is neither, or the
    value is not finite; the caller limits the value to its range. */
std::optional<double> parseFrequency (const juce::String& text);
} // namespace qvpanel
