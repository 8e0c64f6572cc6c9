// The editor window's geometry: the 1000 x 700 design space, the fixed 10:7 aspect ratio with its
// minimum size, the scale of the design to the window, and the corner that opens the credits.
// Pure functions; message thread (they touch no shared state).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvpanel
{
/** The design size every view is laid out in. */
inline constexpr int kDesignWidth = 1000;
inline constexpr int kDesignHeight = 700;

/** The window's smallest size. */
inline constexpr int kMinimumWidth = 500;
inline constexpr int kMinimumHeight = 350;

/** Width over height: 10/7 in single precision, widened (1.4285714626312256, not the double
    1.4285714285714286). */
inline constexpr double kEditorAspectRatio = double (1000.0f / 700.0f);

/** Sets the fixed aspect ratio and the minimum size; the maximum stays unlimited. */
void configureEditorConstrainer (juce::ComponentBoundsConstrainer& constrainer);

/** The factor that scales the design to a window of this width. */
float editorScale (int windowWidth) noexcept;

/** The transform of the design-sized main panel in a window of this width. */
juce::AffineTransform editorTransform (int windowWidth) noexcept;

/** Whether a press at p on the design-sized main panel lies in the top-right square that opens
    and closes the credits view: at most 100 x 100, right edge and bottom edge excluded. */
bool isInCreditsCorner (juce::Point<int> p, int width, int height) noexcept;
} // namespace qvpanel
