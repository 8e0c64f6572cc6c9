// Drawing vocabulary of the product's images: palette, glyphs and helpers shared by every picture.
// Used by the image generator and its test, on one thread.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace ostrivoart
{
/** The palette: the defaults of the UI colour settings and the panel steps between them. */
namespace colours
{
const juce::Colour background{ 20, 16, 9 };
const juce::Colour panel1{ 29, 25, 19 };
const juce::Colour panel2{ 37, 33, 27 };
const juce::Colour panel3{ 47, 43, 38 };
const juce::Colour glow{ 70, 66, 62 };
const juce::Colour text{ 247, 246, 244 };
const juce::Colour tag{ 137, 125, 109 };
const juce::Colour white{ 255, 255, 255 };
const juce::Colour black{ 0, 0, 0 };
} // namespace colours

/** A line drawing on a square grid: stroked lines of one weight and a few filled marks. */
struct Glyph
{
    juce::Path lines;    // stroked with `weight`, round caps and joins
    juce::Path marks;    // filled (dots, small solid shapes)
    float weight = 2.0f; // stroke width in grid units
    float width = 24.0f; // the grid is width x height units
    float height = 24.0f;
};

/** Glyphs on a 24-unit square grid (stroke weight 2), unless said otherwise. */
namespace glyphs
{
Glyph power();
Glyph headphones();
Glyph phase();
Glyph info();
Glyph learn();
Glyph collision();
Glyph boom();
Glyph automatic();
Glyph sideChain();
Glyph cross();
Glyph gear();
Glyph linked();
Glyph unlinked();
Glyph save();
Glyph undo();
Glyph bin();
Glyph arrowLeft();
Glyph arrowRight();
/** The response shape of a filter type, on a 32 x 16 grid: "peak", "lowshelf", "highshelf",
    "lowpass", "highpass", "notch", "bandpass", "tiltshelf". */
Glyph filterShape (const juce::String& type);
} // namespace glyphs

/** Draws a glyph into `area` (keeping its proportions, centred) in one colour; the stroke
    scales with it. */
void drawGlyph (juce::Graphics& g, const Glyph& glyph, juce::Rectangle<float> area,
                juce::Colour colour);

/** The glyph as SVG elements on its own grid, in one colour. */
juce::String glyphToSvgElements (const Glyph& glyph, juce::Colour colour);

/** SVG path data (absolute commands) of a path. */
juce::String pathToSvgData (const juce::Path& path);

/** The outline of a line of text in the product's face, its baseline starting at (x, y). */
juce::Path textPath (const juce::String& text, float height, float x, float y,
                     float tracking = 0.06f);

/** The outline of a line of text centred in `area` (cap height centred vertically). */
juce::Path centredTextPath (const juce::String& text, float height, juce::Rectangle<float> area,
                            float tracking = 0.06f);

/** Installs the product's typeface (Nunito) from the font file; call once before any text. */
bool useTypeface (const juce::File& fontFile);

/** Gaussian blur of a premultiplied image, separable, in place; sigma in pixels per axis. */
void soften (juce::Image& image, float sigmaX, float sigmaY);

} // namespace ostrivoart
