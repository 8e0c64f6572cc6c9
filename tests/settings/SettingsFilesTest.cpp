// The colour and control files without a window: their exact form against golden files written
// by hand, imports of edge cases (missing, out of range, non-finite), the untrusted-file reader
// (size cap, non-regular files, external entities), and the export's overwrite question.
#include "editor/SettingsFiles.h"
#include "processor/UntrustedFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

using namespace qvpanel;

namespace
{
// The golden directory lies beside the assets directory named by OSTRIVO_ASSETS_DIR, at
// tests/settings/golden.
juce::File golden (const char* name)
{
    return juce::File (OSTRIVO_ASSETS_DIR)
        .getSiblingFile ("tests/settings/golden")
        .getChildFile (name);
}

struct TempDir
{
    // The temporary file only lends a unique path; dir is declared after holder because it is
    // initialised from it, and the constructor makes a directory there that the destructor removes
    // with its contents.
    juce::TemporaryFile holder;
    juce::File dir = holder.getFile();
    TempDir() { dir.createDirectory(); }
    ~TempDir() { dir.deleteRecursively(); }
    juce::File write (const char* name, const juce::String& text) const
    {
        auto f = dir.getChildFile (name);
        f.replaceWithText (text);
        return f;
    }
};

// kColourFileNum colours in the colour file's order; changing any of them changes the written
// file, which then no longer matches colour_defaults.xml.
std::array<juce::Colour, kColourFileNum> factoryColours()
{
    return { juce::Colour (0xfff7f6f4u), juce::Colour (0xff141009u), juce::Colour (0xff000000u),
             juce::Colour (0xff46423eu), juce::Colour (0x1af7f6f4u), juce::Colour (0x1af7f6f4u),
             juce::Colour (0x1afc12c5u), juce::Colour (0x40f7f6f4u) };
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    // Returns nullptr for text that is not XML, which the tests check before dereferencing.
    return juce::parseXML (text);
}
} // namespace

// Compared as whole strings, so any change of element order, attribute form, spacing or line
// ending fails against the hand-written files.
TEST (SettingsFiles, ColourAndControlFilesHaveTheirExactForm)
{
    TempDir tmp;
    const auto colourFile = tmp.dir.getChildFile ("colour.xml");
    ASSERT_TRUE (writeSettingsFile (*makeColourFile (factoryColours()), colourFile));
    juce::MemoryBlock written, expected;
    colourFile.loadFileAsData (written);
    ASSERT_TRUE (golden ("colour_defaults.xml").loadFileAsData (expected));
    EXPECT_EQ (written.toString(), expected.toString());

    const auto controlFile = tmp.dir.getChildFile ("control.xml");
    // A default-constructed ControlValues is written, so its defaults are part of the golden form.
    ASSERT_TRUE (writeSettingsFile (*makeControlFile (ControlValues{}), controlFile));
    controlFile.loadFileAsData (written);
    ASSERT_TRUE (golden ("control_defaults.xml").loadFileAsData (expected));
    EXPECT_EQ (written.toString(), expected.toString());
}

