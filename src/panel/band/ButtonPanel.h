// The transparent layer over the response curve that carries the eight bands' handles: selects
// several bands with a lasso, routes the wheel over a handle to the Q, target Q or side Q of the
// band that owns the handle, and spreads an edit of the selected band to the other lasso-selected
// bands (frequencies and Qs by ratio, gains by ratio or offset, against a snapshot).
//
// Threads: the parameter listeners' callbacks on whatever thread writes a parameter (atomics and
// async hand-overs only); everything else on the message thread.
#pragma once

#include "dsp/chore/ParaUpdater.h"
#include "gui/SnappingSlider.h"
#include "gui/UIBase.h"
#include "panel/band/FilterButtonPanel.h"
#include "panel/band/LassoSpread.h"
#include "panel/band/LinkButtonPanel.h"
#include "params/ScopedParameterListener.h"
#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cmath>
#include <memory>

namespace qvpanel
{
/** A writer of one band parameter for linked edits that drops a value computed before a preset
    load or host-state restore began, so a pending linked edit never overwrites loaded values. */
class LinkedUpdater : public qvdsp::chore::ParaUpdater
{
public:
    LinkedUpdater (juce::AudioProcessorValueTreeState& tree, const std::string& id,
                   const qvstate::PresetManager& manager);
    void update (float normalisedValue) noexcept;
    void handleAsyncUpdate() override;

private:
    const qvstate::PresetManager& presetManager;
    std::atomic<juce::uint32> replacementsAtUpdate{ 0 };
};

class ButtonPanel : public juce::Component,
                    public juce::LassoSource<size_t>,
                    public juce::ChangeListener,
                    public juce::ActionBroadcaster,
                    public juce::Timer
{
public:
    ButtonPanel (PluginProcessor& processor, qvgui::UIBase& base);
    ~ButtonPanel() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void timerCallback() override;
    void resized() override;

    void findLassoItemsInArea (juce::Array<size_t>& results,
                               const juce::Rectangle<int>& area) override;
    juce::SelectedItemSet<size_t>& getLassoSelection() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Takes the snapshot of every band's five linked values. Any thread (atomics only). */
    void loadPreviousValues();

    /** Message thread: takes the snapshot anew once a preset load or host-state restore is over. */
    void refreshSnapshotAfterReplacement();

    /** Message thread: ties the three wheel sliders to band b. */
    void attachWheelSliders (size_t b);

    std::array<std::unique_ptr<FilterButtonPanel>, qvp::kBandNum> filterButtonPanels;
    std::array<std::unique_ptr<LinkButtonPanel>, qvp::kBandNum> linkButtonPanels;

    PluginProcessor& processorRef;
    qvgui::UIBase& uiBase;

    qvgui::SnappingSlider qSlider, targetQSlider, sideQSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> qAttachment,
        targetQAttachment, sideQAttachment;

    std::atomic<float> maximumDB{ 12.0f };
    std::atomic<size_t> selectedBandIdx{ 0 };
    size_t hoveredBand = 0;

    using Updaters = std::array<std::unique_ptr<LinkedUpdater>, qvp::kBandNum>;
    Updaters freqUpdaters, gainUpdaters, qUpdaters, targetGainUpdaters, targetQUpdaters;

    juce::LassoComponent<size_t> lassoComponent;
    std::atomic<bool> hasLassoSelection{ false };
    juce::SelectedItemSet<size_t> selectedBands;
    int previousSelectionCount = 0;
    std::atomic<bool> isProportionalGain{ true };

    /** Every band's five linked values as last heard and as the snapshot that linked edits
        are carried over against. */
    LassoSpread lasso;

    std::atomic<bool> selectedBandChanged{ false };

private:
    /** Listeners of selectedBandIdx and maximumDB, and of every band's five linked values
        (by kind, then band). Declared after everything their callbacks touch, so they go first. */
    std::unique_ptr<qvp::ScopedParameterListener> selectedBandListener, maximumDBListener;
    std::array<std::array<std::unique_ptr<qvp::ScopedParameterListener>, qvp::kBandNum>,
               LassoSpread::kKindNum>
        linkedListeners;
    /** Where the mouse was at the last event over the layer or a handle, in this layer's
        coordinates (the desktop's pointer position is not what a synthesised event moved). */
    juce::Point<float> lastMouse;

    /** The delayed hover check after a mouse entry: a timer of the panel's own, so nothing is
        left pending when the panel goes. The framework's timers may fire early (its timer
        thread counts a wait for a late callback against every timer, also one started during
        that wait): the check waits out what is left of the delay before it looks. */
    struct HoverCheck : juce::Timer
    {
        static constexpr int kDelayMs = 250;

        explicit HoverCheck (ButtonPanel& p)
            : owner (p)
        {
        }
        void start()
        {
            dueMs = juce::Time::getMillisecondCounterHiRes() + kDelayMs;
            startTimer (kDelayMs);
        }
        void timerCallback() override
        {
            const double left = dueMs - juce::Time::getMillisecondCounterHiRes();
            if (left > 0.0)
            {
                startTimer (juce::jmax (1, static_cast<int> (std::ceil (left))));
                return;
            }
            stopTimer();
            owner.checkHover();
        }
        ButtonPanel& owner;
        double dueMs = 0.0;
    };
    HoverCheck hoverCheck{ *this };

    /** The band whose handle panel holds c, or none (kBandNum). */
    size_t bandOwning (const juce::Component* c) const;
    /** The listeners' callbacks: any thread (atomics and async hand-overs only). A change of the
        selected band's linked value is carried over to the other lasso-selected bands. */
    void selectedBandChangedTo (float value);
    void maximumDBChangedTo (float value);
    void linkedValueChanged (size_t kind, size_t band, float value);
    void handleStateChanged (size_t b);
    void sideStateChanged();
    /** Fades out every showing pop-up whose handles and frame the mouse has left. */
    void checkHover();
    static void wheelSlider (qvgui::SnappingSlider& slider, const juce::MouseEvent& e,
                             const juce::MouseWheelDetails& wheel);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonPanel)
};
} // namespace qvpanel
