// Outside input that must never harm the host: every hostile document through every reader of the
// processor (a preset file, the host state chunk, "ui.xml", the settings file), a FIFO in place
// of either settings file, and seeded random edits of real documents through the loaders.
#include "processor/PluginProcessor.h"
#include "processor/UntrustedFile.h"
#include "support/CpuTime.h"
#include "support/HostileDocuments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <map>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const juce::File& settingsFile()
{
    static const auto file = ApplicationSettings::settingsFileOptions().getDefaultFile();
    return file;
}

juce::String presetDocumentWith (const juce::String& gain)
{
    return "<OstrivoParaState><OstrivoParameters><PARAM id=\"gain01\" value=\"" + gain
           + "\"/></OstrivoParameters></OstrivoParaState>";
}

juce::String propertiesDocumentWith (const juce::String& tip)
{
    return "<PROPERTIES><VALUE name=\"tip\" val=\"" + tip + "\"/></PROPERTIES>";
}

/** The bytes in the framework's binary XML layout, as a host hands them back. */
juce::MemoryBlock chunkAround (const juce::MemoryBlock& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (int (text.getSize()));
    out.write (text.getData(), text.getSize());
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

/** A processor made on another thread, waited for a generous while; a construction blocked on
    the FIFO is released by opening it for writing, so that a failing test still ends. Null when
    the construction blocked. */
std::unique_ptr<PluginProcessor> processorMadeWithout (const juce::File& fifo)
{
    auto made = std::async (std::launch::async, [] { return std::make_unique<PluginProcessor>(); });
    if (made.wait_for (std::chrono::seconds (60)) == std::future_status::ready)
        return made.get();
    for (;;)
    {
        const int fd = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close (fd);
        if (made.wait_for (std::chrono::milliseconds (100)) == std::future_status::ready)
            break;
    }
    made.get();
    return {};
}

struct UntrustedInput : testing::Test
{
    // The folder's other cases share this process and its home: each case starts and ends
    // without the files it writes.
    void SetUp() override { removeFiles(); }
    void TearDown() override { removeFiles(); }

    static void removeFiles()
    {
        kProductFolder.deleteRecursively();
        kProductFolder.deleteFile();
        settingsFile().deleteFile();
    }

    static void writeFile (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    }

    static float gain (PluginProcessor& p)
    {
        return p.parameters.getRawParameterValue ("gain01")->load();
    }

    static void setGain (PluginProcessor& p, float value)
    {
        auto* parameter = p.parameters.getParameter ("gain01");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
};

TEST_F (UntrustedInput, HostileDocumentsChangeNothingThroughAPresetFileOrTheHostChunk)
{
    PluginProcessor processor;
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                          .getChildFile ("hostile.preset");
    const auto before = processor.presetManager.getCurrentPreset();

    // A plain document through either reader: the table's documents would show if taken.
    writeFile (file, testsupport::bytesOf (presetDocumentWith ("5")));
    processor.presetManager.loadPreset (file.getFullPathName());
    EXPECT_EQ (gain (processor), 5.0f);
    setGain (processor, 2.0f);
    processor.presetManager.setCurrentPreset (before);
    const auto plainChunk = chunkAround (testsupport::bytesOf (presetDocumentWith ("4")));
    processor.setStateInformation (plainChunk.getData(), int (plainChunk.getSize()));
    EXPECT_EQ (gain (processor), 4.0f);
    setGain (processor, 2.0f);
    processor.presetManager.setCurrentPreset (before);

    for (const auto& hostile : testsupport::hostileDocuments())
    {
        const auto bytes = hostile.make (presetDocumentWith);
        writeFile (file, bytes);
        processor.presetManager.loadPreset (file.getFullPathName());
        EXPECT_EQ (gain (processor), 2.0f) << "preset file: " << hostile.name;
        EXPECT_EQ (processor.presetManager.getCurrentPreset(), before) << hostile.name;
        EXPECT_EQ (contentOf (file), bytes) << "left on disk: " << hostile.name;

        const auto chunk = chunkAround (bytes);
        processor.setStateInformation (chunk.getData(), int (chunk.getSize()));
        EXPECT_EQ (gain (processor), 2.0f) << "host chunk: " << hostile.name;
        setGain (processor, 2.0f);
        processor.presetManager.setCurrentPreset (before);
    }
}

/** A settings file that a new instance reads, and the values it holds of it. */
struct SettingsReader
{
    const char* name;
    juce::File file;
    std::function<juce::PropertySet*(PluginProcessor&)> settingsOf;
    bool usesTip;
};

std::vector<SettingsReader> settingsReaders()
{
    return {
        { "ui.xml", kUIFile, [] (PluginProcessor& p) { return p.uiPropertiesFile.get(); }, false },
        { "Ostrivo.settings", settingsFile(),
          [] (PluginProcessor& p) { return p.settings->userSettings; }, true },
    };
}

TEST_F (UntrustedInput, HostileSettingsFilesGiveTheDefaultsAndAreLeftOnDisk)
{
    for (const auto& reader : settingsReaders())
    {
        // A plain file is read: the table's files would show if taken. (No value of "ui.xml" is
        // used: there the table shows that reading it neither hangs nor harms.)
        writeFile (reader.file, testsupport::bytesOf (propertiesDocumentWith ("5")));
        {
            PluginProcessor processor;
            ASSERT_NE (reader.settingsOf (processor), nullptr) << reader.name;
            EXPECT_EQ (reader.settingsOf (processor)->getValue ("tip"), reader.usesTip ? "5" : "")
                << reader.name;
        }
        for (const auto& hostile : testsupport::hostileDocuments())
        {
            const auto bytes = hostile.make (propertiesDocumentWith);
            writeFile (reader.file, bytes);
            {
                PluginProcessor processor;
                ASSERT_NE (reader.settingsOf (processor), nullptr) << reader.name;
                EXPECT_EQ (reader.settingsOf (processor)->getAllProperties().size(), 0)
                    << reader.name << ": " << hostile.name;
                EXPECT_TRUE (processor.presetManager.hasLoaded) << reader.name;
            }
            // Not rewritten, neither while the instance lived nor when it went.
            EXPECT_EQ (contentOf (reader.file), bytes) << reader.name << ": " << hostile.name;
        }
        removeFiles();
    }
}

// A settings file may hold any number of keys that the plug-in does not use (under the size cap):
// they are not kept, and a new instance takes time in proportion to the file, not to the square of
// its keys. The key it uses is still read among them.
TEST_F (UntrustedInput, ManyKeysInASettingsFileDoNotSlowANewInstance)
{
    auto withKeys = [] (int keys)
    {
        juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n");
        text.preallocateBytes (size_t (keys) * 32);
        for (int i = 0; i < keys; ++i)
            text << "<VALUE name=\"k" << i << "\" val=\"1\"/>\n";
        return text + "<VALUE name=\"tip\" val=\"1\"/>\n</PROPERTIES>\n";
    };
    for (const auto& reader : settingsReaders())
    {
        const auto most = testsupport::bytesOf (withKeys (31768));
        ASSERT_LT (juce::int64 (most.getSize()), qvstate::kMaxUntrustedFileBytes);
        writeFile (reader.file, most);
        {
            PluginProcessor processor;
            auto* settings = reader.settingsOf (processor);
            ASSERT_NE (settings, nullptr) << reader.name;
            EXPECT_EQ (settings->getAllProperties().size(), reader.usesTip ? 1 : 0) << reader.name;
            EXPECT_EQ (settings->getValue ("tip"), reader.usesTip ? "1" : "") << reader.name;
        }

        auto newInstanceWith = [&] (int keys)
        {
            return [reader, bytes = testsupport::bytesOf (withKeys (keys))]
            {
                writeFile (reader.file, bytes);
                PluginProcessor processor;
            };
        };
        EXPECT_LT (testsupport::growth (newInstanceWith (31768 / 4), newInstanceWith (31768)), 8.0)
            << reader.name;
        removeFiles();
    }
}

TEST_F (UntrustedInput, AFifoInPlaceOfASettingsFileDoesNotHoldUpANewInstance)
{
    for (const auto& file : { kUIFile, settingsFile() })
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        auto processor = processorMadeWithout (file);
        ASSERT_NE (processor, nullptr) << file.getFullPathName();
        EXPECT_TRUE (processor->presetManager.hasLoaded);
        EXPECT_EQ (processor->settings->userSettings->getAllProperties().size(), 0);
        processor.reset();
        struct stat info
        {
        };
        ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_TRUE (S_ISFIFO (info.st_mode)) << "left as it is: " << file.getFullPathName();
        removeFiles();
    }
}

/** Every parameter of both saved trees with its plain value, and the current preset. */
std::map<juce::String, juce::String> savedValues (PluginProcessor& p)
{
    std::map<juce::String, juce::String> values;
    for (auto* tree : { &p.parameters, &p.parametersNA })
        for (auto* param : tree->processor.getParameters())
        {
            const auto id = dynamic_cast<juce::RangedAudioParameter*> (param)->getParameterID();
            if (auto* raw = tree->getRawParameterValue (id))
                values[id] = juce::String (raw->load());
        }
    values["(current preset)"] = p.presetManager.getCurrentPreset();
    return values;
}

// What is read from outside is written so that it reads back: a document or a preset file's name
// with a character that malformed text decodes to but no document can carry (a UTF-16 surrogate,
// a code point beyond U+10FFFF; the writer would write a character reference that no reader takes)
// or with a control character, loaded, saved and loaded into a new instance, gives the same values
// and the same current preset. Such a document is refused (as a well-formed XML document cannot
// hold those characters); such a name is taken with the character replaced.
TEST_F (UntrustedInput, WhatIsTakenInIsSavedSoThatItReadsBack)
{
    struct Character
    {
        const char* what;
        const char* utf8;
        bool documentCanCarryIt;
    };
    const Character characters[]{
        { "a surrogate", "\xed\xa0\x80", false },
        { "a code point beyond U+10FFFF", "\xf4\x90\x80\x80", false },
        { "a control character", "\x01", true },
        { "delete", "\x7f", true },
        { "a line end", "\r\n", true },
    };
    const juce::String document (
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<OstrivoParaState><OstrivoParameters attribute="A"><PARAM id="gain01" value="5" entry="E"/>)"
        R"(<PARAM id="I" value="1"/></OstrivoParameters><OstrivoParametersNA Preset="/a/P.preset">)"
        R"(<PARAM id="active03" value="0.0"/></OstrivoParametersNA></OstrivoParaState>)");
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    for (const auto& c : characters)
    {
        const auto character = juce::String::fromUTF8 (c.utf8);
        for (const juce::String where :
             { "attribute=\"A", "entry=\"E", "id=\"I", "Preset=\"/a/P", "a preset file's name" })
        {
            const bool inName = where == "a preset file's name";
            const auto text = inName ? document : document.replace (where, where + character);
            PluginProcessor first;
            if (inName)
            {
                const auto file = home.getChildFile ("N" + character + "N.preset");
                writeFile (file, testsupport::bytesOf (text));
                first.presetManager.loadPreset (file.getFullPathName());
            }
            else
            {
                const auto chunk = chunkAround (testsupport::bytesOf (text));
                first.setStateInformation (chunk.getData(), int (chunk.getSize()));
            }
            const bool taken = inName || c.documentCanCarryIt;
            EXPECT_EQ (gain (first), taken ? 5.0f : 0.0f) << c.what << " in " << where;

            juce::MemoryBlock saved;
            first.getStateInformation (saved);
            PluginProcessor second;
            second.setStateInformation (saved.getData(), int (saved.getSize()));
            EXPECT_EQ (savedValues (second), savedValues (first)) << c.what << " in " << where;
        }
    }
}

