// A film strip (frames stacked vertically) decoded one frame at a time, the first time a frame is
// drawn, each frame into an image of its own (nothing is held for frames never drawn), and the PNG
// layout that makes that possible: each frame is compressed on its own (its rows start the deflate
// stream afresh and refer to no earlier row) and stored in its own IDAT chunk. The file stays a
// plain PNG for every other reader. A well-formed PNG without that layout is decoded whole at
// construction, so any strip works, only slower to open; a damaged file (cut short, a chunk failing
// its check sum) gives null frames, a frame whose own chunk fails its check sum (checked when the
// frame is first asked for) is null, and a frame whose data does not decode stays transparent.
// Message thread (drawing code); the encoder is a pure function used by the image generator.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

namespace qvgui
{
class FilmStrip
{
public:
    /** The strip in `pngData` (not copied: embedded data lives as long as the program) with
        `frames` frames. A damaged picture gives null frames. */
    FilmStrip (const void* pngData, size_t pngSize, int frames);

    int getNumFrames() const noexcept { return numFrames; }

    /** Frame `index` (0 at the top of the strip), decoded the first time it is asked for; a null
        image outside the strip or when the picture is damaged. Message thread. */
    juce::Image getFrame (int index);

    /** Whether the file has the per-frame layout (false: it was decoded whole). */
    bool isDecodedPerFrame() const noexcept { return perFrame; }

    /** The PNG bytes of `strip` (ARGB) in the per-frame layout; empty when the image's height is
        not a multiple of `frames`. Pixels round-trip as through juce::PNGImageFormat. */
    static juce::MemoryBlock encodePng (const juce::Image& strip, int frames);

private:
    bool decodeFrame (int index, juce::Image& frame);

    const juce::uint8* data;
    size_t size;
    int numFrames;
    int width = 0, frameHeight = 0;
    bool perFrame = false;
    juce::Image whole;                                  // a strip without the per-frame layout
    std::vector<std::pair<size_t, size_t>> frameChunks; // offset and size of each frame's data
    std::vector<juce::Image> frameImages;

    JUCE_DECLARE_NON_COPYABLE (FilmStrip)
};

/** The process's film strips by embedded file name, shared by every look that draws one. Held
    through juce::SharedResourcePointer; it lives while any holder does. Message thread. */
class FilmStripLibrary
{
public:
    /** The strip of the embedded file with `frames` frames, made on first use; null when the file
        is not embedded. */
    FilmStrip* get (const char* fileName, int frames);

private:
    std::map<std::string, std::unique_ptr<FilmStrip>> strips;
};
} // namespace qvgui
