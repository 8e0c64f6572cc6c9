// Film strips decoded a frame at a time: the same pixels as the framework's PNG reader gives for
// the whole file, only the frames asked for, and any other or damaged PNG still handled.
#include "gui/FilmStrip.h"
#include "gui/EmbeddedImages.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <random>

namespace
{
/** Both images are ARGB. */
bool samePixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    // Rows are compared one at a time because each BitmapData has its own line stride. A row's
    // width times four bytes covers only ARGB pixels, so both images must be ARGB, as the doc
    // comment says. The area's coordinates are used in both images.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        if (std::memcmp (da.getPixelPointer (area.getX(), y), db.getPixelPointer (area.getX(), y),
                         size_t (area.getWidth()) * 4)
            != 0)
            return false;
    return true;
}

bool allTransparent (const juce::Image& image, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData d (image, juce::Image::BitmapData::readOnly);
    // Transparent here means every channel is zero. A pixel with zero alpha but some colour in it
    // still makes the check fail.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (d.getPixelColour (x, y).getARGB() != 0)
                return false;
    return true;
}

juce::Image decodeWithFramework (const void* data, size_t size)
{
    // Converting to ARGB gives the framework's image the same four bytes per pixel that samePixels
    // compares.
    return juce::ImageFileFormat::loadFrom (data, size).convertedToFormat (juce::Image::ARGB);
}

TEST (FilmStrip, EmbeddedStripsDecodeFrameByFrameToTheFrameworksPixels)
{
    // Each strip's frame count. The file's height divided by it gives the height of one frame.
    const std::pair<const char*, int> strips[] = { { "knob_big_scaled.png", 257 },
                                                   { "knob_middle.png", 129 },
                                                   { "knob_small.png", 129 },
                                                   { "slider_hor.png", 129 },
                                                   { "slider_ver.png", 129 } };
    for (const auto& [name, frames] : strips)
    {
        int size = 0;
        const char* data = qvgui::getEmbeddedData (name, size);
        ASSERT_NE (data, nullptr) << name;
        qvgui::FilmStrip strip (data, size_t (size), frames);
        // The per-frame path is the one under test, so an embedded file in any other layout stops
        // the test here.
        ASSERT_TRUE (strip.isDecodedPerFrame()) << name << ": run scripts/make_images.sh";
        const auto whole = decodeWithFramework (data, size_t (size));
        const int w = whole.getWidth(), h = whole.getHeight() / frames;
        // The middle frame is read first and again last, after both ends. This checks a frame's
        // pixels against the whole image whatever frame was decoded before it.
        for (int f : { frames / 2, 0, frames - 1, frames / 2 })
        {
            const auto frame = strip.getFrame (f);
            ASSERT_EQ (frame.getBounds(), juce::Rectangle<int> (w, h)) << name;
            EXPECT_TRUE (samePixels (frame, whole.getClippedImage ({ 0, f * h, w, h }), { w, h }))
                << name << " frame " << f;
        }
        // Then every frame in order, to cover all of them and not only the four picked above.
        for (int f = 0; f < frames; ++f)
            EXPECT_TRUE (samePixels (strip.getFrame (f), whole.getClippedImage ({ 0, f * h, w, h }),
                                     { w, h }))
                << name << " frame " << f;
        // Indices one past either end give a null image.
        EXPECT_TRUE (strip.getFrame (frames).isNull());
        EXPECT_TRUE (strip.getFrame (-1).isNull());
    }
}

TEST (FilmStrip, EncodingKeepsThePixelsOfTheFrameworksPngWriter)
{
    // three frames of noise with every alpha, so every row filter and the premultiplication show
    juce::Image source (juce::Image::ARGB, 7, 3 * 5, true);
    // A fixed seed keeps the noise, and so the bytes compared, the same on every run.
    std::mt19937 random (7);
    for (int y = 0; y < source.getHeight(); ++y)
        for (int x = 0; x < source.getWidth(); ++x)
            source.setPixelAt (x, y, juce::Colour (juce::uint32 (random())));

    const auto bytes = qvgui::FilmStrip::encodePng (source, 3);
    ASSERT_FALSE (bytes.isEmpty());
    juce::MemoryOutputStream framework;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (source, framework));
    // The expectation is the framework's own write and read. Any change that step makes to the
    // pixels, such as premultiplied alpha, shows on both sides.
    const auto expected = decodeWithFramework (framework.getData(), framework.getDataSize());

    // read whole by the framework, and a frame at a time
    EXPECT_TRUE (samePixels (decodeWithFramework (bytes.getData(), bytes.getSize()), expected,
                             expected.getBounds()));
    qvgui::FilmStrip strip (bytes.getData(), bytes.getSize(), 3);
    ASSERT_TRUE (strip.isDecodedPerFrame());
    for (int f : { 2, 0, 1 })
        EXPECT_TRUE (samePixels (strip.getFrame (f), expected.getClippedImage ({ 0, 5 * f, 7, 5 }),
                                 { 7, 5 }))
            << f;

    EXPECT_TRUE (qvgui::FilmStrip::encodePng (source, 4).isEmpty()); // 15 rows in 4 frames
}

