/*
 * Layer over every band's handle panels that adds lasso selection, pop-up hover handling and
 * mouse-wheel Q editing. Each band gets a FilterButtonPanel and a LinkButtonPanel stacked over the
 * whole area, plus five LinkedUpdaters for freq, gain, Q, target gain and target Q. When a linked
 * value of the selected band changes while a lasso selection holds it, LassoSpread turns that
 * change into targets for the other selected bands, and the updaters write them. LinkedUpdater
 * drops a pending write once the preset manager has replaced the parameter trees since the write
 * was requested, and the lasso snapshot is retaken after such a replacement.
 */
#include "panel/band/ButtonPanel.h"

#include "params/ParamDefs.h"

namespace qvpanel
{
namespace
{
/** The band parameters of the lasso's kinds, in the order of LassoSpread::Kind. */
const std::array<qvp::ParameterRef qvp::BandParameterRefs::*, LassoSpread::kKindNum> kLinkedRefs{
    &qvp::BandParameterRefs::freq, &qvp::BandParameterRefs::gain, &qvp::BandParameterRefs::q,
    &qvp::BandParameterRefs::targetGain, &qvp::BandParameterRefs::targetQ
};
} // namespace

LinkedUpdater::LinkedUpdater (juce::AudioProcessorValueTreeState& tree, const std::string& id,
                              const qvstate::PresetManager& manager)
    : ParaUpdater (tree, id)
    , presetManager (manager)
{
}

void LinkedUpdater::update (float normalisedValue) noexcept
{
    // Stamps the write with the tree-replacement count it was requested under, before the base
    // schedules it.
    replacementsAtUpdate.store (presetManager.getTreeReplacementCount().load());
    ParaUpdater::update (normalisedValue);
}

void LinkedUpdater::handleAsyncUpdate()
{
    // Drops the write while trees are being replaced, or if a replacement happened after update,
    // so a value computed from old trees never lands on freshly loaded ones.
    if (presetManager.isReplacingTrees()
        || replacementsAtUpdate.load() != presetManager.getTreeReplacementCount().load())
        return;
    ParaUpdater::handleAsyncUpdate();
}

ButtonPanel::ButtonPanel (PluginProcessor& p, qvgui::UIBase& base)
    : processorRef (p)
    , uiBase (base)
    , qSlider (base, "Q")
    , targetQSlider (base, "target_Q")
    , sideQSlider (base, "side_Q")
{
    // Captured by reference; the lambda is only used inside this constructor.
    const auto& manager = p.presetManager;
    const auto updater = [&manager] (const qvp::ParameterRef& ref)
    { return std::make_unique<LinkedUpdater> (*ref.tree, ref.id.toStdString(), manager); };
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        const auto& refs = p.parameterRefs.bands[b];
        freqUpdaters[b] = updater (refs.freq);
        gainUpdaters[b] = updater (refs.gain);
        qUpdaters[b] = updater (refs.q);
        targetGainUpdaters[b] = updater (refs.targetGain);
        targetQUpdaters[b] = updater (refs.targetQ);
    }

    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        filterButtonPanels[b] = std::make_unique<FilterButtonPanel> (b, p, base);
        auto& panel = *filterButtonPanels[b];
        // Main and target handles share one handler; the side handle has its own, which acts on
        // the selected band.
        panel.mainDragger.getButton().onStateChange = [this, b] { handleStateChanged (b); };
        panel.targetDragger.getButton().onStateChange = [this, b] { handleStateChanged (b); };
        panel.sideDragger.getButton().onStateChange = [this] { sideStateChanged(); };
        linkButtonPanels[b] =
            std::make_unique<LinkButtonPanel> (p.parameterRefs, base, panel.sideDragger, b);
        // Acts on the selected band, whichever band's link button was clicked: turning linking on
        // switches that band's side handle off.
        linkButtonPanels[b]->linkButton.onClick = [this]
        {
            const auto s = selectedBandIdx.load();
            if (s < qvp::kBandNum && linkButtonPanels[s]->linkButton.getToggleState())
                filterButtonPanels[s]->sideDragger.getButton().setToggleState (
                    false, juce::sendNotification);
        };
        // Deep listening: this layer gets the mouse events of every child of the band panel, which
        // is why the mouse handlers check originalComponent.
        panel.addMouseListener (this, true);
    }

    const auto& na = p.parameterRefs.na;
    selectedBandListener = std::make_unique<qvp::ScopedParameterListener> (
        na.selectedBandIdx, [this] (float v) { selectedBandChangedTo (v); });
    maximumDBListener = std::make_unique<qvp::ScopedParameterListener> (
        na.maximumDB, [this] (float v) { maximumDBChangedTo (v); });
    // Runs both handlers once with the current values; the panels already exist, so maximumDB
    // reaches each of them.
    maximumDBChangedTo (na.maximumDB.get());
    selectedBandChangedTo (na.selectedBandIdx.get());
    // One registration for every band's linked values; the callback keeps those of the selected
    // band only, so nothing is added or removed while the host may be calling listeners.
    for (size_t b = 0; b < qvp::kBandNum; ++b)
        for (size_t k = 0; k < LassoSpread::kKindNum; ++k)
        {
            const auto& ref = p.parameterRefs.bands[b].*kLinkedRefs[k];
            // Seeds the last heard value, so the first change has a value to start from.
            lasso.hear (k, b, ref.get());
            linkedListeners[k][b] = std::make_unique<qvp::ScopedParameterListener> (
                ref, [this, k, b] (float v) { linkedValueChanged (k, b, v); });
        }

    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        addChildComponent (*filterButtonPanels[b]);
        addChildComponent (*linkButtonPanels[b]);
    }
    lassoComponent.setVisible (true);
    addChildComponent (lassoComponent);
    selectedBands.addChangeListener (this);
    // Takes the first snapshot of all linked values.
    loadPreviousValues();
}

