#include "panel/curve/SpectrumCompositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qvpanel
{
namespace
{
/** Writes an edge table's coverage into one plane of bytes, as the renderer's solid fill would
    apply it: a pixel's level as it is, a run's level plus one (the run's colour is scaled that
    way), 255 for a full pixel. */
struct CoverageWriter
{
    juce::uint8* plane = nullptr;
    size_t stride = 0;
    juce::uint8* line = nullptr;
    /** The plane's first pixel on the layer. */
    int left = 0, top = 0;

    void setEdgeTableYPos (int y) noexcept
    {
        line = plane + size_t (y - top) * stride - ptrdiff_t (left);
    }
    void handleEdgeTablePixel (int x, int level) noexcept { line[x] = juce::uint8 (level); }
    void handleEdgeTablePixelFull (int x) noexcept { line[x] = 255; }
    void handleEdgeTableLine (int x, int width, int level) noexcept
    {
        std::memset (line + x, std::min (255, level + 1), size_t (width));
    }
    void handleEdgeTableLineFull (int x, int width) noexcept
    {
        std::memset (line + x, 255, size_t (width));
    }
};
bool samePixel (const juce::PixelARGB& a, const juce::PixelARGB& b) noexcept
{
    return a.getNativeARGB() == b.getNativeARGB();
}

/** Pixels x0 ... x1 - 1 of a row: the underlay's with the four fills blended over it, each at
    its coverage level (planes of planeSize levels, in paint order). */
inline void blendRun (const juce::PixelRGB* in, juce::PixelRGB* out, const juce::uint8* coverage,
                      size_t planeSize, const std::array<juce::PixelARGB, 4>& fills, int x0,
                      int x1) noexcept
{
    for (int x = x0; x < x1; ++x)
    {
        auto pixel = in[x];
        for (size_t s = 0; s < 4; ++s)
        {
            const auto level = juce::uint32 (coverage[s * planeSize + size_t (x)]);
            if (level == 255)
                pixel.blend (fills[s]);
            else if (level != 0)
                pixel.blend (fills[s], level);
        }
        out[x] = pixel;
    }
}
} // namespace

void SpectrumCompositor::computeCoverage (std::vector<juce::uint8>& coverage, int width, int height,
                                          float scale, const Source& source, const Spectra& spectra)
{
    const auto& on = source.on;
    std::fill (coverage.begin(), coverage.end(), juce::uint8 (0));
    const auto transform = juce::AffineTransform::scale (scale);
    const juce::Rectangle<int> bounds (width, height);
    const auto add = [&] (const juce::Path& path, size_t plane)
    {
        if (path.isEmpty())
            return;
        const auto area = path.getBoundsTransformed (transform).getSmallestIntegerContainer();
        if (!area.intersects (bounds))
            return;
        const juce::EdgeTable table (bounds, path, transform);
        CoverageWriter writer{ coverage.data() + plane * size_t (width) * size_t (height),
                               size_t (width) };
        table.iterate (writer);
    };
    if (on[0])
        add (spectra.pre, 0);
    if (on[1])
    {
        add (outlineFor (source, spectra, scale), 1);
        add (spectra.post, 2);
    }
    if (on[2])
        add (spectra.side, 3);
}

const juce::Path& SpectrumCompositor::outlineFor (const Source& source, const Spectra& spectra,
                                                  float scale)
{
    if (!source.hardware)
        return spectra.postOutline;
    // As the renderer strokes: the outline made at the image's scale.
    strokeForHardware.clear();
    juce::PathStrokeType (spectra.outlineThickness, juce::PathStrokeType::curved,
                          juce::PathStrokeType::rounded)
        .createStrokedPath (strokeForHardware, spectra.post, {}, scale);
    return strokeForHardware;
}

void SpectrumCompositor::recoverMoved (const juce::Image& base, float scale, const Source& source,
                                       const Spectra& spectra)
{
    constexpr int chunk = 16;
    const int w = base.getWidth(), h = base.getHeight();
    const auto chunks = size_t (w + chunk - 1) / size_t (chunk);
    const auto planeSize = size_t (w) * size_t (h);
    const auto transform = juce::AffineTransform::scale (scale);
    const juce::Rectangle<int> bounds (w, h);
    const juce::Path* outline = source.on[1] ? &outlineFor (source, spectra, scale) : nullptr;
    const std::array<const juce::Path*, 4> paths{ source.on[0] ? &spectra.pre : nullptr, outline,
                                                  source.on[1] ? &spectra.post : nullptr,
                                                  source.on[2] ? &spectra.side : nullptr };
    const auto& fills = spectra.fills;

    const juce::Image::BitmapData under (base, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (unshaded.image, juce::Image::BitmapData::readWrite);
    // The rows the areas touch, across the layer (the areas mark where each strip of the spectra
    // moved, but a pixel beside a strip can take a little of a neighbouring strip's move).
    juce::Rectangle<int> rows;
    for (size_t k = 0; k < spectra.movedNum; ++k)
    {
        const auto r = (spectra.moved[k] * scale)
                           .getSmallestIntegerContainer()
                           .expanded (1)
                           .getIntersection (bounds);
        if (!r.isEmpty())
            rows = rows.isEmpty() ? r : rows.getUnion (r);
    }
    if (!rows.isEmpty())
    {
        const auto r = rows.withX (0).withWidth (w);
        const auto tableArea = r;
        const auto areaWidth = size_t (tableArea.getWidth());
        const auto areaSize = areaWidth * size_t (tableArea.getHeight());
        areaCoverage.assign (4 * areaSize, 0);
        for (size_t plane = 0; plane < 4; ++plane)
        {
            const auto* path = paths[plane];
            if (path == nullptr || path->isEmpty()
                || !path->getBoundsTransformed (transform)
                        .getSmallestIntegerContainer()
                        .intersects (tableArea))
                continue;
            const juce::EdgeTable table (tableArea, *path, transform);
            CoverageWriter writer{ areaCoverage.data() + plane * areaSize, areaWidth, nullptr,
                                   tableArea.getX(), tableArea.getY() };
            table.iterate (writer);
        }

        for (int y = r.getY(); y < r.getBottom(); ++y)
        {
            const auto* in = reinterpret_cast<const juce::PixelRGB*> (under.getLinePointer (y));
            auto* out = reinterpret_cast<juce::PixelRGB*> (to.getLinePointer (y));
            const auto* fresh = areaCoverage.data() + size_t (y - r.getY()) * areaWidth;
            auto* now = lastCoverage.data() + size_t (y) * size_t (w);
            for (int x0 = r.getX(); x0 < r.getRight(); x0 += chunk)
            {
                const int x1 = std::min (x0 + chunk, w);
                const auto n = size_t (x1 - x0);
                bool same = true;
                for (size_t s = 0; s < 4; ++s)
                {
                    const auto* a = fresh + s * areaSize + size_t (x0 - r.getX());
                    auto* b = now + s * planeSize + size_t (x0);
                    // (a whole chunk compares and copies inline)
                    const bool differs = n == size_t (chunk)
                                             ? std::memcmp (a, b, size_t (chunk)) != 0
                                             : std::memcmp (a, b, n) != 0;
                    if (differs)
                    {
                        same = false;
                        if (n == size_t (chunk))
                            std::memcpy (b, a, size_t (chunk));
                        else
                            std::memcpy (b, a, n);
                    }
                }
                if (same)
                    continue;
                changedNow[size_t (y) * chunks + size_t (x0 / chunk)] = 1;
                blendRun (in, out, now, planeSize, fills, x0, x1);
            }
        }
    }
}

void SpectrumCompositor::computeShade (std::vector<juce::PixelARGB>& shade,
                                       const ConflictShading& shading, int width, float scale,
                                       float height)
{
    std::fill (shade.begin(), shade.end(), juce::PixelARGB (0, 0, 0, 0));
    if (!shading.shown)
        return;
    // The shading is a horizontal gradient over the whole height: one row of it, painted over
    // nothing, is each column's colour as the renderer blends it.
    if (!shadeRow.isValid() || shadeRow.getWidth() != width)
        shadeRow = juce::Image (juce::Image::ARGB, width, 1, true);
    else
        shadeRow.clear (shadeRow.getBounds());
    {
        juce::Graphics g (shadeRow);
        g.addTransform (juce::AffineTransform::scale (scale));
        shading.paint (g, int (std::ceil (height)));
    }
    const juce::Image::BitmapData row (shadeRow, juce::Image::BitmapData::readOnly);
    for (int x = 0; x < width; ++x)
        shade[size_t (x)] = *reinterpret_cast<const juce::PixelARGB*> (row.getPixelPointer (x, 0));
}

juce::Image SpectrumCompositor::compose (const juce::Image& base, float scale, const Source& from,
                                         const Spectra& spectra, const ConflictShading& shading,
                                         bool spectraMoved, bool shadingChanged,
                                         std::vector<juce::Rectangle<float>>& changedAreas)
{
    if (!base.isValid() || base.getFormat() != juce::Image::RGB)
        return {};
    const bool wholeChanged = !composedOnce || !(from == composedFrom);
    if (!wholeChanged && !spectraMoved && !shadingChanged)
        return {};
    composedFrom = from;
    composedOnce = true;

    const int w = base.getWidth(), h = base.getHeight();
    const auto pixels = size_t (w) * size_t (h);
    const auto layer = juce::Rectangle<float> (float (w) / scale, float (h) / scale);

    // This pass's shading.
    if (shadingChanged || wholeChanged || !shadeNowValid || shadeNow.size() != size_t (w))
    {
        shadeNow.resize (size_t (w));
        computeShade (shadeNow, shading, w, scale, layer.getHeight());
        shadeNowValid = true;
    }
    const auto& fills = spectra.fills;

    // Pixels are compared and recomposed in chunks of a row.
    constexpr int chunk = 16;
    const auto chunks = size_t (w + chunk - 1) / size_t (chunk);
    const auto chunkCount = size_t (h) * chunks;
    const auto holds = [&] (const Composition& c)
    { return c.image.isValid() && c.image.getBounds() == base.getBounds() && c.from == from; };
    ++passNumber;

    // First the spectra over the underlay, without the shading: the chunks whose coverage
    // differs from the last pass's (all of them when the image holds something else).
    const bool unshadedFresh = !holds (unshaded) || lastCoverage.size() != 4 * pixels;
    if (!unshaded.image.isValid() || unshaded.image.getBounds() != base.getBounds())
        unshaded.image = juce::Image (juce::Image::RGB, w, h, false);
    changedNow.assign (chunkCount, 0);
    // Where the caller tells where the spectra moved, only there (nowhere when they did not).
    const bool partly = !unshadedFresh && (!spectraMoved || spectra.moved != nullptr);
    if (partly)
        recoverMoved (base, scale, from, spectra);
    else
    {
        coverageNow.resize (4 * pixels);
        computeCoverage (coverageNow, w, h, scale, from, spectra);

        const juce::Image::BitmapData under (base, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (unshaded.image, juce::Image::BitmapData::readWrite);
        const auto planeSize = pixels;
        for (int y = 0; y < h; ++y)
        {
            const auto* in = reinterpret_cast<const juce::PixelRGB*> (under.getLinePointer (y));
            auto* out = reinterpret_cast<juce::PixelRGB*> (to.getLinePointer (y));
            const auto* now = coverageNow.data() + size_t (y) * size_t (w);
            const auto* last =
                unshadedFresh ? nullptr : lastCoverage.data() + size_t (y) * size_t (w);
            const auto same = [&] (int x0, int n)
            {
                for (size_t s = 0; s < 4; ++s)
                {
                    const auto* a = now + s * planeSize + size_t (x0);
                    const auto* b = last + s * planeSize + size_t (x0);
                    // (a whole chunk compares inline)
                    if ((n == chunk ? std::memcmp (a, b, size_t (chunk))
                                    : std::memcmp (a, b, size_t (n)))
                        != 0)
                        return false;
                }
                return true;
            };
            if (last != nullptr && same (0, w))
                continue;
            for (int x0 = 0; x0 < w; x0 += chunk)
            {
                const int x1 = std::min (x0 + chunk, w);
                if (last != nullptr && same (x0, x1 - x0))
                    continue;
                changedNow[size_t (y) * chunks + size_t (x0 / chunk)] = 1;
                blendRun (in, out, now, planeSize, fills, x0, x1);
            }
        }
        lastCoverage.swap (coverageNow);
    }
    unshaded.from = from;

    // Then the image to show, which is the one not shown: it holds the picture of the pass
    // before last, so the chunks that changed at this pass or the last one, and the columns
    // whose shading differs from its, get the shading over the spectra (everything when it is
    // not that picture).
    auto& work = compositions[workComposition];
    auto& shown = compositions[1 - workComposition];
    const bool workFresh = unshadedFresh || !holds (work) || work.pass + 2 != passNumber
                           || changedBefore.size() != chunkCount || work.shade.size() != size_t (w);
    if (!work.image.isValid() || work.image.getBounds() != base.getBounds())
        work.image = juce::Image (juce::Image::RGB, w, h, false);
    shadeChunks.assign (chunks, workFresh ? 1 : 0);
    if (!workFresh)
        for (int x = 0; x < w; ++x)
            if (!samePixel (work.shade[size_t (x)], shadeNow[size_t (x)]))
                shadeChunks[size_t (x / chunk)] = 1;
    // Blending a column's shading is, channel by channel, its premultiplied value plus the
    // channel below scaled by what the shading leaves of it (clamped): a byte-wise form of the
    // pixel blend that runs along a row's bytes.
    shadeAdd.resize (3 * size_t (w));
    shadeKeep.resize (3 * size_t (w));
    for (size_t x = 0; x < size_t (w); ++x)
    {
        const auto& shade = shadeNow[x];
        juce::PixelRGB add;
        add.setARGB (255, shade.getRed(), shade.getGreen(), shade.getBlue());
        std::memcpy (shadeAdd.data() + 3 * x, &add, 3);
        const auto keep = juce::uint16 (256 - shade.getAlpha());
        std::fill_n (shadeKeep.data() + 3 * x, 3, keep);
    }
    {
        const juce::Image::BitmapData spectraOnly (unshaded.image,
                                                   juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (work.image, juce::Image::BitmapData::readWrite);
        jassert (spectraOnly.pixelStride == 3 && to.pixelStride == 3);
        const auto* add = shadeAdd.data();
        const auto* keep = shadeKeep.data();
        for (int y = 0; y < h; ++y)
        {
            const auto* in = spectraOnly.getLinePointer (y);
            auto* out = to.getLinePointer (y);
            const auto* now = changedNow.data() + size_t (y) * chunks;
            const auto* before = workFresh ? now : changedBefore.data() + size_t (y) * chunks;
            for (size_t c = 0; c < chunks;)
            {
                if (shadeChunks[c] == 0 && now[c] == 0 && before[c] == 0)
                {
                    ++c;
                    continue;
                }
                // A run of chunks to redo.
                const size_t first = c;
                while (c < chunks && (shadeChunks[c] != 0 || now[c] != 0 || before[c] != 0))
                    ++c;
                const size_t from3 = 3 * first * size_t (chunk);
                const size_t to3 = 3 * std::min (c * size_t (chunk), size_t (w));
                for (size_t i = from3; i < to3; ++i)
                    out[i] = juce::uint8 (
                        std::min (255, int (add[i]) + ((int (in[i]) * int (keep[i])) >> 8)));
            }
        }
    }
    changedBefore.swap (changedNow);
    work.shade = shadeNow;
    work.from = from;
    work.pass = passNumber;
    workComposition = 1 - workComposition;

    // The spectra's own changes are marked by the caller from their paths; the shading's are
    // the columns whose colour differs from the image returned before.
    if (wholeChanged || shown.shade.size() != shadeNow.size())
    {
        changedAreas.push_back (layer);
        return work.image;
    }
    for (int x = 0; x < w;)
    {
        if (samePixel (shown.shade[size_t (x)], shadeNow[size_t (x)]))
        {
            ++x;
            continue;
        }
        int end = x + 1;
        while (end < w && !samePixel (shown.shade[size_t (end)], shadeNow[size_t (end)]))
            ++end;
        changedAreas.push_back (
            { float (x) / scale - 1.0f, 0.0f, float (end - x) / scale + 2.0f, layer.getHeight() });
        x = end;
    }
    return work.image;
}

void SpectrumCompositor::discardLast()
{
    // (Each image then holds what the next composition cannot follow from: all are redone.)
    unshaded.from.underlayVersion = -1;
    for (auto& c : compositions)
        c.from.underlayVersion = -1;
    // The image returned last stays the one to compose next.
    workComposition = 1 - workComposition;
}
} // namespace qvpanel
