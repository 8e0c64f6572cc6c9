#include "panel/curve/FFTPanel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qvpanel
{
FFTPanel::FFTPanel (qvdsp::analyzer::PrePostFFTAnalyzer<double>& a, qvgui::UIBase& base)
    : analyzer (a)
    , uiBase (base)
{
    setInterceptsMouseClicks (false, false);
    for (auto& dBs : displayDBs)
        dBs.fill (qvdsp::analyzer::kResetDB);
}

FFTPanel::~FFTPanel()
{
    analyzer.setON (false);
    analyzer.triggerAsyncUpdate();
}

void FFTPanel::visibilityChanged()
{
    const bool visible = isVisible();
    analyzer.setON (visible);
    // Hiding stops the analyzer thread; showing leaves the start to the builder's next pass.
    if (!visible)
        analyzer.triggerAsyncUpdate();
}

void FFTPanel::paint (juce::Graphics& g)
{
    {
        const juce::SpinLock::ScopedLockType holding (imageLock);
        if (displayImage.isValid())
        {
            if (paintBegins != nullptr)
                paintBegins (g);
            // One image pixel per physical pixel: a plain copy.
            if (displayScale == 1.0f)
                g.drawImageAt (displayImage, 0, 0);
            else
                g.drawImageTransformed (displayImage,
                                        juce::AffineTransform::scale (1.0f / displayScale));
            return;
        }
    }
    if (!pathLock.tryEnter())
        return;
    paintSpectra (g, uiBase.getIsRenderingHardware(),
                  { analyzer.preOn.load(), analyzer.postOn.load(), analyzer.sideOn.load() },
                  { uiBase.getColourByIdx (qvgui::preColour),
                    uiBase.getColourByIdx (qvgui::textColour).withAlpha (juce::uint8 (0x80)),
                    uiBase.getColourByIdx (qvgui::postColour) });
    pathLock.exit();
}

void FFTPanel::paintSpectra (juce::Graphics& g, bool hardware, const std::array<bool, 3>& on,
                             const std::array<juce::Colour, 3>& colours)
{
    if (on[0] && !preDisplayPath.isEmpty())
    {
        g.setColour (colours[0]);
        g.fillPath (preDisplayPath);
    }
    if (on[1] && !postDisplayPath.isEmpty())
    {
        g.setColour (colours[1]);
        if (hardware)
            g.strokePath (postDisplayPath, juce::PathStrokeType (outlineThickness.load(),
                                                                 juce::PathStrokeType::curved,
                                                                 juce::PathStrokeType::rounded));
        else
            g.fillPath (postStrokeDisplayPath);
        g.setColour (colours[2]);
        g.fillPath (postDisplayPath);
    }
    if (on[2] && !sideDisplayPath.isEmpty())
    {
        g.setColour (juce::Colour (0x66E18040u));
        g.fillPath (sideDisplayPath);
    }
}

void FFTPanel::setUnderlay (juce::Image image, float scale)
{
    const juce::SpinLock::ScopedLockType holding (imageLock);
    underlay = std::move (image);
    underlayScale = scale;
    ++underlayVersion;
    if (!underlay.isValid())
    {
        displayImage = {};
        hasDisplayImage.exchange (false);
    }
}

bool FFTPanel::updateColours()
{
    const std::array<juce::uint32, 3> now{
        uiBase.getColourByIdx (qvgui::preColour).getARGB(),
        uiBase.getColourByIdx (qvgui::textColour).withAlpha (juce::uint8 (0x80)).getARGB(),
        uiBase.getColourByIdx (qvgui::postColour).getARGB()
    };
    bool changed = false;
    for (size_t i = 0; i < now.size(); ++i)
        changed = spectrumColours[i].exchange (now[i]) != now[i] || changed;
    if (changed)
        colourVersion.fetch_add (1);
    return changed;
}

bool FFTPanel::isComposing() const
{
    return isVisible() && hasDisplayImage.load();
}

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

    void setEdgeTableYPos (int y) noexcept { line = plane + size_t (y) * stride; }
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
} // namespace