// Random edits of real documents: a factory preset through a preset file and a state chunk
// through the host's restore. Whatever they make of it, no parameter of either tree may be left
// at a value that is not a finite number within its range.

/** One to four edits: a byte changed, a byte put in, a span taken out, a span repeated. Most
    new bytes are printable ASCII, so that many edited documents still parse. */
juce::MemoryBlock mutated (const juce::MemoryBlock& original, std::mt19937& random)
{
    std::string bytes (static_cast<const char*> (original.getData()), original.getSize());
    const auto below = [&random] (size_t n) { return size_t (random() % std::max<size_t> (n, 1)); };
    const auto anyByte = [&] { return char (below (4) == 0 ? below (256) : 0x20 + below (0x5f)); };
    for (auto edits = 1 + below (4); edits > 0; --edits)
    {
        const auto at = below (bytes.size());
        const auto span = std::min (1 + below (64), bytes.size() - at);
        switch (below (4))
        {
            case 0:
                if (!bytes.empty())
                    bytes[at] = anyByte();
                break;
            case 1:
                bytes.insert (at, 1, anyByte());
                break;
            case 2:
                bytes.erase (at, span);
                break;
            default:
                bytes.insert (below (bytes.size()), bytes.substr (at, span));
                break;
        }
    }
    return { bytes.data(), bytes.size() };
}

