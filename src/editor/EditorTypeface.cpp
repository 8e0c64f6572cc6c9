/*
 * Installs the embedded Nunito data as the default sans-serif face only when it is found,
 * non-empty and makes a typeface; otherwise returns null.
 */
#include "editor/EditorTypeface.h"

#include "processor/EmbeddedResources.h"

namespace qvpanel
{
juce::Typeface::Ptr installDefaultTypeface()
{
    int size = 0;
    const auto* data = findEmbeddedResource ("NunitoRegular_ttf", size);
    if (data == nullptr || size <= 0)
        return nullptr;
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, size_t (size));
    if (typeface != nullptr)
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (typeface);
    return typeface;
}
} // namespace qvpanel
