// The spectrum layer's composed picture: an opaque image at physical pixel size of what lies
// under the layer (the underlay), the spectra filled over it as the software renderer fills them
// and the conflict shading over those. Each composition redraws only the pixels whose coverage by
// a spectrum or whose column's shading changed since the image it draws into was composed; the
// images alternate, so the one returned last can be shown while the next is composed.
//
// A plain class: one thread uses an instance (the curve builder, through the spectrum layer);
// tests drive it without a display.
#pragma once

#include "panel/curve/ConflictPanel.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace qvpanel
{
class SpectrumCompositor
{
public:
    /** What a picture is composed from besides the spectra's paths and the shading: a change of
        any of it recomposes every pixel. */
    struct Source
    {
        /** The underlay's and the colours' versions (the caller counts them). */
        int underlayVersion = -1, colourVersion = -1;
        /** Which of pre, post and side are shown. */
        std::array<bool, 3> on{};
        /** The post outline is stroked here at the image's scale (as a renderer that strokes
            at paint time does) rather than taken as an outline made by the caller. */
        bool hardware = false;
        bool operator== (const Source&) const = default;
    };

    /** The spectra, in layer coordinates, and their colours. */
    struct Spectra
    {
        const juce::Path& pre;
        const juce::Path& post;
        /** The post outline made by the caller (used unless the source is hardware). */
        const juce::Path& postOutline;
        const juce::Path& side;
        float outlineThickness = 1.0f;
        /** The fills in paint order: pre, the post outline, post, side. */
        std::array<juce::PixelARGB, 4> fills;
        /** Where the spectra moved since the last composition (movedNum areas in layer
            coordinates: every pixel whose coverage may differ lies in a row they touch), or
            none: then every pixel's coverage is compared. */
        const juce::Rectangle<float>* moved = nullptr;
        size_t movedNum = 0;
    };

    /** Composes a picture from underlay (an RGB image of the layer at scale physical pixels per
        pixel), when source differs from the last picture's, or spectraMoved or shadingChanged;
        returns it, or an invalid image when nothing changed (or the underlay is not RGB). Adds
        to changedAreas, in layer coordinates, what differs from the picture returned before:
        all of the layer for a new source, else the columns whose shading changed (where the
        spectra moved, the caller knows from their paths). */
    juce::Image compose (const juce::Image& underlay, float scale, const Source& source,
                         const Spectra& spectra, const ConflictShading& shading, bool spectraMoved,
                         bool shadingChanged, std::vector<juce::Rectangle<float>>& changedAreas);

    /** The picture returned last was not shown: the next composition redoes every pixel. */
    void discardLast();

private:
    /** A composed image, what it was composed from, the shading colour of each of its columns
        and the composition that made it. */
    struct Composition
    {
        juce::Image image;
        std::vector<juce::PixelARGB> shade;
        Source from;
        juce::int64 pass = -10;
    };

    /** The coverage of the four spectrum fills over an image of width by height pixels at
        scale, as the renderer fills them. */
    void computeCoverage (std::vector<juce::uint8>& coverage, int width, int height, float scale,
                          const Source& source, const Spectra& spectra);
    /** The post outline as the renderer strokes it at paint time (hardware) or the caller's. */
    const juce::Path& outlineFor (const Source& source, const Spectra& spectra, float scale);
    /** Where the spectra moved: recomputes the coverage in the rows the areas touch, and where
        a chunk of a row differs from the last, stores it, marks the chunk in changedNow and
        blends its pixels from the underlay into the unshaded image. */
    void recoverMoved (const juce::Image& underlay, float scale, const Source& source,
                       const Spectra& spectra);
    /** The shading colour of each column of an image of width pixels. */
    void computeShade (std::vector<juce::PixelARGB>& shade, const ConflictShading& shading,
                       int width, float scale, float height);

    // The spectra over the underlay without the shading, the two images to show (the one not
    // returned last is composed next), the coverage of the four spectrum fills (pre, post
    // outline, post, side: a plane of bytes each, in paint order) at this composition and the
    // last, which chunks of rows changed coverage at this composition and the last, and the
    // shading colour of each column at this composition.
    Composition unshaded;
    std::array<Composition, 2> compositions;
    size_t workComposition = 0;
    juce::int64 passNumber = 0;
    std::vector<juce::uint8> coverageNow, lastCoverage, areaCoverage;
    std::vector<juce::uint8> changedNow, changedBefore, shadeChunks;
    std::vector<juce::PixelARGB> shadeNow;
    std::vector<juce::uint8> shadeAdd;
    std::vector<juce::uint16> shadeKeep;
    juce::Image shadeRow;
    juce::Path strokeForHardware;
    Source composedFrom;
    bool composedOnce = false;
    bool shadeNowValid = false;
};
} // namespace qvpanel
