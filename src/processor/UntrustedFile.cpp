#include "processor/UntrustedFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#if !JUCE_WINDOWS
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qvstate
{
namespace
{
juce::Result tooLarge (juce::int64 maxBytes)
{
    return juce::Result::fail ("The file is larger than " + juce::String (maxBytes) + " bytes.");
}

#if !JUCE_WINDOWS
/** Closes a POSIX file descriptor when it goes. */
struct ScopedDescriptor
{
    int fd = -1;
    ~ScopedDescriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
};
#endif
} // namespace

juce::Result readUntrustedTextFile (const juce::File& file, juce::String& text,
                                    juce::int64 maxBytes)
{
    text = {};
    if (file.getFullPathName().isEmpty())
        return juce::Result::fail ("No file.");

    juce::MemoryBlock bytes;
#if JUCE_WINDOWS
    if (!file.existsAsFile())
        return juce::Result::fail ("Not a regular file.");
    if (file.getSize() > maxBytes)
        return tooLarge (maxBytes);
    juce::FileInputStream in (file);
    if (!in.openedOk())
        return juce::Result::fail ("The file cannot be opened.");
    // The file may grow after the size check: read at most one byte past the cap.
    in.readIntoMemoryBlock (bytes, (ssize_t) (maxBytes + 1));
#else
    // Opened without blocking (a FIFO without a writer would wait forever), then checked on the
    // open descriptor itself, so the file cannot be swapped between the check and the read.
    ScopedDescriptor d;
    d.fd =
        ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (d.fd < 0)
        return juce::Result::fail ("The file cannot be opened.");
    struct stat info
    {
    };
    if (::fstat (d.fd, &info) != 0 || !S_ISREG (info.st_mode))
        return juce::Result::fail ("Not a regular file.");
    if (juce::int64 (info.st_size) > maxBytes)
        return tooLarge (maxBytes);

    bytes.setSize (size_t (maxBytes) + 1);
    size_t got = 0;
    while (got < bytes.getSize())
    {
        const auto n =
            ::read (d.fd, static_cast<char*> (bytes.getData()) + got, bytes.getSize() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return juce::Result::fail ("The file cannot be read.");
        if (n == 0)
            break;
        got += size_t (n);
    }
    bytes.setSize (got);
#endif
    if (juce::int64 (bytes.getSize()) > maxBytes)
        return tooLarge (maxBytes);

    text = juce::String::createStringFromData (bytes.getData(), int (bytes.getSize()));
    return juce::Result::ok();
}

namespace
{
/** Whether an XML document can carry the character: a Unicode scalar value. */
bool isUnicodeScalarValue (juce::juce_wchar c) noexcept
{
    return c <= 0x10ffff && (c < 0xd800 || c > 0xdfff);
}

bool isXmlSpace (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/** The characters of tag and attribute names, as the framework's parser takes them. */
bool isNameChar (juce::juce_wchar c) noexcept
{
    if (c < 160)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || c == '_' || c == '-' || c == ':' || c == '.';
    return juce::CharacterFunctions::isLetterOrDigit (c);
}

/** One pass over the text as the framework's parser walks it, without recursion. Where the
    parser would read on past an error (and so see tags where this pass does not), the pass
    refuses instead: it accepts only the plain form of each construct. */
class XmlCheck
{
public:
    explicit XmlCheck (const juce::String& text)
        : p (text.getCharPointer())
    {
    }

    juce::Result run()
    {
        // Before the root: white space, comments, processing instructions (the declaration).
        for (;;)
        {
            skipSpace();
            if (startsWith ("<!--"))
            {
                if (!skipPast (4, "-->"))
                    return fail ("An unterminated comment.");
            }
            else if (startsWith ("<?"))
            {
                if (!skipPast (2, "?>"))
                    return fail ("An unterminated processing instruction.");
            }
            else
                break;
        }
        if (*p != '<' || !isNameChar (next()))
            return fail ("No root element.");

        int depth = 0;
        for (;;)
        {
            const auto c = *p;
            if (c == 0)
                return fail ("The document ends inside an element.");
            if (c == '&')
            {
                ++p;
                if (!skipReference())
                    return fail ("A reference that is not a character reference.");
                continue;
            }
            if (c != '<')
            {
                ++p;
                continue;
            }
            if (startsWith ("<!--"))
            {
                if (!skipPast (4, "-->"))
                    return fail ("An unterminated comment.");
                continue;
            }
            if (startsWith ("<?"))
            {
                if (!skipPast (2, "?>"))
                    return fail ("An unterminated processing instruction.");
                continue;
            }
            if (startsWith ("<![CDATA["))
            {
                if (!skipPast (9, "]]>"))
                    return fail ("An unterminated CDATA section.");
                continue;
            }
            if (next() == '/')
            {
                // The parser closes the open element at any end tag, whatever its name.
                if (!skipPast (2, ">"))
                    return fail ("An unterminated end tag.");
                if (--depth == 0)
                    return juce::Result::ok();
                continue;
            }

            ++p;
            if (!skipName())
                return fail ("Markup that is not an element.");
            switch (skipAttributes())
            {
                case Tag::malformed:
                    return fail ("A malformed tag.");
                case Tag::empty:
                    if (depth == 0)
                        return juce::Result::ok();
                    if (depth + 1 > kMaxUntrustedXmlDepth)
                        return tooDeep();
                    break;
                case Tag::open:
                    if (++depth > kMaxUntrustedXmlDepth)
                        return tooDeep();
                    break;
            }
        }
    }

private:
    enum class Tag
    {
        open,
        empty,
        malformed
    };

    juce::String::CharPointerType p;

    static juce::Result fail (const juce::String& why) { return juce::Result::fail (why); }

    static juce::Result tooDeep()
    {
        return fail ("Elements nested deeper than " + juce::String (kMaxUntrustedXmlDepth)
                     + " levels.");
    }

    juce::juce_wchar next() const noexcept
    {
        if (p.isEmpty())
            return 0;
        auto q = p;
        return *++q;
    }

    bool startsWith (const char* ascii) const noexcept
    {
        return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (ascii),
                                                      int (std::strlen (ascii)))
               == 0;
    }

    /** Steps over an opening of `length` characters and on past the closing; false when the
        closing never comes. */
    bool skipPast (int length, const char* closing) noexcept
    {
        p += length;
        const auto at = p.indexOf (juce::CharPointer_ASCII (closing));
        if (at < 0)
            return false;
        p += at + int (std::strlen (closing));
        return true;
    }

    void skipSpace() noexcept
    {
        while (isXmlSpace (*p))
            ++p;
    }

    bool skipName() noexcept
    {
        if (!isNameChar (*p))
            return false;
        while (isNameChar (*p))
            ++p;
        return true;
    }

    /** After the tag's name: its attributes, then "/>" or ">". */
    Tag skipAttributes() noexcept
    {
        for (;;)
        {
            skipSpace();
            if (*p == '/')
            {
                ++p;
                if (*p != '>')
                    return Tag::malformed;
                ++p;
                return Tag::empty;
            }
            if (*p == '>')
            {
                ++p;
                return Tag::open;
            }
            if (!skipName())
                return Tag::malformed;
            skipSpace();
            if (*p != '=')
                return Tag::malformed;
            ++p;
            skipSpace();
            const auto quote = *p;
            if (quote != '"' && quote != '\'')
                return Tag::malformed;
            ++p;
            for (;;)
            {
                const auto c = *p;
                if (c == 0)
                    return Tag::malformed;
                ++p;
                if (c == quote)
                    break;
                if (c == '&' && !skipReference())
                    return Tag::malformed;
            }
        }
    }

    /** After '&': one of the five predefined entities or a character reference of a character
        that XML text may hold, ended by ';'. */
    bool skipReference() noexcept
    {
        if (*p == '#')
        {
            ++p;
            const bool hex = *p == 'x' || *p == 'X';
            if (hex)
                ++p;
            juce::uint32 value = 0;
            int digits = 0;
            for (; *p != ';'; ++p)
            {
                const auto c = *p;
                const int digit = hex ? juce::CharacterFunctions::getHexDigitValue (c)
                                      : (c >= '0' && c <= '9' ? int (c - '0') : -1);
                if (digit < 0 || ++digits > (hex ? 6 : 7))
                    return false;
                value = value * (hex ? 16u : 10u) + juce::uint32 (digit);
            }
            ++p;
            return digits > 0 && value > 0 && value <= 0x10ffff
                   && (value < 0xd800 || value > 0xdfff);
        }
        for (const char* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            const auto length = int (std::strlen (name));
            // (The parser compares them ignoring case, as here.)
            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
            {
                p += length;
                return true;
            }
        }
        return false;
    }
};
} // namespace

juce::Result checkUntrustedXml (const juce::String& text)
{
    // Our documents never declare a document type or entities; the parser would expand an entity
    // that names itself until the stack overflows, and ten that expand to ten of the next until
    // memory runs out. Refused in any case and anywhere, comments included.
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return juce::Result::fail ("A document type or entity declaration.");
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (!isUnicodeScalarValue (*p))
            return juce::Result::fail ("A character that no document can carry.");
    return XmlCheck (text).run();
}

juce::String withCharactersDocumentsCarry (const juce::String& name)
{
    auto p = name.getCharPointer();
    while (!p.isEmpty() && isUnicodeScalarValue (*p))
        ++p;
    if (p.isEmpty())
        return name;
    std::u32string characters;
    for (p = name.getCharPointer(); !p.isEmpty(); ++p)
        characters.push_back (isUnicodeScalarValue (*p) ? char32_t (*p) : char32_t (0xfffd));
    return juce::String (juce::CharPointer_UTF32 (
        reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (characters.c_str())));
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    if (checkUntrustedXml (text).failed())
        return {};
    // Parsed from text: the document has no source to open other files from.
    return juce::XmlDocument (text).getDocumentElement();
}

std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file)
{
    juce::String text;
    if (readUntrustedTextFile (file, text).failed())
        return {};
    return parseUntrustedXml (text);
}

std::optional<double> parseUntrustedNumber (const juce::String& text)
{
    const auto isDigit = [] (juce::juce_wchar c) { return c >= '0' && c <= '9'; };
    auto p = text.getCharPointer();
    while (isXmlSpace (*p))
        ++p;
    const auto start = p;
    if (*p == '+' || *p == '-')
        ++p;
    int digits = 0;
    for (; isDigit (*p); ++p)
        ++digits;
    if (*p == '.')
        for (++p; isDigit (*p); ++p)
            ++digits;
    if (digits == 0)
        return {};
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (!isDigit (*p))
            return {};
        while (isDigit (*p))
            ++p;
    }
    const auto end = p;
    while (isXmlSpace (*p))
        ++p;
    if (!p.isEmpty())
        return {};
    // Read as the framework reads a number, once it is known to be one.
    const auto value = juce::String (start, end).getDoubleValue();
    if (!std::isfinite (value))
        return {};
    return value;
}

std::unique_ptr<juce::XmlElement> parseUntrustedXmlBlock (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return {};
    const auto length = int (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    if (length <= 0)
        return {};

    const auto* bytes = static_cast<const char*> (data) + 8;
    const auto taken = std::min (sizeInBytes - 8, length);
    if (juce::int64 (taken) > kMaxUntrustedFileBytes)
        return {};
    const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, size_t (taken)));
    const int textBytes = zero != nullptr ? int (zero - bytes) : taken;
    // Invalid UTF-8 would make the string read past the block's end.
    if (!juce::CharPointer_UTF8::isValidString (bytes, textBytes))
        return {};
    return parseUntrustedXml (juce::String::fromUTF8 (bytes, textBytes));
}
} // namespace qvstate