// Each case starts from a fresh array filled with start and only the given index may change.
// Channels clamp (256 to 255, -1 to 0, 999 to 255), o clamps to 0..1, the element name matches in
// any case, a missing r reads 0, a missing o is opaque, and text, shadow and glow stay opaque
// whatever o says. NaN, overflow, hex, and the case with padded r and empty o refuse the whole
// element.
TEST (SettingsFiles, ColourImportEdgeCases)
{
    const auto start = juce::Colour (0x80102030u);
    struct Case
    {
        const char* element;
        size_t index;
        juce::Colour expected;
    } cases[]{
        { R"(<pre_colour r="1" g="2" b="3" o="0.5"/>)", 4, juce::Colour (0x80010203u) },
        { R"(<pre_colour r="1" g="2" b="3"/>)", 4, juce::Colour (0xff010203u) }, // no o: opaque
        { R"(<PRE_COLOUR r="256" g="-1" b="999" o="2"/>)", 4, juce::Colour (0xffff00ffu) },
        { R"(<pre_colour r="1" g="2" b="3" o="-1"/>)", 4, juce::Colour (0x00010203u) },
        { R"(<pre_colour R="9" g="2" b="3" o="1"/>)", 4, juce::Colour (0xff000203u) },
        { R"(<pre_colour r="1" g="2" b="3" o="nan"/>)", 4, start },   // refused
        { R"(<pre_colour r="1e999" g="2" b="3" o="1"/>)", 4, start }, // refused
        { R"(<pre_colour r="0x10" g="2" b="3"/>)", 4, start },        // refused
        { R"(<pre_colour r=" 1 " g="2" b="3" o=""/>)", 4, start },    // refused
        { R"(<text_colour r="1" g="2" b="3" o="0.2"/>)", 0, juce::Colour (0xff010203u) },
        { R"(<shadow_colour r="1" g="2" b="3"/>)", 2, juce::Colour (0xff010203u) },
        { R"(<glow_colour r="1" g="2" b="3" o="0"/>)", 3, juce::Colour (0xff010203u) },
    };
    for (const auto& c : cases)
    {
        std::array<juce::Colour, kColourFileNum> colours;
        colours.fill (start);
        const auto root = parse (juce::String ("<anything>") + c.element + "</anything>");
        ASSERT_NE (root, nullptr) << c.element;
        applyColourFile (*root, colours);
        // Every index is checked, so a write into a neighbouring colour also fails.
        for (size_t i = 0; i < kColourFileNum; ++i)
            EXPECT_EQ (colours[i].getARGB(), (i == c.index ? c.expected : start).getARGB())
                << c.element << " colour " << i;
    }
}

TEST (SettingsFiles, ControlImportClampsAndRefusesPerValue)
{
    const ControlValues start{ 0.5f, 0.5f, 0.5f, 0.5f, 5.0f, 1, false, false };
    // One file with good, out-of-range and non-finite values: the bad ones are limited or
    // refused one by one, the rest still applies.
    const auto root = parse (R"(<colour_setting>
        <drag_fine_sensitivity value="0"/>
        <drag_sensitivity value="-3"/>
        <wheel_fine_sensitivity value="nan"/>
        <wheel_sensitivity value="inf"/>
        <rotary_drag_sensitivity value="1e9"/>
        <rotary_style value="-2"/>
        <slider_double_click_func value="0.6"/>
        </colour_setting>)");
    ASSERT_NE (root, nullptr);
    auto v = start;
    applyControlFile (*root, v);
    // Drag fine 0 becomes 0.01, drag -3 becomes 0, rotary drag 1e9 becomes 32, rotary style -2
    // becomes 0 and 0.6 turns the double-click editor on; NaN and infinity keep 0.5.
    EXPECT_FLOAT_EQ (v.dragFine, 0.01f);
    EXPECT_FLOAT_EQ (v.drag, 0.0f);
    EXPECT_FLOAT_EQ (v.wheelFine, 0.5f);
    EXPECT_FLOAT_EQ (v.wheel, 0.5f);
    EXPECT_FLOAT_EQ (v.rotaryDrag, 32.0f);
    EXPECT_EQ (v.rotaryStyle, 0u);
    EXPECT_TRUE (v.doubleClickOpensEditor);
    EXPECT_FALSE (v.wheelShiftReverse); // missing: kept

    // Text that is not a number keeps the value; a number with white space around it is read.
    const auto words = parse (R"(<colour_setting>
        <drag_fine_sensitivity value="abc"/>
        <drag_sensitivity value=""/>
        <wheel_fine_sensitivity value="0x10"/>
        <wheel_sensitivity value=" 0.25 "/>
        </colour_setting>)");
    ASSERT_NE (words, nullptr);
    auto fromWords = start;
    // The return value counts the values taken: of these four, only " 0.25 ".
    EXPECT_EQ (applyControlFile (*words, fromWords), 1);
    EXPECT_FLOAT_EQ (fromWords.dragFine, 0.5f);
    EXPECT_FLOAT_EQ (fromWords.drag, 0.5f);
    EXPECT_FLOAT_EQ (fromWords.wheelFine, 0.5f);
    EXPECT_FLOAT_EQ (fromWords.wheel, 0.25f);

    // Styles are truncated and clamped to 0..3: 2.9 gives 2, 4 and 1e300 give 3, -0.5 gives 0;
    // text that is not a number keeps the starting style 1.
    struct StyleCase
    {
        const char* value;
        size_t expected;
    } styles[]{ { "2.9", 2 },
                { "4", 3 },
                { "1e300", 3 },
                { "-0.5", 0 },
                { " 2 ", 2 },
                // not numbers: the style stays
                { "true", 1 },
                { "abc", 1 },
                { "", 1 },
                { "0x10", 1 } };
    for (const auto& s : styles)
    {
        auto w = start;
        // The root is x here, so the control import does not depend on the root's name.
        applyControlFile (
            *parse (juce::String ("<x><rotary_style value=\"") + s.value + "\"/></x>"), w);
        EXPECT_EQ (w.rotaryStyle, s.expected) << s.value;
    }
}

