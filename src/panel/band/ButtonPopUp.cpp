/*
 * Places, shows and updates a band's pop-up. updateBounds takes the handle's offset from its
 * parent's centre, applies it to the pop-up's parent, picks above or below from the filter type
 * and the handle's height, and clamps the result horizontally. The frame moves only when the
 * rounded rectangle changes. show and visibilityChanged undo what a running fade-out would leave
 * behind.
 */
#include "panel/band/ButtonPopUp.h"

#include "processor/PluginProcessor.h"

#include <cmath>

namespace qvpanel
{
namespace
{
constexpr int kW = ButtonPopUpBackground::kWidth, kH = ButtonPopUpBackground::kHeight;
constexpr float kHalfW = 148.0f, kHalfH = 53.0f;
} // namespace

ButtonPopUp::ButtonPopUp (PluginProcessor& processor, size_t band, qvgui::UIBase& base)
    : bandIdx (band)
    , uiBase (base)
    , fType (*processor.parameterRefs.bands[band].fType.value)
    , background (processor, band, base)
{
    background.setVisible (true);
    addAndMakeVisible (background);
}

ButtonPopUp::~ButtonPopUp()
{
    // Stops any running fade-out on this pop-up without moving it to the animation's end bounds.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
}

void ButtonPopUp::updateBounds (juce::Component& handle)
{
    auto* parent = getParentComponent();
    auto* handleParent = handle.getParentComponent();
    if (parent == nullptr || handleParent == nullptr)
        return;

    const auto r = handle.getBoundsInParent().toFloat();
    const float pw = static_cast<float> (handleParent->getWidth());
    const float ph = static_cast<float> (handleParent->getHeight());
    const float W = static_cast<float> (parent->getWidth());
    const float H = static_cast<float> (parent->getHeight());
    const float dx = r.getCentreX() - pw / 2.0f;
    const float dy = r.getCentreY() - ph / 2.0f;

    const int t = static_cast<int> (fType.load());
    const float span = ph - uiBase.getFontSize();
    // ratio runs from about -1 at the top to 1 at the bottom of the handle's travel. For example,
    // with ph 400 and font size 20, span is 380, and a handle centred at y 95 gives dy -105 and
    // ratio about -0.55.
    const float ratio = span > 0.0f ? 2.0f * dy / span : 0.0f;
    // Types 3 to 6 always set -1. Types 1, 2 and 7 switch side past ±0.2, and types 0 and 8 switch
    // the opposite way past ±0.35. Inside those bands the side is kept, so a handle near the
    // threshold does not flip it back and forth.
    switch (t)
    {
        case 3:
        case 4:
        case 5:
        case 6:
            direction = -1.0f;
            break;
        case 1:
        case 2:
        case 7:
            if (ratio < -0.2f && direction > 0.0f)
                direction = -1.0f;
            else if (ratio > 0.2f && direction < 0.0f)
                direction = 1.0f;
            break;
        case 0:
        case 8:
            if (direction > 0.0f)
            {
                if (ratio > 0.35f)
                    direction = -1.0f;
            }
            else if (ratio < -0.35f)
                direction = 1.0f;
            break;
        default:
            break;
    }

    float cx = dx + W / 2.0f;
    // direction -1 puts the centre 0.65 × 106 ≈ 69 px above the handle's centre, and +1 puts it as
    // far below.
    const float cy = dy + H / 2.0f + direction * static_cast<float> (kH) * 0.65f;
    // Clamping the centre to [148, W − 148] keeps the 296-wide frame inside a parent at least that
    // wide.
    cx = cx < kHalfW ? kHalfW : std::min (cx, W - kHalfW);
    const juce::Rectangle<int> placed (static_cast<int> (std::nearbyint (cx - kHalfW)),
                                       static_cast<int> (std::nearbyint (cy - kHalfH)), kW, kH);

    // The pitch label follows the frequency even while the placement stays (held at an edge).
    followFrequency();
    if (placed == popUpBounds)
        return;
    popUpBounds = placed;
    setBounds (placed);
}

void ButtonPopUp::followFrequency()
{
    const float freq = background.freqValue.load();
    // lastFreq starts at -1, so the first call updates the label for any other frequency.
    if (freq == lastFreq)
        return;
    lastFreq = freq;
    background.getPitchLabel().updateFreq (static_cast<double> (freq));
}

void ButtonPopUp::show()
{
    // A fade-out still running would end with the pop-up hidden and moved back.
    auto& animator = juce::Desktop::getInstance().getAnimator();
    if (animator.isAnimating (this))
        animator.cancelAnimation (this, false);
    setAlpha (1.0f);
    setVisible (true);
}

void ButtonPopUp::visibilityChanged()
{
    if (isVisible())
    {
        // A fade-out can leave the pop-up moved and transparent, so each showing restores the last
        // placement and full opacity.
        setBounds (popUpBounds);
        setAlpha (1.0f);
    }
}

void ButtonPopUp::resized()
{
    background.setBounds (getLocalBounds());
}
} // namespace qvpanel
