/*
 * Turns the analyzer's pre, post and side spectra into filled paths on the builder thread and
 * shows them on the message thread, either as a composed image or by filling the paths directly.
 * buildSpectrum takes the analyzer's output, rebuilds the paths only when the spectra or the
 * layer's geometry moved, marks the strips they moved in, and swaps the work paths into the
 * display paths under pathLock. compose then hands those paths, the colours and the conflict
 * shading to the compositor over the underlay that setUnderlay gave, and publishes the image under
 * imageLock. paint prefers that image and falls back to filling the paths.
 */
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
    // The layer only draws: neither it nor any child takes clicks, so they reach the components
    // beneath.
    setInterceptsMouseClicks (false, false);
    // Every spectrum starts at the analyzer's reset level, so the first comparison in
    // buildSpectrum works on defined values.
    for (auto& dBs : displayDBs)
        dBs.fill (qvdsp::analyzer::kResetDB);
    // The colour atomics are filled before any compose reads them.
    updateColours();
    // An analyzer at rest hands over nothing: this display asks for what it shows now.
    analyzer.core.askForResults();
}

FFTPanel::~FFTPanel()
{
    // The same as hiding: the analyzer is switched off and its async update is triggered, so its
    // thread stops.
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
            // The curve panel's start-of-frame hook runs only on the image path; a direct path
            // fill skips it.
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
    // buildSpectrum holds pathLock while it swaps paths; the frame is skipped rather than blocking
    // the message thread on that swap.
    if (!pathLock.tryEnter())
        return;
    // Direct drawing uses the live look colours, not the atomic copies that compose uses.
    paintSpectra (g, uiBase.getIsRenderingHardware(),
                  { analyzer.preOn.load(), analyzer.postOn.load(), analyzer.sideOn.load() },
                  settingsColours());
    pathLock.exit();
}

std::array<juce::Colour, 4> FFTPanel::settingsColours() const
{
    // Four colours: pre fill, post outline (text colour at alpha 0x80, about half), post fill and
    // side fill; paintSpectra and the compositor index them in this order.
    return { uiBase.getColourByIdx (qvgui::preColour),
             uiBase.getColourByIdx (qvgui::textColour).withAlpha (juce::uint8 (0x80)),
             uiBase.getColourByIdx (qvgui::postColour), uiBase.getColourByIdx (qvgui::sideColour) };
}

void FFTPanel::paintSpectra (juce::Graphics& g, bool hardware, const std::array<bool, 3>& on,
                             const std::array<juce::Colour, 4>& colours)
{
    if (on[0] && !preDisplayPath.isEmpty())
    {
        g.setColour (colours[0]);
        g.fillPath (preDisplayPath);
    }
    // The outline is drawn before the fill so the fill covers its inner half; hardware strokes the
    // path at paint time, software fills the stroke that buildSpectrum made.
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
        g.setColour (colours[3]);
        g.fillPath (sideDisplayPath);
    }
}

// Bumping the version makes a compose that took the old underlay discard its image; an invalid
// underlay also drops the shown image, so paint falls back to the paths and isComposing turns
// false.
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

void FFTPanel::lookAndFeelChanged()
{
    // The curve panel's own look change has the builder compose with them.
    updateColours();
}

bool FFTPanel::updateColours()
{
    const auto colours = settingsColours();
    bool changed = false;
    for (size_t i = 0; i < colours.size(); ++i)
    {
        const auto now = colours[i].getARGB();
        // The exchange comes before the || so every colour is stored, even after one has already
        // changed.
        changed = spectrumColours[i].exchange (now) != now || changed;
    }
    // The version bump tells the compositor that its cached colours are stale.
    if (changed)
        colourVersion.fetch_add (1);
    return changed;
}

juce::Colour FFTPanel::getSpectrumColour (size_t idx) const
{
    // An index past the four colours gives a default Colour instead of reading out of range.
    return idx < spectrumColours.size() ? juce::Colour (spectrumColours[idx].load())
                                        : juce::Colour();
}

bool FFTPanel::isComposing() const
{
    return isVisible() && hasDisplayImage.load();
}

void FFTPanel::compose (ConflictPanel& conflict, CurveRepaintTracker& tracker, bool hardware)
{
    // copyShading refreshes the local shading copy and reports whether its version moved.
    const bool shadingChanged = conflict.copyShading (shading, shadingVersion);

    juce::Image base;
    float scale = 1.0f;
    int version = 0;
    {
        // The underlay is read under the lock and then composed without holding it, so setUnderlay
        // and paint never wait for a whole composition.
        const juce::SpinLock::ScopedLockType holding (imageLock);
        base = underlay;
        scale = underlayScale;
        version = underlayVersion;
    }

    const SpectrumCompositor::Source source{ version,
                                             colourVersion.load(),
                                             { analyzer.preOn.load(), analyzer.postOn.load(),
                                               analyzer.sideOn.load() },
                                             hardware };
    const SpectrumCompositor::Spectra spectra{
        preDisplayPath,
        postDisplayPath,
        postStrokeDisplayPath,
        sideDisplayPath,
        outlineThickness.load(),
        { juce::Colour (spectrumColours[0].load()).getPixelARGB(),
          juce::Colour (spectrumColours[1].load()).getPixelARGB(),
          juce::Colour (spectrumColours[2].load()).getPixelARGB(),
          juce::Colour (spectrumColours[3].load()).getPixelARGB() },
        // (where this pass's spectra moved: marked only when they did)
        changedAreas.data(),
        changedAreaNum
    };
    composedAreas.clear();
    const auto image = compositor.compose (base, scale, source, spectra, shading, spectraChanged,
                                           shadingChanged, composedAreas);
    // When nothing was composed, spectraChanged stays raised, so the next pass draws the spectra
    // again.
    if (!image.isValid())
        return;
    spectraChanged = false;
    {
        const juce::SpinLock::ScopedLockType holding (imageLock);
        // The layer may have been given another underlay meanwhile: this image then waits for
        // the next pass.
        if (version != underlayVersion)
        {
            compositor.discardLast();
            return;
        }
        // The image is published only while its underlay is still current, so paint never shows
        // spectra over an outdated picture.
        displayImage = image;
        displayScale = scale;
        hasDisplayImage.exchange (true);
    }
    // The areas are marked only after the image is visible, so the repaint they cause shows it.
    for (const auto& area : composedAreas)
        tracker.markArea (area);
}

