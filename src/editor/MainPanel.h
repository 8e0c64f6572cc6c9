// The editor's only child, laid out in the 1000 x 700 design space and scaled by the editor: the
// background and logos, the global controls bound to their parameters, the tooltip window, the
// band selector buttons, the credits corner and the response-curve display. Later views (control
// strip, preset box, settings pages) join it as members. Message thread, except the listener of
// the selected band, which runs on whatever thread writes it and only stores and posts.
#pragma once

#include <array>

#include "editor/BandButtonPanel.h"
#include "editor/CreditsPopup.h"
#include "editor/PresetBox.h"
#include "editor/UISettingPanel.h"
#include "gui/AttachHelpers.h"
#include "gui/CompactCombobox.h"
#include "gui/CompactLinearSlider.h"
#include "gui/ToggleButtons.h"
#include "gui/TooltipLookAndFeel.h"
#include "gui/TooltipWindow.h"
#include "gui/TwoValueRotarySlider.h"
#include "gui/UIBase.h"
#include "panel/band/ControlPanel.h"
#include "panel/curve/CurvePanel.h"
#include "panel/curve/ScalePanel.h"
#include "params/ScopedParameterListener.h"
#include "processor/ApplicationSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

class PluginProcessor;

namespace qvpanel
{
class MainPanel : public juce::Component, public juce::AsyncUpdater, private juce::ChangeListener
{
public:
    MainPanel (PluginProcessor& processor, qvgui::UIBase& base);
    ~MainPanel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void handleAsyncUpdate() override;

    /** Passes the UI settings' analyzer tilt, speed, refresh rate and transform size to both
        analyzers (a new size restarts their spectra). */
    void updateAnalyzerSettings();

    /** The preset manager's loaded flag, which the editor's frame callback takes back. */
    std::atomic<bool>& getPresetLoadedFlag() noexcept { return presetLoadedFlag; }

    /** The response-curve display; the editor's frame callback paces it. */
    CurvePanel& getCurvePanel() noexcept { return curvePanel; }
    /** The strip beside the curve display that picks and labels both vertical scales. */
    ScalePanel& getScalePanel() noexcept { return scalePanel; }

    /** For tests and the editor. */
    qvgui::ImageToggleButton& getBypassButton() noexcept { return bypassButton; }
    qvgui::ImageToggleButton& getInfoButton() noexcept { return infoButton; }
    qvgui::ImageToggleButton& getCollisionButton() noexcept { return collisionButton; }
    qvgui::SvgToggleButton& getSideChainButton() noexcept { return sideChainButton; }
    qvgui::TwoValueRotarySlider& getOutGainSlider() noexcept { return outGainSlider; }
    qvgui::TwoValueRotarySlider& getMixSlider() noexcept { return mixSlider; }
    qvgui::CompactLinearSlider& getScaleSlider() noexcept { return scaleSlider; }
    qvgui::CompactLinearSlider& getLookaheadSlider() noexcept { return lookaheadSlider; }
    qvgui::CompactLinearSlider& getRmsSlider() noexcept { return rmsSlider; }
    qvgui::TooltipWindow& getTooltipWindow() noexcept { return tooltipWindow; }
    /** Whether the tooltip window hears the desktop's mouse events: only while the pointer is
        over this panel or a child of it (for tests). */
    bool isTooltipWindowListening() const noexcept { return tooltipListening; }
    BandButtonPanel& getBandButtonPanel() noexcept { return bandButtonPanel; }
    CreditsPopup* getCreditsPopup() const noexcept { return creditsPopup.getComponent(); }
    qvgui::PresetBox& getPresetBox() noexcept { return presetBox; }