void FFTPanel::computeCoverage (std::vector<juce::uint8>& coverage, int width, int height,
                                float scale, bool hardware, const std::array<bool, 3>& on)
{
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
        add (preDisplayPath, 0);
    if (on[1])
    {
        if (hardware)
        {
            // As the renderer strokes: the outline made at the image's scale.
            strokeForHardware.clear();
            juce::PathStrokeType (outlineThickness.load(), juce::PathStrokeType::curved,
                                  juce::PathStrokeType::rounded)
                .createStrokedPath (strokeForHardware, postDisplayPath, {}, scale);
            add (strokeForHardware, 1);
        }
        else
            add (postStrokeDisplayPath, 1);
        add (postDisplayPath, 2);
    }
    if (on[2])
        add (sideDisplayPath, 3);
}

void FFTPanel::computeShade (std::vector<juce::PixelARGB>& shade, int width, float scale,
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

void FFTPanel::compose (ConflictPanel& conflict, CurveRepaintTracker& tracker, bool hardware)
{
    const bool shadingChanged = conflict.copyShading (shading, shadingVersion);

    juce::Image base;
    float scale = 1.0f;
    int version = 0;
    {
        const juce::SpinLock::ScopedLockType holding (imageLock);
        base = underlay;
        scale = underlayScale;
        version = underlayVersion;
    }
    if (!base.isValid() || base.getFormat() != juce::Image::RGB)
        return;

    const std::array<bool, 3> on{ analyzer.preOn.load(), analyzer.postOn.load(),
                                  analyzer.sideOn.load() };
    const int colours = colourVersion.load();
    const bool wholeChanged = version != composedUnderlayVersion || colours != composedColourVersion
                              || on != composedOn || hardware != composedHardware;
    if (!wholeChanged && !spectraChanged && !shadingChanged)
        return;
    composedUnderlayVersion = version;
    composedColourVersion = colours;
    composedOn = on;
    composedHardware = hardware;
    spectraChanged = false;

    const int w = base.getWidth(), h = base.getHeight();
    const auto pixels = size_t (w) * size_t (h);
    const auto layer = juce::Rectangle<float> (float (w) / scale, float (h) / scale);

    // This pass's coverage and shading.
    coverageNow.resize (4 * pixels);
    computeCoverage (coverageNow, w, h, scale, hardware, on);
    if (shadingChanged || wholeChanged || !shadeNowValid || shadeNow.size() != size_t (w))
    {
        shadeNow.resize (size_t (w));
        computeShade (shadeNow, w, scale, layer.getHeight());
        shadeNowValid = true;
    }

    const ComposedFrom from{ version, colours, on, hardware };
    const std::array<juce::PixelARGB, 4> fills{
        juce::Colour (spectrumColours[0].load()).getPixelARGB(),
        juce::Colour (spectrumColours[1].load()).getPixelARGB(),
        juce::Colour (spectrumColours[2].load()).getPixelARGB(),
        juce::Colour (0x66E18040u).getPixelARGB()
    };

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
    {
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
                for (int x = x0; x < x1; ++x)
                {
                    auto pixel = in[x];
                    for (size_t s = 0; s < 4; ++s)
                    {
                        const auto level = juce::uint32 (now[s * planeSize + size_t (x)]);
                        if (level == 255)
                            pixel.blend (fills[s]);
                        else if (level != 0)
                            pixel.blend (fills[s], level);
                    }
                    out[x] = pixel;
                }
            }
        }
    }
    unshaded.from = from;
    lastCoverage.swap (coverageNow);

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
        const juce::Image::BitmapData spectra (unshaded.image, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (work.image, juce::Image::BitmapData::readWrite);
        jassert (spectra.pixelStride == 3 && to.pixelStride == 3);
        const auto* add = shadeAdd.data();
        const auto* keep = shadeKeep.data();
        for (int y = 0; y < h; ++y)
        {
            const auto* in = spectra.getLinePointer (y);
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
    {
        const juce::SpinLock::ScopedLockType holding (imageLock);
        // The layer may have been given another underlay meanwhile: this image then waits for
        // the next pass.
        if (version != underlayVersion)
        {
            // (Each image then holds what the next pass cannot follow from: all are redone.)
            unshaded.from.underlayVersion = work.from.underlayVersion = shown.from.underlayVersion =
                -1;
            return;
        }
        displayImage = work.image;
        displayScale = scale;
        hasDisplayImage.exchange (true);
    }
    workComposition = 1 - workComposition;

    // The spectra's own changes are marked by the caller from their paths; the shading's are
    // the columns whose colour differs from the image shown before.
    if (wholeChanged || shown.shade.size() != shadeNow.size())
    {
        tracker.markArea (layer);
        return;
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
        tracker.markArea (
            { float (x) / scale - 1.0f, 0.0f, float (end - x) / scale + 2.0f, layer.getHeight() });
        x = end;
    }
}

void FFTPanel::resized()
{
    const auto w = float (getWidth()), h = float (getHeight());
    const float fontSize = uiBase.getFontSize();
    closingPoint1.store (1.1f * w, 1.1f * h);
    closingPoint2.store (0.0f, 1.1f * h);
    spectrumArea.store ({ 0.0f, fontSize, w, std::max (0.0f, h - 2.0f * fontSize) });
    outlineThickness.exchange (0.1f * fontSize);
}

void FFTPanel::buildPath (juce::Path& path,
                          const std::array<float, qvdsp::analyzer::kPointNum>& dBs, CurveArea area,
                          float floorDB, std::array<float, qvdsp::analyzer::kPointNum>& ys) const
{
    constexpr size_t last = qvdsp::analyzer::kPointNum - 1;
    const auto point = [&] (size_t j)
    {
        const float x = area.x + area.width * float (j) / float (last);
        const float y = area.y + area.height * dBs[j] / floorDB;
        ys[j] = std::isfinite (y) ? y : kOffScreen;
        return juce::Point<float> (x, ys[j]);
    };
    // Start below the layer: the spectrum's area ends a font size above the layer's bottom.
    path.startNewSubPath (area.x, std::max (area.y + area.height + 10.0f, closingPoint2.y.load()));
    for (size_t j = 0; j <= 40; ++j)
        path.lineTo (point (j));
    for (size_t j = 41; j + 2 <= last; j += 3)
        path.cubicTo (point (j), point (j + 1), point (j + 2));
    path.lineTo (closingPoint1.x.load(), closingPoint1.y.load());
    path.lineTo (closingPoint2.x.load(), closingPoint2.y.load());
    path.closeSubPath();
}

void FFTPanel::markChangedSpectrum (size_t input, const juce::Path& before, const juce::Path& after,
                                    CurveArea area, float floorDB)
{
    const float margin = outlineThickness.load() + 2.0f;
    const bool sameFrame = shownValid[input] && area.x == shownArea.x && area.y == shownArea.y
                           && area.width == shownArea.width && area.height == shownArea.height
                           && floorDB == shownFloorDB;
    if (!sameFrame)
    {
        for (const auto* path : { &before, &after })
            if (const auto r = path->getBounds().expanded (margin);
                !path->isEmpty() && r.isFinite() && changedAreaNum < changedAreas.size())
                changedAreas[changedAreaNum++] = r;
        return;
    }
    constexpr size_t last = qvdsp::analyzer::kPointNum - 1;
    const auto& oldYs = shownYs[input];
    const auto& ys = newYs[input];
    for (size_t s = 0; s < kStripNum; ++s)
    {
        const size_t first = s * kStripPoints, end = std::min (first + kStripPoints, last);
        const size_t from = first >= 2 ? first - 2 : 0, to = std::min (end + 2, last);
        bool moved = false;
        float top = kOffScreen, bottom = -kOffScreen;
        for (size_t j = from; j <= to; ++j)
        {
            moved = moved || oldYs[j] != ys[j];
            top = std::min ({ top, oldYs[j], ys[j] });
            bottom = std::max ({ bottom, oldYs[j], ys[j] });
        }
        if (moved)
            stripRanges[s][stripRangeNum[s]++] = { top - margin, bottom + margin };
    }
}

void FFTPanel::addStripAreas (CurveArea area)
{
    constexpr size_t last = qvdsp::analyzer::kPointNum - 1;
    // Strips meet at whole pixels without overlapping, so the repainted region stays a few
    // plain rectangles; ranges of one strip that nearly touch become one.
    constexpr float joinGap = 32.0f;
    const float margin = outlineThickness.load() + 2.0f;
    const auto xAt = [&] (size_t j)
    { return std::round (area.x + area.width * float (j) / float (last)); };
    for (size_t s = 0; s < kStripNum; ++s)
    {
        auto& ranges = stripRanges[s];
        const size_t n = stripRangeNum[s];
        stripRangeNum[s] = 0;
        if (n == 0)
            continue;
        std::sort (ranges.begin(), ranges.begin() + long (n),
                   [] (auto a, auto b) { return a.getStart() < b.getStart(); });
        const size_t first = s * kStripPoints, end = std::min (first + kStripPoints, last);
        const float left = first == 0 ? area.x - margin : xAt (first);
        const float right = end == last ? area.x + area.width + margin : xAt (end);
        auto current = ranges[0];
        for (size_t k = 1; k <= n; ++k)
        {
            if (k < n && ranges[k].getStart() <= current.getEnd() + joinGap)
            {
                current = current.getUnionWith (ranges[k]);
                continue;
            }
            if (changedAreaNum < changedAreas.size())
                changedAreas[changedAreaNum++] = juce::Rectangle<float>::leftTopRightBottom (
                    left, current.getStart(), right, current.getEnd());
            if (k < n)
                current = ranges[k];
        }
    }
}

void FFTPanel::buildSpectrum (bool hardware, float pixelScale)
{
    changedAreaNum = 0;
    auto& core = analyzer.core;
    const std::array<bool, 3> on{ core.isInputOn[0].load(), core.isInputOn[1].load(),
                                  core.isInputOn[2].load() };
    if (!on[0] && !on[1] && !on[2])
        return;

    if (!analyzer.isFrameReady.load())
    {
        analyzer.wakeForFrame();
        return;
    }

    const auto area = spectrumArea.load();
    const float floorDB = minimumDB.load();
    bool taken = false;
    for (size_t i = 0; i < 3; ++i)
        if (on[i] && core.consumeOutput (i) && core.consumerDBs[i] != displayDBs[i])
        {
            displayDBs[i] = core.consumerDBs[i];
            taken = true;
        }
    analyzer.isFrameReady.exchange (false);
    analyzer.wakeForFrame();

    // An analyzer at rest hands over nothing, or the same spectra again: the paths stay as they
    // are while the layer's geometry does too.
    const std::array<float, 14> from{ on[0] ? 1.0f : 0.0f,
                                      on[1] ? 1.0f : 0.0f,
                                      on[2] ? 1.0f : 0.0f,
                                      area.x,
                                      area.y,
                                      area.width,
                                      area.height,
                                      floorDB,
                                      outlineThickness.load(),
                                      hardware ? pixelScale : -pixelScale,
                                      closingPoint1.x.load(),
                                      closingPoint1.y.load(),
                                      closingPoint2.x.load(),
                                      closingPoint2.y.load() };
    if (!taken && from == builtFrom)
        return;
    builtFrom = from;

    // The work paths hold the display paths of the pass before last: clearing keeps their
    // storage, and the hand-over swaps instead of copying, so a pass allocates nothing once the
    // paths have grown to size.
    preWorkPath.clear();
    postWorkPath.clear();
    sideWorkPath.clear();
    std::array<juce::Path*, 3> paths{ &preWorkPath, &postWorkPath, &sideWorkPath };
    for (size_t i = 0; i < 3; ++i)
        if (on[i])
            buildPath (*paths[i], displayDBs[i], area, floorDB, newYs[i]);

    if (!hardware)
    {
        postStrokeWorkPath.clear();
        juce::PathStrokeType (outlineThickness.load(), juce::PathStrokeType::curved,
                              juce::PathStrokeType::rounded)
            .createStrokedPath (postStrokeWorkPath, postWorkPath, {}, pixelScale);
    }
    // (An analyzer that is not fed hands over the same spectra again.)
    const std::array<const juce::Path*, 3> shown{ &preDisplayPath, &postDisplayPath,
                                                  &sideDisplayPath };
    for (size_t i = 0; i < 3; ++i)
    {
        if (on[i] && *paths[i] != *shown[i])
        {
            spectraChanged = true;
            markChangedSpectrum (i, *shown[i], *paths[i], area, floorDB);
        }
        shownValid[i] = on[i];
    }
    addStripAreas (area);
    shownYs = newYs;
    shownArea = area;
    shownFloorDB = floorDB;
    const juce::SpinLock::ScopedLockType guard (pathLock);
    preDisplayPath.swapWithPath (preWorkPath);
    postDisplayPath.swapWithPath (postWorkPath);
    if (!hardware)
        postStrokeDisplayPath.swapWithPath (postStrokeWorkPath);
    if (on[2])
        sideDisplayPath.swapWithPath (sideWorkPath);
}
} // namespace qvpanel