ButtonPanel::~ButtonPanel()
{
    // Listeners go first so no parameter callback reaches a half-destroyed panel.
    selectedBandListener.reset();
    maximumDBListener.reset();
    for (auto& listeners : linkedListeners)
        for (auto& listener : listeners)
            listener.reset();
    selectedBands.removeChangeListener (this);
    stopTimer();
    hoverCheck.stopTimer();
    // The slider attachments are dropped before the sliders they bind.
    qAttachment.reset();
    targetQAttachment.reset();
    sideQAttachment.reset();
    for (auto& panel : filterButtonPanels)
        panel->removeMouseListener (this);
}

void ButtonPanel::resized()
{
    // Both panel kinds fill the whole layer and overlap it.
    for (auto& panel : filterButtonPanels)
        panel->setBounds (getLocalBounds());
    for (auto& panel : linkButtonPanels)
        panel->setBounds (getLocalBounds());
}

// Returns the band whose filter panel is c or contains it, or kBandNum when none does, including
// for null.
size_t ButtonPanel::bandOwning (const juce::Component* c) const
{
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        const auto* panel = filterButtonPanels[b].get();
        if (c == panel || (c != nullptr && panel->isParentOf (c)))
            return b;
    }
    return qvp::kBandNum;
}

void ButtonPanel::mouseDown (const juce::MouseEvent& e)
{
    // A press on a handle only sets the gain-spreading mode: left button proportional, right
    // button not.
    if (e.originalComponent != this)
    {
        isProportionalGain.exchange (!e.mods.isRightButtonDown());
        return;
    }
    for (auto& panel : filterButtonPanels)
        panel->setSelected (false);
    // Clearing the set triggers changeListenerCallback with an empty set. With the count reset to
    // 0, the next lasso selects its lowest band.
    selectedBands.deselectAll();
    previousSelectionCount = 0;
    const auto text = uiBase.getColourByIdx (qvgui::textColour);
    // The lasso is filled with the text colour at 25% alpha and outlined at 37.5%.
    lassoComponent.setColour (juce::LassoComponent<size_t>::lassoFillColourId,
                              text.withMultipliedAlpha (0.25f));
    lassoComponent.setColour (juce::LassoComponent<size_t>::lassoOutlineColourId,
                              text.withMultipliedAlpha (0.375f));
    lassoComponent.setVisible (true);
    lassoComponent.beginLasso (e, this);
}

void ButtonPanel::mouseDrag (const juce::MouseEvent& e)
{
    // Also tracks drags that start on a handle, so checkHover sees where the pointer was released.
    lastMouse = e.getEventRelativeTo (this).position;
    if (e.originalComponent == this)
        lassoComponent.dragLasso (e);
}

void ButtonPanel::mouseUp (const juce::MouseEvent& e)
{
    if (e.originalComponent != this)
        return;
    lassoComponent.endLasso();
    lassoComponent.setVisible (false);
}

