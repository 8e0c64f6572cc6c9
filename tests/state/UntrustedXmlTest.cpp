// The gate in front of the XML parser: what its one linear pass refuses (document types and
// entity declarations anywhere, deep nesting, markup it cannot follow as the parser would) and
// what it lets through unchanged (our own documents, comments, CDATA, processing instructions,
// attribute values holding '>' or "/>").
#include "processor/ParameterStateDocument.h"
#include "processor/UntrustedFile.h"
#include "support/HostileDocuments.h"
#include "support/SavedTrees.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Gives n copies of open followed by n copies of close. For example, ("<a>", "</a>", 2) gives
// "<a><a></a></a>", which is nested two deep.
juce::String nestedOf (const juce::String& open, const juce::String& close, int n)
{
    return juce::String::repeatedString (open, n) + juce::String::repeatedString (close, n);
}

struct GateCase
{
    const char* what;
    juce::String text;
    bool accepted;
};

TEST (UntrustedXml, TheGateRefusesWhatThePassCannotVouchFor)
{
    // Since the 50-deep case below is refused, this limit must be below 50.
    constexpr int max = qvstate::kMaxUntrustedXmlDepth;
    // An empty element counts as a level. max - 1 open tags plus "<b/>" reach exactly the limit,
    // and the replace call puts a "<b/>" inside the innermost of max levels, one level too deep.
    const GateCase cases[]{
        { "plain", "<a b=\"1\"><c/></a>", true },
        { "declaration, comment, instruction before the root",
          "<?xml version=\"1.0\"?>\n<!-- x -->\n<?pi y?>\n<a/>", true },
        { "'>' and \"/>\" in attribute values", "<a b=\"x>y\" c='/>'><d e=\"&lt;/a&gt;\"/></a>",
          true },
        { "tags inside a comment, CDATA and an instruction",
          "<a><!-- <b><b><b> --><![CDATA[<c><c>]]><?pi <d>?>text</a>", true },
        { "the five entities in any case, character references",
          "<a b=\"&amp;&LT;&gt;&quot;&apos;\">&#65;&#x42;&#X1F600;</a>", true },
        { "whatever follows the root", "<a/> <<<&x;", true },
        { "nested as deep as the limit", nestedOf ("<a>", "</a>", max), true },
        { "an empty element at the limit", nestedOf ("<a>", "</a>", max - 1) + "<b/>", true },
        { "one level deeper", nestedOf ("<a>", "</a>", max + 1), false },
        { "an empty element one level deeper",
          nestedOf ("<a>", "</a>", max).replace ("</a>", "<b/></a>", false), false },
        { "deep tags whose values hold \"/>\"", nestedOf ("<a b=\"/>\">", "</a>", 50), false },
        { "a document type", "<!DOCTYPE a><a/>", false },
        { "a document type in lower case", "<!doctype a><a/>", false },
        { "an entity declaration in a comment", "<a><!-- <!ENTITY x \"y\"> --></a>", false },
        { "an entity that is not predefined", "<a>&x;</a>", false },
        { "an entity in a value", "<a b=\"&x;\"/>", false },
        { "character reference 0", "<a>&#0;</a>", false },
        { "character reference beyond Unicode", "<a>&#x110000;</a>", false },
        { "character reference of a surrogate", "<a>&#55296;</a>", false },
        { "a surrogate", "<a b=\"" + juce::String::charToString (0xd800) + "\"/>", false },
        { "a code point beyond Unicode",
          "<a>" + juce::String::charToString (0x110000) + "</a><!-- -->", false },
        { "the replacement character and control characters",
          "<a b=\"" + juce::String::charToString (0xfffd) + "\x01\">\x7f</a>", true },
        { "character reference without digits", "<a b=\"&#\"/>", false },
        { "other declarations", "<a><!ELEMENT a ANY></a>", false },
        { "space before the tag name", "< a/>", false },
        { "a value without quotes", "<a b=c><d/></a>", false },
        { "an attribute without a value", "<a b><d/></a>", false },
        { "a quote in place of '='", "<a c'>" + nestedOf ("<b>", "</b>", 50) + "'></a>", false },
        { "'/' without '>'", "<a/ >", false },
        { "unterminated value", "<a b=\"1/>", false },
        { "unterminated comment", "<a><!-- </a>", false },
        { "unterminated CDATA", "<a><![CDATA[ </a>", false },
        { "unterminated end tag", "<a></a", false },
        { "an element left open", "<a><b></b>", false },
        { "empty", "", false },
        { "text only", "not xml", false },
    };
    for (const auto& c : cases)
    {
        // checkUntrustedXml reports the gate's verdict without building a tree.
        EXPECT_EQ (qvstate::checkUntrustedXml (c.text).wasOk(), c.accepted) << c.what;
        if (!c.accepted)
        {
            // A text the gate refuses must also yield no element from parseUntrustedXml.
            EXPECT_EQ (qvstate::parseUntrustedXml (c.text), nullptr) << c.what;
        }
    }
}

