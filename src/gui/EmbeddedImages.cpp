/*
 * Finds embedded resources by file name and turns them into images, drawables and a typeface.
 * Loaded images are shared through the framework's image cache under a key taken from their data
 * address. A preloaded image, when ImagePreload has one, is added to that cache instead of being
 * decoded again.
 */
#include "gui/EmbeddedImages.h"

#include "gui/ImagePreload.h"
#include "processor/EmbeddedResources.h"

#include <cstring>

namespace qvgui
{
const char* getEmbeddedData (const char* fileName, int& dataSizeInBytes)
{
    // The size is cleared first so a miss reports 0; the first resource whose file name matches
    // wins.
    dataSizeInBytes = 0;
    if (fileName == nullptr)
        return nullptr;
    for (size_t i = 0; i < embeddedResourceCount(); ++i)
        if (std::strcmp (embeddedResourceFilename (i), fileName) == 0)
            return findEmbeddedResource (embeddedResourceName (i), dataSizeInBytes);
    return nullptr;
}

juce::int64 embeddedImageHashCode (const char* data)
{
    // The key juce::ImageCache::getFromMemory files a picture under.
    return juce::int64 (juce::pointer_sized_int (data));
}

juce::Image loadEmbeddedImage (const char* fileName)
{
    int size = 0;
    const char* data = getEmbeddedData (fileName, size);
    if (data == nullptr || size <= 0)
        return {};
    const auto hashCode = embeddedImageHashCode (data);
    // Later calls for the same bytes find the cached picture here.
    if (auto cached = juce::ImageCache::getFromHashCode (hashCode); cached.isValid())
        return cached;
    if (juce::Image preloaded; ImagePreload::takeFromAny (fileName, preloaded))
    {
        if (preloaded.isValid())
            juce::ImageCache::addImageToCache (preloaded, hashCode);
        return preloaded;
    }
    return juce::ImageCache::getFromMemory (data, size);
}

const juce::Image& LazyEmbeddedImage::get()
{
    if (!loaded)
    {
        image = loadEmbeddedImage (name);
        // Set even for a null image, so a missing resource is searched for only once.
        loaded = true;
    }
    return image;
}

std::unique_ptr<juce::Drawable> loadEmbeddedDrawable (const char* fileName)
{
    int size = 0;
    const char* data = getEmbeddedData (fileName, size);
    if (data == nullptr || size <= 0)
        return nullptr;
    return juce::Drawable::createFromImageData (data, static_cast<size_t> (size));
}
SharedNunitoTypeface::SharedNunitoTypeface()
{
    int size = 0;
    // Without the font data the typeface stays null.
    if (const char* data = getEmbeddedData ("Nunito-Regular.ttf", size);
        data != nullptr && size > 0)
        typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
}
} // namespace qvgui
