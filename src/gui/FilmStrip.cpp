/*
 * Stores a strip of equally tall frames as a PNG and decodes single frames on demand. encodePng
 * writes a frame-count chunk and one IDAT per frame, each a deflate segment ending on a full
 * flush. The constructor can therefore index the chunks, and getFrame can inflate one frame alone
 * and cache it. A PNG of any other layout is decoded whole by the framework and its frames are
 * clipped from it. FilmStripLibrary keeps one strip per embedded file name; a strip reads the
 * embedded bytes in place, so they must outlive it.
 */
#include "gui/FilmStrip.h"

#include "gui/EmbeddedImages.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace qvgui
{
namespace
{
constexpr juce::uint8 kSignature[8] = { 137, 80, 78, 71, 13, 10, 26, 10 };
// Private, ancillary, unsafe to copy: it describes the IDAT layout, which an editor rewrites.
constexpr char kFramesChunk[4] = { 'f', 'r', 'A', 'M' };

// PNG stores its integers big-endian.
juce::uint32 readBig32 (const juce::uint8* p) noexcept
{
    return (juce::uint32 (p[0]) << 24) | (juce::uint32 (p[1]) << 16) | (juce::uint32 (p[2]) << 8)
           | juce::uint32 (p[3]);
}

/** Whether the chunk at `pos` (its length field) matches its check sum; the chunk lies within the
    data. */
bool chunkIntact (const juce::uint8* data, size_t pos, size_t length) noexcept
{
    // The check sum covers the type and body, the length + 4 bytes after the length field, and is
    // stored right after the body.
    return crc32 (0L, data + pos + 4, uInt (length + 4)) == readBig32 (data + pos + 8 + length);
}

void appendBig32 (juce::MemoryOutputStream& out, juce::uint32 v)
{
    const juce::uint8 bytes[4] = { juce::uint8 (v >> 24), juce::uint8 (v >> 16),
                                   juce::uint8 (v >> 8), juce::uint8 (v) };
    out.write (bytes, 4);
}

// A body may be null when length is 0, as for IEND.
void appendChunk (juce::MemoryOutputStream& out, const char type[4], const void* body,
                  size_t length)
{
    appendBig32 (out, juce::uint32 (length));
    out.write (type, 4);
    if (length > 0)
        out.write (body, length);
    auto crc = crc32 (0L, reinterpret_cast<const Bytef*> (type), 4);
    if (length > 0)
        crc = crc32 (crc, static_cast<const Bytef*> (body), uInt (length));
    appendBig32 (out, juce::uint32 (crc));
}

// The PNG Paeth predictor picks the neighbour closest to left + above - upper-left, with ties
// going to left, then above. For 10, 20 and 15 the estimate is 15, so the upper-left 15 wins.
int paeth (int a, int b, int c) noexcept
{
    const int p = a + b - c;
    const int pa = std::abs (p - a), pb = std::abs (p - b), pc = std::abs (p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

/** Reverses the PNG row filter in place; `prev` is the row above (zeros for a frame's first). */
bool unfilterRow (int type, juce::uint8* row, const juce::uint8* prev, size_t n) noexcept
{
    // Each RGBA pixel takes four bytes, so a pixel's left neighbour is 4 bytes back and the first
    // pixel's is taken as 0. Each byte uses the already restored bytes to its left, so the loops
    // run left to right; an unknown filter type fails.
    constexpr size_t bpp = 4;
    switch (type)
    {
        case 0:
            return true;
        case 1:
            for (size_t i = bpp; i < n; ++i)
                row[i] = juce::uint8 (row[i] + row[i - bpp]);
            return true;
        case 2:
            for (size_t i = 0; i < n; ++i)
                row[i] = juce::uint8 (row[i] + prev[i]);
            return true;
        case 3:
            for (size_t i = 0; i < n; ++i)
            {
                const int left = i >= bpp ? row[i - bpp] : 0;
                row[i] = juce::uint8 (row[i] + ((left + prev[i]) >> 1));
            }
            return true;
        case 4:
            for (size_t i = 0; i < n; ++i)
            {
                const int left = i >= bpp ? row[i - bpp] : 0;
                const int upLeft = i >= bpp ? prev[i - bpp] : 0;
                row[i] = juce::uint8 (row[i] + paeth (left, prev[i], upLeft));
            }
            return true;
        default:
            return false;
    }
}

/** Writes `type`'s filtered form of `row` (raw bytes, `prev` the row above) into `out`. */
void filterRow (int type, const juce::uint8* row, const juce::uint8* prev, size_t n,
                juce::uint8* out) noexcept
{
    constexpr size_t bpp = 4;
    for (size_t i = 0; i < n; ++i)
    {
        const int left = i >= bpp ? row[i - bpp] : 0;
        const int upLeft = i >= bpp ? prev[i - bpp] : 0;
        int predicted = 0;
        switch (type)
        {
            case 1:
                predicted = left;
                break;
            case 2:
                predicted = prev[i];
                break;
            case 3:
                predicted = (left + prev[i]) >> 1;
                break;
            case 4:
                predicted = paeth (left, prev[i], upLeft);
                break;
            default:
                break;
        }
        // The difference wraps modulo 256, and unfilterRow adds the same prediction back; type 0
        // predicts 0 and copies.
        out[i] = juce::uint8 (row[i] - predicted);
    }
}
} // namespace

FilmStrip::FilmStrip (const void* pngData, size_t pngSize, int frames)
    : data (static_cast<const juce::uint8*> (pngData))
    , size (pngData != nullptr ? pngSize : 0)
    , numFrames (std::max (1, frames))
{
    // One cached image per frame, null until that frame is first drawn.
    frameImages.resize (size_t (numFrames));
    // The layout: signature, IHDR (8-bit RGBA, not interlaced), the frame count, one IDAT per
    // frame. A well-formed PNG of another layout is decoded whole by the framework; a damaged one
    // (cut short, a chunk that fails its check sum) gives no image. The frames' own chunks are
    // checked when their frame is first drawn (most frames of a knob never are, and checking a
    // whole strip would cost its every byte at the first open).
    bool wellFormed = size > 8 && std::memcmp (data, kSignature, 8) == 0;
    bool layoutOk = true, ended = false;
    int height = 0, framesInFile = 0;
    for (size_t pos = 8; wellFormed && !ended;)
    {
        // Each chunk carries 12 bytes of length, type and check sum around its body.
        if (pos + 12 > size)
        {
            wellFormed = false;
            break;
        }
        const size_t length = readBig32 (data + pos);
        const char* type = reinterpret_cast<const char*> (data + pos + 4);
        const juce::uint8* body = data + pos + 8;
        const bool isData = std::memcmp (type, "IDAT", 4) == 0;
        // The length is compared with the bytes left without adding it to pos, which could
        // overflow.
        if (length > size - pos - 12 || (!isData && !chunkIntact (data, pos, length)))
        {
            wellFormed = false;
            break;
        }
        if (std::memcmp (type, "IHDR", 4) == 0 && length == 13)
        {
            width = int (readBig32 (body));
            height = int (readBig32 (body + 4));
            // IHDR's bit depth and colour type must be those encodePng writes, its last three
            // fields must be 0, and the sizes must be within these bounds.
            layoutOk = body[8] == 8 && body[9] == 6 && body[10] == 0 && body[11] == 0
                       && body[12] == 0 && width > 0 && height > 0 && width < (1 << 16)
                       && height < (1 << 20);
        }
        else if (std::memcmp (type, kFramesChunk, 4) == 0 && length == 4)
            framesInFile = int (readBig32 (body));
        else if (isData)
            frameChunks.emplace_back (pos + 8, length);
        else if (std::memcmp (type, "IEND", 4) == 0)
            ended = true;
        // pos then lands on the next chunk's length field.
        pos += length + 12;
    }
    // A missing IEND or any damage leaves no chunks and no picture.
    if (!wellFormed || !ended)
    {
        frameChunks.clear();
        return;
    }
    // Per-frame decoding needs the stored count, the requested count and the number of data chunks
    // to agree, and the height to split evenly: 6400 rows in 100 frames give 64 each.
    perFrame = layoutOk && width > 0 && height > 0 && framesInFile == numFrames
               && int (frameChunks.size()) == numFrames && height % numFrames == 0;
    if (!perFrame)
    {
        // nothing damaged goes to the framework's reader
        for (const auto& [offset, length] : frameChunks)
            if (!chunkIntact (data, offset - 8, length))
            {
                frameChunks.clear();
                return;
            }
        frameChunks.clear();
        whole = juce::ImageFileFormat::loadFrom (data, size);
        width = whole.getWidth();
        // Integer division drops spare rows: 1000 rows in 3 frames give 333 each, and the last row
        // is never shown.
        frameHeight = whole.getHeight() / numFrames;
        return;
    }
    frameHeight = height / numFrames;
}

// An index outside 0 ... numFrames - 1, or a strip without frames, gives a null image.
juce::Image FilmStrip::getFrame (int index)
{
    if (index < 0 || index >= numFrames || frameHeight <= 0)
        return {};
    auto& frame = frameImages[size_t (index)];
    if (frame.isNull())
    {
        if (perFrame)
        {
            // a frame whose chunk fails its check sum is null; one whose data does not decode
            // stays transparent
            const auto [offset, length] = frameChunks[size_t (index)];
            // The null result is not stored, so the check repeats on the next call.
            if (!chunkIntact (data, offset - 8, length))
                return {};
            frame = juce::Image (juce::Image::ARGB, width, frameHeight, true,
                                 juce::SoftwareImageType());
            decodeFrame (index, frame);
        }
        else if (whole.isValid())
            frame = whole.getClippedImage ({ 0, index * frameHeight, width, frameHeight });
    }
    return frame;
}

bool FilmStrip::decodeFrame (int index, juce::Image& frame)
{
    const auto [offset, length] = frameChunks[size_t (index)];
    const juce::uint8* in = data + offset;
    size_t inLength = length;
    // Only the first frame's data begins with the zlib header; later frames continue the same
    // deflate stream after a full flush.
    if (index == 0)
    {
        // the zlib header: deflate, no preset dictionary
        if (inLength < 2 || (in[0] & 0x0f) != 8 || ((in[0] << 8) | in[1]) % 31 != 0
            || (in[1] & 0x20) != 0)
            return false;
        in += 2;
        inLength -= 2;
    }

    // Each row is a filter byte plus 4 bytes per pixel: a 48-pixel row takes 193 bytes.
    const size_t rowBytes = 1 + 4 * size_t (width);
    std::vector<juce::uint8> raw (rowBytes * size_t (frameHeight));
    z_stream stream{};
    // Negative window bits read raw deflate with no header or trailer, so every frame inflates
    // alike and the last frame's trailer is never needed.
    if (inflateInit2 (&stream, -15) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*> (in);
    stream.avail_in = uInt (inLength);
    stream.next_out = raw.data();
    stream.avail_out = uInt (raw.size());
    int result = Z_OK;
    // Inflation stops once the frame's rows are full or zlib returns anything but success; output
    // shorter than the frame needs fails it.
    while (stream.avail_out > 0 && result == Z_OK)
        result = inflate (&stream, Z_SYNC_FLUSH);
    inflateEnd (&stream);
    if (stream.avail_out != 0)
        return false;

    const std::vector<juce::uint8> zeros (rowBytes, 0);
    // The first row's row above is zeros, offset past the filter byte to line up with the pixel
    // bytes, as encodePng resets it per frame.
    const juce::uint8* prev = zeros.data() + 1;
    for (int r = 0; r < frameHeight; ++r)
    {
        juce::uint8* row = raw.data() + size_t (r) * rowBytes;
        // a frame stands alone: its first row may not look at the previous frame's last one
        if (r == 0 && index > 0 && row[0] > 1)
            return false;
        if (!unfilterRow (row[0], row + 1, prev, rowBytes - 1))
            return false;
        // Later rows predict from the restored row above.
        prev = row + 1;
    }

    const juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::writeOnly);
    for (int r = 0; r < frameHeight; ++r)
    {
        const juce::uint8* src = raw.data() + size_t (r) * rowBytes + 1;
        auto* dest = pixels.getLinePointer (r);
        for (int x = 0; x < width; ++x, src += 4, dest += pixels.pixelStride)
        {
            // as the framework's PNG reader converts, so the pixels are the same
            auto* p = reinterpret_cast<juce::PixelARGB*> (dest);
            // PNG keeps red, green, blue and alpha in that order; the framework's images hold
            // premultiplied alpha.
            p->setARGB (src[3], src[0], src[1], src[2]);
            p->premultiply();
        }
    }
    return true;
}

juce::MemoryBlock FilmStrip::encodePng (const juce::Image& source, int frames)
{
    // An empty block is returned for an invalid picture, fewer than 1 frame, or a height that does
    // not split evenly.
    if (!source.isValid() || frames < 1 || source.getHeight() % frames != 0)
        return {};
    const auto strip = source.convertedToFormat (juce::Image::ARGB);
    const int w = strip.getWidth(), h = strip.getHeight(), fh = h / frames;
    const size_t n = 4 * size_t (w);

    juce::MemoryOutputStream out;
    out.write (kSignature, 8);
    juce::uint8 header[13] = {};
    const juce::uint32 dims[2] = { juce::uint32 (w), juce::uint32 (h) };
    // Width and height go in big-endian; the last three header bytes stay 0.
    for (int i = 0; i < 2; ++i)
        for (int b = 0; b < 4; ++b)
            header[4 * i + b] = juce::uint8 (dims[i] >> (24 - 8 * b));
    header[8] = 8; // bits per sample
    header[9] = 6; // RGBA
    appendChunk (out, "IHDR", header, sizeof (header));
    const juce::uint8 count[4] = { juce::uint8 (frames >> 24), juce::uint8 (frames >> 16),
                                   juce::uint8 (frames >> 8), juce::uint8 (frames) };
    appendChunk (out, kFramesChunk, count, 4);

    z_stream stream{};
    if (deflateInit (&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    const juce::Image::BitmapData pixels (strip, juce::Image::BitmapData::readOnly);
    std::vector<juce::uint8> row (n), prev (n), filtered (1 + n), best (1 + n);
    std::vector<juce::uint8> chunk;
    std::vector<juce::uint8> buffer (1 << 16);
    bool ok = true;

    // Drains deflate's output into the current chunk through a 64 KiB window until a call leaves
    // room in it, which means deflate had no more to give.
    const auto pump = [&] (int flush)
    {
        do
        {
            stream.next_out = buffer.data();
            stream.avail_out = uInt (buffer.size());
            const int r = deflate (&stream, flush);
            if (r == Z_STREAM_ERROR)
                ok = false;
            chunk.insert (chunk.end(), buffer.data(),
                          buffer.data() + (buffer.size() - stream.avail_out));
        } while (ok && stream.avail_out == 0);
    };

    for (int f = 0; f < frames && ok; ++f)
    {
        // Each frame predicts its first row from zeros, matching decodeFrame.
        std::fill (prev.begin(), prev.end(), juce::uint8 (0));
        for (int r = 0; r < fh && ok; ++r)
        {
            const auto* src = pixels.getLinePointer (f * fh + r);
            for (int x = 0; x < w; ++x, src += pixels.pixelStride)
            {
                // as the framework's PNG writer converts
                auto p = *reinterpret_cast<const juce::PixelARGB*> (src);
                p.unpremultiply();
                row[4 * size_t (x)] = p.getRed();
                row[4 * size_t (x) + 1] = p.getGreen();
                row[4 * size_t (x) + 2] = p.getBlue();
                row[4 * size_t (x) + 3] = p.getAlpha();
            }
            // the filter with the smallest sum of magnitudes; a frame's first row looks at no
            // row above it (none or sub)
            long bestScore = -1;
            for (int type = 0; type < (r == 0 ? 2 : 5); ++type)
            {
                filtered[0] = juce::uint8 (type);
                filterRow (type, row.data(), prev.data(), n, filtered.data() + 1);
                long score = 0;
                // Bytes score as signed, so a residual of 255 counts as 1, like +1.
                for (size_t i = 1; i <= n; ++i)
                    score += std::abs (int (static_cast<juce::int8> (filtered[i])));
                if (bestScore < 0 || score < bestScore)
                    bestScore = score, best.swap (filtered);
            }
            stream.next_in = best.data();
            stream.avail_in = uInt (best.size());
            pump (Z_NO_FLUSH);
            // The raw row becomes the row above, since the filters predict from unfiltered bytes.
            std::swap (row, prev);
        }
        // each frame ends on a full flush, so its data starts the deflate stream afresh
        pump (f + 1 < frames ? Z_FULL_FLUSH : Z_FINISH);
        // The last frame's Z_FINISH also writes the stream's trailer into its chunk.
        appendChunk (out, "IDAT", chunk.data(), chunk.size());
        chunk.clear();
    }
    deflateEnd (&stream);
    if (!ok)
        return {};
    appendChunk (out, "IEND", nullptr, 0);
    return out.getMemoryBlock();
}

FilmStrip* FilmStripLibrary::get (const char* fileName, int frames)
{
    if (fileName == nullptr)
        return nullptr;
    // A miss leaves an empty entry that the next call tries to fill again.
    auto& strip = strips[fileName];
    if (strip == nullptr)
    {
        int length = 0;
        const char* bytes = getEmbeddedData (fileName, length);
        if (bytes == nullptr || length <= 0)
            return nullptr;
        // frames matters only here: later calls get the strip as first made, whatever count they
        // pass.
        strip = std::make_unique<FilmStrip> (bytes, size_t (length), frames);
    }
    // The library owns the strip; the pointer stays valid while the library holds it.
    return strip.get();
}
} // namespace qvgui
