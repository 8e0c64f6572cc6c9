// The user preset folder as the preset menu lists it: its preset files and sub-folders, read
// within bounds so that any folder lists quickly, each real folder once and nothing from outside
// the folder. Touches only the file system; the preset box calls it on the message thread.
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace qvstate
{
/** One listed folder: its preset files and its sub-folders, each in natural order of full paths
    (letter case ignored, runs of digits by value). Paths are as reached from the preset folder. */
struct PresetFolderListing
{
    juce::File folder;
    juce::StringArray presetFiles;
    std::vector<PresetFolderListing> subFolders;
};

/** How much of a folder is listed at most. */
struct PresetFolderLimits
{
    /** Levels of sub-folders below the preset folder. */
    int depth = 8;
    /** Preset files in all. */
    int presetFiles = 1000;
    /** Folder entries read in all, whatever they are. */
    int entries = 20000;
};

/** Lists presetFolder: the files whose names match wildcard and the sub-folders, hidden ones
    included, depth first in natural order. A link (or a junction) to a folder is not followed:
    a folder inside the preset folder is listed at its own place, one outside is not listed. A
    preset file that is a link is listed only when it leads to a file inside the preset folder.
    Every real folder (by its canonical path) is read once at most. Beyond a limit, nothing more
    is read or listed. A missing or unreadable folder lists nothing. */
PresetFolderListing listPresetFolder (const juce::File& presetFolder, const juce::String& wildcard,
                                      const PresetFolderLimits& limits = {});
} // namespace qvstate
