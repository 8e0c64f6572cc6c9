// Writes the product's images into assets/images: MakeImages <assets folder> [preview folder].
// With a preview folder it also writes, for a person to look at, a contact sheet of the images
// and a mock of the editor assembled from them at the three window sizes.
#include "Art.h"
#include "ImageSet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
using namespace ostrivoart;
using juce::AffineTransform;
using juce::Graphics;
using juce::Image;
using juce::Rectangle;

// Gives the preview code read access to the freshly written images by file name. Each call loads
// the file again from disk with no caching, so the mock and the sheet show exactly what was
// written.
struct Loaded
{
    juce::File folder;
    // Returns whatever JUCE's decoder makes of the file. A file that is missing or can't be read
    // gives an invalid Image rather than an error.
    Image image (const juce::String& name) const
    {
        return juce::ImageFileFormat::loadFrom (folder.getChildFile (name));
    }
    // Returns nullptr when the file can't be parsed as SVG, which is why every caller tests the
    // pointer before drawing.
    std::unique_ptr<juce::Drawable> drawable (const juce::String& name) const
    {
        return juce::Drawable::createFromSVGFile (folder.getChildFile (name));
    }
};

// Draws text as a filled path from textPath rather than through a Font, in the given colour.
// Colour defaults to colours::tag and height h to 11.
void label (Graphics& g, const juce::String& text, float x, float y, float h = 11.0f,
            juce::Colour colour = colours::tag)
{
    g.setColour (colour);
    g.fillPath (textPath (text, h, x, y, 0.02f));
}

/** One frame of a film strip, drawn as the knob look draws it. */
void drawFrame (Graphics& g, const Image& strip, int frames, int frame, Rectangle<float> dest)
{
    // Integer division, so the strip height must be a whole multiple of frames. For example, a
    // 257-frame strip of 257 * 146 pixels gives frameH 146, and frame 150 starts at row 21900.
    const int frameH = strip.getHeight() / frames;
    // The source is one full-width band of the strip, stretched into dest after truncating dest to
    // whole pixels.
    g.drawImage (strip, (int) dest.getX(), (int) dest.getY(), (int) dest.getWidth(),
                 (int) dest.getHeight(), 0, frame * frameH, strip.getWidth(), frameH);
}

/** A horizontal compact slider of w x h at (x, y), drawn as its look draws it. */
void drawHorizontalSlider (Graphics& g, const Image& strip, float p, float x, float y, float w,
                           float h, const juce::String& name)
{
    // Draws the name in a 60-pixel column at the left, at half strength. The track occupies the
    // rest of the width.
    label (g, name, x + 6.0f, y + 0.5f * h + 4.0f, 11.0f, colours::text.withAlpha (0.5f));
    // Restores the clip and transforms on return, so the caller's drawing is unaffected.
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (Rectangle<float> (x + 60.0f, y, w - 60.0f, h).toNearestInt());
    g.addTransform (AffineTransform::translation (x + 60.0f, y));
    // Assumes a 129-frame strip, with frames 0..128 for p 0..1. For example, p 0.3 gives frame 38
    // and p 0.7 gives frame 89.
    const int frame = (int) (p * 128.0f);
    const float frameH = (float) strip.getHeight() / 129.0f;
    // Scales by 1.25 about a point 16 pixels in, so the 16-pixel source margin lands at x 4 and
    // the track fills the clipped width. For w 191 the 100-pixel-wide draw becomes 125 pixels
    // wide.
    g.addTransform (AffineTransform (1.25f, 0, -16.0f, 0, 1.25f, 3.75f));
    // The frame offset is computed in floats and then truncated, so a strip height that isn't a
    // multiple of 129 still picks a nearby row.
    g.drawImage (strip, 16, 0, (int) (w - 60.0f) - 31, (int) h - 4, 0, (int) (frame * frameH),
                 strip.getWidth(), (int) frameH);
}

// Fits the SVG inside the area after trimming inset from each side, keeping its aspect ratio.
// Nothing is drawn if the file doesn't load.
void drawIcon (Graphics& g, const Loaded& a, const juce::String& name, Rectangle<float> area,
               float inset = 0.0f)
{
    if (auto d = a.drawable (name))
        d->drawWithin (g, area.reduced (inset), juce::RectanglePlacement::centred, 1.0f);
}

