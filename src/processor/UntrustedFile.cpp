#include "processor/UntrustedFile.h"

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

std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file)
{
    juce::String text;
    if (readUntrustedTextFile (file, text).failed())
        return {};
    // A document parsed from text has no source to open files from: a DOCTYPE's SYSTEM name or
    // an external entity is never read.
    return juce::XmlDocument (text).getDocumentElement();
}
} // namespace qvstate
