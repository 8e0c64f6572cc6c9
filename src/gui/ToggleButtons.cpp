/*
 * Builds toggle buttons from pairs of embedded picture names. Each class maps its set enum to an
 * off and an on file, loads them and hands them to finishToggleButton, which sets the images,
 * clear backgrounds, a pointing cursor and click-to-toggle. Tooltips are applied on construction
 * and again on each look-and-feel change. The SVG button also holds its drawables as members for
 * its whole life.
 */
#include "gui/ToggleButtons.h"

#include "gui/EmbeddedImages.h"

namespace qvgui
{
namespace
{
void finishToggleButton (juce::DrawableButton& button, const juce::Drawable* off,
                         const juce::Drawable* on)
{
    // Both backgrounds are transparent so only the picture shows, in the off state and in the on
    // state.
    button.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    button.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    // A set without pictures (none named for it) leaves the button without images.
    if (off != nullptr)
        button.setImages (off, nullptr, nullptr, nullptr, on);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    button.setClickingTogglesState (true);
}

std::unique_ptr<juce::DrawableImage> makeImage (const juce::String& fileName)
{
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (loadEmbeddedImage (fileName.toRawUTF8()));
    return drawable;
}
} // namespace

std::pair<juce::String, juce::String> ImageToggleButton::getImageFileNames (ImageSet imageSet)
{
    const int set = static_cast<int> (imageSet);
    // Bands map to 1-based numbers: filterButton3 (value 2) gives band 3, so filter_button_3.png
    // and filter_button_3_off.png.
    if (set >= filterButton1 && set <= filterButton8)
    {
        const auto band = juce::String (set - filterButton1 + 1);
        return { "filter_button_" + band + ".png", "filter_button_" + band + "_off.png" };
    }
    // The power range numbers only the first picture and shares one file for the second.
    if (set >= filterPower1 && set <= filterPower8)
        return { "filter_power_on_" + juce::String (set - filterPower1 + 1) + ".png",
                 "filter_power_off.png" };
    // The solo range shares the first picture and numbers only the second.
    if (set >= solo1 && set <= solo8)
        return { "solo off.png", "solo_on_" + juce::String (set - solo1 + 1) + ".png" };

    switch (set)
    {
        case powerWide:
            return { "power_off_wide.png", "power_on_wide.png" };
        case power:
            return { "power_on.png", "power_off.png" };
        case solo:
            return { "solo off.png", "solo on.png" };
        case phase:
            return { "phase_off.png", "phase_on.png" };
        case learn:
            return { "learn_off.png", "learn_on.png" };
        case collision:
            return { "collison_off.png", "collison_on.png" };
        case info:
            return { "info_off.png", "info_on.png" };
        case automatic:
            return { "auto_off.png", "auto_on.png" };
        case boom:
            return { "boom_off.png", "boom_on.png" };
        // imageSetNum and any other value give two empty names, which the constructor checks
        // before loading anything.
        default:
            return {};
    }
}

ImageToggleButton::ImageToggleButton (UIBase& base, ImageSet imageSet, multilingual::Labels tip)
    : juce::DrawableButton ("imageToggleButton", juce::DrawableButton::ImageStretched)
    , uiBase (base)
    , tooltipLabel (tip)
{
    applyTooltip (*this, uiBase, tooltipLabel);

    const auto names = getImageFileNames (imageSet);
    std::unique_ptr<juce::Drawable> off, on;
    // Only the first name is tested, since every set gives either both names or neither.
    if (names.first.isNotEmpty())
    {
        off = makeImage (names.first);
        on = makeImage (names.second);
    }
    // The base keeps copies of the two pictures.
    finishToggleButton (*this, off.get(), on.get());
}

void ImageToggleButton::lookAndFeelChanged()
{
    applyTooltip (*this, uiBase, tooltipLabel);
}

std::pair<juce::String, juce::String> SvgToggleButton::getSvgFileNames (SvgSet svgSet)
{
    switch (svgSet)
    {
        case external:
            return { "ext off.svg", "ext on.svg" };
        case mode:
            return { "free mode.svg", "band mode.svg" };
        case close:
            return { "close on.svg", "close on.svg" };
        case settings:
            return { "settings.svg", "close on.svg" };
        case svgSetNum:
        default:
            return {};
    }
}

SvgToggleButton::SvgToggleButton (UIBase& base, SvgSet svgSet, multilingual::Labels tip)
    : juce::DrawableButton ("imageToggleButton", juce::DrawableButton::ImageStretched)
    , uiBase (base)
    , tooltipLabel (tip)
{
    applyTooltip (*this, uiBase, tooltipLabel);

    const auto names = getSvgFileNames (svgSet);
    if (names.first.isNotEmpty())
    {
        offDrawable = loadEmbeddedDrawable (names.first.toRawUTF8());
        onDrawable = loadEmbeddedDrawable (names.second.toRawUTF8());
    }
    finishToggleButton (*this, offDrawable.get(), onDrawable.get());
}

SvgToggleButton::~SvgToggleButton()
{
    onDrawable.reset();
    offDrawable.reset();
}
void SvgToggleButton::lookAndFeelChanged()
{
    applyTooltip (*this, uiBase, tooltipLabel);
}
} // namespace qvgui