TEST (FilmStrip, OtherLayoutsAndDamagedFilesAreDecodedWholeOrNotAtAll)
{
    // Six rows as two frames of three: half-transparent red over opaque blue, so the alpha and the
    // frame boundary both show.
    juce::Image source (juce::Image::ARGB, 4, 2 * 3, true);
    source.clear ({ 0, 0, 4, 3 }, juce::Colours::red.withAlpha (0.5f));
    source.clear ({ 0, 3, 4, 3 }, juce::Colours::blue);
    juce::MemoryOutputStream plain;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (source, plain));

    // a PNG of the framework's writer: whole at once
    {
        qvgui::FilmStrip strip (plain.getData(), plain.getDataSize(), 2);
        EXPECT_FALSE (strip.isDecodedPerFrame());
        const auto expected = decodeWithFramework (plain.getData(), plain.getDataSize());
        for (int f : { 0, 1 })
            EXPECT_TRUE (samePixels (strip.getFrame (f).convertedToFormat (juce::Image::ARGB),
                                     expected.getClippedImage ({ 0, 3 * f, 4, 3 }), { 4, 3 }));
    }
    const auto framed = qvgui::FilmStrip::encodePng (source, 2);
    // another frame count than the file's: whole at once
    {
        // The file holds two frames but three are asked for, so it is decoded whole. Frame 2 is
        // then cut as 6 / 3 = 2 rows of 4 pixels.
        qvgui::FilmStrip strip (framed.getData(), framed.getSize(), 3);
        EXPECT_FALSE (strip.isDecodedPerFrame());
        EXPECT_EQ (strip.getFrame (2).getBounds(), juce::Rectangle<int> (0, 0, 4, 2));
    }
    // cut short or garbled: no image, and nothing handed to the PNG reader
    for (const size_t keep : { size_t (20), framed.getSize() / 2, framed.getSize() - 1 })
        EXPECT_TRUE (qvgui::FilmStrip (framed.getData(), keep, 2).getFrame (0).isNull()) << keep;
    // a byte of a frame's data garbled: that frame is null, the others are drawn; in a file of
    // another layout, no frame
    juce::MemoryBlock garbled (framed);
    // The last twelve bytes are the IEND chunk and the four before them the CRC of the chunk ahead
    // of it. Eight more step back into that chunk's data. XOR with 0x5a changes the byte, so its
    // CRC no longer matches.
    const size_t lastFrameData = garbled.getSize() - 12 - 4 - 8; // before IEND, its CRC, tail
    garbled[lastFrameData] = char (garbled[lastFrameData] ^ 0x5a);
    {
        qvgui::FilmStrip strip (garbled.getData(), garbled.getSize(), 2);
        // Only the damaged frame is lost; frame 0 matches the first three rows of the plain
        // decode.
        EXPECT_TRUE (strip.getFrame (1).isNull());
        EXPECT_TRUE (samePixels (strip.getFrame (0),
                                 decodeWithFramework (plain.getData(), plain.getDataSize()),
                                 { 0, 0, 4, 3 }));
    }
    // The same damage in a file decoded whole leaves no frame at all.
    juce::MemoryBlock garbledPlain (plain.getData(), plain.getDataSize());
    const size_t plainData = garbledPlain.getSize() - 12 - 4 - 8;
    garbledPlain[plainData] = char (garbledPlain[plainData] ^ 0x5a);
    for (int f : { 0, 1 })
        EXPECT_TRUE (qvgui::FilmStrip (garbledPlain.getData(), garbledPlain.getSize(), 2)
                         .getFrame (f)
                         .isNull())
            << f;

    // a frame whose data does not inflate (its check sum made right) stays transparent
    const auto fixSum = [&garbled] (size_t chunkStart, size_t length)
    {
        // The CRC covers the chunk's type and data, length + 4 bytes from chunkStart + 4. It is
        // written big-endian right after the data, so the altered chunk passes the checksum and
        // only inflating can fail.
        auto* p = static_cast<juce::uint8*> (garbled.getData());
        const auto crc = juce::uint32 (crc32 (0L, p + chunkStart + 4, uInt (length + 4)));
        for (int b = 0; b < 4; ++b)
            p[chunkStart + 8 + length + size_t (b)] = juce::uint8 (crc >> (24 - 8 * b));
    };
    const auto* bytes = static_cast<const juce::uint8*> (garbled.getData());
    // Chunks are walked from byte 8, after the PNG signature. Each one is its data plus 12 bytes
    // of length, type and CRC. The last IDAT's start and length are kept.
    size_t pos = 8, lastIdat = 0, lastLength = 0;
    while (pos + 12 <= garbled.getSize())
    {
        // PNG chunk lengths are big-endian.
        const size_t length = (size_t (bytes[pos]) << 24) | (size_t (bytes[pos + 1]) << 16)
                              | (size_t (bytes[pos + 2]) << 8) | bytes[pos + 3];
        if (std::memcmp (bytes + pos + 4, "IDAT", 4) == 0)
            lastIdat = pos, lastLength = length;
        pos += length + 12;
    }
    ASSERT_GT (lastLength, 0u);
    // With every data byte set to 0xff and the CRC fixed afterwards, the chunk is intact as a
    // chunk but its data does not inflate.
    for (size_t i = 0; i < lastLength; ++i)
        garbled[lastIdat + 8 + i] = char (0xff);
    fixSum (lastIdat, lastLength);
    qvgui::FilmStrip strip (garbled.getData(), garbled.getSize(), 2);
    // The file still has the per-frame layout, so the failure is met while decoding frame 1, not
    // when the file is read.
    ASSERT_TRUE (strip.isDecodedPerFrame());
    // The frame that fails to inflate comes back transparent rather than null, and frame 0 is
    // unharmed.
    EXPECT_TRUE (allTransparent (strip.getFrame (1), { 0, 0, 4, 3 }));
    EXPECT_TRUE (samePixels (strip.getFrame (0),
                             decodeWithFramework (plain.getData(), plain.getDataSize()),
                             { 0, 0, 4, 3 }));
}
} // namespace
