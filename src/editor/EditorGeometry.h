// The editor window's geometry: the 1000 x 700 design space, the fixed 10:7 aspect ratio with its
// minimum size, the scale and place of the design in a window of any shape, the size kept, the
// corner that opens the credits, and which pictures a window of a size draws. Pure functions;
// message thread (they touch no shared state).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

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

/** The factor that scales the design into a window of this size: the smaller of width / 1000 and
    height / 700, so that all of the design shows whatever shape a host gives the window (some
    never ask whether a size suits the editor). */
float editorScale (int windowWidth, int windowHeight) noexcept;

/** The transform of the design-sized main panel in a window of this size: scaled by editorScale
    and centred in the window, the margin on whole pixels. */
juce::AffineTransform editorTransform (int windowWidth, int windowHeight) noexcept;

/** The size kept for the next editor when the window has this size: the 10:7 size that the
    design fills at that window's scale, and not below the minimum size. */
juce::Point<int> storedWindowSize (int windowWidth, int windowHeight) noexcept;

/** Whether a press at p on the design-sized main panel lies in the top-right square that opens
    and closes the credits view: at most 100 x 100, right edge and bottom edge excluded. */
bool isInCreditsCorner (juce::Point<int> p, int width, int height) noexcept;
/** What a stored renderer choice means for a peer's rendering engines ("Auto" is choice 0, engine
    k is choice k + 1). */
struct RendererChoice
{
    /** The engine to make current, or -1 for "Auto" (the peer keeps its own). */
    int engine = -1;
    /** The choice to store back: a choice beyond the engines becomes the last one. */
    int stored = 0;
    /** Whether the engine draws in hardware (its name does not say "Software"). */
    bool hardware = false;
};

RendererChoice chooseRenderer (const juce::StringArray& engines, int storedChoice);

/** Whether the main panel's background is shown on the band's card: the first and last band have
    no dynamics, and their background has no dynamics card. */
bool isBandWithoutDynamics (size_t band) noexcept;

/** Whether a main panel of this many physical pixels needs the large background (twice the
    design size): the copy at the design size serves while it has as many pixels as the panel in
    both directions. */
bool needsLargeBackground (int physicalWidth, int physicalHeight) noexcept;

/** The embedded background with or without the dynamics card, large or at the design size. */
const char* backgroundFileName (bool withoutDynamics, bool large) noexcept;

/** The larger pictures besides the background that the first paint of an editor draws: what a
    new editor has decoded ahead on its workers, these first as it comes to them last; the largest
    first, so that one worker is at it while the other decodes the rest. */
std::vector<std::string> firstOpenPictures();

/** The toggle buttons' pictures an editor decodes while it is built, the last built first: the
    worker decodes them from the end while the editor comes to them from the start. */
std::vector<std::string> firstOpenTogglePictures();
} // namespace qvpanel