TEST (SettingsFiles, UntrustedReaderRefusesWhatItMustNotRead)
{
    TempDir tmp;
    // Refused: text that is not XML, a missing file, a directory, and the /dev/zero device, which
    // is no regular file and never ends.
    EXPECT_NE (readUntrustedXmlFile (tmp.write ("ok.xml", "<a><b/></a>")), nullptr);
    EXPECT_EQ (readUntrustedXmlFile (tmp.write ("text.xml", "not xml at all")), nullptr);
    EXPECT_EQ (readUntrustedXmlFile (tmp.dir.getChildFile ("missing.xml")), nullptr);
    EXPECT_EQ (readUntrustedXmlFile (tmp.dir), nullptr);
    EXPECT_EQ (readUntrustedXmlFile (juce::File ("/dev/zero")), nullptr);

    juce::String big ("<a>");
    // The file holds the cap's count of x plus the seven bytes of the two tags, so it is seven
    // bytes over the cap.
    big << juce::String::repeatedString ("x", int (qvstate::kMaxUntrustedFileBytes)) << "</a>";
    EXPECT_EQ (readUntrustedXmlFile (tmp.write ("big.xml", big)), nullptr);

    // A document type naming an endless device: it is never opened, the import finishes.
    const auto entity =
        tmp.write ("entity.xml", "<?xml version=\"1.0\"?>\n"
                                 "<!DOCTYPE colour_setting SYSTEM \"/dev/zero\">\n"
                                 "<colour_setting><text_colour r=\"&zero;\" g=\"1\" b=\"2\"/>"
                                 "</colour_setting>");
    const auto t0 = std::chrono::steady_clock::now();
    auto root = readUntrustedXmlFile (entity);
    // Five seconds bounds a read that would otherwise go on through the device.
    EXPECT_LT (std::chrono::steady_clock::now() - t0, std::chrono::seconds (5));
    // The reader may refuse the document or return it without the entity; in the second case the
    // green channel, which needs no entity, is still read.
    if (root != nullptr)
    {
        std::array<juce::Colour, kColourFileNum> colours{};
        applyColourFile (*root, colours);
        EXPECT_EQ (colours[0].getGreen(), 1);
    }
}

TEST (SettingsFiles, ExportAsksAboutTheFileItWrites)
{
    TempDir tmp;
    const auto existing = tmp.write ("my colours.xml", "keep");
    juce::File asked, written;
    std::function<void (bool)> answer;
    // The question keeps the file and the answer callback so the test can answer later; the writer
    // only records the file it was given.
    const OverwriteQuestion ask = [&] (const juce::File& f, std::function<void (bool)> a)
    {
        asked = f;
        answer = a;
    };
    auto write = [&] (const juce::File& f) { written = f; };

    // A .txt choice writes the .xml beside it: that existing file is the one asked about.
    exportToChosenFile (tmp.dir.getChildFile ("my colours.txt"), ask, write);
    EXPECT_EQ (asked, existing);
    // Nothing is written while the question is open, nor after a no; only a yes writes the .xml
    // file.
    EXPECT_EQ (written, juce::File());
    answer (false);
    EXPECT_EQ (written, juce::File());
    answer (true);
    EXPECT_EQ (written, existing);

    // No existing .xml: no question, the .xml is written.
    asked = written = juce::File();
    exportToChosenFile (tmp.dir.getChildFile ("fresh.txt"), ask, write);
    EXPECT_EQ (asked, juce::File());
    EXPECT_EQ (written, tmp.dir.getChildFile ("fresh.xml"));
}
