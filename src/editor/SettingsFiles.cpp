/*
 * Converts the panel's colour and control settings to and from small XML files, and supplies the
 * file chooser, export and layout helpers of the settings pages. Writing uses fixed element names
 * and attributes in a fixed order. Reading looks each element up by name in any case, parses each
 * attribute with the untrusted-number parser and clamps it, so one bad element is skipped without
 * stopping the others. Exports go through exportToChosenFile, which forces the .xml extension and
 * asks an OverwriteQuestion before replacing an existing file; the answer and the chooser's result
 * both arrive asynchronously.
 */
#include "editor/SettingsFiles.h"

#include "params/ParamDefs.h"
#include "processor/UntrustedFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>

namespace qvpanel
{
std::unique_ptr<juce::XmlElement> readUntrustedXmlFile (const juce::File& file)
{
    return qvstate::parseUntrustedXmlFile (file);
}

// The order matters: makeColourFile writes in this order, and applyColourFile keeps the first four
// opaque by their index.
const std::array<const char*, kColourFileNum> kColourFileTags{ "text_colour",   "background_colour",
                                                               "shadow_colour", "glow_colour",
                                                               "pre_colour",    "post_colour",
                                                               "side_colour",   "grid_colour" };

namespace
{
/** The first child element with the tag name, in any case (as the framework's own lookup by
    name matches, which complains in debug builds about a tag in another case). */
const juce::XmlElement* childNamed (const juce::XmlElement& root, juce::StringRef tag)
{
    // Only direct children are searched and the first match wins, so a later duplicate tag is
    // ignored.
    for (const auto* e : root.getChildIterator())
        if (e->getTagName().equalsIgnoreCase (tag))
            return e;
    return nullptr;
}

/** The attribute as a number; fallback when it is missing, nothing when it is not a finite
    number. */
std::optional<double> numberOf (const juce::XmlElement& e, const char* name, double fallback)
{
    // A present attribute must parse; the fallback covers only a missing one, so an empty "r" is
    // refused rather than read as 0.
    return e.hasAttribute (name) ? qvstate::parseUntrustedNumber (e.getStringAttribute (name))
                                 : fallback;
}

juce::uint8 toByte (double v)
{
    // Clamped, then truncated: 300 becomes 255, -4 becomes 0 and 127.9 becomes 127.
    return static_cast<juce::uint8> (std::clamp (v, 0.0, 255.0));
}

juce::uint8 opacityToAlpha (double o)
{
    const auto f = static_cast<float> (o);
    // Compared as float at both ends; in between, e.g. 0.5 gives roundToInt (127.5) = 128.
    if (f <= 0.0f)
        return 0;
    if (f >= 1.0f)
        return 255;
    return static_cast<juce::uint8> (juce::roundToInt (f * 255.0f));
}

float limited (double v, const juce::NormalisableRange<float>& range)
{
    return std::clamp (static_cast<float> (v), range.start, range.end);
}
} // namespace

std::unique_ptr<juce::XmlElement> makeColourFile (const std::array<juce::Colour, kColourFileNum>& c)
{
    // Both files use the root tag "colour_setting", and reading never checks the root's tag.
    auto root = std::make_unique<juce::XmlElement> ("colour_setting");
    for (size_t i = 0; i < kColourFileNum; ++i)
    {
        auto* child = root->createNewChildElement (kColourFileTags[i]);
        child->setAttribute ("r", static_cast<int> (c[i].getRed()));
        child->setAttribute ("g", static_cast<int> (c[i].getGreen()));
        child->setAttribute ("b", static_cast<int> (c[i].getBlue()));
        // Alpha as a fraction: alpha 128 is written as about 0.502, and reading it back gives
        // 0.502 × 255 ≈ 128, which rounds to 128.
        child->setAttribute ("o", static_cast<double> (c[i].getAlpha() / 255.0f));
    }
    return root;
}

int applyColourFile (const juce::XmlElement& root, std::array<juce::Colour, kColourFileNum>& c)
{
    int taken = 0;
    for (size_t i = 0; i < kColourFileNum; ++i)
    {
        const auto* e = childNamed (root, kColourFileTags[i]);
        if (e == nullptr)
            continue;
        const auto r = numberOf (*e, "r", 0.0), g = numberOf (*e, "g", 0.0),
                   b = numberOf (*e, "b", 0.0), o = numberOf (*e, "o", 1.0);
        // Any unparsable attribute drops the whole element, so a colour is never half applied.
        if (!r || !g || !b || !o)
            continue;
        // By index, text, background, shadow and glow ignore "o" and stay fully opaque.
        const bool alwaysOpaque = i < 4;
        c[i] = juce::Colour (toByte (*r), toByte (*g), toByte (*b),
                             alwaysOpaque ? juce::uint8 (255) : opacityToAlpha (*o));
        ++taken;
    }
    return taken;
}

namespace
{
// The order matches the values array in makeControlFile and the case numbers in applyControlFile's
// switch.
constexpr const char* kControlTags[]{ "drag_fine_sensitivity",    "drag_sensitivity",
                                      "wheel_fine_sensitivity",   "wheel_sensitivity",
                                      "rotary_drag_sensitivity",  "rotary_style",
                                      "slider_double_click_func", "wheel_shift_reverse" };
} // namespace

std::unique_ptr<juce::XmlElement> makeControlFile (const ControlValues& v)
{
    // Shares the colour file's root tag.
    auto root = std::make_unique<juce::XmlElement> ("colour_setting");
    // Booleans are written as 1 and 0; applyControlFile reads anything above 0.5 as true.
    const double values[]{ v.dragFine,
                           v.drag,
                           v.wheelFine,
                           v.wheel,
                           v.rotaryDrag,
                           static_cast<double> (v.rotaryStyle),
                           v.doubleClickOpensEditor ? 1.0 : 0.0,
                           v.wheelShiftReverse ? 1.0 : 0.0 };
    for (size_t i = 0; i < std::size (kControlTags); ++i)
        root->createNewChildElement (kControlTags[i])->setAttribute ("value", values[i]);
    return root;
}

int applyControlFile (const juce::XmlElement& root, ControlValues& v)
{
    int taken = 0;
    for (size_t i = 0; i < std::size (kControlTags); ++i)
    {
        const auto* e = childNamed (root, kControlTags[i]);
        if (e == nullptr)
            continue;
        const auto number = numberOf (*e, "value", 0.0);
        if (!number)
            continue;
        const double x = *number;
        using namespace qvstate;
        switch (i)
        {
            case 0:
                v.dragFine = limited (x, kFineSensitivityRange);
                break;
            case 1:
                v.drag = limited (x, kSensitivityRange);
                break;
            case 2:
                v.wheelFine = limited (x, kFineSensitivityRange);
                break;
            case 3:
                v.wheel = limited (x, kSensitivityRange);
                break;
            case 4:
                v.rotaryDrag = limited (x, kRotaryDragSensitivityRange);
                break;
            case 5:
                // Truncated, then clamped: 2.9 gives 2, -1 gives 0 and 7 gives 3.
                v.rotaryStyle = static_cast<size_t> (std::clamp (std::trunc (x), 0.0, 3.0));
                break;
            case 6:
                // So 0.6 and 1 mean true, while 0.5 and below mean false.
                v.doubleClickOpensEditor = x > 0.5;
                break;
            default:
                v.wheelShiftReverse = x > 0.5;
                break;
        }
        // Counted whenever the element exists and parses, even when clamping changed its value.
        ++taken;
    }
    return taken;
}

bool writeSettingsFile (const juce::XmlElement& root, const juce::File& file)
{
    return root.writeTo (file, juce::XmlElement::TextFormat());
}

OverwriteQuestion makeOverwriteDialog()
{
    return [] (const juce::File& file, std::function<void (bool)> answer)
    {
        // Any nonzero result, the Overwrite button, counts as yes; answer is captured by copy
        // because the box answers after this call has returned.
        juce::AlertWindow::showOkCancelBox (
            juce::MessageBoxIconType::WarningIcon, "File already exists",
            "There's already a file called: " + file.getFullPathName()
                + "\n\nAre you sure you want to overwrite it?",
            "Overwrite", "Cancel", nullptr,
            juce::ModalCallbackFunction::create ([answer] (int result) { answer (result != 0); }));
    };
}

void exportToChosenFile (const juce::File& chosen, const OverwriteQuestion& ask,
                         std::function<void (const juce::File&)> write)
{
    // An empty File means nothing was chosen, so nothing is asked or written.
    if (chosen == juce::File())
        return;
    // E.g. "colours.txt" becomes "colours.xml" and "colours" gains ".xml"; the existence check is
    // made on this name, not on the chosen one.
    const auto target = chosen.withFileExtension ("xml");
    // With no question set, an existing file is overwritten without asking.
    if (target.exists() && ask)
    {
        // write is copied into the answer callback, which may run after this function has
        // returned.
        ask (target,
             [target, write] (bool yes)
             {
                 if (yes)
                     write (target);
             });
        return;
    }
    write (target);
}

void setupSettingsLabel (juce::Label& label, const juce::String& text, juce::LookAndFeel& laf,
                         juce::Justification j)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (j);
    // The label keeps only a pointer, so laf must outlive the label or be cleared from it first.
    label.setLookAndFeel (&laf);
}

