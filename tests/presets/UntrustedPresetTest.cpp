// Preset files are outside input: a file that names other files in its DOCTYPE, a file too large
// to be a preset, and things that are not regular files are refused quickly and change nothing.
#include "processor/PresetManager.h"
#include "processor/UntrustedFile.h"
#include "support/SavedTrees.h"

#include <gtest/gtest.h>

#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Trees = testsupport::PresetTrees;

juce::File untrustedHome()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

/** A preset document that sets "gain01", with a prologue before its root. */
juce::String presetWith (const juce::String& prologue, const juce::String& gain)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prologue
           + "<OstrivoParaState><OstrivoParameters><PARAM id=\"gain01\" value=\"" + gain
           + "\"/></OstrivoParameters></OstrivoParaState>\n";
}

juce::File makeFifo (const juce::String& name)
{
    const auto fifo = untrustedHome().getChildFile (name);
    EXPECT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    return fifo;
}

/** Loads on another thread and waits a generous while; a load blocked on a FIFO is released by
    opening the FIFO for writing, so that a failing test still ends. */
bool loadsWithoutBlocking (Trees& trees, const juce::File& file, const juce::File& fifo)
{
    auto done =
        std::async (std::launch::async, [&] { trees.presets.loadPreset (file.getFullPathName()); });
    if (done.wait_for (std::chrono::seconds (20)) == std::future_status::ready)
        return true;
    const int fd = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close (fd);
    done.wait();
    return false;
}

struct UntrustedPreset : testing::Test
{
    Trees trees;
    juce::String before;

    void SetUp() override
    {
        trees.presets.loadPreset ("Default");
        trees.set (trees.parameters, "gain01", 2.0f);
        trees.presets.hasLoaded = false;
        before = trees.presets.getCurrentPreset();
    }

    void expectUnchanged (const juce::String& what)
    {
        EXPECT_EQ (trees.raw ("gain01"), 2.0f) << what;
        EXPECT_EQ (trees.presets.getCurrentPreset(), before) << what;
        EXPECT_FALSE (trees.presets.hasLoaded) << what;
        EXPECT_FALSE (trees.presets.isLoading) << what;
    }
};

TEST_F (UntrustedPreset, DoctypeNamingOtherFilesIsNeverFollowed)
{
    // A sibling file that would define the entity used for the value.
    const auto sibling = untrustedHome().getChildFile ("sibling.dtd");
    ASSERT_TRUE (sibling.replaceWithText ("<!ENTITY v \"7\">"));
    const auto fifo = makeFifo ("doctype.fifo");

    for (const auto& target :
         { juce::String ("/dev/zero"), fifo.getFullPathName(), sibling.getFullPathName() })
    {
        const auto file = untrustedHome().getChildFile ("doctype.preset");
        ASSERT_TRUE (file.replaceWithText (
            presetWith ("<!DOCTYPE OstrivoParaState SYSTEM \"" + target + "\">\n", "&v;")));
        ASSERT_TRUE (loadsWithoutBlocking (trees, file, fifo)) << target;
        EXPECT_NE (trees.raw ("gain01"), 7.0f) << target;
        trees.set (trees.parameters, "gain01", 2.0f);
        trees.presets.hasLoaded = false;
        trees.presets.setCurrentPreset (before);
    }
}

TEST_F (UntrustedPreset, FilesOverOneMebibyteAreRefused)
{
    const auto text = presetWith ({}, "5");
    for (const auto& [padding, loads] : { std::pair (qvstate::kMaxUntrustedFileBytes, true),
                                          std::pair (qvstate::kMaxUntrustedFileBytes + 1, false) })
    {
        const auto file = untrustedHome().getChildFile ("large.preset");
        // The document, then spaces up to the size.
        const auto size = padding;
        const auto spaces = int (size - juce::int64 (text.getNumBytesAsUTF8()));
        ASSERT_TRUE (file.replaceWithText (text + juce::String::repeatedString (" ", spaces), false,
                                           false, "\n"));
        ASSERT_EQ (file.getSize(), size);
        trees.presets.loadPreset (file.getFullPathName());
        if (loads)
        {
            EXPECT_EQ (trees.raw ("gain01"), 5.0f) << size;
            trees.set (trees.parameters, "gain01", 2.0f);
            trees.presets.hasLoaded = false;
            trees.presets.setCurrentPreset (before);
        }
        else
            expectUnchanged (juce::String (size));
    }
}

TEST_F (UntrustedPreset, AFifoOrADeviceAsThePresetIsRefusedWithoutBlocking)
{
    const auto fifo = makeFifo ("pipe.preset");
    ASSERT_TRUE (loadsWithoutBlocking (trees, fifo, fifo));
    expectUnchanged (fifo.getFullPathName());

    trees.presets.loadPreset ("/dev/zero");
    expectUnchanged ("/dev/zero");

    juce::String text;
    EXPECT_TRUE (qvstate::readUntrustedTextFile (fifo, text).failed());
    EXPECT_TRUE (qvstate::readUntrustedTextFile (untrustedHome(), text).failed());
    EXPECT_TRUE (text.isEmpty());
}
} // namespace