// The gate must not change how a document it accepts is read. The gated tree has to equal the one
// juce::parseXML builds from the same text, with attribute order compared too.
TEST (UntrustedXml, WhatPassesIsParsedAsTheParserAloneParsesIt)
{
    testsupport::PresetTrees trees;
    // A shipped preset, a saved state whose preset name needs escaping, a properties-style
    // document, and text with markup characters inside values, comments and CDATA.
    const auto preset = trees.presets.findResourceText ("Low Cut Boom - Mid Boost Boom.preset");
    const auto chunkText = qvstate::toSingleLineText (
        qvstate::makeParameterStateDocument (trees.parameters, trees.parametersNA, "/a/<b> & c"));
    for (const auto& text :
         { preset, chunkText,
           juce::String ("<PROPERTIES><VALUE name=\"tip\" val=\"1\"/><VALUE name=\"x\">"
                         "<inner a=\"&#10;\"/></VALUE></PROPERTIES>"),
           juce::String ("<a b=\"x>y\" c='/>'><!-- <b> --><![CDATA[<c>]]>t&amp;</a>") })
    {
        const auto gated = qvstate::parseUntrustedXml (text);
        const auto plain = juce::parseXML (text);
        ASSERT_NE (gated, nullptr) << text.substring (0, 80);
        ASSERT_NE (plain, nullptr);
        EXPECT_TRUE (gated->isEquivalentTo (plain.get(), false)) << text.substring (0, 80);
    }
}

TEST (UntrustedXml, HostileDocumentsAreRefusedByTheGate)
{
    // Each entry from hostileDocuments builds its bytes by passing its value text through this
    // function, which places the value in the attribute x.
    const testsupport::DocumentWith doc = [] (const juce::String& v)
    { return "<r><v x=\"" + v + "\"/></r>"; };
    for (const auto& hostile : testsupport::hostileDocuments())
    {
        const auto bytes = hostile.make (doc);
        const auto text =
            juce::String::createStringFromData (bytes.getData(), int (bytes.getSize()));
        // A document may parse only if it is marked as merely too large for a file. Every other
        // entry must be refused by the gate.
        EXPECT_EQ (qvstate::parseUntrustedXml (text) != nullptr, hostile.onlyTooLargeForAFile)
            << hostile.name;
    }
}

TEST (UntrustedXml, ABlockIsReadAsTheFrameworkReadsIt)
{
    juce::MemoryBlock block;
    // copyXmlToBinary writes a four-byte magic number, a four-byte little-endian length, then the
    // text followed by a zero byte.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OstrivoParaState"), block);
    const auto read = [] (const juce::MemoryBlock& b, int size)
    { return qvstate::parseUntrustedXmlBlock (b.getData(), size); };
    const auto size = int (block.getSize());
    ASSERT_NE (read (block, size), nullptr);
    EXPECT_EQ (read (block, size)->getTagName(), "OstrivoParaState");
    // Without its final zero byte, and with a length field beyond the block.
    EXPECT_NE (read (block, size - 1), nullptr);
    auto longer = block;
    // Raising the low byte of the length field makes it claim more text than the block holds, yet
    // the block is still read.
    longer[4] = char (0x7f);
    EXPECT_NE (read (longer, size), nullptr);
    // Eight bytes is the header alone, with no text after it.
    EXPECT_EQ (read (block, 8), nullptr);

    auto bad = block;
    // Changing the first byte breaks the magic number.
    bad[0] = 'X';
    EXPECT_EQ (read (bad, size), nullptr);
    bad = block;
    // A length field of zero is refused.
    bad[4] = bad[5] = bad[6] = bad[7] = 0;
    EXPECT_EQ (read (bad, size), nullptr);
    bad = block;
    bad[7] = char (0x80); // a negative length
    EXPECT_EQ (read (bad, size), nullptr);
    // Sizes that no block has.
    for (const int given : { std::numeric_limits<int>::min(), -1, 0, 1, 8 })
        EXPECT_EQ (read (block, given), nullptr) << given;
    // The largest length field: only the bytes present are read.
    auto longest = block;
    // With bytes 0xff, 0xff, 0xff, 0x7f, the length field is 0x7fffffff, the largest int.
    longest[4] = longest[5] = longest[6] = char (0xff);
    longest[7] = char (0x7f);
    EXPECT_NE (read (longest, size), nullptr);
    // Text that is not UTF-8 is refused: reading it would run past the block.
    juce::XmlElement withValue ("OstrivoParaState");
    withValue.setAttribute ("a", "x");
    juce::AudioProcessor::copyXmlToBinary (withValue, bad);
    // This is the offset of the x inside the quoted attribute value. The check that it lies past
    // byte 8 ensures the change below hits the text, not the header.
    const auto x =
        std::string (static_cast<const char*> (bad.getData()), bad.getSize()).find ("\"x\"") + 1;
    ASSERT_GT (x, 8u);
    ASSERT_NE (read (bad, int (bad.getSize())), nullptr);
    // A byte of 0xf0 starts a four-byte UTF-8 sequence, but the bytes after it are the closing
    // quote and the rest of the tag, not continuation bytes.
    bad[x] = char (0xf0);
    EXPECT_EQ (read (bad, int (bad.getSize())), nullptr);
}
} // namespace
