// The parameter-state document: its two text forms, and installing a document into live trees.
#include "processor/ParameterStateDocument.h"
#include "support/SavedTrees.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
using Trees = testsupport::SavedTrees;

TEST (Document, SingleLineFormHasDeclarationSpaceAndNoLineEnds)
{
    Trees trees;
    const auto text = qvstate::toSingleLineText (
        qvstate::makeParameterStateDocument (trees.parameters, trees.parametersNA, "x"));
    EXPECT_TRUE (text.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?> <OstrivoParaState>)"));
    EXPECT_TRUE (text.endsWith ("</OstrivoParaState>"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.contains (R"(<PARAM id="Q00" value="0.7070000171661377"/>)"));
}

TEST (Document, IndentedFormUsesCrLfAndTwoSpacesPerLevel)
{
    Trees trees;
    const auto text = qvstate::toIndentedText (
        qvstate::makeParameterStateDocument (trees.parameters, trees.parametersNA, "Default"));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                  "<OstrivoParaState>\r\n"
                                  "  <OstrivoParameters>\r\n"
                                  "    <PARAM id=\"Q00\" value=\"0.7070000171661377\"/>\r\n"));
    EXPECT_TRUE (text.contains ("  </OstrivoParameters>\r\n"
                                "  <OstrivoParametersNA Preset=\"Default\">\r\n"
                                "    <PARAM id=\"active00\" value=\"0.0\"/>\r\n"));
    EXPECT_TRUE (text.endsWith ("</OstrivoParaState>\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n"));
}

// Both text forms are checked: each pass builds a fresh source, writes it as single-line or
// indented text, parses the text and installs it into a fresh target, so nothing carries over
// between the two passes.
TEST (Document, RoundTripRestoresBothTreesThroughEitherForm)
{
    for (const bool singleLine : { true, false })
    {
        Trees source;
        source.set (source.parameters, "freq03", 234.5f);
        source.set (source.parameters, "gain07", -12.25f);
        source.set (source.parameters, "slope02", 4.0f);
        source.set (source.parameters, "bypass05", 0.0f);
        source.set (source.parameters, "output_gain", 3.3f);
        source.set (source.parametersNA, "active04", 1.0f);
        source.set (source.parametersNA, "match_analyzer_l_weight", 0.87f);

        const auto document =
            qvstate::makeParameterStateDocument (source.parameters, source.parametersNA, "p");
        const auto text =
            singleLine ? qvstate::toSingleLineText (document) : qvstate::toIndentedText (document);

        Trees target;
        const auto parsed = qvstate::parseParameterStateDocument (text);
        ASSERT_TRUE (qvstate::installTree (target.parameters, parsed));
        ASSERT_TRUE (qvstate::installTree (target.parametersNA, parsed));

        // Every parameter the processor declares is compared, not just the seven set above.
        // Untouched parameters must come back at their defaults, which also shows that neither
        // tree's entries were written into the other tree.
        for (auto* p : source.processor.getParameters())
        {
            const auto id = dynamic_cast<juce::RangedAudioParameter*> (p)->getParameterID();
            EXPECT_EQ (target.raw (id.toRawUTF8()), source.raw (id.toRawUTF8())) << id;
        }
        EXPECT_EQ (target.parametersNA.state.getProperty ("Preset").toString(), "p");
    }
}

