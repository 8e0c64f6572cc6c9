/*
 * Runs the band handles' part of each tick and builds their dragger attachments. updateHandles
 * first consumes the selection-changed flag and then, for every band, moves the main and target
 * draggers to the curve's handle points. Per-band flags set elsewhere are consumed only when that
 * band's visibility flag was set. In that case it lays the band out again, then re-attaches the
 * main handle, then re-attaches the dynamic handles, then relabels the main handle, in that order.
 * After the loop it places the selected band's pop-up and side handle and shows each link button
 * while its band is selected with dynamics on.
 */
#include "panel/curve/HandleRepaint.h"

namespace qvpanel
{
namespace
{
/** Filter types whose main handle moves the gain: peak, low and high shelf, tilt, band shelf. */
bool movesGain (int fType)
{
    // 0x187 sets bits 0, 1, 2, 7 and 8, so only types 0, 1, 2, 7 and 8 return true. For example,
    // type 3 gives (0x187 >> 3) & 1 = 0.
    return fType >= 0 && fType <= 8 && ((0x187 >> fType) & 1) != 0;
}

juce::NormalisableRange<float> gainAxis (const FilterButtonPanel& panel)
{
    // The axis is symmetric about 0 dB with 0.01 dB steps and no skew; a maximum of 30 gives −30
    // to +30.
    const float dB = panel.maximumDB.load();
    return { -dB, dB, 0.01f, 1.0f };
}

void labelMainHandle (FilterButtonPanel& panel)
{
    auto& laf = panel.mainDragger.getLAF();
    const auto& button = panel.mainDragger.getButton();
    const int w = button.getWidth(), h = button.getHeight();
    // The L, R, M and S labels take the left or right 60 % of the button. Type 0 clears the text
    // and insets the area by 10 px per side, and any other value leaves the label as it was.
    const int a = std::min (w, static_cast<int> (0.6f * static_cast<float> (w)));
    switch (panel.lrType.load())
    {
        case 0:
            laf.setLabel ({}, juce::Justification::centred, laf.getLabelColour(),
                          { 10, 10, std::max (0, w - 20), std::max (0, h - 20) });
            break;
        case 1:
            laf.setLabel ("L", juce::Justification::left, juce::Colours::white, { 0, 0, a, h });
            break;
        case 2:
            laf.setLabel ("R", juce::Justification::right, juce::Colours::pink, { w - a, 0, a, h });
            break;
        case 3:
            laf.setLabel ("M", juce::Justification::left, juce::Colours::greenyellow,
                          { 0, 0, a, h });
            break;
        case 4:
            laf.setLabel ("S", juce::Justification::right, juce::Colours::aqua, { w - a, 0, a, h });
            break;
        default:
            break;
    }
}

void attachDynamicHandles (FilterButtonPanel& panel)
{
    const bool shown =
        panel.dynamicOn.load() && panel.isSelectedBand.load() && panel.isActive.load();
    // While dynamics are on but the band is not shown, neither branch runs, so the target
    // attachment and its visibility stay as they were.
    if (movesGain (panel.fType.load()) && shown)
    {
        panel.targetAttachment = std::make_unique<qvgui::GestureDraggerAttach> (
            panel.parameter (&qvp::BandParameterRefs::freq), FilterButtonPanel::kFreqRange,
            panel.parameter (&qvp::BandParameterRefs::targetGain), gainAxis (panel),
            panel.targetDragger, nullptr);
        panel.targetAttachment->sendInitialUpdate();
        panel.targetDragger.setVisible (true);
    }
    else if (!panel.dynamicOn.load())
    {
        panel.targetAttachment.reset();
        panel.targetDragger.setVisible (false);
    }
    if (shown)
    {
        panel.sideAttachment = std::make_unique<qvgui::GestureDraggerAttach> (
            panel.parameter (&qvp::BandParameterRefs::sideFreq), FilterButtonPanel::kFreqRange,
            panel.parameter (&qvp::BandParameterRefs::targetGain), gainAxis (panel),
            panel.sideDragger, nullptr);
        // The side handle shares the target-gain axis, but its vertical movement is off, so
        // dragging it changes only sideFreq.
        panel.sideAttachment->enableY (false);
        panel.sideAttachment->sendInitialUpdate();
        panel.sideDragger.setVisible (true);
    }
    else
    {
        panel.sideAttachment.reset();
        panel.sideDragger.setVisible (false);
    }
}

bool differs (juce::Point<float> a, juce::Point<float> b)
{
    // Moves of 0.1 px or less on both axes count as the same place.
    return std::abs (a.x - b.x) > 0.1f || std::abs (a.y - b.y) > 0.1f;
}
} // namespace

void attachMainHandle (FilterButtonPanel& panel)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    const int type = panel.fType.load();
    // An out-of-range type keeps the existing attachment untouched.
    if (type < 0 || type > 8)
        return;
    const auto y = gainAxis (panel);
    // The old attachment is destroyed before the new one is built on the same draggers.
    panel.mainAttachment.reset();
    panel.mainAttachment = std::make_unique<qvgui::GainDraggerParameterAttach> (
        panel.parameter (&qvp::BandParameterRefs::freq), FilterButtonPanel::kFreqRange,
        panel.parameter (&qvp::BandParameterRefs::gain), y,
        panel.parameter (&qvp::BandParameterRefs::targetGain), y, panel.mainDragger, nullptr);
    auto& attachment = *panel.mainAttachment;
    attachment.setZDragger (&panel.targetDragger);
    const bool gain = movesGain (type);
    attachment.enableX (true);
    attachment.enableY (gain);
    attachment.enableZ (gain);
    // With vertical dragging off, the handle's height is set once from the gain axis before the
    // initial update.
    if (!gain)
        panel.mainDragger.setYPortion (y.convertTo0to1 (y.snapToLegalValue (0.5f)));
    attachment.sendInitialUpdate();
}

