// Pictures decoded ahead on a worker: the same pixels as the framework's decoder gives, each
// handed out once (to loadEmbeddedImage, which files it in the image cache so that no later
// preload decodes it again), and a preload destroyed mid-work stops cleanly.
#include "gui/ImagePreload.h"
#include "gui/EmbeddedImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace
{
juce::Image decodedHere (const char* name)
{
    int size = 0;
    const char* data = qvgui::getEmbeddedData (name, size);
    return juce::ImageFileFormat::loadFrom (data, size_t (size));
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y),
                         size_t (a.getWidth() * da.pixelStride))
            != 0)
            return false;
    return true;
}

TEST (ImagePreload, HandsOutEachDecodedPictureOnceAndTheImageCacheKeepsIt)
{
    qvgui::ImagePreload preload ({ "TessMar_White.png", "background_small.png", "not there.png" });
    preload.waitUntilIdle();
    EXPECT_EQ (preload.getDecodedCount(), 2);

    juce::Image logo;
    ASSERT_TRUE (preload.take ("TessMar_White.png", logo));
    EXPECT_TRUE (samePixels (logo, decodedHere ("TessMar_White.png")));
    EXPECT_FALSE (preload.take ("TessMar_White.png", logo)) << "handed out twice";
    EXPECT_FALSE (preload.take ("not there.png", logo));
    EXPECT_FALSE (preload.take ("Ostrivo.png", logo)) << "not one of its pictures";

    // loadEmbeddedImage takes the other one from the preload and files it in the image cache.
    const auto background = qvgui::loadEmbeddedImage ("background_small.png");
    EXPECT_TRUE (samePixels (background, decodedHere ("background_small.png")));
    juce::Image again;
    EXPECT_FALSE (preload.take ("background_small.png", again)) << "not taken by the load";
    EXPECT_TRUE (qvgui::loadEmbeddedImage ("background_small.png").getPixelData()
                 == background.getPixelData());

    qvgui::ImagePreload later ({ "background_small.png" });
    later.waitUntilIdle();
    EXPECT_EQ (later.getDecodedCount(), 0) << "decoded again though the image cache has it";
}

TEST (ImagePreload, DecodesEachPictureOnceAndWakesForLaterAdditions)
{
    // some pictures added while the worker is at the first ones
    const std::vector<std::string> first{ "button_popup_background.png", "credits.png",
                                          "popup background.png", "preset popup background.png" };
    const std::vector<std::string> added{ "preset_bg.png", "LR BG.png", "power_on_wide.png" };
    qvgui::ImagePreload preload (first);
    for (const auto& name : added)
        preload.add (name);
    preload.waitUntilIdle();
    EXPECT_EQ (preload.getDecodedCount(), int (first.size() + added.size()));

    // the worker had finished: an addition wakes a new one
    preload.add ("vertical slider markers.png");
    preload.waitUntilIdle();
    EXPECT_EQ (preload.getDecodedCount(), int (first.size() + added.size()) + 1);

    std::vector<std::string> all (first);
    all.insert (all.end(), added.begin(), added.end());
    all.push_back ("vertical slider markers.png");
    for (const auto& name : all)
    {
        juce::Image image;
        ASSERT_TRUE (preload.take (name, image)) << name;
        EXPECT_TRUE (samePixels (image, decodedHere (name.c_str()))) << name;
        EXPECT_FALSE (preload.take (name, image)) << name << " handed out twice";
    }
}

TEST (ImagePreload, DestroyedWhileDecodingStopsAfterThePictureInHand)
{
    for (const int decodedFirst : { 0, 1 })
    {
        qvgui::ImagePreload preload (
            { "background.png", "no_dynamic_background.png", "TessMar_White.png", "credits.png" });
        // at once, or while the worker is at the second picture
        while (preload.getDecodedCount() < decodedFirst)
            std::this_thread::yield();
    }
    // Nothing of those is in the image cache: the worker's pictures go only to whoever takes them.
    int size = 0;
    const char* data = qvgui::getEmbeddedData ("background.png", size);
    EXPECT_FALSE (
        juce::ImageCache::getFromHashCode (qvgui::embeddedImageHashCode (data)).isValid());
}
} // namespace
