// The shipped images: what their generator draws, at the sizes and frame layouts the code
// expects, and only those the code uses.
#include "ImageSet.h"
#include "gui/ImageResampling.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace
{
const juce::File kAssets{ OSTRIVO_ASSETS_DIR };
const juce::File kImages = kAssets.getChildFile ("images");

juce::Image load (const juce::File& file)
{
    return juce::ImageFileFormat::loadFrom (file);
}

/** Pixel-for-pixel equality of two decoded images. */
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (da.getPixelColour (x, y) != db.getPixelColour (x, y))
                return false;
    return true;
}

struct Layout
{
    int width, height, frames;
};

// Sizes and frame counts the drawing code relies on. The film strips, "LR BG.png", the two
// pop-up backgrounds and the wide power pair have fixed sizes; the others are drawn at twice the
// size they are shown at in the 1000 x 700 design (toggles 22 x 22, pills 54 x 23 and 59 x 23,
// band buttons 40 x 25, the editor background 1000 x 700, the credits window 500 x 300, the
// dialogs 350 x 210 and their buttons 100 x 28), or at the scale the editor draws them (logos).
const std::map<juce::String, Layout> kLayouts = {
    { "knob_big_scaled.png", { 140, 39064, 257 } },
    { "knob_middle.png", { 214, 31734, 129 } },
    { "knob_small.png", { 150, 23994, 129 } },
    { "slider_hor.png", { 482, 12642, 129 } },
    { "slider_ver.png", { 86, 71724, 129 } },
    { "LR BG.png", { 98, 48, 1 } },
    { "popup background.png", { 320, 480, 1 } },
    { "button_popup_background.png", { 592, 212, 1 } },
    { "power_off_wide.png", { 150, 62, 1 } },
    { "power_on_wide.png", { 300, 124, 1 } },
    { "auto_off.png", { 108, 46, 1 } },
    { "auto_on.png", { 108, 46, 1 } },
    { "boom_off.png", { 108, 46, 1 } },
    { "boom_on.png", { 108, 46, 1 } },
    { "collison_off.png", { 118, 46, 1 } },
    { "collison_on.png", { 118, 46, 1 } },
    { "filter_power_off.png", { 44, 44, 1 } },
    { "info_off.png", { 44, 44, 1 } },
    { "info_on.png", { 44, 44, 1 } },
    { "learn_off.png", { 44, 44, 1 } },
    { "learn_on.png", { 44, 44, 1 } },
    { "phase_off.png", { 44, 44, 1 } },
    { "phase_on.png", { 44, 44, 1 } },
    { "power_off.png", { 44, 44, 1 } },
    { "power_on.png", { 44, 44, 1 } },
    { "solo off.png", { 44, 44, 1 } },
    { "solo on.png", { 44, 44, 1 } },
    { "del_off.png", { 44, 44, 1 } },
    { "del_on.png", { 44, 44, 1 } },
    { "next_off.png", { 44, 44, 1 } },
    { "next_on.png", { 44, 44, 1 } },
    { "prev_off.png", { 44, 44, 1 } },
    { "prev_on.png", { 44, 44, 1 } },
    { "save_off.png", { 44, 44, 1 } },
    { "save_on.png", { 44, 44, 1 } },
    { "background.png", { 2000, 1400, 1 } },
    { "no_dynamic_background.png", { 2000, 1400, 1 } },
    { "background_small.png", { 1000, 700, 1 } },
    { "no_dynamic_background_small.png", { 1000, 700, 1 } },
    { "credits.png", { 1000, 600, 1 } },
    { "Ostrivo.png", { 330, 90, 1 } },
    { "TessMar_White.png", { 1340, 700, 1 } },
    { "preset popup background.png", { 700, 420, 1 } },
    { "preset popup button background.png", { 200, 56, 1 } },
    { "preset_bg.png", { 925, 57, 1 } },
    { "contol panel background.png", { 740, 270, 1 } },
    { "combo bg.png", { 160, 40, 1 } },
    { "knob_label.png", { 146, 40, 1 } },
    { "wideSep.png", { 740, 4, 1 } },
    { "vertical slider markers.png", { 88, 254, 1 } },
};

std::map<juce::String, Layout> allLayouts()
{
    auto layouts = kLayouts;
    for (int band = 1; band <= 8; ++band)
    {
        const auto n = juce::String (band);
        layouts["filter_button_" + n + ".png"] = { 80, 50, 1 };
        layouts["filter_button_" + n + "_off.png"] = { 80, 50, 1 };
        layouts["filter_power_on_" + n + ".png"] = { 44, 44, 1 };
        layouts["solo_on_" + n + ".png"] = { 44, 44, 1 };
    }
    return layouts;
}

