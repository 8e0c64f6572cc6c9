/*
 * Builds small line icons and filter-shape symbols as JUCE paths, draws them into a Graphics
 * context or writes them as SVG path elements, turns text into outlines with a font loaded from a
 * file, and blurs images. Each glyph holds two paths: lines, stroked at the glyph's weight with
 * round caps and joins, and marks, filled. drawGlyph scales both into an area, while
 * glyphToSvgElements writes both through pathToSvgData, which formats every coordinate with
 * number(). textPath and centredTextPath build their font from the typeface that useTypeface
 * stores, which holds null until a call succeeds. soften is a separable Gaussian blur: a pass
 * along each row, then along each column, one byte channel at a time.
 */
#include "Art.h"

#include <cmath>

namespace ostrivoart
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// The typeface sits in a function-local static, made on first use; useTypeface replaces it and the
// text functions read it.
juce::Typeface::Ptr& typeface()
{
    static juce::Typeface::Ptr face;
    return face;
}

/** A point on a circle, angle clockwise from 12 o'clock. */
juce::Point<float> onCircle (float cx, float cy, float r, float angle)
{
    // Screen y grows downward, so angle 0 gives (cx, cy - r), straight up, and pi/2 gives (cx + r,
    // cy).
    return { cx + r * std::sin (angle), cy - r * std::cos (angle) };
}

/** Two short strokes of an open arrow head at `tip`, pointing along `direction`. */
void addArrowHead (juce::Path& p, juce::Point<float> tip, juce::Point<float> direction, float size)
{
    // Normalising makes size the stroke length whatever direction's length; n is d turned a
    // quarter turn. Example: tip (12, 4.5), direction (0, -1), size 4.5 give strokes from (16.5,
    // 9) to the tip and on to (7.5, 9).
    const auto d = direction / direction.getDistanceFromOrigin();
    const juce::Point<float> n{ -d.y, d.x };
    p.startNewSubPath (tip - d * size + n * size);
    p.lineTo (tip);
    p.lineTo (tip - d * size - n * size);
}

juce::Path svgLike (std::initializer_list<std::initializer_list<float>> segments)
{
    // Each segment: 2 numbers = move (first) or line, 6 numbers = cubic.
    juce::Path p;
    // Only the first segment starts a subpath. A segment that is neither 2 nor 6 numbers adds
    // nothing but still clears first.
    bool first = true;
    for (const auto& s : segments)
    {
        const auto* v = s.begin();
        if (s.size() == 2)
        {
            if (first)
                p.startNewSubPath (v[0], v[1]);
            else
                p.lineTo (v[0], v[1]);
        }
        else if (s.size() == 6)
            p.cubicTo (v[0], v[1], v[2], v[3], v[4], v[5]);
        first = false;
    }
    return p;
}

juce::String number (float v)
{
    // Rounds to two decimals, then drops trailing zeros and a bare point, but only when there is a
    // point, so 100 stays "100". Example: 2.0 gives "2.00", then "2.", then "2"; 1.5 gives "1.5".
    // A trimmed "-0" becomes "0".
    auto s = juce::String (std::round (v * 100.0f) / 100.0f, 2);
    if (s.contains ("."))
        s = s.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return s == "-0" ? juce::String ("0") : s;
}

juce::String hex (juce::Colour c)
{
    // toDisplayString (false) leaves out alpha, so this gives "#" and six hex digits.
    return "#" + c.toDisplayString (false);
}

void blurLine (float* line, int n, int stride, const std::vector<float>& kernel, float* scratch)
{
    // The kernel is taken as 2r + 1 taps. A one-tap kernel gives r = 0 and only scales each sample
    // by k[0].
    const int r = (int) kernel.size() / 2;
    const float* k = kernel.data();
    // The samples, stride apart, are copied out first so that results written back into line never
    // feed later sums; scratch must hold n floats.
    for (int i = 0; i < n; ++i)
        scratch[i] = line[i * stride];
    for (int i = 0; i < n; ++i)
    {
        float sum = 0.0f;
        // Away from the ends the window lies wholly inside the line; within r of either end,
        // indices are clamped, so the edge sample is repeated.
        if (i >= r && i + r < n)
        {
            const float* s = scratch + i - r;
            for (int j = 0; j <= 2 * r; ++j)
                sum += k[j] * s[j];
        }
        else
        {
            for (int j = -r; j <= r; ++j)
                sum += k[j + r] * scratch[juce::jlimit (0, n - 1, i + j)];
        }
        line[i * stride] = sum;
    }
}