/** The editor as its Parts lay it out, assembled from the images, in the 1000 x 700 design. */
void drawMockEditor (Graphics& g, const Loaded& a)
{
    // One colour per band, indexed from 0. The text, curve and knob labels of the selected band
    // take its colour.
    const juce::Colour band[] = { { 238, 107, 91 },  { 240, 163, 70 }, { 229, 208, 82 },
                                  { 120, 200, 110 }, { 80, 190, 200 }, { 95, 140, 230 },
                                  { 165, 120, 225 }, { 225, 110, 180 } };
    // Band 3 is selected, counting from 1. For that reason the mock uses filter_power_on_3 and
    // solo_on_3, and outlines the third band button.
    const int selected = 2;
    // Everything below is in the 1000 x 700 design units. renderMock scales these units to the
    // output size.
    g.drawImage (a.image ("background.png"), { 0.0f, 0.0f, 1000.0f, 700.0f });
    g.drawImageTransformed (a.image ("TessMar_White.png"),
                            AffineTransform (0.05f, 0, 901, 0, 0.05f, -13));
    g.drawImageTransformed (a.image ("Ostrivo.png"), AffineTransform (0.3f, 0, 885, 0, 0.3f, 33));
    g.drawImage (a.image ("power_on_wide.png"), { 8.0f, 10.0f, 54.0f, 23.0f });
    g.drawImage (a.image ("info_off.png"), { 8.0f, 66.0f, 22.0f, 22.0f });
    g.drawImage (a.image ("prev_off.png"), { 274.0f, 20.5f, 22.0f, 22.0f });
    g.drawImage (a.image ("next_on.png"), { 704.0f, 20.5f, 22.0f, 22.0f });
    g.setColour (juce::Colours::white);
    g.setFont (23.0f);
    g.drawText ("Default", Rectangle<float> (305.0f, 18.0f, 390.0f, 25.0f),
                juce::Justification::centred);

    // a grid and one curve in the curve area
    g.setColour (juce::Colour (0x26696969));
    // Nine vertical grid lines at x 128, 214 … 816, splitting the 860-wide curve area that starts
    // at x 42 into ten columns.
    for (int i = 1; i < 10; ++i)
        g.fillRect (42.0f + 86.0f * (float) i, 64.0f, 1.4f, 427.0f);
    // Six horizontal lines, inset 14.3 from the top and spread over 411.4 units. k 0 gives y 78.3
    // and k 5 gives y 421.1.
    g.setColour (juce::Colour (0x40808080));
    for (int k = 0; k < 6; ++k)
        g.fillRect (42.0f, 64.0f + 14.3f + (float) k / 6.0f * (440.0f - 28.6f), 860.0f, 1.4f);
    // A flat response at y 283 with one bell that peaks at (380, 190). The 12-unit dot below is
    // centred on that peak as the band's handle.
    juce::Path curve;
    curve.startNewSubPath (42.0f, 283.0f);
    curve.cubicTo (300.0f, 283.0f, 330.0f, 190.0f, 380.0f, 190.0f);
    curve.cubicTo (430.0f, 190.0f, 460.0f, 283.0f, 902.0f, 283.0f);
    g.setColour (band[selected]);
    g.strokePath (curve, juce::PathStrokeType (2.0f));
    g.fillEllipse (374.0f, 184.0f, 12.0f, 12.0f);

    // the band's pop-up beside its handle, and a tooltip
    {
        // Limits the 0.75 opacity to the pop-up background, so the text and buttons drawn over it
        // stay opaque.
        juce::Graphics::ScopedSaveState save (g);
        g.setOpacity (0.75f);
        g.drawImage (a.image ("button_popup_background.png"), { 400.0f, 200.0f, 296.0f, 106.0f });
    }
    g.drawImage (a.image ("filter_power_on_3.png"), { 414.0f, 214.0f, 22.0f, 22.0f });
    g.drawImage (a.image ("solo off.png"), { 414.0f, 270.0f, 22.0f, 22.0f });
    g.setFont (16.0f);
    // The three rows are 30 units apart. Values sit in the column at x 500 and choice boxes in the
    // column at x 597.
    const char* values[] = { "1200 Hz", "0.71", "6.0 dB" };
    const char* boxes[] = { "Peak", "24 dB", "Stereo" };
    for (int row = 0; row < 3; ++row)
    {
        g.setColour (band[selected]);
        g.drawText (values[row],
                    Rectangle<float> (500.0f, 212.0f + 30.0f * (float) row, 70.0f, 20.0f),
                    juce::Justification::centred);
        g.drawText (boxes[row],
                    Rectangle<float> (597.0f, 212.0f + 30.0f * (float) row, 70.0f, 20.0f),
                    juce::Justification::centred);
    }
    // A tooltip panel at the top left of the curve area, with its text centred inside.
    g.drawImage (a.image ("contol panel background.png"), { 42.0f, 64.0f, 330.0f, 46.0f });
    g.setColour (colours::text);
    g.setFont (21.4f);
    g.drawText ("Set the center frequency for this band.",
                Rectangle<float> (50.0f, 72.0f, 314.0f, 30.0f), juce::Justification::centred);

    // band buttons
    for (int b = 0; b < 8; ++b)
    {
        // Bands 6 and 8 (b 5 and 7) are shown bypassed. They use the _off button picture and the
        // dark icon with a 7-unit inset. Active bands use the _white icon with a 6-unit inset.
        const bool bypassed = b == 5 || b == 7;
        // Buttons are 47 units apart from x 36, so the eighth starts at x 365.
        const Rectangle<float> r (36.0f + 47.0f * (float) b, 514.0f, 40.0f, 25.0f);
        // Builds names such as filter_button_3.png and filter_button_6_off.png from the 1-based
        // band number.
        g.drawImage (
            a.image ("filter_button_" + juce::String (b + 1) + (bypassed ? "_off" : "") + ".png"),
            r);
        // The filter type of each band picks its icon file, such as peak_white.svg or
        // highshelf.svg.
        const char* types[] = { "highpass", "lowshelf",  "peak", "peak",
                                "peak",     "highshelf", "peak", "lowpass" };
        if (bypassed)
            drawIcon (
                g, a, juce::String (types[b]) + ".svg",
                r.withTrimmedLeft (7).withTrimmedTop (7).withTrimmedRight (7).withTrimmedBottom (
                    7));
        else
            drawIcon (
                g, a, juce::String (types[b]) + "_white.svg",
                r.withTrimmedLeft (6).withTrimmedTop (6).withTrimmedRight (6).withTrimmedBottom (
                    6));
        // The wheat outline marks the selected band, drawn over its picture and icon.
        if (b == selected)
        {
            g.setColour (juce::Colours::wheat);
            g.drawRoundedRectangle (r.reduced (1.0f), 2.0f, 2.0f);
        }
    }

    // the selected band's filter controls
    g.drawImage (a.image ("filter_power_on_3.png"), { 53.0f, 564.0f, 20.0f, 20.0f });
    // Power, note name and solo make up the selected band's column, left of its three big knobs.
    g.drawImage (a.image ("solo_on_3.png"), { 52.0f, 623.0f, 22.0f, 22.0f });
    g.setColour (band[selected]);
    g.setFont (14.0f);
    g.drawText ("D#6", Rectangle<float> (48.0f, 596.0f, 30.0f, 22.0f),
                juce::Justification::centred);
    // All three strips are loaded once and reused for every knob below.
    const auto big = a.image ("knob_big_scaled.png");
    const auto middle = a.image ("knob_middle.png");
    const auto small = a.image ("knob_small.png");
    const char* names[] = { "Freq", "Q", "Gain" };
    // Frame indices in the 257-frame big strip, which run from 0 to 256.
    const int frames0[] = { 150, 60, 170 };
    for (int i = 0; i < 3; ++i)
    {
        // The knobs sit 71 units apart, at x 84, 155 and 226.
        const float x = 84.0f + 71.0f * (float) i;
        // Each knob is drawn at 73 x 73 with its label in the row beneath at y 633.
        drawFrame (g, big, 257, frames0[i], { x, 558.0f, 73.0f, 73.0f });
        g.setColour (band[selected]);
        g.setFont (16.0f);
        g.drawText (names[i], Rectangle<float> (x, 633.0f, 73.0f, 20.0f),
                    juce::Justification::centred);
    }
    // The selected band's three choice boxes, stacked 36 units apart at x 308.
    g.setFont (18.0f);
    for (int row = 0; row < 3; ++row)
        g.drawText (boxes[row],
                    Rectangle<float> (308.0f, 554.0f + 36.0f * (float) row, 80.0f, 20.0f),
                    juce::Justification::centred);

    // the dynamics controls
    g.drawImage (a.image ("boom_off.png"), { 555.0f, 526.0f, 54.0f, 23.0f });
    // Shows both the on and the off look of the same toggle side by side.
    g.drawImage (a.image ("auto_on.png"), { 638.0f, 526.0f, 54.0f, 23.0f });
    // The third dynamics toggle shares the auto pictures, here in the off state.
    g.drawImage (a.image ("auto_off.png"), { 721.0f, 526.0f, 54.0f, 23.0f });
    // The threshold knob uses the small strip at frame 90 of 0..128.
    drawFrame (g, small, 129, 90, { 450.0f, 550.0f, 76.0f, 93.0f });
    g.setColour (band[selected]);
    g.setFont (16.0f);
    g.drawText ("Thresh", Rectangle<float> (450.0f, 633.0f, 76.0f, 20.0f),
                juce::Justification::centred);
    // The Ratio, Attack and Release knobs sit 83 units apart at x 549, 632 and 715. They show
    // frames 20, 60 and 100 of the middle strip.
    const char* dyn[] = { "Ratio", "Attack", "Release" };
    for (int i = 0; i < 3; ++i)
    {
        const float x = 549.0f + 83.0f * (float) i;
        drawFrame (g, middle, 129, 20 + 40 * i, { x, 559.0f, 67.0f, 73.0f });
        g.setColour (band[selected]);
        g.drawText (dyn[i], Rectangle<float> (x, 633.0f, 67.0f, 20.0f),
                    juce::Justification::centred);
    }
    // the global controls
    g.drawImage (a.image ("collison_on.png"), { 820.0f, 515.0f, 59.0f, 23.0f });
    // The ext toggle is an SVG stretched to the 59 x 23 button, not a PNG.
    if (auto ext = a.drawable ("ext on.svg"))
        ext->drawWithin (g, { 905.0f, 515.0f, 59.0f, 23.0f },
                         juce::RectanglePlacement::stretchToFit, 1.0f);
    // Mix shows the last frame (128) and Out the middle one (64) of the 129-frame middle strip.
    drawFrame (g, middle, 129, 128, { 817.0f, 559.0f, 67.0f, 73.0f });
    drawFrame (g, middle, 129, 64, { 900.0f, 559.0f, 67.0f, 73.0f });
    // The global labels are drawn in half-strength text colour rather than the band colour.
    g.setColour (colours::text.withAlpha (0.5f));
    g.drawText ("Mix", Rectangle<float> (817.0f, 633.0f, 67.0f, 20.0f),
                juce::Justification::centred);
    g.drawText ("Out", Rectangle<float> (900.0f, 633.0f, 67.0f, 20.0f),
                juce::Justification::centred);
    // Both sliders are 191 x 25 and share one strip, at positions 0.3 and 0.7.
    const auto hor = a.image ("slider_hor.png");
    drawHorizontalSlider (g, hor, 0.3f, 428.0f, 670.0f, 191.0f, 25.0f, "L. AHEAD");
    drawHorizontalSlider (g, hor, 0.7f, 623.0f, 670.0f, 191.0f, 25.0f, "RMS");

    // an open choice menu
    {
        // Limits the 0.97 opacity to the menu background.
        juce::Graphics::ScopedSaveState save (g);
        g.setOpacity (0.97f);
        g.drawImage (a.image ("popup background.png"), { 312.0f, 394.0f, 100.0f, 125.0f });
    }
    // Five 25-unit rows fill the 125-unit menu exactly. The first row is lit in the band colour,
    // matching the Peak box it belongs to.
    const char* items[] = { "Peak", "Low Shelf", "High Shelf", "Low Pass", "High Pass" };
    for (int i = 0; i < 5; ++i)
    {
        // Unselected items use half-strength text colour.
        g.setColour (i == 0 ? band[selected] : colours::text.withAlpha (0.5f));
        g.setFont (16.0f);
        // Each item is centred in its own row.
        g.drawText (items[i], Rectangle<float> (312.0f, 394.0f + 25.0f * (float) i, 100.0f, 25.0f),
                    juce::Justification::centred);
    }
}