std::set<juce::String> shippedFiles()
{
    std::set<juce::String> names;
    for (const auto& f : kImages.findChildFiles (juce::File::findFiles, false))
        names.insert (f.getFileName());
    return names;
}

TEST (ImageFiles, ShippedFilesAreWhatTheGeneratorDraws)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    for (const auto& recipe :
         ostrivoart::imageRecipes (kAssets.getChildFile ("fonts/Nunito-Regular.ttf")))
    {
        const auto asset = recipe.make();
        ASSERT_EQ (asset.fileName, recipe.fileName);
        ASSERT_TRUE (ostrivoart::writeAsset (asset, folder.getFile()).wasOk());
        const auto fresh = folder.getFile().getChildFile (asset.fileName);
        const auto shipped = kImages.getChildFile (asset.fileName);
        ASSERT_TRUE (shipped.existsAsFile()) << asset.fileName << ": run scripts/make_images.sh";
        if (asset.fileName.endsWith (".svg"))
            EXPECT_EQ (fresh.loadFileAsString(), shipped.loadFileAsString())
                << asset.fileName << ": run scripts/make_images.sh";
        else
            EXPECT_TRUE (samePixels (load (fresh), load (shipped)))
                << asset.fileName << ": run scripts/make_images.sh";
        fresh.deleteFile();
    }
}

TEST (ImageFiles, OnlyTheImagesTheCodeUses)
{
    std::set<juce::String> made;
    for (const auto& recipe :
         ostrivoart::imageRecipes (kAssets.getChildFile ("fonts/Nunito-Regular.ttf")))
        EXPECT_TRUE (made.insert (recipe.fileName).second) << recipe.fileName << " twice";
    EXPECT_EQ (shippedFiles(), made);
    EXPECT_EQ (made.size(), 106u); // 82 PNG pictures and 24 SVG drawings

    // a few of those that no code draws
    for (const char* unused : { "popup_background.png", "filter_power_off_3.png", "logo.svg",
                                "close off.svg", "template_normal.png", "swap.svg" })
        EXPECT_EQ (made.count (unused), 0u) << unused;
}

TEST (ImageFiles, SizesAndFrameLayouts)
{
    const auto layouts = allLayouts();
    size_t pngs = 0;
    for (const auto& name : shippedFiles())
    {
        if (!name.endsWith (".png"))
            continue;
        ++pngs;
        const auto it = layouts.find (name);
        ASSERT_NE (it, layouts.end()) << name << " has no layout in the table";
        const auto image = load (kImages.getChildFile (name));
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_EQ (image.getWidth(), it->second.width) << name;
        EXPECT_EQ (image.getHeight(), it->second.height) << name;
        EXPECT_EQ (image.getHeight() % it->second.frames, 0) << name;
    }
    EXPECT_EQ (pngs, layouts.size());

    // frame sizes the looks compute: height / frames
    EXPECT_EQ (39064 / 257, 152);
    EXPECT_EQ (31734 / 129, 246);
    EXPECT_EQ (23994 / 129, 186);
    EXPECT_EQ (12642 / 129, 98);
    EXPECT_EQ (71724 / 129, 556);
}

TEST (ImageFiles, TheDesignSizeBackgroundsAreTheLargeOnesAsTheEditorResampledThem)
{
    // A 1000 x 700 window draws the design-size copy where it drew the large picture resampled
    // once to its pixels: the same pixels.
    for (const char* stem : { "background", "no_dynamic_background" })
    {
        const auto large = load (kImages.getChildFile (juce::String (stem) + ".png"));
        const auto small = load (kImages.getChildFile (juce::String (stem) + "_small.png"));
        EXPECT_TRUE (samePixels (small, qvgui::rescaledImage (large, 1000, 700))) << stem;
    }
}

TEST (ImageFiles, EveryFilmStripFrameMovesOn)
{
    for (const auto& [name, layout] : kLayouts)
    {
        if (layout.frames == 1)
            continue;
        const auto strip = load (kImages.getChildFile (name));
        const int h = strip.getHeight() / layout.frames;
        auto frame = [&] (int i) {
            return strip.getClippedImage ({ 0, i * h, strip.getWidth(), h });
        };
        for (int i = 1; i < layout.frames; ++i)
            EXPECT_FALSE (samePixels (frame (i - 1), frame (i))) << name << " frame " << i;
        // nothing left in the last rows of a frame would bleed into the next one
        EXPECT_TRUE (strip.getPixelAt (0, h - 1).isTransparent()) << name;
    }
}