std::vector<float> gaussian (float sigma)
{
    // Radius is ceil (3 sigma) and at least 1, with weights exp (-i² / 2σ²) scaled to sum to 1.
    // Example: sigma 1 gives r = 3 and 7 taps; sigma 0.2 gives r = 1 and 3 taps.
    const int r = juce::jmax (1, (int) std::ceil (3.0f * sigma));
    std::vector<float> k ((size_t) (2 * r + 1));
    float sum = 0.0f;
    for (int i = -r; i <= r; ++i)
        sum += k[(size_t) (i + r)] = std::exp (-(float) (i * i) / (2.0f * sigma * sigma));
    for (auto& v : k)
        v /= sum;
    return k;
}
} // namespace

namespace glyphs
{
Glyph power()
{
    Glyph g;
    // Arc angles run clockwise from 12 o'clock, so this ring leaves a 1.5-radian gap centred at
    // the top, where the stem stands.
    g.lines.addCentredArc (12.0f, 13.0f, 7.5f, 7.5f, 0.0f, 0.75f, 2.0f * pi - 0.75f, true);
    g.lines.startNewSubPath (12.0f, 3.5f);
    g.lines.lineTo (12.0f, 11.5f);
    return g;
}

Glyph headphones()
{
    Glyph g;
    g.lines.startNewSubPath (4.5f, 16.0f);
    g.lines.lineTo (4.5f, 13.0f);
    // The arc goes over the top from 9 o'clock (4.5, 13) to 3 o'clock (19.5, 13). Since it does
    // not start a new subpath, it continues the line drawn up from (4.5, 16).
    g.lines.addCentredArc (12.0f, 13.0f, 7.5f, 7.5f, 0.0f, -0.5f * pi, 0.5f * pi, false);
    g.lines.lineTo (19.5f, 16.0f);
    g.marks.addRoundedRectangle (3.0f, 13.5f, 5.0f, 7.0f, 1.5f);
    g.marks.addRoundedRectangle (16.0f, 13.5f, 5.0f, 7.0f, 1.5f);
    return g;
}

Glyph phase()
{
    Glyph g;
    g.lines.addEllipse (5.5f, 5.5f, 13.0f, 13.0f);
    g.lines.startNewSubPath (4.5f, 19.5f);
    g.lines.lineTo (19.5f, 4.5f);
    return g;
}

Glyph info()
{
    Glyph g;
    g.lines.addEllipse (3.0f, 3.0f, 18.0f, 18.0f);
    g.lines.startNewSubPath (12.0f, 11.0f);
    g.lines.lineTo (12.0f, 16.5f);
    g.marks.addEllipse (10.7f, 6.4f, 2.6f, 2.6f);
    return g;
}

Glyph learn()
{
    Glyph g;
    g.lines.addEllipse (3.0f, 3.0f, 18.0f, 18.0f);
    for (int i = 0; i < 5; ++i)
    {
        // Five dots on radius 5, at angles from -pi/2 to pi/2 in quarter-pi steps: i = 0 lands at
        // (7, 12.5) and i = 2 at (12, 7.5).
        const auto c = onCircle (12.0f, 12.5f, 5.0f, (-0.5f + 0.25f * (float) i) * pi);
        g.marks.addEllipse (c.x - 1.2f, c.y - 1.2f, 2.4f, 2.4f);
    }
    g.marks.addRectangle (10.8f, 17.0f, 2.4f, 2.4f);
    return g;
}

Glyph collision()
{
    Glyph g;
    g.lines.addEllipse (3.0f, 6.0f, 12.0f, 12.0f);
    g.lines.addEllipse (9.0f, 6.0f, 12.0f, 12.0f);
    return g;
}

Glyph boom()
{
    Glyph g;
    g.lines.startNewSubPath (5.0f, 19.5f);
    g.lines.lineTo (19.0f, 19.5f);
    g.lines.startNewSubPath (12.0f, 15.5f);
    g.lines.lineTo (12.0f, 4.5f);
    addArrowHead (g.lines, { 12.0f, 4.5f }, { 0.0f, -1.0f }, 4.5f);
    return g;
}

Glyph automatic()
{
    Glyph g;
    const float a0 = 0.35f * pi, a1 = 1.85f * pi;
    g.lines.addCentredArc (12.0f, 12.0f, 7.5f, 7.5f, 0.0f, a0, a1, true);
    const auto tip = onCircle (12.0f, 12.0f, 7.5f, a1);
    // (cos a, sin a) is the derivative of onCircle's point, so the head points along the clockwise
    // arc's travel at its end.
    addArrowHead (g.lines, tip, { std::cos (a1), std::sin (a1) }, 3.5f);
    g.marks.addEllipse (10.6f, 10.6f, 2.8f, 2.8f);
    return g;
}

Glyph sideChain()
{
    Glyph g; // a key: the side-chain "key" input
    g.lines.addEllipse (3.5f, 8.0f, 8.0f, 8.0f);
    g.lines.startNewSubPath (11.5f, 12.0f);
    g.lines.lineTo (20.5f, 12.0f);
    g.lines.lineTo (20.5f, 15.5f);
    g.lines.startNewSubPath (16.5f, 12.0f);
    g.lines.lineTo (16.5f, 15.0f);
    return g;
}

Glyph cross()
{
    Glyph g;
    g.lines.startNewSubPath (6.0f, 6.0f);
    g.lines.lineTo (18.0f, 18.0f);
    g.lines.startNewSubPath (18.0f, 6.0f);
    g.lines.lineTo (6.0f, 18.0f);
    return g;
}

Glyph gear()
{
    Glyph g;
    constexpr int teeth = 8;
    for (int i = 0; i < teeth; ++i)
    {
        // Each tooth is centred at c, and step is half the 2pi/8 pitch. The tooth's base on radius
        // 7 spans ±0.55 step and its top on 9.5 spans ±0.32 step, so teeth narrow outward.
        // Straight lines join one tooth's p3 to the next tooth's p0, and closeSubPath joins the
        // last tooth back to the first.
        const float c = 2.0f * pi * (float) i / teeth;
        const float step = pi / teeth;
        const auto p0 = onCircle (12.0f, 12.0f, 7.0f, c - 0.55f * step);
        const auto p1 = onCircle (12.0f, 12.0f, 9.5f, c - 0.32f * step);
        const auto p2 = onCircle (12.0f, 12.0f, 9.5f, c + 0.32f * step);
        const auto p3 = onCircle (12.0f, 12.0f, 7.0f, c + 0.55f * step);
        if (i == 0)
            g.lines.startNewSubPath (p0);
        else
            g.lines.lineTo (p0);
        g.lines.lineTo (p1);
        g.lines.lineTo (p2);
        g.lines.lineTo (p3);
    }
    g.lines.closeSubPath();
    g.lines.addEllipse (9.0f, 9.0f, 6.0f, 6.0f);
    return g;
}

Glyph linked()
{
    Glyph g;
    g.lines.addRoundedRectangle (2.5f, 8.5f, 11.0f, 7.0f, 3.5f);
    g.lines.addRoundedRectangle (10.5f, 8.5f, 11.0f, 7.0f, 3.5f);
    return g;
}

Glyph unlinked()
{
    Glyph g;
    g.lines.addRoundedRectangle (1.5f, 8.5f, 8.5f, 7.0f, 3.5f);
    g.lines.addRoundedRectangle (14.0f, 8.5f, 8.5f, 7.0f, 3.5f);
    g.lines.startNewSubPath (12.0f, 4.0f);
    g.lines.lineTo (12.0f, 6.5f);
    g.lines.startNewSubPath (12.0f, 17.5f);
    g.lines.lineTo (12.0f, 20.0f);
    return g;
}

Glyph save()
{
    Glyph g;
    g.lines.startNewSubPath (5.0f, 4.0f);
    g.lines.lineTo (16.0f, 4.0f);
    g.lines.lineTo (20.0f, 8.0f);
    g.lines.lineTo (20.0f, 19.0f);
    g.lines.quadraticTo (20.0f, 20.0f, 19.0f, 20.0f);
    g.lines.lineTo (5.0f, 20.0f);
    g.lines.quadraticTo (4.0f, 20.0f, 4.0f, 19.0f);
    g.lines.lineTo (4.0f, 5.0f);
    g.lines.quadraticTo (4.0f, 4.0f, 5.0f, 4.0f);
    g.lines.closeSubPath();
    g.lines.startNewSubPath (8.0f, 4.0f);
    g.lines.lineTo (8.0f, 8.5f);
    g.lines.lineTo (15.0f, 8.5f);
    g.lines.lineTo (15.0f, 4.0f);
    g.lines.startNewSubPath (7.5f, 20.0f);
    g.lines.lineTo (7.5f, 14.0f);
    g.lines.lineTo (16.5f, 14.0f);
    g.lines.lineTo (16.5f, 20.0f);
    return g;
}

Glyph undo()
{
    Glyph g; // a circular arrow turning to the left
    const float a0 = -0.3f * pi, a1 = 1.2f * pi;
    g.lines.addCentredArc (12.0f, 12.5f, 7.5f, 7.5f, 0.0f, a0, a1, true);
    const auto tip = onCircle (12.0f, 12.5f, 7.5f, a0);
    // The tangent is negated at the arc's start, so the head sits at a0 and points back against
    // the clockwise travel.
    addArrowHead (g.lines, tip, { -std::cos (a0), -std::sin (a0) }, 3.5f);
    return g;
}

Glyph bin()
{
    Glyph g;
    g.lines.startNewSubPath (4.0f, 7.0f);
    g.lines.lineTo (20.0f, 7.0f);
    g.lines.startNewSubPath (9.0f, 7.0f);
    g.lines.lineTo (9.0f, 4.5f);
    g.lines.lineTo (15.0f, 4.5f);
    g.lines.lineTo (15.0f, 7.0f);
    g.lines.startNewSubPath (6.5f, 7.0f);
    g.lines.lineTo (7.5f, 20.0f);
    g.lines.lineTo (16.5f, 20.0f);
    g.lines.lineTo (17.5f, 7.0f);
    g.lines.startNewSubPath (10.0f, 11.0f);
    g.lines.lineTo (10.0f, 16.0f);
    g.lines.startNewSubPath (14.0f, 11.0f);
    g.lines.lineTo (14.0f, 16.0f);
    return g;
}

Glyph arrowLeft()
{
    Glyph g;
    g.lines.startNewSubPath (14.5f, 6.0f);
    g.lines.lineTo (8.5f, 12.0f);
    g.lines.lineTo (14.5f, 18.0f);
    return g;
}

Glyph arrowRight()
{
    Glyph g;
    g.lines.startNewSubPath (9.5f, 6.0f);
    g.lines.lineTo (15.5f, 12.0f);
    g.lines.lineTo (9.5f, 18.0f);
    return g;
}

Glyph filterShape (const juce::String& type)
{
    Glyph g;
    // Filter shapes use a 32 by 16 box. A type not listed leaves lines empty, so nothing is
    // stroked and no SVG lines element is written.
    g.width = 32.0f;
    g.height = 16.0f;
    if (type == "peak")
        g.lines = svgLike ({ { 2, 12 },
                             { 7, 12 },
                             { 12, 12, 13, 4, 16, 4 },
                             { 19, 4, 20, 12, 25, 12 },
                             { 30, 12 } });
    else if (type == "lowshelf")
        g.lines = svgLike ({ { 2, 4 }, { 8, 4 }, { 13, 4, 15, 12, 20, 12 }, { 30, 12 } });
    else if (type == "highshelf")
        g.lines = svgLike ({ { 2, 12 }, { 12, 12 }, { 17, 12, 19, 4, 24, 4 }, { 30, 4 } });
    else if (type == "lowpass")
        g.lines = svgLike ({ { 2, 5 }, { 14, 5 }, { 19, 5, 22, 7, 25, 13 } });
    else if (type == "highpass")
        g.lines = svgLike ({ { 7, 13 }, { 10, 7, 13, 5, 18, 5 }, { 30, 5 } });
    else if (type == "notch")
        g.lines = svgLike ({ { 2, 5 },
                             { 11, 5 },
                             { 14, 5, 14.5f, 13, 16, 13 },
                             { 17.5f, 13, 18, 5, 21, 5 },
                             { 30, 5 } });
    else if (type == "bandpass")
        g.lines = svgLike ({ { 5, 13 }, { 10, 13, 12, 4, 16, 4 }, { 20, 4, 22, 13, 27, 13 } });
    else if (type == "tiltshelf")
        g.lines = svgLike ({ { 2, 12 },
                             { 8, 12 },
                             { 12, 12, 13.5f, 10, 16, 8 },
                             { 18.5f, 6, 20, 4, 24, 4 },
                             { 30, 4 } });
    return g;
}
} // namespace glyphs

