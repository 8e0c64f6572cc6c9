// The colour and control settings files ("colour.xml", "control.xml"): building them from the
// settings, reading them back with every value checked, reading an untrusted file safely, and
// the export's overwrite question about the file that is really written. Message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace qvpanel
{
/** Text height of the settings pages' labels in the design space: 9 px at the smallest window. */
inline constexpr float kSettingsTextHeight = 18.0f;

/** Parses an imported settings file as outside input (the shared untrusted-file reader: regular
    files up to 1 MiB, parsed from their text, so that no external entity, device or other file is
    ever opened). Null when the file is refused or is not XML. */
std::unique_ptr<juce::XmlElement> readUntrustedXmlFile (const juce::File& file);

/** The eight colours that the colour file holds (text, background, shadow, glow, pre, post,
    side, grid), and their element names. */
inline constexpr size_t kColourFileNum = 8;
extern const std::array<const char*, kColourFileNum> kColourFileTags;

std::unique_ptr<juce::XmlElement>
makeColourFile (const std::array<juce::Colour, kColourFileNum>& c);

/** Applies a colour file to the colours: an element that is missing keeps its colour; a missing
    "o" is opaque; r, g and b are limited to 0 ... 255 and o to 0 ... 1; an element with a value
    that is not a finite decimal number is refused and keeps its colour, while the other elements
    still apply. The first four colours (text, background, shadow, glow) stay opaque. Returns how
    many colours were taken. */
int applyColourFile (const juce::XmlElement& root, std::array<juce::Colour, kColourFileNum>& c);

/** The values of the control file. */
struct ControlValues
{
    float dragFine = 0.25f, drag = 1.0f, wheelFine = 0.12f, wheel = 1.0f, rotaryDrag = 10.0f;
    size_t rotaryStyle = 3;
    bool doubleClickOpensEditor = true, wheelShiftReverse = false;
};

std::unique_ptr<juce::XmlElement> makeControlFile (const ControlValues& v);

/** Applies a control file: a missing element keeps its value; every value is limited to its
    setting's range (sensitivities 0 ... 1, fine ones 0.01 ... 1, distance 2 ... 32, style
    0 ... 3); an element whose value is not a finite decimal number ("", "abc", "0x10", "true") is
    refused and keeps its value, the others still apply. Returns how many values were taken. */
int applyControlFile (const juce::XmlElement& root, ControlValues& v);

/** Writes the element as the settings files are written: XML declaration, UTF-8, lines wrapped
    at 60 columns, "\r\n" line ends. False when the file cannot be written. */
bool writeSettingsFile (const juce::XmlElement& root, const juce::File& file);

/** Asks whether an existing file may be replaced; the answer comes later, on the message
    thread. */
using OverwriteQuestion = std::function<void (const juce::File&, std::function<void (bool)>)>;

/** The question as an asynchronous dialog. */
OverwriteQuestion makeOverwriteDialog();

/** The file that an export writes for a chosen file: its extension replaced by ".xml". If that
    file exists, the question is asked about it first; then write runs with it (not when the
    answer is no). */
void exportToChosenFile (const juce::File& chosen, const OverwriteQuestion& ask,
                         std::function<void (const juce::File&)> write);

/** Sets a settings page's label: its text, alignment (right-aligned beside its control unless
    given) and look. */
void setupSettingsLabel (juce::Label& label, const juce::String& text, juce::LookAndFeel& laf,
                         juce::Justification j = juce::Justification::centredRight);

/** Opens the asynchronous file chooser of an import (an existing file) or an export (a file to
    write) over the shared settings folder; onChosen runs with the chosen file, not when the
    chooser was dismissed. The chooser lives in the holder that the page keeps. */
void launchSettingsChooser (std::unique_ptr<juce::FileChooser>& holder, bool forExport,
                            const juce::String& title, const juce::File& start,
                            std::function<void (const juce::File&)> onChosen);

/** The rows of a settings page: a label column, then the page's controls from 0.35 of the width,
    one row every four text heights. */
struct SettingsRows
{
    SettingsRows (float width, float fontSize) noexcept;

    /** The top of row k. */
    float row (int k) const noexcept { return fs + 4.0f * fs * float (k); }

    /** Sets the bounds, rounded to whole pixels. */
    static void place (juce::Component& c, float x, float y, float width, float height);

    /** Places a row's label in the label column. */
    void placeLabel (juce::Component& label, int k) const
    {
        place (label, 0.0f, row (k), 0.3f * w, h);
    }

    /** w: the page's width; fs: the text height; h: a row's height; x0: where the controls
        start; cw: a box's width; gap: the space between two controls; sw: the width of a compact
        slider, which keeps a fixed width for its name and so shares what the row leaves beside
        one box, so that its strip stays long enough to drag. */
    float w, fs, h, x0, cw, gap, sw;
};
} // namespace qvpanel