// Renders the mock at scale times the design size. For example, 0.5 gives 500 x 350 and 2 gives
// 2000 x 1400.
Image renderMock (const Loaded& a, float scale)
{
    // The image is RGB and cleared, so the background picture drawn first sets every pixel.
    Image image (Image::RGB, juce::roundToInt (1000 * scale), juce::roundToInt (700 * scale), true);
    // The Graphics draws straight into the image; the pixels are in place once this function
    // returns.
    Graphics g (image);
    // Maps design units to output pixels, so the same drawing code serves every size.
    g.addTransform (AffineTransform::scale (scale));
    // The transform above applies to every draw in the mock.
    drawMockEditor (g, a);
    return image;
}

/** Frames of every strip, every toggle pair and icon at 16 and 32 pixels, panels scaled down. */
Image contactSheet (const Loaded& a)
{
    // A fixed 1700 x 1310 canvas. The sections below stack downwards by advancing y past each one.
    Image sheet (Image::RGB, 1700, 1310, true);
    Graphics g (sheet);
    g.fillAll (colours::background);
    float y = 30.0f;
    // Section headings use label's default height and colour.
    label (g, "Knob strips: frames at even steps, at the design size and at twice it", 20, y);
    y += 16.0f;
    struct Strip
    {
        const char* name;
        int frames;
        float w, h;
    };
    // Frame count and design size of each knob strip, in that order.
    const Strip knobs[] = { { "knob_big_scaled.png", 257, 73, 73 },
                            { "knob_middle.png", 129, 67, 73 },
                            { "knob_small.png", 129, 76, 93 } };
    // One row per strip: nine small frames on the left and four enlarged frames on the right.
    for (const auto& k : knobs)
    {
        const auto strip = a.image (k.name);
        // Nine frames at even steps from first to last. A 257-frame strip gives 0, 32 … 256 and a
        // 129-frame strip gives 0, 16 … 128.
        for (int i = 0; i < 9; ++i)
            drawFrame (g, strip, k.frames, i * (k.frames - 1) / 8,
                       { 20.0f + 82.0f * (float) i, y, k.w, k.h });
        // Four frames at 1.5 times the design size. A 257-frame strip gives 0, 85, 170 and 256.
        // They are raised 20 pixels so the larger frames overlap the heading row less.
        for (int i = 0; i < 4; ++i)
            drawFrame (
                g, strip, k.frames, i * (k.frames - 1) / 3,
                { 780.0f + 165.0f * (float) i, y - 20.0f, 2 * k.w * 0.75f, 2 * k.h * 0.75f });
        // The strip's file name goes under its row at height 10.
        label (g, k.name, 20, y + k.h + 12.0f, 10.0f);
        // Moves y past the tallest frame in the row plus a 40-pixel gap.
        y += k.h + 40.0f;
    }
    label (g, "Slider strips", 20, y);
    const auto hor = a.image ("slider_hor.png");
    // Positions 0, 0.25 … 1, each slider 200 pixels apart.
    for (int i = 0; i < 5; ++i)
        drawHorizontalSlider (g, hor, (float) i / 4.0f, 20.0f + 200.0f * (float) i, y + 10.0f,
                              191.0f, 25.0f, "RMS");
    // The vertical strip is drawn directly here, with no helper.
    const auto ver = a.image ("slider_ver.png");
    for (int i = 0; i < 5; ++i)
    {
        // Each slider gets its own transform, undone at the end of the loop body.
        juce::Graphics::ScopedSaveState save (g);
        // The vertical sliders are placed 50 pixels apart, starting at x 1040.
        g.addTransform (AffineTransform::translation (1040.0f + 50.0f * (float) i, y - 30.0f));
        // Enlarges each vertical slider 1.5 times, offset so the drawn area starts near the
        // translated origin.
        g.addTransform (AffineTransform (1.5f, 0, -33.0f, 0, 1.5f, -32.0f));
        // Frames 0, 32, 64, 96 and 128.
        const int frame = i * 32;
        // Each frame of this strip is read as a block 86 pixels wide and 556 tall, starting at row
        // frame * 556.
        g.drawImage (ver, 30, 20, 14, 86, 0, frame * 556, 86, 556);
    }
    // Moves y past both slider rows.
    y += 130.0f;

    // Each pair shows off and on at the design size, then both again at twice the size.
    label (g, "Toggle pairs (off, on) at the design size and at twice it", 20, y);
    y += 12.0f;
    // Each entry is an off picture and an on picture. Some entries pair a band's button with its
    // bypassed look, or the plain solo off with a band's solo on.
    const std::pair<const char*, const char*> pairs[] = {
        { "power_off_wide.png", "power_on_wide.png" },
        { "boom_off.png", "boom_on.png" },
        { "auto_off.png", "auto_on.png" },
        { "collison_off.png", "collison_on.png" },
        { "filter_button_1.png", "filter_button_1_off.png" },
        { "filter_button_8.png", "filter_button_8_off.png" },
        { "filter_power_off.png", "filter_power_on_1.png" },
        { "solo off.png", "solo on.png" },
        { "solo off.png", "solo_on_4.png" },
        { "phase_off.png", "phase_on.png" },
        { "info_off.png", "info_on.png" },
        { "learn_off.png", "learn_on.png" },
        { "power_off.png", "power_on.png" },
        { "prev_off.png", "prev_on.png" },
        { "next_off.png", "next_on.png" },
        { "save_off.png", "save_on.png" },
        { "del_off.png", "del_on.png" }
    };
    // x and rowY lay the pairs out in rows that wrap.
    float x = 20.0f;
    // rowY starts on the line after the heading.
    float rowY = y;
    // Each pair is placed with its own size before x moves on.
    for (const auto& [off, on] : pairs)
    {
        // Both pictures of the pair are loaded here and drawn twice each below.
        const auto i0 = a.image (off), i1 = a.image (on);
        // The off name alone picks the pair's size.
        const juce::String offName (off);
        // The design size of each toggle is chosen from its off name. Anything not matched stays
        // at the 22 x 22 of the small buttons.
        float w = 22.0f, h = 22.0f;
        if (offName.contains ("wide") || offName.startsWith ("boom") || offName.startsWith ("auto"))
            w = 54.0f, h = 23.0f;
        else if (offName.startsWith ("collison"))
            w = 59.0f, h = 23.0f;
        else if (offName.startsWith ("filter_button"))
            w = 40.0f, h = 25.0f;
        // Wraps to a new row 70 pixels down when the group would pass x 1680. For example, a
        // 22-pixel pair at x 1560 needs 1560 + 110 + 40 = 1710, so it starts a new row.
        if (x + 3 * w + 2 * w + 40.0f > 1680.0f)
        {
            x = 20.0f;
            rowY += 70.0f;
        }
        // The off and on pictures at the design size, 6 pixels apart.
        g.drawImage (i0, { x, rowY, w, h });
        g.drawImage (i1, { x + w + 6.0f, rowY, w, h });
        // The same two pictures again at twice the size, side by side.
        g.drawImage (i0, { x + 2 * w + 18.0f, rowY, 2 * w, 2 * h });
        g.drawImage (i1, { x + 4 * w + 24.0f, rowY, 2 * w, 2 * h });
        // Advances 6w + 50, which is 182 for a 22-pixel pair. That leaves 26 pixels clear after
        // the last picture.
        x += 6 * w + 50.0f;
    }
    // Leaves room under the last row for its double-size pictures before the next heading.
    y = rowY + 80.0f;

    // This section shows all eight bands side by side.
    label (g, "The band pairs of all eight bands (band button, power, solo: off, on)", 20, y);
    y += 12.0f;
    // Bands are counted from 1 to match the file numbers.
    for (int band = 1; band <= 8; ++band)
    {
        // The band number as text, used to build each file name below.
        const auto n = juce::String (band);
        // Each band gets 205 pixels, so band 8 starts at x 1455 and ends at 1647.
        const float bx = 20.0f + 205.0f * (float) (band - 1);
        // The band button and its bypassed look, at the 40 x 25 design size.
        g.drawImage (a.image ("filter_button_" + n + ".png"), { bx, y, 40, 25 });
        g.drawImage (a.image ("filter_button_" + n + "_off.png"), { bx + 44, y, 40, 25 });
        // Power and solo use numbered on pictures for each band. Their off pictures are the same
        // for every band.
        g.drawImage (a.image ("filter_power_on_" + n + ".png"), { bx + 92, y + 2, 22, 22 });
        // The shared off picture, beside this band's power on picture.
        g.drawImage (a.image ("filter_power_off.png"), { bx + 116, y + 2, 22, 22 });
        // The shared solo off picture, beside this band's numbered solo on picture.
        g.drawImage (a.image ("solo off.png"), { bx + 146, y + 2, 22, 22 });
        g.drawImage (a.image ("solo_on_" + n + ".png"), { bx + 170, y + 2, 22, 22 });
    }
    // Moves y past the row of band pairs.
    y += 45.0f;

    // Each icon is shown at 16 and at 32 pixels on its own swatch.
    label (g, "Icons at 16 and 32 pixels (the black ones on a light swatch)", 20, y);
    // Moves y down past the heading.
    y += 12.0f;
    // The plain filter icons and their _white variants, then the rest of the product's icons.
    const char* icons[] = { "peak.svg",           "lowshelf.svg",        "highshelf.svg",
                            "lowpass.svg",        "highpass.svg",        "notch.svg",
                            "bandpass.svg",       "tiltshelf.svg",       "peak_white.svg",
                            "lowshelf_white.svg", "highshelf_white.svg", "lowpass_white.svg",
                            "highpass_white.svg", "band mode.svg",       "free mode.svg",
                            "close on.svg",       "settings.svg",        "fad-powerswitch.svg",
                            "fad-solo.svg",       "xmark.svg",           "loop-left-line.svg",
                            "save-line.svg" };
    // The icons form a single row from the left edge.
    x = 20.0f;
    for (const char* icon : icons)
    {
        // Icons counted as black get a light swatch; the rest get the panel colour.
        const bool black =
            juce::String (icon).contains ("xmark") || juce::String (icon).endsWith ("-line.svg");
        // The swatch colour depends on whether the icon is black.
        g.setColour (black ? juce::Colour (200, 196, 190) : colours::panel1);
        // The 64 x 40 swatch sits behind both sizes of the icon.
        g.fillRoundedRectangle (x - 4, y - 4, 64, 40, 4);
        // The 16-pixel icon is centred vertically beside the 32-pixel one.
        drawIcon (g, a, icon, { x, y + 8, 16, 16 });
        // The 32-pixel icon sits 24 pixels to the right of the small one.
        drawIcon (g, a, icon, { x + 24, y, 32, 32 });
        // 22 icons at 66 pixels each end at x 1472. The ext toggles below use that x.
        x += 66.0f;
    }
    // Both ext SVGs are stretched to the 59 x 23 toggle size, one above the other.
    if (auto d = a.drawable ("ext off.svg"))
        d->drawWithin (g, { x, y, 59, 23 }, juce::RectanglePlacement::stretchToFit, 1.0f);
    // The ext on SVG sits 28 pixels below the off one.
    if (auto d = a.drawable ("ext on.svg"))
        d->drawWithin (g, { x, y + 28, 59, 23 }, juce::RectanglePlacement::stretchToFit, 1.0f);
    // Moves y past the icon row and the ext toggles.
    y += 70.0f;

    // Large panels are shrunk so they fit on the sheet.
    label (g, "Panels and pictures, scaled down", 20, y);
    // Moves y down past the heading.
    y += 10.0f;
    // The two backgrounds are shrunk to 400 x 280, keeping the 1000 x 700 proportion.
    g.drawImage (a.image ("background.png"), { 20, y, 400, 280 });
    // The second background sits beside the first.
    g.drawImage (a.image ("no_dynamic_background.png"), { 430, y, 400, 280 });
    // The credits and the pop-up panels fill the space to the right.
    g.drawImage (a.image ("credits.png"), { 840, y, 300, 180 });
    // Panel sizes here are picked to fit the layout, not taken from the design.
    g.drawImage (a.image ("preset popup background.png"), { 1150, y, 175, 105 });
    // The preset button background is shown beside the preset pop-up.
    g.drawImage (a.image ("preset popup button background.png"), { 1335, y, 100, 28 });
    // The choice menu background is shown at 100 x 150.
    g.drawImage (a.image ("popup background.png"), { 1335, y + 40, 100, 150 });
    // The band pop-up background is shown at the size the mock uses.
    g.drawImage (a.image ("button_popup_background.png"), { 840, y + 190, 296, 106 });
    // The tooltip panel goes in the right-hand column.
    g.drawImage (a.image ("contol panel background.png"), { 1150, y + 120, 170, 62 });
    // The small backgrounds share one row at y + 190.
    g.drawImage (a.image ("LR BG.png"), { 1150, y + 190, 49, 24 });
    // The combo background sits in that row.
    g.drawImage (a.image ("combo bg.png"), { 1210, y + 190, 80, 20 });
    // The knob label background ends that row.
    g.drawImage (a.image ("knob_label.png"), { 1300, y + 190, 73, 20 });
    // The preset bar is shown at 300 x 18.
    g.drawImage (a.image ("preset_bg.png"), { 1150, y + 230, 300, 18 });
    // The separator is drawn 1 pixel high.
    g.drawImage (a.image ("wideSep.png"), { 1150, y + 260, 185, 1 });
    // The slider markers are shown at 44 x 127.
    g.drawImage (a.image ("vertical slider markers.png"), { 1400, y + 200, 44, 127 });
    // Moves y past the panels to the logos.
    y += 300.0f;
    // The logos are shown at the mock's scales first, then at twice those scales.
    g.drawImageTransformed (a.image ("Ostrivo.png"), AffineTransform (0.3f, 0, 20, 0, 0.3f, y));
    // The smaller logo's y offset scales with it: -13 at 0.05 and -26 at 0.1.
    g.drawImageTransformed (a.image ("TessMar_White.png"),
                            AffineTransform (0.05f, 0, 140, 0, 0.05f, y - 13));
    // The larger Ostrivo logo at 0.6, twice the mock's scale.
    g.drawImageTransformed (a.image ("Ostrivo.png"), AffineTransform (0.6f, 0, 240, 0, 0.6f, y));
    // The logo at 0.1, twice the mock's scale.
    g.drawImageTransformed (a.image ("TessMar_White.png"),
                            AffineTransform (0.1f, 0, 460, 0, 0.1f, y - 26));
    // The sheet is returned by value for writing.
    return sheet;
}

