/*
 * Lists a preset folder as a tree of listings, each holding its sorted subfolders and the sorted
 * files matching a wildcard. One PresetFolderWalk per call carries the shared budgets (entries
 * seen, preset files kept, depth) and the set of real folders already read. The root is resolved
 * to its real path first. Every later folder and linked file is resolved too and kept only when it
 * lies inside that root. Folders are never entered through links.
 */
#include "processor/PresetFolder.h"

#include <filesystem>
#include <set>

namespace qvstate
{
namespace
{
/** The file's path with every link resolved; an empty file when it cannot be resolved (a broken
    link, a missing file). */
juce::File canonicalFileOf (const juce::File& file)
{
    // The bytes go in as a u8string so that std::filesystem reads the path as UTF-8, not in the
    // platform's narrow encoding.
    const auto utf8 = file.getFullPathName().toStdString();
    std::u8string text;
    for (const char c : utf8)
        text.push_back (static_cast<char8_t> (c));
    std::error_code error;
    // The error_code overload reports failure instead of throwing.
    const auto real = std::filesystem::canonical (std::filesystem::path (text), error);
    if (error)
        return {};
    const auto realText = real.u8string();
    return juce::File (juce::String::fromUTF8 (reinterpret_cast<const char*> (realText.data()),
                                               static_cast<int> (realText.size())));
}

class PresetFolderWalk
{
public:
    PresetFolderWalk (const juce::String& wildcardToUse, const PresetFolderLimits& limitsToUse)
        : wildcard (wildcardToUse)
        , limits (limitsToUse)
        , entriesLeft (limitsToUse.entries)
        , presetFilesLeft (limitsToUse.presetFiles)
    {
    }

    PresetFolderListing run (const juce::File& presetFolder)
    {
        PresetFolderListing listing;
        listing.folder = presetFolder;
        // A root that does not resolve, or is not a directory, yields a listing with no files and
        // no subfolders.
        realRoot = canonicalFileOf (presetFolder);
        if (realRoot != juce::File() && realRoot.isDirectory())
        {
            // The root is marked as read, so a path leading back to it is skipped.
            walked.insert (realRoot.getFullPathName());
            list (listing, 0);
        }
        return listing;
    }

private:
    bool isInside (const juce::File& real) const
    {
        return real != juce::File() && (real == realRoot || real.isAChildOf (realRoot));
    }

    void list (PresetFolderListing& listing, int depth)
    {
        if (presetFilesLeft <= 0)
            return;

        juce::StringArray folders, files;
        const bool ignoreCase = !juce::File::areFileNamesCaseSensitive();
        for (const auto& entry : juce::RangedDirectoryIterator (
                 listing.folder, false, "*", juce::File::findFilesAndDirectories))
        {
            // The budget counts every entry seen in the whole walk, matching or not. Once it is
            // spent, this folder and every later one stop reading.
            if (entriesLeft <= 0)
                break;
            --entriesLeft;
            const auto file = entry.getFile();
            // A link is never walked: what it leads to inside the folder is listed at its own
            // place, and nothing outside is listed at all.
            if (entry.isDirectory())
            {
                // Depth is 0 at the root, so with a depth limit of 2, folders two levels down are
                // read but not their subfolders.
                if (depth < limits.depth && !file.isSymbolicLink())
                    folders.add (file.getFullPathName());
            }
            else if (file.getFileName().matchesWildcard (wildcard, ignoreCase)
                     && (!file.isSymbolicLink() || isInside (canonicalFileOf (file))))
            {
                files.add (file.getFullPathName());
            }
        }
        folders.sortNatural();
        files.sortNatural();

        for (const auto& path : folders)
        {
            // Each real folder is read once, whatever path leads to it.
            const juce::File folder (path);
            const auto real = canonicalFileOf (folder);
            if (!isInside (real) || !walked.insert (real.getFullPathName()).second)
                continue;
            PresetFolderListing sub;
            sub.folder = folder;
            list (sub, depth + 1);
            listing.subFolders.push_back (std::move (sub));
        }

        // Files are added only after the subfolders are walked, so deeper files take the
        // preset-file budget first.
        for (const auto& path : files)
        {
            if (presetFilesLeft <= 0)
                break;
            --presetFilesLeft;
            listing.presetFiles.add (path);
        }
    }

    // References to the caller's arguments; the walk lives only within listPresetFolder's one
    // expression.
    const juce::String& wildcard;
    const PresetFolderLimits& limits;
    juce::File realRoot;
    std::set<juce::String> walked;
    int entriesLeft, presetFilesLeft;
};
} // namespace

PresetFolderListing listPresetFolder (const juce::File& presetFolder, const juce::String& wildcard,
                                      const PresetFolderLimits& limits)
{
    return PresetFolderWalk (wildcard, limits).run (presetFolder);
}
} // namespace qvstate
