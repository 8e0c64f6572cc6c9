// Two-state switches of the editor: a click flips the toggle state, which shows one of two embedded
// pictures (PNG pairs for ImageToggleButton, SVG pairs for SvgToggleButton). Message thread.
#pragma once

#include "gui/UIBase.h"
#include "gui/multilingual/Labels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

namespace qvgui
{
class ImageToggleButton : public juce::DrawableButton
{
public:
    enum ImageSet
    {
        filterButton1 = 0,
        filterButton2,
        filterButton3,
        filterButton4,
        filterButton5,
        filterButton6,
        filterButton7,
        filterButton8,
        filterPower1 = 8,
        filterPower2,
        filterPower3,
        filterPower4,
        filterPower5,
        filterPower6,
        filterPower7,
        filterPower8,
        solo1 = 16,
        solo2,
        solo3,
        solo4,
        solo5,
        solo6,
        solo7,
        solo8,
        powerWide = 24,
        power = 25,
        solo = 26,
        phase = 27,
        learn = 28,
        collision = 29,
        info = 30,
        automatic = 31,
        boom = 32,
        imageSetNum = 33
    };

    ImageToggleButton (UIBase& base, ImageSet imageSet, multilingual::Labels tip);

    /** The embedded file names shown in the off and in the on state; empty for an unknown set. */
    static std::pair<juce::String, juce::String> getImageFileNames (ImageSet imageSet);

    /** The tooltip follows the language setting. */
    void lookAndFeelChanged() override;

private:
    UIBase& uiBase;
    multilingual::Labels tooltipLabel;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageToggleButton)
};

class SvgToggleButton : public juce::DrawableButton
{
public:
    enum SvgSet
    {
        external = 0,
        mode = 1,
        close = 2,
        settings = 3,
        svgSetNum = 4
    };

    SvgToggleButton (UIBase& base, SvgSet svgSet, multilingual::Labels tip);
    ~SvgToggleButton() override;

    /** The embedded file names shown in the off and in the on state; empty for an unknown set. */
    static std::pair<juce::String, juce::String> getSvgFileNames (SvgSet svgSet);

    /** The tooltip follows the language setting. */
    void lookAndFeelChanged() override;

private:
    UIBase& uiBase;
    multilingual::Labels tooltipLabel;
    std::unique_ptr<juce::Drawable> offDrawable, onDrawable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgToggleButton)
};
} // namespace qvgui
