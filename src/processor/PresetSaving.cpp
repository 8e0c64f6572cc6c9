#include "processor/PresetSaving.h"

namespace qvstate
{
juce::String problemWithPresetName (const juce::String& name)
{
    if (name.trim().isEmpty())
        return "Please type a name for the preset.";
    if (name.containsAnyOf ("/\\:"))
        return "A preset name cannot contain \"/\", \"\\\" or \":\".";
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return "A preset name cannot contain control characters.";
    return {};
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

juce::Result replaceFileWithText (const juce::File& target, const juce::String& text)
{
    if (target.isDirectory())
        return juce::Result::fail ("A folder of that name is in the way.");

    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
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
