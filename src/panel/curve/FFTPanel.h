// The spectrum layer: the input ("pre"), output ("post") and side-chain ("side") spectra behind
// the response curves, in the settings' colours of the same names. It switches the pre/post
// analyzer on while it is visible and off when it is hidden or destroyed; the curve builder
// thread turns the analyzer's results into its paths.
//
// Given an opaque picture of what lies under the curve area (the parent's own painting and the
// grid), the builder also composes that picture, the spectra and the conflict shading
// into one opaque image at the panel's physical pixel size; the layer is then opaque and paint
// only copies the image, so neither the layers below nor the parent are painted under it.
//
// Threads: construction, destruction, paint, layout, visibility, setUnderlay, updateColours and
// isComposing on the message thread; buildSpectrum and compose on the curve builder thread, which
// replaces the display paths under pathLock (paint only tries that lock once) and swaps the
// composed image under imageLock (held by either side only for a swap or one copy).
#pragma once

#include "dsp/analyzer/PrePostFFTAnalyzer.h"
#include "gui/UIBase.h"
#include "panel/curve/ConflictPanel.h"
#include "panel/curve/CurveGeometry.h"
#include "panel/curve/CurveRepaintTracker.h"
#include "panel/curve/SpectrumCompositor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <vector>

namespace qvpanel
{
class FFTPanel : public juce::Component
{
public:
    FFTPanel (qvdsp::analyzer::PrePostFFTAnalyzer<double>& analyzer, qvgui::UIBase& base);
    ~FFTPanel() override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Builder thread: the spectrum stage of one pass. Takes a finished analyzer frame into the
        work paths, wakes the analyzer through its update, and hands the paths over. hardware: the
        post outline is stroked at paint time; otherwise it is made here with pixelScale as the
        stroke accuracy. Does nothing while every input is off. */
    void buildSpectrum (bool hardware, float pixelScale);

    /** Builder thread, after buildSpectrum: composes the image from the underlay, the spectra and
        the conflict layer's shading when any of them changed since the last image (the post
        outline as paint would draw it for hardware), redrawing only the pixels whose coverage
        by a spectrum or whose column's shading changed, and marks on the tracker all of the
        layer for a new underlay, colours or inputs, else the columns whose shading changed.
        Nothing without an underlay. */
    void compose (ConflictPanel& conflict, CurveRepaintTracker& tracker, bool hardware);

    /** Message thread: the picture under the layer, an RGB image of the layer at scale physical
        pixels per pixel (or none: the layer paints its paths over what lies below). */
    void setUnderlay (juce::Image underlay, float scale);

    /** Message thread: takes the UI colours of the spectra (a change composes a new image);
        returns whether they changed. */
    bool updateColours();
    /** The settings may have changed: takes their colours at once. */
    void lookAndFeelChanged() override;
    /** The colours the composed image fills the spectra with: 0 input, 1 the output's outline,
        2 output, 3 side chain. */
    juce::Colour getSpectrumColour (size_t idx) const;

    /** Message thread: whether paint shows a composed image (which holds the conflict shading). */
    bool isComposing() const;

    /** Message thread: called first when paint shows a composed image (the layer is then the
        first of the curve panel's to paint; the panel's own paint is left out under it). */
    std::function<void (juce::Graphics&)> paintBegins;

    qvdsp::analyzer::PrePostFFTAnalyzer<double>& analyzer;
    qvgui::UIBase& uiBase;
    juce::Path preWorkPath, postWorkPath, postStrokeWorkPath, sideWorkPath;
    juce::Path preDisplayPath, postDisplayPath, postStrokeDisplayPath, sideDisplayPath;
    juce::SpinLock pathLock;
    AtomicPoint closingPoint1, closingPoint2;
    /** The area whose top edge is 0 dB and whose bottom edge is minimumDB: the same band of the
        layer that the grid's level lines and the scale strip's labels divide into sixths. */
    AtomicCurveArea spectrumArea;
    std::atomic<float> outlineThickness{ 1.0f };
    std::atomic<float> minimumDB{ -72.0f };
    /** Builder thread: the last spectrum taken from each input, below every floor until the
        analyzer hands over its first result. */
    std::array<std::array<float, qvdsp::analyzer::kPointNum>, 3> displayDBs;

    /** Builder thread: what the last buildSpectrum changed on the layer. A spectrum that moved
        changes only the pixels between its old and new outline: for each strip of ten points
        where it moved, the strip's width between the highest and lowest of both outlines (and
        of the two points beyond each side, which shape its curves), the spectra of a strip
        joined where they nearly meet; the whole old and new extent when a spectrum was not
        shown before or its area or floor changed. */
    static constexpr size_t kStripPoints = 10;
    static constexpr size_t kStripNum =
        (qvdsp::analyzer::kPointNum - 1 + kStripPoints - 1) / kStripPoints;
    std::array<juce::Rectangle<float>, 3 * kStripNum + 6> changedAreas{};
    size_t changedAreaNum = 0;

private:
    /** The fills of the input, the output's outline, the output and the side chain. */
    std::array<juce::Colour, 4> settingsColours() const;
    void paintSpectra (juce::Graphics& g, bool hardware, const std::array<bool, 3>& on,
                       const std::array<juce::Colour, 4>& colours);
    /** Also stores each point's height into ys. */
    void buildPath (juce::Path& path, const std::array<float, qvdsp::analyzer::kPointNum>& dBs,
                    CurveArea area, float floorDB,
                    std::array<float, qvdsp::analyzer::kPointNum>& ys) const;
    /** Notes where one input's spectrum changed (see changedAreas). */
    void markChangedSpectrum (size_t input, const juce::Path& before, const juce::Path& after,
                              CurveArea area, float floorDB);
    /** Turns the noted strips into changedAreas. */
    void addStripAreas (CurveArea area);

    /** The colours of "pre", the post outline and "post", as ARGB. */
    std::array<std::atomic<juce::uint32>, 4> spectrumColours{};
    std::atomic<int> colourVersion{ 0 };

    juce::SpinLock imageLock;
    // Under imageLock: the underlay and what paint copies.
    juce::Image underlay, displayImage;
    float underlayScale = 1.0f, displayScale = 1.0f;
    int underlayVersion = 0;
    std::atomic<bool> hasDisplayImage{ false };

    // Builder thread only: the composed pictures, the shading as last copied from the
    // conflict layer, whether the spectra moved since the last composition, and what the last
    // one changed.
    SpectrumCompositor compositor;
    ConflictShading shading;
    int shadingVersion = -1;
    bool spectraChanged = false;
    std::vector<juce::Rectangle<float>> composedAreas;
    // Builder thread only: the heights of the points of each shown spectrum, and the area and
    // floor they were placed in.
    std::array<std::array<float, qvdsp::analyzer::kPointNum>, 3> shownYs{}, newYs{};
    std::array<bool, 3> shownValid{};
    std::array<std::array<juce::Range<float>, 3>, kStripNum> stripRanges{};
    std::array<size_t, kStripNum> stripRangeNum{};
    CurveArea shownArea;
    float shownFloorDB = 0.0f;
    /** Builder thread: the inputs, geometry and spectra the display paths were last built
        from. */
    std::array<float, 14> builtFrom{};
    std::array<std::array<float, qvdsp::analyzer::kPointNum>, 3> builtDBs{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FFTPanel)
};
} // namespace qvpanel
