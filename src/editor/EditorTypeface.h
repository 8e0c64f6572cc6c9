// Installs the embedded Nunito face as the default sans-serif typeface of the framework's default
// look-and-feel, for the whole process. Message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvpanel
{
/** Makes a new typeface from the embedded "Nunito-Regular.ttf" and installs it; returns it, or
    null (and changes nothing) when the font is not embedded. */
juce::Typeface::Ptr installDefaultTypeface();
} // namespace qvpanel
