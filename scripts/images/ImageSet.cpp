#include "ImageSet.h"

#include "Art.h"

#include "gui/FilmStrip.h"
#include "gui/ImageResampling.h"

#include <cmath>

namespace ostrivoart
{
namespace
{
using juce::AffineTransform;
using juce::Colour;
using juce::Graphics;
using juce::Image;
using juce::Path;
using juce::Rectangle;
namespace c = colours;

constexpr float kSetPi = juce::MathConstants<float>::pi;

/** Blur that stands in for the area averaging the renderer skips when it shrinks an image by
    `ratio` (image pixels per screen pixel at the editor's design size): without it, edges of
    strongly reduced pictures would step. Nothing down to about a third: the steps are then
    too small to see, and the flat film strips compress far better without it. */
float prefilterSigma (float ratio)
{
    if (ratio < 3.3f)
        return 0.0f;
    return 0.85f * std::sqrt (ratio * ratio / 12.0f - 1.0f / 6.0f);
}

/** A picture of w x h pixels drawn in design units of dw x dh (the size it is shown at in the
    1000 x 700 design), so shapes keep their proportions whatever the stretch. */
template <typename Draw>
Image picture (int w, int h, float dw, float dh, Draw&& draw, bool opaque = false)
{
    Image image (opaque ? Image::RGB : Image::ARGB, w, h, true);
    {
        Graphics g (image);
        g.addTransform (AffineTransform::scale ((float) w / dw, (float) h / dh));
        draw (g);
    }
    return image;
}

Asset png (const juce::String& name, Image image)
{
    return { name, std::move (image), {} };
}

/** A film strip: stored so that the editor decodes only the frames it draws. */
Asset filmStrip (const juce::String& name, Image image, int frames)
{
    return { name, std::move (image), {}, frames };
}

Asset svg (const juce::String& name, const juce::String& body, float w = 24.0f, float h = 24.0f)
{
    juce::String text;
    text << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
         << "\" viewBox=\"0 0 " << w << " " << h << "\">\n"
         << "<rect width=\"" << w << "\" height=\"" << h << "\" fill=\"none\"/>\n"
         << body << "</svg>\n";
    return { name, {}, text };
}

//==============================================================================
// Plates: the shared shape of every button, in design units.

struct PlateStyle
{
    Colour fill, edge, ink;
};

PlateStyle plateStyle (bool on)
{
    if (on)
        return { c::panel3, c::text.withAlpha (0.45f), c::text };
    return { c::panel2, c::glow.withAlpha (0.75f), c::tag };
}

void drawPlate (Graphics& g, Rectangle<float> area, const PlateStyle& style, float radius = 4.0f)
{
    const auto r = area.reduced (0.5f);
    g.setColour (style.fill);
    g.fillRoundedRectangle (r, radius);
    g.setColour (style.edge);
    g.drawRoundedRectangle (r, radius, 1.0f);
}

/** A pill (54 x 23 or 59 x 23 in the design) with a glyph. */
Image pill (int w, int h, float dw, float dh, const Glyph& glyph, bool on)
{
    auto image = picture (
        w, h, dw, dh,
        [&] (Graphics& g)
        {
            const auto style = plateStyle (on);
            drawPlate (g, { 0.0f, 0.0f, dw, dh }, style);
            const float glyphSize = 14.0f;
            drawGlyph (g, glyph,
                       Rectangle<float> (glyphSize, glyphSize).withCentre ({ dw / 2, dh / 2 }),
                       style.ink);
        });
    soften (image, prefilterSigma ((float) w / dw), prefilterSigma ((float) h / dh));
    return image;
}

/** A square button of 22 x 22 in the design, drawn at twice that. */
Image squareButton (const Glyph& glyph, bool on)
{
    return picture (44, 44, 22.0f, 22.0f,
                    [&] (Graphics& g)
                    {
                        const auto style = plateStyle (on);
                        drawPlate (g, { 0.0f, 0.0f, 22.0f, 22.0f }, style);
                        drawGlyph (g, glyph, { 4.0f, 4.0f, 14.0f, 14.0f }, style.ink);
                    });
}

/** A band selector button (40 x 25 in the design); the editor draws the band's filter-type
    icon over it. The eight bands share one look: their colours come from the colour settings. */
Image bandButton (bool active)
{
    return picture (80, 50, 40.0f, 25.0f,
                    [&] (Graphics& g)
                    {
                        drawPlate (g, { 0.0f, 0.0f, 40.0f, 25.0f },
                                   active ? PlateStyle{ c::panel3, c::glow, c::text }
                                          : PlateStyle{ c::panel1, c::panel3, c::tag });
                    });
}

/** The two images of a preset box arrow or action: `pressed` lights the glyph on a plate. */
Image triggerButton (const Glyph& glyph, bool pressed)
{
    return picture (
        44, 44, 22.0f, 22.0f,
        [&] (Graphics& g)
        {
            if (pressed)
            {
                g.setColour (c::panel3);
                g.fillRoundedRectangle (1.0f, 1.0f, 20.0f, 20.0f, 4.0f);
            }
            drawGlyph (g, glyph, { 3.0f, 3.0f, 16.0f, 16.0f }, pressed ? c::text : c::tag);
        });
}

//==============================================================================
// Film strips.

struct KnobGeometry
{
    int frameW, frameH, frames;
    float drawnW, drawnH; // the frame's size on screen in the design
    float cx, cy;         // the knob's centre on screen (the slider's centre)
};

constexpr float kSweepStart = -0.75f * kSetPi;
constexpr float kSweep = 1.5f * kSetPi;

Image knobStrip (const KnobGeometry& k)
{
    const float sx = (float) k.frameW / k.drawnW, sy = (float) k.frameH / k.drawnH;
    const float size = k.drawnW;
    const float arcR = 0.42f * size, bodyR = 0.27f * size;
    const auto toFrame = AffineTransform::scale (sx, sy);

    Path arc;
    arc.addCentredArc (k.cx, k.cy, arcR, arcR, 0.0f, kSweepStart, kSweepStart + kSweep, true);
    Path body;
    body.addEllipse (k.cx - bodyR, k.cy - bodyR, 2 * bodyR, 2 * bodyR);

    Image base (Image::ARGB, k.frameW, k.frameH, true);
    {
        Graphics g (base);
        g.addTransform (toFrame);
        const juce::PathStrokeType line (2.0f, juce::PathStrokeType::curved,
                                         juce::PathStrokeType::rounded);
        g.setColour (c::panel3.brighter (0.15f));
        g.strokePath (arc, line);
        g.setColour (Colour (50, 46, 41));
        g.fillPath (body);
    }

    const float sigma = prefilterSigma (sx);
    Image strip (Image::ARGB, k.frameW, k.frameH * k.frames, true);
    Graphics stripGraphics (strip);
    for (int f = 0; f < k.frames; ++f)
    {
        const float angle = kSweepStart + kSweep * (float) f / (float) (k.frames - 1);
        auto frame = base.createCopy();
        {
            Graphics g (frame);
            g.addTransform (toFrame);
            const juce::PathStrokeType line (2.0f, juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded);
            g.setColour (c::text);
            if (f > 0)
            {
                Path value;
                value.addCentredArc (k.cx, k.cy, arcR, arcR, 0.0f, kSweepStart, angle, true);
                g.strokePath (value, line);
            }
            Path pointer;
            pointer.startNewSubPath (k.cx + 0.3f * bodyR * std::sin (angle),
                                     k.cy - 0.3f * bodyR * std::cos (angle));
            pointer.lineTo (k.cx + 0.85f * bodyR * std::sin (angle),
                            k.cy - 0.85f * bodyR * std::cos (angle));
            g.strokePath (pointer, line);
        }
        soften (frame, sigma, sigma);
        stripGraphics.drawImageAt (frame, 0, f * k.frameH);
    }
    return strip;
}

/** The compact slider's strip. The renderer draws a frame scaled from its slider bounds (see
    the slider's look), so the track is placed where the pointer maps to the value. */
struct SliderGeometry
{
    int frameW, frameH;
    float drawnW, drawnH;          // the frame on screen for the reference widget
    juce::Point<float> start, end; // the thumb's centre at the minimum and the maximum, on screen
};

Image sliderStrip (const SliderGeometry& s)
{
    constexpr int frames = 129;
    const float sx = (float) s.frameW / s.drawnW, sy = (float) s.frameH / s.drawnH;
    const auto toFrame = AffineTransform::scale (sx, sy);
    const juce::PathStrokeType line (2.0f, juce::PathStrokeType::curved,
                                     juce::PathStrokeType::rounded);
    Image strip (Image::ARGB, s.frameW, s.frameH * frames, true);
    Graphics stripGraphics (strip);
    for (int f = 0; f < frames; ++f)
    {
        const float p = (float) f / (float) (frames - 1);
        const auto thumb = s.start + (s.end - s.start) * p;
        const float r = 4.5f;
        Path thumbShape;
        thumbShape.addEllipse (thumb.x - r, thumb.y - r, 2 * r, 2 * r);

        Image frame (Image::ARGB, s.frameW, s.frameH, true);
        {
            Graphics g (frame);
            g.addTransform (toFrame);
            Path track;
            track.startNewSubPath (s.start);
            track.lineTo (s.end);
            g.setColour (c::panel3.brighter (0.15f));
            g.strokePath (track, line);
            if (f > 0)
            {
                Path value;
                value.startNewSubPath (s.start);
                value.lineTo (thumb);
                g.setColour (c::text.withAlpha (0.85f));
                g.strokePath (value, line);
            }
        }
        {
            Graphics g (frame);
            g.addTransform (toFrame);
            g.setColour (c::glow);
            g.fillPath (thumbShape);
            g.setColour (c::text);
            g.fillEllipse (thumb.x - 1.5f, thumb.y - 1.5f, 3.0f, 3.0f);
        }
        soften (frame, prefilterSigma (sx), prefilterSigma (sy));
        stripGraphics.drawImageAt (frame, 0, f * s.frameH);
    }
    return strip;
}

//==============================================================================
// Panels and backgrounds.

/** A flat panel stretched by the code to any box: fill, and an edge wide enough to survive
    the stretch. */
Image stretchPanel (int w, int h, Colour fill, Colour edge, float radius, float edgeWidth,
                    float softness)
{
    auto image =
        picture (w, h, (float) w, (float) h,
                 [&] (Graphics& g)
                 {
                     const auto r =
                         Rectangle<float> ((float) w, (float) h).reduced (0.5f * edgeWidth);
                     g.setColour (fill);
                     g.fillRoundedRectangle (r, radius);
                     g.setColour (edge);
                     g.drawRoundedRectangle (r, radius, edgeWidth);
                 });
    soften (image, softness, softness);
    return image;
}

void fillCard (Graphics& g, Rectangle<float> r, Colour fill = c::panel1)
{
    g.setColour (fill);
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (c::panel3);
    g.drawRoundedRectangle (r.reduced (0.5f), 4.0f, 1.0f);
}

/** A large picture as the editor shows it in a 1000 x 700 window: written to a PNG, read back and
    resampled to the design size once. */
Image designSize (const Image& large)
{
    juce::MemoryOutputStream bytes;
    juce::PNGImageFormat().writeImageToStream (large, bytes);
    return qvgui::rescaledImage (
        juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getDataSize()), 1000, 700);
}

/** The editor's background at twice the 1000 x 700 design; `dynamics` draws the dynamics
    section's card (the selected band's dynamics controls sit on it). */
Image mainBackground (bool dynamics)
{
    return picture (
        2000, 1400, 1000.0f, 700.0f,
        [&] (Graphics& g)
        {
            g.fillAll (c::background);
            // header: the preset box's field
            fillCard (g, { 268.0f, 15.0f, 466.0f, 31.0f }, c::panel2);
            // the curve display: a well a step darker than the page
            const Rectangle<float> curve (42.0f, 64.0f, 860.0f, 440.0f);
            g.setColour (Colour (13, 10, 5));
            g.fillRoundedRectangle (curve.expanded (2.0f), 4.0f);
            g.setColour (c::panel3);
            g.drawRoundedRectangle (curve.expanded (2.0f).reduced (0.5f), 4.0f, 1.0f);
            // the scale beside it
            g.setColour (Colour (25, 21, 15));
            g.fillRoundedRectangle (904.0f, 62.0f, 61.0f, 444.0f, 4.0f);
            // the selected band's filter section, the dynamics section, the global section
            fillCard (g, { 30.0f, 508.0f, 382.0f, 156.0f });
            if (dynamics)
            {
                fillCard (g, { 419.0f, 508.0f, 382.0f, 156.0f });
            }
            fillCard (g, { 808.0f, 508.0f, 168.0f, 156.0f });
            // the global dynamics settings under them
            fillCard (g, { 419.0f, 668.0f, 557.0f, 29.0f }, c::panel1);
            g.setColour (c::panel3);
            g.fillRect (619.5f, 673.0f, 1.0f, 19.0f);
        },
        true);
}

Image productLogo()
{
    // drawn at 30 % of its size, centred over the scale beside the curve display
    auto image = picture (
        330, 90, 330.0f, 90.0f,
        [] (Graphics& g)
        {
            g.setColour (c::text);
            g.fillPath (centredTextPath ("Ostrivo", 78.0f, { 0.0f, 0.0f, 330.0f, 90.0f }, 0.02f));
        });
    soften (image, prefilterSigma (1.0f / 0.3f), prefilterSigma (1.0f / 0.3f));
    return image;
}

Image makerLogo()
{
    // drawn at 5 % of its size from 13 design pixels above the top edge; the name sits in the
    // visible part, centred over the product logo
    auto image = picture (1340, 700, 1340.0f, 700.0f,
                          [] (Graphics& g)
                          {
                              g.setColour (c::text);
                              g.fillPath (centredTextPath (
                                  "TESSMAR", 250.0f, { 0.0f, 330.0f, 1340.0f, 260.0f }, 0.25f));
                          });
    soften (image, prefilterSigma (20.0f), prefilterSigma (20.0f));
    return image;
}

Image credits()
{
    return picture (
        1000, 600, 500.0f, 300.0f,
        [] (Graphics& g)
        {
            g.fillAll (c::background);
            fillCard (g, { 12.0f, 12.0f, 476.0f, 276.0f });
            g.setColour (c::text);
            g.fillPath (centredTextPath ("Ostrivo", 44.0f, { 0.0f, 40.0f, 500.0f, 60.0f }, 0.02f));
            auto line = [&] (const juce::String& text, float y, float h, Colour colour)
            {
                g.setColour (colour);
                g.fillPath (centredTextPath (text, h, { 0.0f, y, 500.0f, h }, 0.02f));
            };
            line ("Eight-band dynamic equalizer", 112.0f, 15.0f, c::tag);
            line ("Version 1.0.3  by Tessmar", 134.0f, 15.0f, c::tag);
            g.setColour (c::panel3);
            g.fillRect (150.0f, 172.0f, 200.0f, 1.0f);
            line ("Built with JUCE and FFTW", 192.0f, 13.0f, c::text.withAlpha (0.8f));
            line ("Typeface Nunito, SIL Open Font License", 212.0f, 13.0f,
                  c::text.withAlpha (0.8f));
            line ("Licensed under the GNU General Public License v3", 244.0f, 12.0f, c::tag);
        });
}

Image buttonPopUpBackground()
{
    // shown at half size (296 x 106) with 75 % opacity beside a band's handle
    return picture (592, 212, 296.0f, 106.0f,
                    [] (Graphics& g)
                    {
                        const Rectangle<float> r (0.0f, 0.0f, 296.0f, 106.0f);
                        g.setColour (c::panel1.withAlpha (0.96f));
                        g.fillRoundedRectangle (r, 4.0f);
                        g.setColour (c::glow);
                        g.drawRoundedRectangle (r.reduced (0.5f), 4.0f, 1.0f);
                        for (int row = 0; row < 3; ++row)
                        {
                            const float y = 12.0f + 30.0f * (float) row;
                            g.setColour (c::panel2);
                            g.fillRoundedRectangle (100.0f, y, 70.0f, 20.0f, 4.0f);
                            g.fillRoundedRectangle (199.0f, y, 74.0f, 20.0f, 4.0f);
                        }
                        g.setColour (c::panel3);
                        g.fillRect (46.5f, 12.0f, 1.0f, 80.0f);
                    });
}

Image verticalMarkers()
{
    // ticks beside a vertical compact slider (44 x 127 in the design), drawn at twice that
    return picture (88, 254, 44.0f, 127.0f,
                    [] (Graphics& g)
                    {
                        for (int i = 0; i <= 10; ++i)
                        {
                            const float y = 22.0f + 86.0f * (float) i / 10.0f;
                            const bool major = i % 5 == 0;
                            g.setColour (major ? c::tag : c::tag.withAlpha (0.5f));
                            g.fillRect (major ? 4.0f : 7.0f, y - 0.5f, major ? 8.0f : 5.0f, 1.0f);
                        }
                    });
}

Image wideSeparator()
{
    // a hairline across a control section (370 design pixels wide), fading at its ends
    return picture (740, 4, 370.0f, 2.0f,
                    [] (Graphics& g)
                    {
                        juce::ColourGradient fade (c::glow.withAlpha (0.0f), 0.0f, 0.0f,
                                                   c::glow.withAlpha (0.0f), 370.0f, 0.0f, false);
                        fade.addColour (0.15, c::glow);
                        fade.addColour (0.85, c::glow);
                        g.setGradientFill (fade);
                        g.fillRect (0.0f, 0.5f, 370.0f, 1.0f);
                    });
}

//==============================================================================
// SVG drawings.

Asset iconSvg (const juce::String& name, const Glyph& glyph, Colour colour)
{
    return svg (name, glyphToSvgElements (glyph, colour), glyph.width, glyph.height);
}

/** The side-chain switch: a pill like the PNG pills beside it (59 x 23 in the design). */
Asset sideChainPill (const juce::String& name, bool on)
{
    const auto style = plateStyle (on);
    const float w = 59.0f, h = 23.0f, radius = 4.0f;
    juce::String body;
    body << "<rect x=\"0.5\" y=\"0.5\" width=\"" << (w - 1) << "\" height=\"" << (h - 1)
         << "\" rx=\"" << radius << "\" fill=\"#" << style.fill.toDisplayString (false)
         << "\" stroke=\"#" << style.edge.toDisplayString (false) << "\" stroke-opacity=\""
         << juce::String (style.edge.getFloatAlpha(), 2) << "\" stroke-width=\"1\"/>\n";
    auto glyph = glyphs::sideChain();
    const float glyphSize = 14.0f;
    glyph.lines.applyTransform (AffineTransform::scale (glyphSize / 24.0f)
                                    .translated (0.5f * (w - glyphSize), 0.5f * (h - glyphSize)));
    glyph.marks.applyTransform (AffineTransform::scale (glyphSize / 24.0f)
                                    .translated (0.5f * (w - glyphSize), 0.5f * (h - glyphSize)));
    glyph.weight *= glyphSize / 24.0f;
    body << glyphToSvgElements (glyph, style.ink);
    return svg (name, body, w, h);
}

//==============================================================================

void addPill (std::vector<AssetRecipe>& r, const juce::String& name, int w, int h, float dw,
              float dh, Glyph (*glyph)(), bool on)
{
    r.push_back ({ name, [=] { return png (name, pill (w, h, dw, dh, glyph(), on)); } });
}

void addSquare (std::vector<AssetRecipe>& r, const juce::String& name, Glyph (*glyph)(), bool on)
{
    r.push_back ({ name, [=] { return png (name, squareButton (glyph(), on)); } });
}
} // namespace