// Returns false if the file can't be opened or the encoder fails.
bool writePng (const Image& image, const juce::File& file)
{
    // JUCE's FileOutputStream appends to an existing file, so the old file is removed first to
    // avoid leaving stale bytes after a shorter image.
    file.deleteFile();
    // The stream opens the file for writing here.
    juce::FileOutputStream out (file);
    // The encoder runs only if the file opened.
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace

// Exit codes: 0 on success, 2 on a wrong argument count, 1 when a folder, image or preview can't
// be written.
int main (int argc, char** argv)
{
    // The preview folder argument is optional.
    if (argc < 2 || argc > 3)
    {
        // The usage line names the program as it was called.
        std::cerr << "usage: " << argv[0] << " <assets folder> [preview folder]\n";
        // Exit code 2 marks a usage error.
        return 2;
    }
    // Image and font code needs JUCE's GUI layer set up for the whole run. The initialiser tears
    // it down when main returns.
    const juce::ScopedJuceInitialiser_GUI juce;
    // Both folder arguments are resolved against the working directory.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // The assets folder given as the first argument.
    const auto assets = cwd.getChildFile (argv[1]);
    // Images are written into assets/images.
    const auto folder = assets.getChildFile ("images");
    // JUCE returns success when the folder already exists, so reruns overwrite in place.
    if (!folder.createDirectory())
        return 1;
    // The font comes from the same assets folder.
    for (const auto& recipe : imageRecipes (assets.getChildFile ("fonts/Nunito-Regular.ttf")))
    {
        // Each asset is made, written and freed before the next recipe runs, so only one image is
        // in memory at a time.
        const auto result = writeAsset (recipe.make(), folder);
        // The first failed write stops the run and prints its message.
        if (result.failed())
        {
            // The error message from writeAsset.
            std::cerr << result.getErrorMessage() << "\n";
            // Exit code 1 on a failed write.
            return 1;
        }
    }
    // Previews are made only when a second argument is given.
    if (argc == 3)
    {
        // The preview folder, resolved against the working directory.
        const auto preview = cwd.getChildFile (argv[2]);
        // The folder is created if it isn't already there.
        preview.createDirectory();
        // The previews read back the files just written.
        const Loaded loaded{ folder };
        // A failure in the sheet or in any of the three mocks ends the run with exit code 1. The
        // writes after this block don't affect the exit code.
        if (!writePng (contactSheet (loaded), preview.getChildFile ("image-sheet.png"))
            || !writePng (renderMock (loaded, 1.0f), preview.getChildFile ("editor-mock-1000.png"))
            || !writePng (renderMock (loaded, 0.5f), preview.getChildFile ("editor-mock-500.png"))
            || !writePng (renderMock (loaded, 2.0f), preview.getChildFile ("editor-mock-2000.png")))
            return 1;
        // the design size magnified three times, pixel for pixel
        {
            // A fresh design-size render is used as the source for the zoom.
            const auto once = renderMock (loaded, 1.0f);
            // 1680 x 540 is the 560 x 180 crop times three, so the zoom fills the image exactly.
            Image zoom (Image::RGB, 1680, 540, true);
            Graphics g (zoom);
            // Low-quality resampling keeps each source pixel a sharp 3 x 3 block instead of
            // blurring it.
            g.setImageResamplingQuality (Graphics::lowResamplingQuality);
            // The crop covers design x 420..980 and y 520..700: the dynamics and global controls
            // and both sliders.
            g.drawImageTransformed (once.getClippedImage ({ 420, 520, 560, 180 }),
                                    AffineTransform::scale (3.0f));
            // The zoom image is written to the preview folder.
            writePng (zoom, preview.getChildFile ("editor-mock-1000-zoom.png"));
        }
        // parts of the twice-size mock at full size, for a look at the pixels
        const auto twice = renderMock (loaded, 2.0f);
        // These crops are in the 2000 x 1400 pixels of the scale-2 mock. a and b are the left and
        // right halves of rows 980..1400, which is design y 490..700.
        writePng (twice.getClippedImage ({ 0, 980, 1000, 420 }),
                  preview.getChildFile ("editor-mock-2000-a.png"));
        // b is the right half of the same rows.
        writePng (twice.getClippedImage ({ 1000, 980, 1000, 420 }),
                  preview.getChildFile ("editor-mock-2000-b.png"));
        // c covers design x 250..1000 and y 0..200: the preset bar, the logos and the top of the
        // curve area.
        writePng (twice.getClippedImage ({ 500, 0, 1500, 400 }),
                  preview.getChildFile ("editor-mock-2000-c.png"));
    }
    // Exit code 0 when every checked write has succeeded.
    return 0;
}