void launchSettingsChooser (std::unique_ptr<juce::FileChooser>& holder, bool forExport,
                            const juce::String& title, const juce::File& start,
                            std::function<void (const juce::File&)> onChosen)
{
    // Replacing the holder destroys any earlier chooser; keeping the chooser in the holder keeps
    // it alive while launchAsync runs.
    holder = std::make_unique<juce::FileChooser> (title, start, "*.xml", true, false);
    const int flags =
        (forExport ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode)
        | juce::FileBrowserComponent::canSelectFiles;
    holder->launchAsync (flags,
                         [onChosen = std::move (onChosen)] (const juce::FileChooser& fc)
                         {
                             // A dismissed chooser gives an empty File, which is filtered out
                             // here.
                             if (fc.getResult() != juce::File())
                                 onChosen (fc.getResult());
                         });
}

// For width 800 and font 18: h 54, x0 280, cw 0.3 × (400 − 36) = 109.2, gap 36, and sw = max
// (109.2, 0.5 × (800 − 280 − 109.2 − 72)) = 169.4. sw reads w, x0, cw and gap, which are declared
// before it and so are already set.
SettingsRows::SettingsRows (float width, float fontSize) noexcept
    : w (width)
    , fs (fontSize)
    , h (3.0f * fontSize)
    , x0 (0.35f * width)
    , cw (0.3f * (0.5f * width - 2.0f * fontSize))
    , gap (2.0f * fontSize)
    , sw (std::max (cw, 0.5f * (w - x0 - cw - 2.0f * gap)))
{
}

void SettingsRows::place (juce::Component& c, float x, float y, float width, float height)
{
    // Each value is rounded on its own, so x + width can differ by one pixel from the rounded
    // right edge.
    c.setBounds (juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (width),
                 juce::roundToInt (height));
}
} // namespace qvpanel