void ButtonPanel::findLassoItemsInArea (juce::Array<size_t>& results,
                                        const juce::Rectangle<int>& area)
{
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        auto& panel = *filterButtonPanels[b];
        if (!panel.isVisible())
            continue;
        auto& button = panel.mainDragger.getButton();
        auto centre = panel.mainDragger.getButtonTranslation();
        // Without a transform the handle's top-left stands in for its translation. The test is
        // half-open: with area x 10..50, a point at x = 50 falls outside.
        if (!button.isTransformed())
            centre = button.getBounds().getTopLeft().toFloat();
        if (static_cast<float> (area.getX()) <= centre.x
            && centre.x < static_cast<float> (area.getRight())
            && static_cast<float> (area.getY()) <= centre.y
            && centre.y < static_cast<float> (area.getBottom()))
            results.add (b);
    }
}

juce::SelectedItemSet<size_t>& ButtonPanel::getLassoSelection()
{
    return selectedBands;
}

void ButtonPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    int count = 0;
    size_t lowest = qvp::kBandNum;
    const size_t selected = selectedBandIdx.load();
    bool selectedIsMember = false;
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        const bool inSet = selectedBands.isSelected (b);
        uiBase.setIsBandSelected (b, inSet);
        auto& dragger = filterButtonPanels[b]->mainDragger;
        // Repaints only the handles whose lasso highlight actually changes.
        if (dragger.getIsLassoSelected() != inSet)
        {
            dragger.setIsLassoSelected (inSet);
            dragger.getButton().repaint();
        }
        if (inSet)
        {
            ++count;
            lowest = std::min (lowest, b);
            selectedIsMember = selectedIsMember || b == selected;
        }
    }
    if (count > 0)
    {
        // Keeps the selected band when it stays in a non-empty selection. Otherwise the lowest
        // member becomes selected: lassoing bands 2 and 5 from an empty selection selects band 2.
        if (!(previousSelectionCount != 0 && selectedIsMember))
            filterButtonPanels[lowest]->setSelected (true);
        previousSelectionCount = count;
        // Retakes the snapshot so spreading starts from the values at selection time.
        loadPreviousValues();
        hasLassoSelection.exchange (true);
    }
    else
        hasLassoSelection.exchange (false);
}

void ButtonPanel::wheelSlider (qvgui::SnappingSlider& slider, const juce::MouseEvent& e,
                               const juce::MouseWheelDetails& wheel)
{
    // SnappingSlider applies the wheel sensitivity, the fine mode and its reversal.
    slider.mouseWheelMove (e, wheel);
}

void ButtonPanel::attachWheelSliders (size_t b)
{
    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    // Each old attachment is released before its slider is rebound, so a slider never feeds two
    // bands' parameters. hoveredBand then records the binding.
    qAttachment.reset();
    const auto& refs = processorRef.parameterRefs.bands[b];
    qAttachment = std::make_unique<Attachment> (*refs.q.tree, refs.q.id, qSlider);
    targetQAttachment.reset();
    targetQAttachment =
        std::make_unique<Attachment> (*refs.targetQ.tree, refs.targetQ.id, targetQSlider);
    sideQAttachment.reset();
    sideQAttachment = std::make_unique<Attachment> (*refs.sideQ.tree, refs.sideQ.id, sideQSlider);
    hoveredBand = b;
}

void ButtonPanel::mouseWheelMove (const juce::MouseEvent& event,
                                  const juce::MouseWheelDetails& wheel)
{
    const auto& e = event;
    // A copy of the event with the mouse buttons cleared and the dragged flag false; the sliders
    // get this copy instead of the original.
    const juce::MouseEvent stripped (e.source, e.position, e.mods.withoutMouseButtons(), e.pressure,
                                     e.orientation, e.rotation, e.tiltX, e.tiltY, e.eventComponent,
                                     e.originalComponent, e.eventTime, e.mouseDownPosition,
                                     e.mouseDownTime, e.getNumberOfClicks(), false);

    // The wheel edits the band that owns the handle under the pointer.
    const size_t owner = bandOwning (event.originalComponent);
    // Rebinds only when the pointer moved to another band's handle.
    if (owner < qvp::kBandNum && owner != hoveredBand)
        attachWheelSliders (owner);

    if (owner >= qvp::kBandNum)
    {
        // Outside any band, the wheel moves the Q sliders of the band bound last.
        wheelSlider (qSlider, stripped, wheel);
        wheelSlider (targetQSlider, stripped, wheel);
        return;
    }
    auto& panel = *filterButtonPanels[owner];
    const auto* c = event.originalComponent;
    auto within = [c] (qvgui::Dragger& d) { return c == &d || d.isParentOf (c); };
    if (within (panel.mainDragger))
        wheelSlider (qSlider, stripped, wheel);
    else if (within (panel.targetDragger))
        wheelSlider (targetQSlider, stripped, wheel);
    else if (within (panel.sideDragger))
    {
        auto& button = panel.sideDragger.getButton();
        // The side handle is switched on first, with a synchronous notification, so the side band
        // is active before its Q moves.
        if (!button.getToggleState())
            button.setToggleState (true, juce::sendNotificationSync);
        wheelSlider (sideQSlider, stripped, wheel);
    }
}