std::vector<AssetRecipe> imageRecipes (const juce::File& fontFile)
{
    useTypeface (fontFile);
    std::vector<AssetRecipe> r;

    // The widget library: toggle pairs
    addPill (r, "auto_off.png", 108, 46, 54, 23, glyphs::automatic, false);
    addPill (r, "auto_on.png", 108, 46, 54, 23, glyphs::automatic, true);
    addPill (r, "boom_off.png", 108, 46, 54, 23, glyphs::boom, false);
    addPill (r, "boom_on.png", 108, 46, 54, 23, glyphs::boom, true);
    addPill (r, "collison_off.png", 118, 46, 59, 23, glyphs::collision, false);
    addPill (r, "collison_on.png", 118, 46, 59, 23, glyphs::collision, true);
    for (int band = 1; band <= 8; ++band)
    {
        const auto on = "filter_button_" + juce::String (band) + ".png";
        const auto off = "filter_button_" + juce::String (band) + "_off.png";
        r.push_back ({ on, [=] { return png (on, bandButton (true)); } });
        r.push_back ({ off, [=] { return png (off, bandButton (false)); } });
    }
    addSquare (r, "filter_power_off.png", glyphs::power, false);
    for (int band = 1; band <= 8; ++band)
        addSquare (r, "filter_power_on_" + juce::String (band) + ".png", glyphs::power, true);
    addSquare (r, "info_off.png", glyphs::info, false);
    addSquare (r, "info_on.png", glyphs::info, true);
    addSquare (r, "learn_off.png", glyphs::learn, false);
    addSquare (r, "learn_on.png", glyphs::learn, true);
    addSquare (r, "phase_off.png", glyphs::phase, false);
    addSquare (r, "phase_on.png", glyphs::phase, true);
    addSquare (r, "power_off.png", glyphs::power, false);
    addSquare (r, "power_on.png", glyphs::power, true);
    addPill (r, "power_off_wide.png", 150, 62, 54, 23, glyphs::power, false);
    addPill (r, "power_on_wide.png", 300, 124, 54, 23, glyphs::power, true);
    addSquare (r, "solo off.png", glyphs::headphones, false);
    addSquare (r, "solo on.png", glyphs::headphones, true);
    for (int band = 1; band <= 8; ++band)
        addSquare (r, "solo_on_" + juce::String (band) + ".png", glyphs::headphones, true);

    // The widget library: SVG pairs
    r.push_back (
        { "band mode.svg", [] { return iconSvg ("band mode.svg", glyphs::linked(), c::text); } });
    r.push_back (
        { "free mode.svg", [] { return iconSvg ("free mode.svg", glyphs::unlinked(), c::tag); } });
    r.push_back (
        { "close on.svg", [] { return iconSvg ("close on.svg", glyphs::cross(), c::text); } });
    r.push_back ({ "ext off.svg", [] { return sideChainPill ("ext off.svg", false); } });
    r.push_back ({ "ext on.svg", [] { return sideChainPill ("ext on.svg", true); } });
    r.push_back (
        { "settings.svg", [] { return iconSvg ("settings.svg", glyphs::gear(), c::tag); } });

    // The widget library: knobs, sliders, boxes, labels, panels
    r.push_back ({ "knob_big_scaled.png", []
                   {
                       return filmStrip ("knob_big_scaled.png",
                                         knobStrip ({ 140, 152, 257, 73.0f, 73.0f, 36.5f, 36.5f }),
                                         257);
                   } });
    r.push_back ({ "knob_middle.png", []
                   {
                       return filmStrip ("knob_middle.png",
                                         knobStrip ({ 214, 246, 129, 67.0f, 73.0f, 33.5f, 33.5f }),
                                         129);
                   } });
    r.push_back ({ "knob_small.png", []
                   {
                       return filmStrip ("knob_small.png",
                                         knobStrip ({ 150, 186, 129, 76.0f, 93.0f, 38.0f, 44.5f }),
                                         129);
                   } });
    r.push_back ({ "knob_label.png", []
                   {
                       return png ("knob_label.png",
                                   stretchPanel (146, 40, c::panel2, c::panel3, 8.0f, 2.0f, 0.0f));
                   } });
    // The slider look draws a frame over the slider bounds (16 pixels cut on the left, 15 on the
    // right), scaled by 1.25 and moved 16 pixels left. In the editor's 191 x 25 sliders (the
    // slider part 131 x 25) the frame thus spans 125 x 26.25 pixels from x = 4, and the pointer
    // position of value p, 16 + 100 p, falls at 12 + 100 p in the frame. The vertical strip is
    // laid out the same way for a 44 x 147 slider (scale 1.5, moved 33 left and 32 up).
    r.push_back (
        { "slider_hor.png", []
          {
              return filmStrip (
                  "slider_hor.png",
                  sliderStrip ({ 482, 98, 125.0f, 26.25f, { 12.0f, 9.1f }, { 112.0f, 9.1f } }),
                  129);
          } });
    r.push_back (
        { "slider_ver.png", []
          {
              return filmStrip (
                  "slider_ver.png",
                  sliderStrip ({ 86, 556, 21.0f, 129.0f, { 10.5f, 108.0f }, { 10.5f, 22.0f } }),
                  129);
          } });
    r.push_back ({ "combo bg.png", [] {
                      return png ("combo bg.png",
                                  stretchPanel (160, 40, c::panel2, c::panel3, 8.0f, 2.0f, 0.0f));
                  } });
    r.push_back ({ "popup background.png", []
                   {
                       return png ("popup background.png",
                                   stretchPanel (320, 480, c::panel2, c::glow, 12.0f, 6.0f, 1.5f));
                   } });
    r.push_back ({ "contol panel background.png", []
                   {
                       return png ("contol panel background.png",
                                   stretchPanel (740, 270, c::panel1.withAlpha (0.94f), c::glow,
                                                 12.0f, 6.0f, 1.5f));
                   } });

    // The band panels
    r.push_back ({ "LR BG.png", [] {
                      return png ("LR BG.png",
                                  stretchPanel (98, 48, c::panel2, c::panel3, 8.0f, 2.0f, 0.0f));
                  } });
    r.push_back ({ "wideSep.png", [] { return png ("wideSep.png", wideSeparator()); } });
    r.push_back ({ "xmark.svg", [] { return iconSvg ("xmark.svg", glyphs::cross(), c::black); } });
    r.push_back ({ "button_popup_background.png",
                   [] { return png ("button_popup_background.png", buttonPopUpBackground()); } });
    r.push_back ({ "fad-powerswitch.svg",
                   [] { return iconSvg ("fad-powerswitch.svg", glyphs::power(), c::text); } });
    r.push_back (
        { "fad-solo.svg", [] { return iconSvg ("fad-solo.svg", glyphs::headphones(), c::text); } });
    for (const char* type : { "peak", "lowshelf", "highshelf", "lowpass", "highpass", "notch",
                              "bandpass", "tiltshelf" })
    {
        const juce::String name = juce::String (type) + ".svg";
        r.push_back ({ name, [=] { return iconSvg (name, glyphs::filterShape (type), c::tag); } });
    }

    // The editor shell
    r.push_back ({ "Ostrivo.png", [] { return png ("Ostrivo.png", productLogo()); } });
    r.push_back ({ "TessMar_White.png", [] { return png ("TessMar_White.png", makerLogo()); } });
    r.push_back (
        { "background.png", [] { return png ("background.png", mainBackground (true)); } });
    r.push_back ({ "no_dynamic_background.png",
                   [] { return png ("no_dynamic_background.png", mainBackground (false)); } });
    // The same at the design size, as the editor resamples the large ones (decoded from their
    // files) for a 1000 x 700 window: what a window with no more physical pixels decodes instead.
    r.push_back ({ "background_small.png", []
                   { return png ("background_small.png", designSize (mainBackground (true))); } });
    r.push_back ({ "no_dynamic_background_small.png", [] {
                      return png ("no_dynamic_background_small.png",
                                  designSize (mainBackground (false)));
                  } });
    r.push_back ({ "preset_bg.png", []
                   {
                       return png ("preset_bg.png",
                                   stretchPanel (925, 57, c::panel2, c::panel3, 8.0f, 2.0f, 0.0f));
                   } });
    r.push_back ({ "vertical slider markers.png",
                   [] { return png ("vertical slider markers.png", verticalMarkers()); } });
    r.push_back ({ "credits.png", [] { return png ("credits.png", credits()); } });
    r.push_back ({ "loop-left-line.svg",
                   [] { return iconSvg ("loop-left-line.svg", glyphs::undo(), c::black); } });
    r.push_back (
        { "save-line.svg", [] { return iconSvg ("save-line.svg", glyphs::save(), c::black); } });
    const std::pair<const char*, Glyph (*)()> triggers[] = { { "del", glyphs::bin },
                                                             { "next", glyphs::arrowRight },
                                                             { "prev", glyphs::arrowLeft },
                                                             { "save", glyphs::save } };
    for (const auto& [kind, glyph] : triggers)
        for (const bool pressed : { false, true })
        {
            const auto name = juce::String (kind) + (pressed ? "_on.png" : "_off.png");
            r.push_back ({ name, [=] { return png (name, triggerButton (glyph(), pressed)); } });
        }
    for (const char* type : { "peak", "lowshelf", "highshelf", "lowpass", "highpass" })
    {
        const juce::String name = juce::String (type) + "_white.svg";
        r.push_back (
            { name, [=] { return iconSvg (name, glyphs::filterShape (type), c::white); } });
    }

    // The preset dialogs
    r.push_back ({ "preset popup background.png", []
                   {
                       return png (
                           "preset popup background.png",
                           picture (700, 420, 350.0f, 210.0f,
                                    [] (Graphics& g) {
                                        fillCard (g, { 0.0f, 0.0f, 350.0f, 210.0f }, c::panel1);
                                    }));
                   } });
    r.push_back ({ "preset popup button background.png", []
                   {
                       return png ("preset popup button background.png",
                                   picture (200, 56, 100.0f, 28.0f,
                                            [] (Graphics& g) {
                                                drawPlate (g, { 0.0f, 0.0f, 100.0f, 28.0f },
                                                           { c::panel3, c::glow, c::text });
                                            }));
                   } });
    return r;
}

juce::Result writeAsset (const Asset& asset, const juce::File& folder)
{
    const auto file = folder.getChildFile (asset.fileName);
    if (asset.fileName.endsWith (".svg"))
    {
        if (!file.replaceWithText (asset.svg, false, false, "\n"))
            return juce::Result::fail ("cannot write " + file.getFullPathName());
        return juce::Result::ok();
    }
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (asset.frames > 1)
    {
        const auto bytes = qvgui::FilmStrip::encodePng (asset.picture, asset.frames);
        if (!out.openedOk() || bytes.isEmpty() || !out.write (bytes.getData(), bytes.getSize()))
            return juce::Result::fail ("cannot write " + file.getFullPathName());
        return juce::Result::ok();
    }
    juce::PNGImageFormat format;
    if (!out.openedOk() || !format.writeImageToStream (asset.picture, out))
        return juce::Result::fail ("cannot write " + file.getFullPathName());
    return juce::Result::ok();
}
} // namespace ostrivoart