    ControlPanel& getControlPanel() noexcept { return controlPanel; }
    /** After a completed preset load: the strip's knobs return to their idle labels and the
        dynamics half re-applies the loaded automatic attack and release state. */
    void presetLoaded();
    // Settings overlay
    UISettingPanel& getUISettingPanel() noexcept { return uiSettingPanel; }
    qvgui::SvgToggleButton& getSettingsButton() noexcept { return settingsButton; }
    /** Fills the other page's rendering box with "Auto" and the peer's engines and applies the
        saved engine (clamped to the list and written back). */
    void updateRenderers (juce::ComponentPeer& peer);
    /** Makes the saved engine the peer's (clamped to its list and written back). */
    void applyRenderer (juce::ComponentPeer& peer);

private:
    void sideChainClicked();
    void infoClicked();
    void collisionClicked();
    void setTooltipsFromSettings();
    /** Lets the tooltip window hear the desktop's mouse events while the pointer is over this
        panel or a child of it, and not otherwise. */
    void updateTooltipListening();
    /** Any thread: stores the selected band and posts an update. */
    void selectedBandChanged (float newValue);
    /** The settings file changed: the tooltip switch may have. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    PluginProcessor& processorRef;
    std::atomic<bool>& presetLoadedFlag;
    qvgui::UIBase& uiBase;

    CurvePanel curvePanel;
    ScalePanel scalePanel;
    // Settings overlay (hidden until the settings button opens it)
    UISettingPanel uiSettingPanel;

    qvgui::CompactLinearSlider lookaheadSlider, rmsSlider;
    qvgui::TooltipLookAndFeel tooltipLAF;
    qvgui::TooltipWindow tooltipWindow;
    bool tooltipListening = false;
    /** Hears the pointer come over and leave this panel and its children. */
    struct HoverWatch : juce::MouseListener
    {
        explicit HoverWatch (MainPanel& p)
            : panel (p)
        {
        }
        void mouseEnter (const juce::MouseEvent&) override { panel.updateTooltipListening(); }
        void mouseExit (const juce::MouseEvent&) override { panel.updateTooltipListening(); }
        MainPanel& panel;
    } hoverWatch{ *this };
    qvgui::ImageToggleButton infoButton;
    // The two logos, decoded at the first paint.
    juce::Image makerLogoImage, productLogoImage;
    qvgui::SvgToggleButton sideChainButton;
    qvgui::ImageToggleButton bypassButton, phaseButton, collisionButton;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    qvgui::CompactLinearSlider scaleSlider;
    qvgui::TwoValueRotarySlider outGainSlider, mixSlider;
    juce::OwnedArray<qvgui::SliderAttachment> sliderAttachments;
    qvgui::CompactCombobox structureBox;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> boxAttachments;
    qvgui::PresetBox presetBox;
    BandButtonPanel bandButtonPanel;

    // The control strip of the selected band.
    ControlPanel controlPanel;
    // Settings overlay: the button that opens it
    qvgui::SvgToggleButton settingsButton;

    // The backgrounds with and without the dynamics card ([1]: without), at the design size and
    // at twice it ([1]: twice), each decoded when first painted: a window that never needs the
    // other kind or size never decodes it.
    std::array<std::array<juce::Image, 2>, 2> backgrounds;
    std::array<std::array<bool, 2>, 2> backgroundLoaded{};
    bool logosLoaded = false;
    // The background picture resampled once to the panel's pixel size: drawing it stretched on
    // every curve frame cost the message thread more than the curves themselves.
    juce::Image backgroundCache;
    const juce::Image* backgroundCacheSource = nullptr;

    /** The background to draw on a panel of w x h physical pixels, decoded at its first use. */
    const juce::Image& backgroundFor (bool withoutDynamics, int w, int h);

    std::atomic<size_t> selectedBand{ 0 };
    /** The side-chain state the collision display was last set for: opening the editor shows
        or hides the display but leaves the saved collision switch as it is. */
    bool lastSideChainOn = false;
    std::shared_ptr<ApplicationSettings> settings;
    juce::Component::SafePointer<CreditsPopup> creditsPopup;
    /** The analyzer settings' tilt, speed and refresh rate, and the selected band: store and
        post only. */
    std::vector<std::unique_ptr<qvp::ScopedParameterListener>> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPanel)
};
} // namespace qvpanel