// globalMix is set to 0.4 before the install and has no entry in the text. dyn_smooth has an entry
// but is not a parameter of either tree. gain00's 99 lies above its range.
TEST (Document, MissingEntryKeepsValueAndUnknownEntryIsDropped)
{
    Trees trees;
    trees.set (trees.parameters, "globalMix", 0.4f);

    // A raw string literal keeps its line ends and indentation, so the parser has to accept the
    // white space between elements.
    const juce::String text = R"(<?xml version="1.0" encoding="UTF-8"?>
        <OstrivoParaState>
          <OstrivoParameters>
            <PARAM id="dyn_smooth" value="1.0"/>
            <PARAM id="gain00" value="99.0"/>
            <PARAM id="freq00" value="440.0"/>
          </OstrivoParameters>
          <OstrivoParametersNA><PARAM id="active02" value="1.0"/></OstrivoParametersNA>
        </OstrivoParaState>)";
    const auto parsed = qvstate::parseParameterStateDocument (text);
    ASSERT_TRUE (qvstate::installTree (trees.parameters, parsed));
    ASSERT_TRUE (qvstate::installTree (trees.parametersNA, parsed));

    EXPECT_FLOAT_EQ (trees.raw ("globalMix"), 0.4f); // not in the document
    EXPECT_FLOAT_EQ (trees.raw ("freq00"), 440.0f);
    EXPECT_FLOAT_EQ (trees.raw ("gain00"), 30.0f); // limited to the range
    EXPECT_FLOAT_EQ (trees.raw ("active02"), 1.0f);

    const auto next = qvstate::toSingleLineText (
        qvstate::makeParameterStateDocument (trees.parameters, trees.parametersNA, ""));
    // An entry for an id that no parameter has is not stored anywhere, so it is gone from the next
    // saved document.
    EXPECT_FALSE (next.contains ("dyn_smooth"));
    // globalMix was set as 0.4f. Widened to a double, that float is 0.3999999761581421, which is
    // what the document prints.
    EXPECT_TRUE (next.contains (R"(<PARAM id="globalMix" value="0.3999999761581421"/>)"));
}

// The NA element's tag is written in lower case here, so it does not match the tree's tag, and
// installTree reports false for that tree only.
TEST (Document, DocumentWithoutATreeLeavesThatTreeUsable)
{
    Trees trees;
    trees.set (trees.parametersNA, "active06", 1.0f);
    const auto parsed = qvstate::parseParameterStateDocument (
        R"(<OstrivoParaState><OstrivoParameters><PARAM id="gain01" value="5.0"/></OstrivoParameters>
           <ostrivoparametersna><PARAM id="active06" value="0.0"/></ostrivoparametersna>
           </OstrivoParaState>)");

    EXPECT_TRUE (qvstate::installTree (trees.parameters, parsed));
    EXPECT_FALSE (qvstate::installTree (trees.parametersNA, parsed));

    EXPECT_FLOAT_EQ (trees.raw ("gain01"), 5.0f);
    // The failed install leaves active06 at the 1.0 set before it, ignoring the 0.0 in the
    // mismatched element.
    EXPECT_FLOAT_EQ (trees.raw ("active06"), 1.0f);
    // After the refused install, the tree must still be valid and keep its full set of children,
    // rather than being emptied or replaced.
    ASSERT_TRUE (trees.parametersNA.state.isValid());
    EXPECT_EQ (trees.parametersNA.copyState().getNumChildren(), 22);
}

