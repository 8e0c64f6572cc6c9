/*
 * Builds one selector per band: a toggle whose bypass is bound through an attachment, with the
 * band's filter-type icon and the selection frame painted over it. Clicks go to the wrapper, not
 * the toggle: a press writes the selected-band parameter and a double-click toggles. A filter-type
 * change only posts a repaint, and each paint reads both parameters anew.
 */
#include "editor/BandButtonPanel.h"

#include "gui/EmbeddedImages.h"
#include "params/ParamDefs.h"

namespace
{
/** Icon files by filter type: peak, low shelf, high shelf, low pass, high pass. */
constexpr const char* kIconFiles[]{ "peak.svg", "lowshelf.svg", "highshelf.svg", "lowpass.svg",
                                    "highpass.svg" };
// Same order as kIconFiles, so one filter-type index picks from either list.
constexpr const char* kWhiteIconFiles[]{ "peak_white.svg", "lowshelf_white.svg",
                                         "highshelf_white.svg", "lowpass_white.svg",
                                         "highpass_white.svg" };
} // namespace

BandButton::BandButton (size_t band, const qvp::ParameterRefs& refs, qvgui::UIBase& base)
    : button (base, qvgui::ImageToggleButton::ImageSet (band), qvgui::multilingual::Labels::none)
    , fTypeParameter (refs.bands[band].fType.parameter)
    , selectedBandParameter (refs.na.selectedBandIdx.parameter)
    , bandIdx (int (band))
{
    addAndMakeVisible (button);
    // The toggle ignores the mouse, so single presses reach mouseDown here and only a double-click
    // toggles it.
    button.setInterceptsMouseClicks (false, false);
    fTypeListener = std::make_unique<qvp::ScopedParameterListener> (
        refs.bands[band].fType, [this] (float) { triggerAsyncUpdate(); });
    for (size_t i = 0; i < icons.size(); ++i)
    {
        icons[i] = qvgui::loadEmbeddedDrawable (kIconFiles[i]);
        whiteIcons[i] = qvgui::loadEmbeddedDrawable (kWhiteIconFiles[i]);
    }
}

BandButton::~BandButton()
{
    // A repaint posted by the listener must not be delivered to a button that is being destroyed.
    cancelPendingUpdate();
    fTypeListener.reset();
}

int BandButton::iconForFilterType (float fType) noexcept
{
    // Truncates, so 3.0 gives low pass; any type above 4, or a negative one, gets no icon.
    const int t = int (fType);
    return t >= 0 && t <= 4 ? t : -1;
}

void BandButton::mouseDown (const juce::MouseEvent&)
{
    // The selection is the editor's own state: no gesture.
    selectedBandParameter->setValueNotifyingHost (
        selectedBandParameter->convertTo0to1 (float (bandIdx)));
}

void BandButton::mouseDoubleClick (const juce::MouseEvent&)
{
    // Flips the toggle, which the panel's attachment writes to the band's bypass.
    button.triggerClick();
}

void BandButton::paintOverChildren (juce::Graphics& g)
{
    const int width = getWidth(), height = getHeight();
    const int type =
        iconForFilterType (fTypeParameter->convertFrom0to1 (fTypeParameter->getValue()));
    if (type >= 0)
    {
        const bool on = button.getToggleState();
        // The icon box is inset 6 px per side when off and 7 px when on: a 40 x 30 button that is
        // off gets a 28 x 18 box.
        const int inset = on ? 7 : 6;
        const auto& icon = on ? icons[size_t (type)] : whiteIcons[size_t (type)];
        if (icon != nullptr)
            icon->drawWithin (g,
                              juce::Rectangle<float> (float (inset), float (inset),
                                                      float (std::max (width - 2 * inset, 0)),
                                                      float (std::max (height - 2 * inset, 0))),
                              juce::RectanglePlacement::xMid | juce::RectanglePlacement::yMid
                                  | juce::RectanglePlacement::onlyReduceInSize,
                              1.0f);
    }
    // The frame is drawn only on the band whose index the selected-band parameter holds.
    if (int (selectedBandParameter->convertFrom0to1 (selectedBandParameter->getValue())) == bandIdx)
    {
        g.setColour (juce::Colours::wheat);
        g.drawRoundedRectangle (1.0f, 1.0f, float (std::max (width - 2, 0)),
                                float (std::max (height - 2, 0)), 2.0f, 2.0f);
    }
}

void BandButton::resized()
{
    button.setBounds (getLocalBounds());
}

void BandButton::handleAsyncUpdate()
{
    repaint();
}

BandButtonPanel::BandButtonPanel (const qvp::ParameterRefs& refs, qvgui::UIBase& base)
{
    for (size_t band = 0; band < qvp::kBandNum; ++band)
    {
        auto* bandButton = buttons.add (new BandButton (band, refs, base));
        addAndMakeVisible (bandButton);
        const auto& bypass = refs.bands[band].bypass;
        attachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (
            *bypass.tree, bypass.id, bandButton->getButton()));
    }
}

BandButtonPanel::~BandButtonPanel()
{
    // The attachments go first, while the buttons they refer to still exist.
    attachments.clear();
    buttons.clear();
}

void BandButtonPanel::resized()
{
    // A 47 px pitch with 40 px buttons leaves 7 px gaps: button 3 spans x 141 to 181.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (47 * i, 0, 40, getHeight());
}