void ButtonPanel::mouseMove (const juce::MouseEvent& e)
{
    lastMouse = e.getEventRelativeTo (this).position;
}

void ButtonPanel::mouseEnter (const juce::MouseEvent& e)
{
    lastMouse = e.getEventRelativeTo (this).position;
    // The timer callback only stops the timer.
    startTimer (500);
    hoverCheck.start();
}

void ButtonPanel::mouseExit (const juce::MouseEvent& e)
{
    lastMouse = e.getEventRelativeTo (this).position;
    stopTimer();
}

void ButtonPanel::timerCallback()
{
    stopTimer();
}

void ButtonPanel::checkHover()
{
    // A drag (of a handle, or of one of a pop-up's values) keeps its pop-up until it ends, also
    // where it leaves the pop-up: look again after the release.
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
    {
        // Re-arms the check and returns, so a pop-up stays while any button is held.
        hoverCheck.start();
        return;
    }
    // In this layer's coordinates: a window that the system moves meanwhile changes nothing.
    const auto m = lastMouse;
    auto contains = [this, m] (juce::Component& c)
    { return c.isShowing() && getLocalArea (&c, c.getLocalBounds()).toFloat().contains (m); };
    for (auto& panel : filterButtonPanels)
    {
        auto& main = panel->mainDragger.getButton();
        auto& popUp = panel->buttonPopUp;
        // Skips bands without a sized main handle or without a visible pop-up.
        if (main.getWidth() <= 0 || main.getHeight() <= 0 || !popUp.isShowing())
            continue;
        if (contains (main) || contains (popUp) || contains (panel->targetDragger.getButton()))
            continue;
        // Fades the pop-up to zero alpha over 150 ms through a proxy, then hides the component
        // itself.
        juce::Desktop::getInstance().getAnimator().animateComponent (&popUp, popUp.getBounds(),
                                                                     0.0f, 150, true, 1.0, 1.0);
        popUp.setVisible (false);
    }
}

void ButtonPanel::handleStateChanged (size_t b)
{
    // Ignored while a button is held, so dragging a handle does not reshuffle pop-ups.
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;
    auto& panel = *filterButtonPanels[b];
    panel.targetHovered.exchange (panel.targetDragger.getButton().isMouseOverOrDragging());
    // Broadcasts "-1" on every state change; the band index follows only when one of its handles
    // is hovered.
    sendActionMessage ("-1");
    if (panel.mainDragger.getButton().isMouseOverOrDragging()
        || panel.targetDragger.getButton().isMouseOverOrDragging())
    {
        // Only a hovered handle takes the pop-up over: a toggle set by code (selecting another
        // band switches the old one's handle off) leaves the pop-up the user just opened.
        for (size_t other = 0; other < qvp::kBandNum; ++other)
            if (other != b)
                filterButtonPanels[other]->buttonPopUp.setVisible (false);
        // The pop-up anchors to the handle under the pointer, the target handle taking precedence.
        auto& anchor = panel.targetHovered.load() ? panel.targetDragger.getButton()
                                                  : panel.mainDragger.getButton();
        panel.buttonPopUp.updateBounds (anchor);
        panel.buttonPopUp.show();
        panel.toFront (false);
        sendActionMessage (juce::String (static_cast<int> (b)));
        // The wheel now edits this band's Q values.
        attachWheelSliders (b);
    }
    else
    {
        const auto s = selectedBandIdx.load();
        // With no handle hovered, the selected band's panel is brought back on top.
        if (s < qvp::kBandNum)
            filterButtonPanels[s]->toFront (false);
    }
}

