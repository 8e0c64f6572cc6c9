// Lookup of the embedded pictures and data by their original file names ("solo off.png"). A
// resource that is not embedded gives null data, a null image or no drawable, which draw nothing.
// Message thread (the image cache and the drawables are GUI objects).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qvgui
{
/** The bytes of the embedded file with this name and their size; null and 0 when it is missing. */
const char* getEmbeddedData (const char* fileName, int& dataSizeInBytes);

/** The decoded picture, shared through juce::ImageCache (taken from an ImagePreload when one has
    it); a null image when it is missing. */
juce::Image loadEmbeddedImage (const char* fileName);

/** An embedded picture decoded when it is first asked for: a picture that only a menu, a pop-up
    or a tooltip draws costs nothing until one shows. Message thread. */
class LazyEmbeddedImage
{
public:
    explicit LazyEmbeddedImage (const char* fileName) noexcept
        : name (fileName)
    {
    }

    /** The picture (loadEmbeddedImage), decoded at the first call. */
    const juce::Image& get();

    /** Whether it was decoded yet (tests). */
    bool isLoaded() const noexcept { return loaded; }

private:
    const char* name;
    juce::Image image;
    bool loaded = false;
};

/** The key under which juce::ImageCache keeps the picture decoded from these embedded bytes. */
juce::int64 embeddedImageHashCode (const char* data);

/** A new drawable parsed from the embedded SVG or picture; null when it is missing or unreadable.
 */
std::unique_ptr<juce::Drawable> loadEmbeddedDrawable (const char* fileName);

/** The embedded "Nunito-Regular.ttf" as one typeface shared by every look that holds this through
    juce::SharedResourcePointer (made when the first holder comes, freed after the last); null when
    the font is not embedded. */
struct SharedNunitoTypeface
{
    SharedNunitoTypeface();
    juce::Typeface::Ptr typeface;
};
} // namespace qvgui