/** The first parameter of either tree whose value is not finite or beyond its range; empty when
    every one is legal. */
juce::String firstIllegalParameter (PluginProcessor& processor)
{
    for (auto* tree : { &processor.parameters, &processor.parametersNA })
        for (auto* p : tree->processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            if (ranged == nullptr || tree->getParameter (ranged->getParameterID()) != ranged)
                continue;
            const auto value = tree->getRawParameterValue (ranged->getParameterID())->load();
            const auto& range = ranged->getNormalisableRange();
            if (!std::isfinite (value) || value < range.start || value > range.end)
                return ranged->getParameterID() + " = " + juce::String (value);
        }
    return {};
}

TEST_F (UntrustedInput, RandomEditsOfRealDocumentsLeaveEveryParameterFiniteAndInRange)
{
    PluginProcessor processor;
    const auto preset = testsupport::bytesOf (
        processor.presetManager.findResourceText ("Low Cut Boom - Mid Boost Boom.preset"));
    ASSERT_GT (preset.getSize(), 1000u);
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    const juce::MemoryBlock chunkText (static_cast<const char*> (chunk.getData()) + 8,
                                       chunk.getSize() - 9);
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                          .getChildFile ("mutated.preset");

    std::mt19937 random (20261214);
    constexpr int kRounds = 400;
    int presetsLoaded = 0, chunksRestored = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        const auto presetBytes = mutated (preset, random);
        ASSERT_TRUE (file.replaceWithData (presetBytes.getData(), presetBytes.getSize()));
        processor.presetManager.setCurrentPreset ({});
        processor.presetManager.loadPreset (file.getFullPathName());
        presetsLoaded += processor.presetManager.getCurrentPreset().isNotEmpty() ? 1 : 0;
        ASSERT_EQ (firstIllegalParameter (processor), juce::String())
            << "preset file, round " << round;

        // Mostly the document, wrapped as a whole chunk again; every fourth time the block
        // itself, with its length field and all.
        const auto chunkBytes =
            round % 4 == 0 ? mutated (chunk, random) : chunkAround (mutated (chunkText, random));
        processor.presetManager.setCurrentPreset ("-");
        processor.setStateInformation (chunkBytes.getData(), int (chunkBytes.getSize()));
        chunksRestored += processor.presetManager.getCurrentPreset() != "-" ? 1 : 0;
        ASSERT_EQ (firstIllegalParameter (processor), juce::String())
            << "host chunk, round " << round;
    }
    // Many edited documents still load: the loaders' own checks were reached.
    EXPECT_GT (presetsLoaded, kRounds / 10);
    EXPECT_GT (chunksRestored, kRounds / 10);
}
} // namespace
