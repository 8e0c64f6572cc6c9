// Lookup of embedded resources by name.
#include "processor/EmbeddedResources.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace
{
// Finds a table, the font and two presets by resource name. The table must open with an XML
// prolog, and the byte at index size must be zero, so text resources can also be read as C
// strings.
TEST (EmbeddedResources, FindsByResourceName)
{
    int size = -1;
    const char* table = findEmbeddedResource ("def_att_xml", size);
    ASSERT_NE (table, nullptr);
    EXPECT_GT (size, 0);
    EXPECT_EQ (std::strncmp (table, "<?xml", 5), 0);
    EXPECT_EQ (table[size], 0); // every resource is followed by a zero byte

    const char* font = findEmbeddedResource ("NunitoRegular_ttf", size);
    ASSERT_NE (font, nullptr);
    // The font's exact byte count. The last test checks every resource against its asset file byte
    // for byte.
    EXPECT_EQ (size, 132200);

    EXPECT_NE (findEmbeddedResource ("_4_Peak_Boost_Boomer_preset", size), nullptr);
    EXPECT_NE (findEmbeddedResource ("Low_Boost_Boom__Mid_Boost_Duck_preset", size), nullptr);
}

TEST (EmbeddedResources, UnknownNamesGiveNothing)
{
    // A name must match exactly. The file name with its dot, an all-upper-case form, a capitalised
    // form, an empty name and an unknown name all miss, and each miss resets size to 0.
    for (const char* name : { "def_att.xml", "DEF_ATT_XML", "Def_att_xml", "", "nothing" })
    {
        int size = -1;
        EXPECT_EQ (findEmbeddedResource (name, size), nullptr) << name;
        EXPECT_EQ (size, 0) << name;
    }
    int size = -1;
    // A null name also gives null and still writes 0 to size.
    EXPECT_EQ (findEmbeddedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (EmbeddedResources, NamesAreMatchedByTheirHashAlone)
{
    // One more in a character and 31 less in the next leave h = h * 31 + c unchanged.
    int size = 0, collidingSize = 0;
    // 'a' to 'b' is one more, and 't' (116) to 'U' (85) is 31 less, so the hash is unchanged. The
    // lookup returns the same pointer and size for the other name.
    const char* data = findEmbeddedResource ("def_att_xml", size);
    EXPECT_EQ (findEmbeddedResource ("def_bUt_xml", collidingSize), data);
    EXPECT_EQ (collidingSize, size);
}

TEST (EmbeddedResources, ListsNamesAndFileNamesInStep)
{
    // Pairs each index's file name with its resource name. The expected pairs show that dots,
    // spaces and a leading digit become underscores ("4 Peak..." becomes "_4_Peak..."), while the
    // hyphen is dropped.
    std::map<std::string, std::string> nameOfFile;
    for (size_t i = 0; i < embeddedResourceCount(); ++i)
        nameOfFile[embeddedResourceFilename (i)] = embeddedResourceName (i);

    EXPECT_EQ (nameOfFile["def_rel.xml"], "def_rel_xml");
    EXPECT_EQ (nameOfFile["Nunito-Regular.ttf"], "NunitoRegular_ttf");
    EXPECT_EQ (nameOfFile["4 Peak Boost Boomer.preset"], "_4_Peak_Boost_Boomer_preset");
    for (const char* table : { "def_att.xml", "def_rel.xml", "Knee_12.xml", "Q_12.xml",
                               "Ratio_12.xml", "Thresh_12.xml", "Default.preset" })
        EXPECT_EQ (nameOfFile.count (table), 1u) << table;
}

TEST (EmbeddedResources, EachIsItsAssetFileByteForByteAlignedAndFollowedByAZero)
{
    const juce::File assets{ OSTRIVO_ASSETS_DIR };
    // Requires more than 100 resources, so the loop below cannot pass on an empty list.
    ASSERT_GT (embeddedResourceCount(), 100u);
    for (size_t i = 0; i < embeddedResourceCount(); ++i)
    {
        const juce::String fileName{ embeddedResourceFilename (i) };
        // Searches the assets recursively by file name and demands exactly one hit, so file names
        // must be unique across all asset folders.
        const auto found = assets.findChildFiles (juce::File::findFiles, true, fileName);
        ASSERT_EQ (found.size(), 1) << fileName;
        juce::MemoryBlock expected;
        ASSERT_TRUE (found[0].loadFileAsData (expected)) << fileName;

        int size = -1;
        const char* data = findEmbeddedResource (embeddedResourceName (i), size);
        ASSERT_NE (data, nullptr) << fileName;
        ASSERT_EQ (size_t (size), expected.getSize()) << fileName;
        EXPECT_EQ (std::memcmp (data, expected.getData(), expected.getSize()), 0) << fileName;
        EXPECT_EQ (data[size], 0) << fileName;
        // Every resource must start on a 16-byte boundary.
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (data) % 16, 0u) << fileName;
    }
}
} // namespace
