/*
 * Pure geometry helpers for the editor: constrainer setup, the scale that fits the 1000 x 700
 * design into any window, the centring transform and stored size built from that one scale, the
 * credits corner test, the renderer choice, and which embedded pictures to load.
 */
#include "editor/EditorGeometry.h"

#include "params/ParamDefs.h"

#include <algorithm>

namespace qvpanel
{
void configureEditorConstrainer (juce::ComponentBoundsConstrainer& constrainer)
{
    constrainer.setFixedAspectRatio (kEditorAspectRatio);
    constrainer.setMinimumSize (kMinimumWidth, kMinimumHeight);
}

float editorScale (int windowWidth, int windowHeight) noexcept
{
    // Example: a 1200 x 700 window gives min (1.2, 1.0) = 1.0, so the height limits the scale and
    // the width has room to spare.
    return std::min (float (windowWidth) / float (kDesignWidth),
                     float (windowHeight) / float (kDesignHeight));
}

juce::AffineTransform editorTransform (int windowWidth, int windowHeight) noexcept
{
    const auto scale = editorScale (windowWidth, windowHeight);
    // Whole pixels: a fractional margin would resample every picture the panel draws.
    const auto margin = [scale] (int window, int design)
    {
        // In the 1200 x 700 example the horizontal margin is (1200 - 1000) / 2 = 100 and the
        // vertical one is 0; the max never lets rounding make it negative.
        return float (
            std::max (0, juce::roundToInt ((float (window) - scale * float (design)) * 0.5f)));
    };
    return juce::AffineTransform::scale (scale, scale)
        .translated (margin (windowWidth, kDesignWidth), margin (windowHeight, kDesignHeight));
}

juce::Point<int> storedWindowSize (int windowWidth, int windowHeight) noexcept
{
    const auto scale = editorScale (windowWidth, windowHeight);
    // Example: 1200 x 700 stores 1000 x 700; a 400 x 280 window scales by 0.4, gives 400 x 280,
    // and is raised to the 500 x 350 minimum.
    return { std::max (kMinimumWidth, juce::roundToInt (scale * float (kDesignWidth))),
             std::max (kMinimumHeight, juce::roundToInt (scale * float (kDesignHeight))) };
}

bool isInCreditsCorner (juce::Point<int> p, int width, int height) noexcept
{
    // On a panel narrower than 100 the square starts at x 0 and spans the whole width.
    const int left = width - std::min (width, 100);
    const int bottom = std::min (height, 100);
    return p.x >= left && p.x < width && p.y >= 0 && p.y < bottom;
}
RendererChoice chooseRenderer (const juce::StringArray& engines, int storedChoice)
{
    RendererChoice choice;
    choice.stored = storedChoice;
    // Choice 0 or no engines leaves "Auto" with engine -1. Example: choice 5 with three engines
    // stores 3 and selects engine 2.
    if (storedChoice <= 0 || engines.isEmpty())
        return choice;
    choice.stored = std::min (storedChoice, engines.size());
    choice.engine = choice.stored - 1;
    choice.hardware = !engines[choice.engine].contains ("Software");
    return choice;
}

bool isBandWithoutDynamics (size_t band) noexcept
{
    return band == 0 || band == qvp::kBandNum - 1;
}

bool needsLargeBackground (int physicalWidth, int physicalHeight) noexcept
{
    return physicalWidth > kDesignWidth || physicalHeight > kDesignHeight;
}

const char* backgroundFileName (bool withoutDynamics, bool large) noexcept
{
    if (withoutDynamics)
        return large ? "no_dynamic_background.png" : "no_dynamic_background_small.png";
    return large ? "background.png" : "background_small.png";
}

std::vector<std::string> firstOpenPictures()
{
    return { "TessMar_White.png", "contol panel background.png", "vertical slider markers.png",
             "Ostrivo.png" };
}

std::vector<std::string> firstOpenTogglePictures()
{
    std::vector<std::string> names{ "boom_on.png",        "boom_off.png",    "auto_on.png",
                                    "auto_off.png",       "collison_on.png", "collison_off.png",
                                    "phase_on.png",       "phase_off.png",   "power_on_wide.png",
                                    "power_off_wide.png", "info_on.png",     "info_off.png" };
    const auto add = [&names] (const juce::String& name) { names.push_back (name.toStdString()); };
    for (int band = 8; band >= 1; --band)
    {
        add ("filter_button_" + juce::String (band) + "_off.png");
        add ("filter_button_" + juce::String (band) + ".png");
    }
    for (int band = 8; band >= 1; --band)
        add ("solo_on_" + juce::String (band) + ".png");
    add ("solo off.png");
    for (int band = 8; band >= 1; --band)
        add ("filter_power_on_" + juce::String (band) + ".png");
    add ("filter_power_off.png");
    return names;
}
} // namespace qvpanel