void FFTPanel::resized()
{
    const auto w = float (getWidth()), h = float (getHeight());
    const float fontSize = uiBase.getFontSize();
    // The closing points lie beyond the layer, so the closing edges of the filled paths stay off
    // screen. For example, 400 by 300 at font size 15 gives (440, 330), (0, 330), a spectrum area
    // of (0, 15, 400, 270) and an outline of 1.5.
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
        // 0 dB maps to the area's top and floorDB to its bottom: with floorDB -90 and an area at y
        // 15 of height 270, -45 dB lands at 15 + 135 = 150. A zero floor gives a non-finite y,
        // which is sent to kOffScreen.
        const float y = area.y + area.height * dBs[j] / floorDB;
        ys[j] = std::isfinite (y) ? y : kOffScreen;
        // point fills ys[j] as it goes, so ys holds every point the path uses, for the strip
        // comparison in markChangedSpectrum.
        return juce::Point<float> (x, ys[j]);
    };
    // Start below the layer: the spectrum's area ends a font size above the layer's bottom.
    path.startNewSubPath (area.x, std::max (area.y + area.height + 10.0f, closingPoint2.y.load()));
    // Points 0 to 40 are joined by straight lines; from 41 on, each group of three points forms
    // one cubic segment.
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
    // Any change of area or floor, or an input that was not shown last pass, moves the whole
    // curve, so both whole extents are marked instead of strips.
    const bool sameFrame = shownValid[input] && area.x == shownArea.x && area.y == shownArea.y
                           && area.width == shownArea.width && area.height == shownArea.height
                           && floorDB == shownFloorDB;
    if (!sameFrame)
    {
        // Only finite, non-empty extents are marked, and no more than changedAreas holds.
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
        // Each strip is widened by two points on both sides, so segments that cross a strip edge
        // are also compared.
        const size_t from = first >= 2 ? first - 2 : 0, to = std::min (end + 2, last);
        bool moved = false;
        float top = kOffScreen, bottom = -kOffScreen;
        for (size_t j = from; j <= to; ++j)
        {
            moved = moved || oldYs[j] != ys[j];
            top = std::min ({ top, oldYs[j], ys[j] });
            bottom = std::max ({ bottom, oldYs[j], ys[j] });
        }
        // A moved strip records the vertical span of its old and new points, grown by the margin,
        // for addStripAreas to merge.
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
        // The count is reset as the strip is read, so the next pass starts its ranges empty.
        stripRangeNum[s] = 0;
        if (n == 0)
            continue;
        // Sorted by start so nearby ranges can be joined in one sweep. For example, [10, 50] and
        // [70, 90] join into [10, 90] since 70 ≤ 50 + 32, while a range starting at 130 stays
        // apart.
        std::sort (ranges.begin(), ranges.begin() + long (n),
                   [] (auto a, auto b) { return a.getStart() < b.getStart(); });
        const size_t first = s * kStripPoints, end = std::min (first + kStripPoints, last);
        // The outer strips reach past the area by the margin to cover the stroke there; inner
        // edges are rounded to whole pixels, so neighbouring strips meet without overlap.
        const float left = first == 0 ? area.x - margin : xAt (first);
        const float right = end == last ? area.x + area.width + margin : xAt (end);
        auto current = ranges[0];
        // The loop runs to k == n so the last joined range is also written out.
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
    // Reset every pass, so compose sees only the areas this pass marked.
    changedAreaNum = 0;
    auto& core = analyzer.core;
    const std::array<bool, 3> on{ core.isInputOn[0].load(), core.isInputOn[1].load(),
                                  core.isInputOn[2].load() };
    if (!on[0] && !on[1] && !on[2])
        return;

    // With no frame ready the analyzer is woken and the paths stay as they are.
    if (!analyzer.isFrameReady.load())
    {
        analyzer.wakeForFrame();
        return;
    }

    const auto area = spectrumArea.load();
    const float floorDB = minimumDB.load();
    for (size_t i = 0; i < 3; ++i)
        if (on[i] && core.consumeOutput (i))
            displayDBs[i] = core.consumerDBs[i];
    // The ready flag is cleared before the next wake, so a frame that arrives after it is not
    // lost.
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
    if (from == builtFrom && displayDBs == builtDBs)
        return;
    builtFrom = from;
    builtDBs = displayDBs;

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

    // The precomputed stroke is needed only by software paint; hardware strokes at paint time.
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
        // An input that is off is not valid for the next pass, so when it turns back on its whole
        // extent is marked.
        shownValid[i] = on[i];
    }
    addStripAreas (area);
    shownYs = newYs;
    shownArea = area;
    shownFloorDB = floorDB;
    // Swapping under pathLock keeps a direct paint from filling half-swapped paths.
    const juce::SpinLock::ScopedLockType guard (pathLock);
    preDisplayPath.swapWithPath (preWorkPath);
    postDisplayPath.swapWithPath (postWorkPath);
    if (!hardware)
        postStrokeDisplayPath.swapWithPath (postStrokeWorkPath);
    if (on[2])
        sideDisplayPath.swapWithPath (sideWorkPath);
}
} // namespace qvpanel