TEST (Document, PresetNameIsEscapedAndReadsBack)
{
    Trees trees;
    // The preset name mixes an ampersand, double quotes, angle brackets and bytes outside ASCII,
    // so every kind of escaping is exercised in one attribute.
    const juce::String name =
        juce::String (juce::CharPointer_UTF8 ("Bass & \"Air\" <\xc3\xa9t\xc3\xa9>"));
    const auto text = qvstate::toSingleLineText (
        qvstate::makeParameterStateDocument (trees.parameters, trees.parametersNA, name));
    // The markup characters come out as named entities and the non-ASCII characters as decimal
    // character references.
    EXPECT_TRUE (text.contains (R"(Preset="Bass &amp; &quot;Air&quot; &lt;&#233;t&#233;&gt;")"));
    // The whole text is limited to the listed characters, so the single-line form contains no raw
    // non-ASCII byte, tab or line end.
    EXPECT_TRUE (text.containsOnly (
        juce::String::charToString (' ')
        + "!\"#$%&'()*+,-./"
          "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]_abcdefghijklmnopqrstuvwxyz{|}~"));

    Trees target;
    ASSERT_TRUE (
        qvstate::installTree (target.parametersNA, qvstate::parseParameterStateDocument (text)));
    // Reading the escaped text back must give the same string as the original name.
    EXPECT_EQ (target.parametersNA.state.getProperty ("Preset").toString(), name);
}

/** Whether every parameter of both trees holds a number inside its range. */
void expectEveryValueLegal (Trees& trees)
{
    for (auto* p : trees.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        const auto& range = ranged->getNormalisableRange();
        const float value = trees.raw (ranged->getParameterID());
        // Both checks are needed: a NaN fails both range comparisons, and isfinite rejects the
        // infinities explicitly.
        EXPECT_TRUE (std::isfinite (value) && value >= range.start && value <= range.end)
            << ranged->getParameterID() << " " << value;
    }
}

// The check and the install must look at the same entry: a parameter listed twice takes its
// first entry, whatever the second holds.
TEST (Document, AParameterListedTwiceTakesItsFirstEntry)
{
    struct Case
    {
        const char* id;
        const char* first;
        const char* second; // null: an entry without a value
    };
    // Each second entry holds something unusable, such as NaN, an infinity, a value far out of
    // range, text, or no value at all. Without the first-entry rule, each of these would either
    // overwrite the first entry or be refused together with it.
    const Case cases[]{
        { "output_gain", "-6.5", "nan" },      { "gain02", "4.25", "inf" },
        { "freq01", "250.0", "-inf" },         { "Q03", "2.5", "1e30" },
        { "threshold00", "-20.0", "garbage" }, { "active02", "1.0", nullptr },
        { "conflict_scale", "2.0", "NaN" },
    };
    for (const auto& c : cases)
    {
        const juce::String id (c.id);
        const auto first = "<PARAM id=\"" + id + "\" value=\"" + c.first + "\"/>";
        const auto second = c.second != nullptr
                                ? "<PARAM id=\"" + id + "\" value=\"" + c.second + "\"/>"
                                : "<PARAM id=\"" + id + "\"/>";
        // Installs the entries into the tree that holds the parameter.
        auto install = [&] (Trees& trees, const juce::String& entries)
        {
            // The parameter's tree decides which element receives the entries, because each tree
            // reads only its own element.
            const bool na = trees.parametersNA.getParameter (id) != nullptr;
            const auto parsed = qvstate::parseParameterStateDocument (
                "<OstrivoParaState><OstrivoParameters>" + (na ? juce::String() : entries)
                + "</OstrivoParameters><OstrivoParametersNA>" + (na ? entries : juce::String())
                + "</OstrivoParametersNA></OstrivoParaState>");
            ASSERT_TRUE (qvstate::installTree (trees.parameters, parsed));
            ASSERT_TRUE (qvstate::installTree (trees.parametersNA, parsed));
        };
        // expected receives only the first entry, while trees receives the first entry followed by
        // the repeated one. Both must end up with the same value.
        Trees expected, trees;
        install (expected, first);
        install (trees, first + second);

        EXPECT_EQ (trees.raw (id), expected.raw (id)) << id;
        EXPECT_NE (trees.raw (id), Trees().raw (id)) << id; // the first entry moved it
        // A repeated entry must not let any parameter, this one or any other, end up with a
        // non-finite or out-of-range value.
        expectEveryValueLegal (trees);
        // and every later save holds that entry alone
        const auto next = qvstate::toSingleLineText (
            qvstate::makeParameterStateDocument (trees.parameters, trees.parametersNA, ""));
        // Equal first and last positions mean the id appears once in the next save, so the repeat
        // was not stored alongside the first entry.
        EXPECT_EQ (next.indexOf ("id=\"" + id + "\""), next.lastIndexOf ("id=\"" + id + "\""))
            << id;
    }
}

// Every entry in both elements gets a copy holding "nan" appended after all originals. The install
// must then keep the originals' values throughout.
TEST (Document, EveryEntryRepeatedWithNaNInstallsTheFirstEntries)
{
    Trees source;
    source.set (source.parameters, "output_gain", -4.0f);
    source.set (source.parameters, "gain05", 7.5f);
    source.set (source.parametersNA, "conflict_strength", 0.7f);
    auto xml = qvstate::makeParameterStateDocument (source.parameters, source.parametersNA, "p")
                   .createXml();
    ASSERT_NE (xml, nullptr);
    for (auto* tree : xml->getChildIterator())
    {
        // The originals are collected first, so the loop that appends copies does not also visit
        // those copies.
        juce::Array<juce::XmlElement*> entries;
        for (auto* entry : tree->getChildIterator())
            entries.add (entry);
        for (auto* entry : entries)
        {
            // Once addChildElement is called, the new element belongs to the tree element, so it
            // is freed together with the document.
            auto* repeated = new juce::XmlElement (*entry);
            repeated->setAttribute ("value", "nan");
            tree->addChildElement (repeated);
        }
    }

    Trees target;
    const auto parsed = qvstate::parseParameterStateDocument (xml->toString());
    ASSERT_TRUE (qvstate::installTree (target.parameters, parsed));
    ASSERT_TRUE (qvstate::installTree (target.parametersNA, parsed));
    for (auto* p : source.processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (p)->getParameterID();
        // Parameters that were never set must also match their defaults, since the NaN copies
        // cover those parameters too.
        EXPECT_EQ (target.raw (id), source.raw (id)) << id;
    }
    expectEveryValueLegal (target);
}

// A value that is not a plain decimal number keeps the parameter's current value (the framework
// would read "5abc" as 5 and "" as 0, the bottom of the range); a number with white space around
// it is read.
TEST (Document, AValueThatIsNotANumberKeepsTheCurrentValue)
{
    struct Case
    {
        const char* value;           // UTF-8
        std::optional<float> freq00; // none: the value before
    };
    const Case cases[]{
        { "", {} },
        { " ", {} },
        { "0x10", {} },
        { "\xd9\xa5\xd9\xa0", {} },         // fifty in Arabic-Indic digits
        { "\xef\xbc\x95\xef\xbc\x90", {} }, // fifty in full-width digits
        { "5abc", {} },
        { "5,5", {} },
        { "abc", {} },
        { "-", {} },
        { ".", {} },
        { "1e", {} },
        { "e3", {} },
        { "1e999", {} },
        { "nan", {} },
        { "inf", {} },
        { "250", 250.0f },
        { " 250.5 ", 250.5f },
        { "&#9;1e3&#10;", 1000.0f },
        { "+.5e3", 500.0f },
        { "20.", 20.0f },
        { "-5", 10.0f }, // beyond the range: the nearest end
    };
    for (const auto& c : cases)
    {
        Trees trees;
        // freq00 starts at 440 rather than its default, so a value that was left alone can be told
        // apart from one read as 0 or as the bottom of the range.
        trees.set (trees.parameters, "freq00", 440.0f);
        const auto parsed = qvstate::parseParameterStateDocument (
            "<OstrivoParaState><OstrivoParameters><PARAM id=\"freq00\" value=\""
            + juce::String::fromUTF8 (c.value) + "\"/></OstrivoParameters></OstrivoParaState>");
        ASSERT_TRUE (qvstate::installTree (trees.parameters, parsed)) << c.value;
        // Cases without a number expect 440, the value set just before the install. For example,
        // "&#9;1e3&#10;" is decoded by the XML parser into a tab, 1e3 and a newline, and is read
        // as 1000.
        EXPECT_EQ (trees.raw ("freq00"), c.freq00.value_or (440.0f)) << c.value;
    }
}

// Text with no element, mismatched tags, or no characters at all gives an invalid tree, not an
// empty document.
TEST (Document, TextThatDoesNotParseGivesNoDocument)
{
    EXPECT_FALSE (qvstate::parseParameterStateDocument ("x").isValid());
    EXPECT_FALSE (qvstate::parseParameterStateDocument ("<a><b></a>").isValid());
    EXPECT_FALSE (qvstate::parseParameterStateDocument ("").isValid());
}
} // namespace
