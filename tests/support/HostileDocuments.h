// Documents from outside that must never harm the host: every reader of outside input runs the
// whole table. Each entry is made around the reader's own document (with the text given in place
// of the one value that the reader's check looks at), so that a reader that took it would show.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <random>
#include <vector>

namespace testsupport
{
/** The reader's own document with the given text in its one checked value. */
using DocumentWith = std::function<juce::String (const juce::String& value)>;

struct HostileDocument
{
    const char* name;
    std::function<juce::MemoryBlock (const DocumentWith&)> make;
    /** Only its size is beyond the cap of files and host chunks: the parser of text, which has
        none, may parse it, as long as it parses it right. */
    bool onlyTooLargeForAFile = false;
};

inline juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

/** A root around n nested elements. */
inline juce::String nestedElements (int n)
{
    return "<?xml version=\"1.0\"?>\n<r>" + juce::String::repeatedString ("<a>", n)
           + juce::String::repeatedString ("</a>", n) + "</r>";
}

inline std::vector<HostileDocument> hostileDocuments()
{
    static const juce::String declaration ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    return {
        // (First: before the gate it overflows the stack at once, before the next entries could
        // take all memory.)
        { "entity that names itself",
          [] (const DocumentWith& doc) {
              return bytesOf (declaration + "<!DOCTYPE r [<!ENTITY a \"x&a;\">]>\n" + doc ("&a;"));
          } },
        { "billion laughs",
          [] (const DocumentWith& doc)
          {
              juce::String dtd ("<!DOCTYPE r [\n<!ENTITY l0 \"lol\">\n");
              for (int i = 1; i <= 9; ++i)
                  dtd << "<!ENTITY l" << i << " \""
                      << juce::String::repeatedString ("&l" + juce::String (i - 1) + ";", 10)
                      << "\">\n";
              return bytesOf (declaration + dtd + "]>\n" + doc ("&l9;"));
          } },
        { "document type naming /dev/zero", [] (const DocumentWith& doc)
          { return bytesOf (declaration + "<!DOCTYPE r SYSTEM \"/dev/zero\">\n" + doc ("&z;")); } },
        { "50,000 nested elements",
          [] (const DocumentWith&) { return bytesOf (nestedElements (50000)); } },
        { "4,000 nested elements",
          [] (const DocumentWith&) { return bytesOf (nestedElements (4000)); } },
        { "not XML",
          [] (const DocumentWith&) { return bytesOf ("this is not xml <<< &&& >>> </>"); } },
        { "empty", [] (const DocumentWith&) { return juce::MemoryBlock(); } },
        { "binary bytes",
          [] (const DocumentWith&)
          {
              std::mt19937 random (7);
              juce::MemoryBlock bytes (4096);
              for (size_t i = 0; i < bytes.getSize(); ++i)
                  bytes[i] = char (random() & 0xff);
              return bytes;
          } },
        { "2 MiB",
          [] (const DocumentWith& doc)
          {
              const auto text = declaration + doc ("5");
              return bytesOf (
                  text
                  + juce::String::repeatedString (" ", (2 << 20) - int (text.getNumBytesAsUTF8())));
          },
          true },
    };
}
} // namespace testsupport