void drawGlyph (juce::Graphics& g, const Glyph& glyph, juce::Rectangle<float> area,
                juce::Colour colour)
{
    // The smaller ratio keeps proportions, and the translation centres the result. Example: a 24
    // by 24 glyph in the area (0, 0, 48, 32) gets scale min (2, 1.333) = 1.333, fills 32 by 32,
    // and is offset by (8, 0).
    const float scale = juce::jmin (area.getWidth() / glyph.width, area.getHeight() / glyph.height);
    const auto t = juce::AffineTransform::scale (scale).translated (
        area.getCentreX() - 0.5f * scale * glyph.width,
        area.getCentreY() - 0.5f * scale * glyph.height);
    g.setColour (colour);
    // The stroke width is multiplied by the scale, so weight is in glyph units, like the
    // coordinates.
    g.strokePath (glyph.lines,
                  juce::PathStrokeType (glyph.weight * scale, juce::PathStrokeType::curved,
                                        juce::PathStrokeType::rounded),
                  t);
    g.fillPath (glyph.marks, t);
}

juce::String glyphToSvgElements (const Glyph& glyph, juce::Colour colour)
{
    juce::String s;
    // Empty paths write no element. Lines are stroked with no fill and marks are filled with no
    // stroke, as in drawGlyph.
    if (!glyph.lines.isEmpty())
        s << "<path d=\"" << pathToSvgData (glyph.lines) << "\" fill=\"none\" stroke=\""
          << hex (colour) << "\" stroke-width=\"" << number (glyph.weight)
          << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
    if (!glyph.marks.isEmpty())
        s << "<path d=\"" << pathToSvgData (glyph.marks) << "\" fill=\"" << hex (colour)
          << "\"/>\n";
    return s;
}

