// Note names and typed frequencies as tables: standard octave numbering (C4 = 261.63 Hz), flats,
// and text that is refused rather than turned into a frequency.
#include "panel/band/NoteNames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One parse expectation; an hz of 0 means the text must be refused.
struct Parse
{
    const char* text;
    double hz; // 0: refused
};

TEST (NoteNames, ParseTable)
{
    // Octave numbers change at C, so B#3 lands on C4, and a lone letter takes octave 0, so A gives
    // 27.5 Hz. Only a lowercase b reads as a flat, so BB3 fails. H, trailing text, fractional or
    // huge octaves, lone symbols and empty text are refused.
    const Parse cases[]{
        { "A4", 440.0 },   { "a4", 440.0 },     { "C4", 261.63 },  { "c#3", 138.59 },
        { "C#3", 138.59 }, { "B3", 246.94 },    { "G#4", 415.30 }, { "F#4", 369.99 },
        { "Bb3", 233.08 }, { "eb4", 311.13 },   { "B#3", 261.63 }, { "A0", 27.5 },
        { "A", 27.5 },     { "C10", 16744.04 }, { "H4", 0 },       { "A4x", 0 },
        { "BB3", 0 },      { "A2000", 0 },      { "#", 0 },        { ".", 0 },
        { "", 0 },         { "A4.5", 0 },
    };
    for (const auto& c : cases)
    {
        const auto f = qvpanel::noteToFreq (c.text);
        if (c.hz == 0)
            EXPECT_FALSE (f.has_value()) << c.text;
        else
        {
            ASSERT_TRUE (f.has_value()) << c.text;
            EXPECT_NEAR (*f, c.hz, 0.01) << c.text;
        }
    }
}

TEST (NoteNames, FormatTableChangesOctaveAtC)
{
    // Names go to the nearest note: 1000 Hz is nearer B5 at 987.77 than C6 at 1046.50. Anything at
    // or below A0, including zero, negative values and NaN, names A0.
    const std::pair<double, const char*> cases[]{
        { 440.0, "A4" },     { 880.0, "A5" },  { 466.16, "A#4" },       { 415.3, "G#4" },
        { 246.94, "B3" },    { 261.63, "C4" }, { 523.25, "C5" },        { 1000.0, "B5" },
        { 20000.0, "D#10" }, { 29.0, "A#0" },  { 27.5, "A0" },          { 10.0, "A0" },
        { 0.0, "A0" },       { -5.0, "A0" },   { std::nan (""), "A0" },
    };
    for (const auto& [hz, name] : cases)
        EXPECT_EQ (qvpanel::freqToNoteName (hz), juce::String (name)) << hz;
}

TEST (NoteNames, NamesReadBackAsThemselves)
{
    // MIDI notes 21 to 127, A0 upward, must survive name and back to within a relative 1e-9.
    for (int n = 21; n < 128; ++n)
    {
        const double hz = 440.0 * std::pow (2.0, (n - 69) / 12.0);
        const auto name = qvpanel::freqToNoteName (hz);
        const auto back = qvpanel::noteToFreq (name);
        ASSERT_TRUE (back.has_value()) << name;
        EXPECT_NEAR (*back, hz, hz * 1e-9) << name;
    }
}

TEST (NoteNames, TypedFrequencies)
{
    // A k or K suffix multiplies by 1000, and note names are accepted too. Since 0 marks refusal,
    // the -1 row stands for text that parses to 0, which the max below turns back into 0. 1e999,
    // beyond any double, is refused.
    const Parse cases[]{
        { "1.5k", 1500.0 }, { "2.5K", 2500.0 }, { "800", 800.0 }, { "1e3", 1000.0 },
        { "A4", 440.0 },    { "0", -1.0 },      { "1e999", 0 },   { "#", 0 },
        { ".", 0 },         { "k", 0 },         { "1.2.3", 0 },   { "12#", 0 },
    };
    for (const auto& c : cases)
    {
        const auto f = qvpanel::parseFrequency (c.text);
        if (c.hz == 0)
            EXPECT_FALSE (f.has_value()) << c.text;
        else
        {
            ASSERT_TRUE (f.has_value()) << c.text;
            EXPECT_NEAR (*f, std::max (c.hz, 0.0), 1e-9) << c.text;
        }
    }
}
} // namespace
