// The gate of everything read from outside the product (preset files, imported settings files,
// the settings files, host state chunks): files only when regular, only up to a size cap, and
// XML checked before the framework's parser sees it and parsed from its text, so that a document
// can never make the parser open another file (an external DTD naming a device, a FIFO or a
// sibling file), expand entities without end, or recurse as deep as the document nests. Any
// thread; each call opens and closes its own file.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace qvstate
{
/** The largest file, and the longest host chunk's text, read as outside input. Our presets,
    settings files and host chunks are a few tens of kB. */
inline constexpr juce::int64 kMaxUntrustedFileBytes = juce::int64 (1) << 20;

/** Reads the whole file as text (UTF-8, or UTF-16 with a byte-order mark) into text. Refused,
    without blocking and with text left empty: anything that is not a regular file (a folder, a
    FIFO, a device, a socket), a file larger than maxBytes, and a file that cannot be opened. */
juce::Result readUntrustedTextFile (const juce::File& file, juce::String& text,
                                    juce::int64 maxBytes = kMaxUntrustedFileBytes);

/** The deepest element nesting accepted from outside, the root element being level 1. Our own
    documents nest three levels (a settings value may hold a small document of its own). */
inline constexpr int kMaxUntrustedXmlDepth = 32;

/** Checks XML text from outside before any parser sees it, with one linear pass. Refused: a
    document type or entity declaration anywhere (the framework's parser expands entities
    recursively and without limit), elements nested deeper than kMaxUntrustedXmlDepth (it
    descends recursively), references other than the five predefined ones and character
    references, a character that no XML document can carry (a UTF-16 surrogate or a code point
    beyond U+10FFFF, which malformed UTF-8 or UTF-16 decodes to: the writer would save it as a
    character reference that this check refuses), and any markup that this check cannot follow as
    the parser would (the parser reads on past many errors). The check of the markup ends where
    the root element ends, as the parser does. */
juce::Result checkUntrustedXml (const juce::String& text);

/** The document of XML text from outside: checked as above, then parsed; null when refused or
    when the text does not parse. Every reader of outside XML goes through here. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);

/** The file's XML document, read as above and passed through parseUntrustedXml; null when the
    file is refused or does not parse. */
std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file);

/** A name from outside (a file's path) with each character that no XML document can carry (a
    UTF-16 surrogate or a code point beyond U+10FFFF, which a malformed file name decodes to)
    replaced by U+FFFD, the replacement character, so that a document can hold it and be read
    back. The name itself when it has none. */
juce::String withCharactersDocumentsCarry (const juce::String& name);

/** The value of a number written as text from outside (a value in a state, a preset or an imported
    settings file): a plain decimal number, in ASCII digits with an optional sign, decimal point
    and exponent ("-12.5", "1e-05"), with white space around it or not. Nothing for anything else
    ("", "0x10", "5abc", "5,5", digits of other scripts, "nan", "inf") and for a number beyond the
    range of a double: the reader then keeps what it had. */
std::optional<double> parseUntrustedNumber (const juce::String& text);

/** The document of a block in the framework's binary XML layout (what
    juce::AudioProcessor::copyXmlToBinary writes: "VC2!", a little-endian 32-bit text length, the
    text, a zero byte), read as the framework's getXmlFromBinary reads it: null for a block of 8
    bytes or less, another magic or a length of 0 or less; else the text is the first
    min (length, size - 8) bytes, up to any zero byte among them. Every size is checked before it
    is used: besides these, a text longer than kMaxUntrustedFileBytes is refused, as a file that
    large is. Text that is not valid UTF-8 is refused, and the text goes through
    parseUntrustedXml. */
std::unique_ptr<juce::XmlElement> parseUntrustedXmlBlock (const void* data, int sizeInBytes);
} // namespace qvstate