juce::String pathToSvgData (const juce::Path& path)
{
    juce::StringArray parts;
    juce::Path::Iterator it (path);
    // Coordinates go through number(), so they have at most two decimals. Parts are joined with no
    // separator because each command letter starts the next part, e.g. "M12 3.5L12 11.5".
    auto pt = [] (float x, float y) { return number (x) + " " + number (y); };
    while (it.next())
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                parts.add ("M" + pt (it.x1, it.y1));
                break;
            case juce::Path::Iterator::lineTo:
                parts.add ("L" + pt (it.x1, it.y1));
                break;
            case juce::Path::Iterator::quadraticTo:
                parts.add ("Q" + pt (it.x1, it.y1) + " " + pt (it.x2, it.y2));
                break;
            case juce::Path::Iterator::cubicTo:
                parts.add ("C" + pt (it.x1, it.y1) + " " + pt (it.x2, it.y2) + " "
                           + pt (it.x3, it.y3));
                break;
            case juce::Path::Iterator::closePath:
                parts.add ("Z");
                break;
        }
    }
    return parts.joinIntoString ("");
}

bool useTypeface (const juce::File& fontFile)
{
    // The bytes stay in a static block that later calls overwrite. If loading fails or the file is
    // empty, false is returned and the stored typeface stays as it was.
    static juce::MemoryBlock data;
    if (!fontFile.loadFileAsData (data) || data.isEmpty())
        return false;
    typeface() = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    return typeface() != nullptr;
}

