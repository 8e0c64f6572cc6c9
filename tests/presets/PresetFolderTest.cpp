// The preset folder as the preset menu lists it: natural order, nested folders, and the limits
// that keep any folder quick to list.
#include "processor/PresetFolder.h"

#include <gtest/gtest.h>

namespace
{
/** A fresh folder in the test's home. */
juce::File scratchFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                            .getChildFile ("listing")
                            .getNonexistentSibling();
    EXPECT_TRUE (folder.createDirectory());
    return folder;
}

/** Makes an empty file, or a folder for a path that ends in "/". */
void touch (const juce::File& folder, const juce::String& relativePath)
{
    const auto file = folder.getChildFile (relativePath);
    if (relativePath.endsWith ("/"))
        ASSERT_TRUE (file.createDirectory());
    else
        ASSERT_TRUE (file.create());
}

/** The listing as relative paths, depth first: "d/" for a folder, then its folders and files. */
juce::StringArray pathsOf (const qvstate::PresetFolderListing& listing, const juce::File& root)
{
    juce::StringArray paths;
    for (const auto& sub : listing.subFolders)
    {
        paths.add (sub.folder.getRelativePathFrom (root) + "/");
        paths.addArray (pathsOf (sub, root));
    }
    for (const auto& file : listing.presetFiles)
        paths.add (juce::File (file).getRelativePathFrom (root));
    return paths;
}

TEST (PresetFolderListing, ListsFoldersFirstInNaturalOrderAndOnlyPresetFiles)
{
    const auto root = scratchFolder();
    for (const auto* path : { "b10.preset", "B2.preset", "notes.txt", "x.PRESET", ".hidden.preset",
                              "Sub/a.preset", "Sub/Empty/", "a2/z.preset", "a10/y.preset" })
        touch (root, path);
    const auto listing = qvstate::listPresetFolder (root, "*.preset");
    EXPECT_EQ (listing.folder, root);
    EXPECT_EQ (pathsOf (listing, root).joinIntoString ("|"),
               "a2/|a2/z.preset|a10/|a10/y.preset|Sub/|Sub/Empty/|Sub/a.preset|.hidden.preset|"
               "B2.preset|b10.preset");
}

TEST (PresetFolderListing, StopsAtEachLimit)
{
    // A chain of five folders, d0 to d4; each folder, the top one too, holds two preset files
    // and one other file.
    const auto root = scratchFolder();
    juce::String path;
    for (int depth = 0; depth < 6; ++depth)
    {
        for (const auto* name : { "p1.preset", "p2.preset", "other.txt" })
            touch (root, path + name);
        path << "d" << depth << "/";
    }

    struct Case
    {
        qvstate::PresetFolderLimits limits;
        const char* listed;
    };
    const Case cases[]{
        { { 2, 1000, 1000 },
          "d0/|d0/d1/|d0/d1/p1.preset|d0/d1/p2.preset|d0/p1.preset|d0/p2.preset|"
          "p1.preset|p2.preset" },
        { { 8, 3, 1000 },
          "d0/|d0/d1/|d0/d1/d2/|d0/d1/d2/d3/|d0/d1/d2/d3/d4/|d0/d1/d2/d3/d4/p1.preset|"
          "d0/d1/d2/d3/d4/p2.preset|d0/d1/d2/d3/p1.preset" },
        { { 0, 1000, 1000 }, "p1.preset|p2.preset" },
        { { 8, 0, 1000 }, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (pathsOf (qvstate::listPresetFolder (root, "*.preset", c.limits), root)
                       .joinIntoString ("|"),
                   c.listed)
            << c.limits.depth << " " << c.limits.presetFiles;

    // Entries read in all, whatever they are: 4 in each folder but the deepest, which has 3.
    for (const int entries : { 0, 5, 11, 22, 23 })
    {
        const auto listed =
            pathsOf (qvstate::listPresetFolder (root, "*.preset", { 8, 1000, entries }), root);
        EXPECT_LE (listed.size(), entries);
        if (entries == 23)
        {
            EXPECT_EQ (listed.size(), 5 + 12);
        }
    }
}

TEST (PresetFolderListing, AMissingFolderListsNothing)
{
    const auto missing = scratchFolder().getChildFile ("missing");
    const auto listing = qvstate::listPresetFolder (missing, "*.preset");
    EXPECT_TRUE (listing.presetFiles.isEmpty());
    EXPECT_TRUE (listing.subFolders.empty());
}
} // namespace
