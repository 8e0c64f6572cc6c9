// Host state chunks made and read by tests and benchmarks: XML text in the framework's binary
// layout ("VC2!", a little-endian 32-bit text length, the text, a zero byte).
#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace testsupport
{
/** The text in the binary layout, with the length field given (the text's byte count when left
    out) and, unless told otherwise, the final zero byte. */
inline juce::MemoryBlock chunkOf (const juce::String& text, std::optional<int> lengthField = {},
                                  bool terminator = true)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (lengthField.value_or (int (text.getNumBytesAsUTF8())));
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    if (terminator)
        out.writeByte (0);
    return out.getMemoryBlock();
}

/** The text of a well-formed chunk. */
inline juce::String textOfChunk (const juce::MemoryBlock& chunk)
{
    const auto* bytes = static_cast<const char*> (chunk.getData());
    return juce::String::fromUTF8 (bytes + 8, int (juce::ByteOrder::littleEndianInt (bytes + 4)));
}
} // namespace testsupport