juce::Path textPath (const juce::String& text, float height, float x, float y, float tracking)
{
    // The text's baseline is at y. The tracking goes in as the font's extra kerning factor.
    juce::Font font (typeface());
    font.setHeight (height);
    font.setExtraKerningFactor (tracking);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, x, y);
    juce::Path p;
    glyphs.createPath (p);
    return p;
}

juce::Path centredTextPath (const juce::String& text, float height, juce::Rectangle<float> area,
                            float tracking)
{
    // Centring uses the outline's bounds, not font metrics, so the drawn ink is centred. Example:
    // bounds centre (20, -5) and area centre (50, 30) give a shift of (30, 35).
    auto p = textPath (text, height, 0.0f, 0.0f, tracking);
    const auto b = p.getBounds();
    p.applyTransform (juce::AffineTransform::translation (area.getCentreX() - b.getCentreX(),
                                                          area.getCentreY() - b.getCentreY()));
    return p;
}

void soften (juce::Image& image, float sigmaX, float sigmaY)
{
    // A sigma of zero or less in one direction only gives a one-tap kernel {1}, so that pass
    // leaves the values unchanged.
    if (sigmaX <= 0.0f && sigmaY <= 0.0f)
        return;
    const int w = image.getWidth(), h = image.getHeight();
    juce::Image::BitmapData bits (image, juce::Image::BitmapData::readWrite);
    // Each of the pixelStride bytes per pixel is blurred on its own, alpha included when present.
    const int channels = bits.pixelStride;
    std::vector<float> plane ((size_t) (w * h));
    // plane holds one float per pixel and is reused for every channel; scratch is sized for the
    // longer of a row and a column.
    std::vector<float> scratch ((size_t) juce::jmax (w, h));
    const auto kx = sigmaX > 0.0f ? gaussian (sigmaX) : std::vector<float>{ 1.0f };
    const auto ky = sigmaY > 0.0f ? gaussian (sigmaY) : std::vector<float>{ 1.0f };
    for (int c = 0; c < channels; ++c)
    {
        for (int y = 0; y < h; ++y)
        {
            // The line pointer plus c picks the channel byte, and stepping by channels moves from
            // pixel to pixel.
            const auto* src = bits.getLinePointer (y) + c;
            auto* dst = plane.data() + y * w;
            for (int x = 0; x < w; ++x)
                dst[x] = src[x * channels];
        }
        for (int y = 0; y < h; ++y)
            blurLine (plane.data() + y * w, w, 1, kx, scratch.data());
        // Column pass: each column starts at plane + x and steps w floats, i.e. one row.
        for (int x = 0; x < w; ++x)
            blurLine (plane.data() + x, h, w, ky, scratch.data());
        for (int y = 0; y < h; ++y)
        {
            auto* dst = bits.getLinePointer (y) + c;
            const auto* src = plane.data() + y * w;
            // Results are rounded and limited to 0 to 255 before being written back as bytes.
            for (int x = 0; x < w; ++x)
                dst[x * channels] = (juce::uint8) juce::jlimit (0, 255, (int) std::lround (src[x]));
        }
    }
}

} // namespace ostrivoart