void ButtonPanel::sideStateChanged()
{
    const auto s = selectedBandIdx.load();
    if (s >= qvp::kBandNum)
        return;
    auto& panel = *filterButtonPanels[s];
    if (panel.sideDragger.getButton().getToggleState())
    {
        // Side and main/target handles of the selected band exclude each other. These
        // notifications run handleStateChanged for that band.
        panel.mainDragger.getButton().setToggleState (false, juce::sendNotification);
        panel.targetDragger.getButton().setToggleState (false, juce::sendNotification);
    }
}

void ButtonPanel::loadPreviousValues()
{
    // Stamps the snapshot with the current replacement count, which isSnapshotOlderThan compares
    // against.
    lasso.beginSnapshot (processorRef.presetManager.getTreeReplacementCount().load());
    const std::array<const Updaters*, LassoSpread::kKindNum> updaters{
        &freqUpdaters, &gainUpdaters, &qUpdaters, &targetGainUpdaters, &targetQUpdaters
    };
    for (size_t k = 0; k < LassoSpread::kKindNum; ++k)
        for (size_t b = 0; b < qvp::kBandNum; ++b)
            if (auto* p = (*updaters[k])[b]->getParameter())
                lasso.setSnapshot (k, b, LassoSpread::rangeOf (k).convertFrom0to1 (p->getValue()));
}

void ButtonPanel::refreshSnapshotAfterReplacement()
{
    const auto& manager = processorRef.presetManager;
    // Retakes the snapshot only once a replacement has finished and the snapshot predates it.
    if (!manager.isReplacingTrees()
        && lasso.isSnapshotOlderThan (manager.getTreeReplacementCount().load()))
        loadPreviousValues();
}

void ButtonPanel::selectedBandChangedTo (float value)
{
    // The float parameter value is truncated to an index, e.g. 3.0 becomes band 3.
    // selectedBandChanged is left for another part of the code to pick up.
    selectedBandIdx.exchange (static_cast<size_t> (value));
    selectedBandChanged.exchange (true);
}

void ButtonPanel::maximumDBChangedTo (float value)
{
    // Clamps the choice into the table: a value past the last entry uses the last entry.
    const auto index = std::min (static_cast<size_t> (value), qvstate::kMaximumDBValues.size() - 1);
    const float dB = qvstate::kMaximumDBValues[index];
    for (auto& panel : filterButtonPanels)
        if (panel != nullptr)
        {
            panel->maximumDB.exchange (dB);
            // Flags the panels to refresh their attachments and visibility for the new range.
            panel->toUpdateAttach.exchange (true);
            panel->toUpdateDynamicAttach.exchange (true);
            panel->toUpdateVisibility.exchange (true);
        }
    maximumDB.exchange (dB);
}

void ButtonPanel::linkedValueChanged (size_t k, size_t band, float value)
{
    // Records the new value and returns the previous one, which is the value this edit started
    // from.
    const float before = lasso.hear (k, band, value);

    const size_t s = selectedBandIdx.load();
    // Spreads only edits of the selected band while it is lasso-selected. Writes to other bands
    // come back here with band != s and stop, so a spread never feeds itself.
    if (!hasLassoSelection.load() || !uiBase.getIsBandSelected (s) || band != s)
        return;
    // While a preset load or host-state restore replaces the trees, the loaded values are not
    // edits. The first edit afterwards takes the snapshot anew, of the loaded values and the
    // value this edit started from, and is carried over against it.
    const auto& manager = processorRef.presetManager;
    if (manager.isReplacingTrees())
        return;
    if (lasso.isSnapshotOlderThan (manager.getTreeReplacementCount().load()))
    {
        loadPreviousValues();
        lasso.setSnapshot (k, s, before);
    }

    std::array<bool, qvp::kBandNum> selected{};
    for (size_t j = 0; j < qvp::kBandNum; ++j)
        selected[j] = uiBase.getIsBandSelected (j);
    const auto targets =
        lasso.spread (k, s, value, selected, isProportionalGain.load(), maximumDB.load());
    const std::array<Updaters*, LassoSpread::kKindNum> updaters{ &freqUpdaters, &gainUpdaters,
                                                                 &qUpdaters, &targetGainUpdaters,
                                                                 &targetQUpdaters };
    for (size_t j = 0; j < qvp::kBandNum; ++j)
        if (targets[j].has_value())
            (*updaters[k])[j]->update (LassoSpread::toNormalised (k, *targets[j]));
}
} // namespace qvpanel
