#include "processor/PresetSaving.h"

#include "processor/UntrustedFile.h"

#include <string_view>
#include <utility>
#include <vector>

namespace qvstate
{
namespace
{
/** Whether Windows takes a file of this name for a device: the part before the first dot,
    blanks at its end ignored, is a device name in any letter case ("con", "Nul.txt", "COM1 .x"). */
bool isWindowsDeviceName (const juce::String& name)
{
    const auto base = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;
    if (base.length() != 4 || !(base.startsWith ("COM") || base.startsWith ("LPT")))
        return false;
    // COM0 to COM9 and LPT0 to LPT9, also with a superscript one, two or three.
    const auto digit = base[3];
    return (digit >= '0' && digit <= '9') || digit == 0xb9 || digit == 0xb2 || digit == 0xb3;
}
} // namespace

juce::String problemWithPresetName (const juce::String& name)
{
    if (name.trim().isEmpty())
        return "Please type a name for the preset.";
    if (name.containsAnyOf ("/\\:"))
        return "A preset name cannot contain \"/\", \"\\\" or \":\".";
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return "A preset name cannot contain control characters.";
    // (The preset file holds its name.)
    if (withCharactersDocumentsCarry (name) != name)
        return "A preset name cannot contain invalid characters.";
    // Names that Windows would not keep as they are (a device, a trailing dot or blank that it
    // drops) are refused everywhere, so that a preset folder moves between systems as it is.
    if (isWindowsDeviceName (name) || name.endsWithChar ('.') || name.endsWithChar (' '))
        return "Invalid preset name.";
    return {};
}

juce::String presetNameOf (const juce::String& currentPreset)
{
    // The path's last step as the file system resolves it ("." and empty steps skipped, ".."
    // taking back the step before), in one pass: the framework's path parsing takes time that
    // grows with the square of the steps, and the path may come from a project file. A path that
    // ends in the folder it starts from, or above it, names no preset.
    using Step = std::pair<juce::String::CharPointerType, juce::String::CharPointerType>;
    std::vector<Step> steps;
    const auto isSeparator = [] (juce::juce_wchar c)
    { return c == juce::File::getSeparatorChar() || c == '/'; };
    for (auto p = currentPreset.getCharPointer(); !p.isEmpty();)
    {
        if (isSeparator (*p))
        {
            ++p;
            continue;
        }
        const auto start = p;
        while (!p.isEmpty() && !isSeparator (*p))
            ++p;
        const auto step =
            std::string_view (start.getAddress(), size_t (p.getAddress() - start.getAddress()));
        if (step == "..")
        {
            if (!steps.empty())
                steps.pop_back();
        }
        else if (step != ".")
            steps.emplace_back (start, p);
    }
    if (steps.empty())
        return {};
    const juce::String name (steps.back().first, steps.back().second);
    // As the framework takes a file name's extension: after its last dot, unless that is its
    // first character.
    const auto dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}

juce::File presetSaveFolder (const juce::File& presetFolder, const juce::String& currentPreset,
                             bool isFactoryPreset)
{
    if (isFactoryPreset || !juce::File::isAbsolutePath (currentPreset))
        return presetFolder;
    // The path is normalised here ("a/../b" becomes "b"), so the check below sees where it leads.
    const auto folder = juce::File (currentPreset).getParentDirectory();
    if (folder == presetFolder || folder.isAChildOf (presetFolder))
        return folder;
    return presetFolder;
}

namespace
{
/** A hidden file beside target that does not exist yet, with a short name whatever target's. */
juce::File shortTemporaryFileBeside (const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    auto& random = juce::Random::getSystemRandom();
    for (;;)
    {
        const auto file =
            folder.getChildFile (".save-" + juce::String::toHexString (random.nextInt()) + ".tmp");
        if (!file.exists())
            return file;
    }
}
} // namespace

juce::Result replaceFileWithText (const juce::File& target, const juce::String& text)
{
    if (target.isDirectory())
        return juce::Result::fail ("A folder of that name is in the way.");

    // The temporary file has a short name of its own: one derived from target's would be longer
    // than target's, too long for a file system where target's name just fits.
    const juce::TemporaryFile temporary (target, shortTemporaryFileBeside (target));
    const auto bytes = text.getNumBytesAsUTF8();
    {
        juce::FileOutputStream out (temporary.getFile());
        if (out.failedToOpen())
            return out.getStatus();
        const bool written = out.write (text.toRawUTF8(), bytes);
        out.flush();
        if (out.getStatus().failed())
            return out.getStatus();
        if (!written)
            return juce::Result::fail ("The file could not be written completely.");
    }
    // A short write (a full disk) need not leave an error on the stream: count what arrived.
    if (temporary.getFile().getSize() != juce::int64 (bytes))
        return juce::Result::fail ("The file could not be written completely.");
    if (!temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("The file could not be put in place.");
    return juce::Result::ok();
}
} // namespace qvstate
