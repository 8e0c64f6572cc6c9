// Reading files that come from outside the product (preset files, imported settings files):
// only regular files, only up to a size cap, and parsed from their text, so that a document can
// never make the parser open another file (an external DTD or entity naming a device, a FIFO or
// a sibling file). Any thread; each call opens and closes its own file.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace qvstate
{
/** The largest file read as outside input. Our presets and settings files are a few tens of kB. */
inline constexpr juce::int64 kMaxUntrustedFileBytes = juce::int64 (1) << 20;

/** Reads the whole file as text (UTF-8, or UTF-16 with a byte-order mark) into text. Refused,
    without blocking and with text left empty: anything that is not a regular file (a folder, a
    FIFO, a device, a socket), a file larger than maxBytes, and a file that cannot be opened. */
juce::Result readUntrustedTextFile (const juce::File& file, juce::String& text,
                                    juce::int64 maxBytes = kMaxUntrustedFileBytes);

/** The file's XML document, read as above and parsed from its text alone; null when the file is
    refused or does not parse. */
std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file);
} // namespace qvstate