void updateHandles (ButtonPanel& bp, const SinglePanels& singlePanels, size_t& previousBandIdx)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    bp.refreshSnapshotAfterReplacement();
    // exchange(false) consumes the flag, so a selection change is applied exactly once. An index
    // outside the band range leaves the selection states as they were.
    if (bp.selectedBandChanged.exchange (false))
    {
        const size_t s = bp.selectedBandIdx.load();
        bp.loadPreviousValues();
        if (s < qvp::kBandNum)
        {
            for (size_t b = 0; b < qvp::kBandNum; ++b)
                bp.filterButtonPanels[b]->setSelected (b == s);
            bp.filterButtonPanels[s]->toFront (false);
            bp.attachWheelSliders (s);
        }
    }

    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        auto& f = *bp.filterButtonPanels[b];
        const auto& curve = singlePanels[b]->curve;

        if (f.isVisible())
            f.mainDragger.updateButton (
                { curve.mainHandlePoint.x.load(), curve.mainHandlePoint.y.load() });

        // toUpdateBounds, toUpdateAttach, toUpdateDynamicAttach and toUpdateLRType stay pending
        // until this flag is set again.
        if (f.toUpdateVisibility.exchange (false))
        {
            const bool active = f.isActive.load();
            f.setVisible (active);
            f.mainDragger.setVisible (active);
            f.mainDragger.getButton().setToggleState (f.isSelectedBand.load(),
                                                      juce::sendNotificationSync);
            // A new type lays the areas out before the attachment reads them.
            if (f.toUpdateBounds.exchange (false))
                f.resized();
            if (f.toUpdateAttach.exchange (false))
                attachMainHandle (f);
            if (f.toUpdateDynamicAttach.exchange (false))
                attachDynamicHandles (f);
            if (f.toUpdateLRType.exchange (false))
                labelMainHandle (f);
            f.mainDragger.getButton().repaint();
            // The handle is placed again here because it may have just become visible, and the
            // update above skipped it while it was hidden.
            if (active && f.isVisible())
                f.mainDragger.updateButton (
                    { curve.mainHandlePoint.x.load(), curve.mainHandlePoint.y.load() });
        }

        // The target dragger follows its point on every tick, whether or not it is shown.
        f.targetDragger.updateButton (
            { curve.targetHandlePoint.x.load(), curve.targetHandlePoint.y.load() });

        // A shown pop-up names its own band's note, whatever moves the frequency.
        if (f.buttonPopUp.isVisible())
            f.buttonPopUp.followFrequency();
    }

    // The selected band's pop-up follows its handle; its side handle sits where its own
    // proportion puts it. Always the newly selected band, also on the first tick.
    const size_t s = bp.selectedBandIdx.load();
    if (s < qvp::kBandNum)
    {
        auto& f = *bp.filterButtonPanels[s];
        auto& anchor =
            f.targetHovered.load() ? f.targetDragger.getButton() : f.mainDragger.getButton();
        // On the tick after a band switch the pop-up is not moved unless it has no bounds yet. It
        // follows its anchor from the next tick, once previousBandIdx matches.
        if (previousBandIdx == s || f.buttonPopUp.getPopUpBounds().isEmpty())
            f.buttonPopUp.updateBounds (anchor);
        // The side handle stands at the band's side-chain frequency on its line; a drag starts
        // from where it is shown, so it also follows the host and presets.
        auto& side = f.sideDragger;
        const auto area = side.getButtonArea();
        // The side-chain parameter's normalised value is converted to Hz with its own range, then
        // snapped and normalised into kFreqRange. The result is clamped to 0–1 across the button
        // area.
        const float p = FilterButtonPanel::kFreqRange.convertTo0to1 (
            FilterButtonPanel::kFreqRange.snapToLegalValue (
                f.parameter (&qvp::BandParameterRefs::sideFreq)
                    .convertFrom0to1 (f.parameter (&qvp::BandParameterRefs::sideFreq).getValue())));
        const juce::Point<float> at (area.getX() + juce::jlimit (0.0f, 1.0f, p) * area.getWidth(),
                                     area.getCentreY());
        if (side.isVisible() && differs (at, side.getButtonTranslation()))
            side.updateButton (at);
    }
    // The link button shows for the selected band while its dynamics are on, above its side
    // handle.
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        auto& link = *bp.linkButtonPanels[b];
        const bool shown = link.isSelectedBand.load() && link.dynamicOn.load();
        // Visibility is set only when it differs, so an unchanged link button is not touched each
        // tick.
        if (link.isVisible() != shown)
            link.setVisible (shown);
        if (shown)
            link.followX (bp.filterButtonPanels[b]->sideDragger.getButtonTranslation().x);
    }
    // Recorded last, so the pop-up check above compares against the previous tick's band.
    previousBandIdx = s;
}
} // namespace qvpanel
