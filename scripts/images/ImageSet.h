// The product's images: every picture the editor draws, made by code, with its file name.
// Used by the image generator (scripts/make_images.sh) and its test, on one thread.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace ostrivoart
{
/** One image file: a PNG picture or the text of an SVG drawing. */
struct Asset
{
    juce::String fileName;
    juce::Image picture; // set for ".png"
    juce::String svg;    // set for ".svg"
    int frames = 1;      // a film strip's frame count: written so that frames decode alone
};

/** How to make one file. Images are made one at a time, so the big film strips never
    share memory. */
struct AssetRecipe
{
    juce::String fileName;
    std::function<Asset()> make;
};

/** Every image file that the product's code uses, in a fixed order. The font file is the
    product's face (Nunito), used for the logos and labels. */
std::vector<AssetRecipe> imageRecipes (const juce::File& fontFile);

/** Writes one file into `folder` (PNG through JUCE's encoder, film strips in the per-frame
    layout of qvgui::FilmStrip, SVG as UTF-8 text). */
juce::Result writeAsset (const Asset& asset, const juce::File& folder);
} // namespace ostrivoart