/** The direction of a knob frame's pointer on screen, in degrees clockwise from 12 o'clock: the
    centroid of the bright pixels well inside the value ring, the frame stretched to the size the
    editor draws it at. */
double pointerAngle (const juce::Image& frame, float drawnW, float drawnH)
{
    const float sx = drawnW / (float) frame.getWidth(), sy = drawnH / (float) frame.getHeight();
    // the ring: its left, right and top edges give its centre and radius
    int left = frame.getWidth(), right = -1, top = frame.getHeight();
    for (int y = 0; y < frame.getHeight(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
            if (frame.getPixelAt (x, y).getAlpha() > 128)
                left = std::min (left, x), right = std::max (right, x), top = std::min (top, y);
    const float radius = 0.5f * (float) (right + 1 - left) * sx;
    const float cx = 0.5f * (float) (left + right + 1) * sx, cy = (float) top * sy + radius;
    double sumX = 0, sumY = 0;
    for (int y = 0; y < frame.getHeight(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
        {
            const auto c = frame.getPixelAt (x, y);
            const float dx = ((float) x + 0.5f) * sx - cx, dy = ((float) y + 0.5f) * sy - cy;
            // weighted by how much brighter than the knob's body a pixel is, so that the
            // pointer's smoothed edges count in proportion
            const float weight = c.getFloatAlpha() * std::max (0.0f, c.getBrightness() - 0.4f);
            if (std::hypot (dx, dy) < 0.6f * radius)
                sumX += weight * dx, sumY += weight * dy;
        }
    return juce::radiansToDegrees (std::atan2 (sumX, -sumY));
}

TEST (ImageFiles, KnobFramesSweepOneRangeInEvenSteps)
{
    struct Strip
    {
        const char* name;
        float drawnW, drawnH; // as the rotary sliders of the editor draw a frame
    };
    for (const auto& s :
         { Strip{ "knob_big_scaled.png", 73.0f, 73.0f }, Strip{ "knob_middle.png", 67.0f, 73.0f },
           Strip{ "knob_small.png", 76.0f, 93.0f } })
    {
        const auto strip = load (kImages.getChildFile (s.name));
        const int frames = kLayouts.at (s.name).frames;
        const int h = strip.getHeight() / frames;
        auto angle = [&] (int k)
        {
            return pointerAngle (strip.getClippedImage ({ 0, k * h, strip.getWidth(), h }),
                                 s.drawnW, s.drawnH);
        };
        // 270 degrees from 7:30 to 4:30 o'clock, the same in every strip, in even steps, and
        // mirrored about 12 o'clock (the measure is good to about two degrees)
        const int n = frames - 1;
        for (int k : { 0, n / 8, n / 4, n / 2, 5 * n / 8, 7 * n / 8, n })
        {
            EXPECT_NEAR (angle (k), -135.0 + 270.0 * k / n, 2.5) << s.name << " frame " << k;
            EXPECT_NEAR (angle (k), -angle (n - k), 2.0) << s.name << " frame " << k;
        }
    }
}

TEST (ImageFiles, SvgDrawingsParseAndTheSettingsIconsAreBlack)
{
    for (const auto& name : shippedFiles())
    {
        if (!name.endsWith (".svg"))
            continue;
        const auto text = kImages.getChildFile (name).loadFileAsString();
        auto drawable =
            juce::Drawable::createFromImageData (text.toRawUTF8(), text.getNumBytesAsUTF8());
        ASSERT_NE (drawable, nullptr) << name;
        EXPECT_FALSE (drawable->getDrawableBounds().isEmpty()) << name;
    }
    // The settings pages recolour these by replacing opaque black.
    for (const char* name : { "save-line.svg", "xmark.svg", "loop-left-line.svg" })
    {
        const auto text = kImages.getChildFile (name).loadFileAsString();
        EXPECT_TRUE (text.contains ("#000000")) << name;
        auto drawable =
            juce::Drawable::createFromImageData (text.toRawUTF8(), text.getNumBytesAsUTF8());
        ASSERT_NE (drawable, nullptr);
        EXPECT_TRUE (drawable->replaceColour (juce::Colours::black, juce::Colours::red)) << name;
    }
    // "_white" variants draw in white
    for (const char* name : { "peak_white.svg", "lowshelf_white.svg", "highshelf_white.svg",
                              "lowpass_white.svg", "highpass_white.svg" })
        EXPECT_TRUE (kImages.getChildFile (name).loadFileAsString().contains ("#FFFFFF")) << name;
}
} // namespace
