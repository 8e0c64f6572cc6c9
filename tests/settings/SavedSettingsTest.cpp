// Every setting of the three settings pages, set through the page's own control and saved with the
// save button: it takes effect at once in the open editor, a host's save and restore of the state
// leaves it as it is, and a newly opened editor shows it.
#include "dsp/ControllerView.h"
#include "editor/PluginEditor.h"
#include "processor/ApplicationSettings.h"
#include "processor/PluginProcessor.h"
#include "settings/SettingsRig.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string_view>

namespace
{
using Editor = PluginEditor;

/** What a part of the editor shows: a digest of its picture (an area of it, or all of it). */
juce::String pictureOf (juce::Component& c, juce::Rectangle<int> area = {})
{
    // An empty area stands for the whole component; the snapshot is clipped to the component's
    // bounds at scale 1, so two pictures of the same area line up pixel for pixel.
    const auto image =
        c.createComponentSnapshot (area.isEmpty() ? c.getLocalBounds() : area, true, 1.0f);
    // Rows are copied one at a time, width times pixel stride bytes each, so any padding at the
    // end of a bitmap row never enters the digest and only visible pixels decide it.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    juce::MemoryOutputStream bytes;
    for (int y = 0; y < pixels.height; ++y)
        bytes.write (pixels.getLinePointer (y), size_t (pixels.width * pixels.pixelStride));
    // The bytes are hashed with std::hash and written as hex; a digest is only compared with
    // another taken in the same run, where a change in any pixel almost surely gives a different
    // string.
    const std::string_view view (static_cast<const char*> (bytes.getData()), bytes.getDataSize());
    return juce::String::toHexString (juce::int64 (std::hash<std::string_view>{}(view)));
}

/** The overlay's left margin: its background and the shadows around the page's box, without the
    page, whose scroll position and tab differ from editor to editor. */
juce::String overlayMargin (Editor& e)
{
    // The rectangle is in the settings panel's own coordinates, so it depends on where that panel
    // lays out its page box.
    return pictureOf (e.getMainPanel().getUISettingPanel(), { 0, 50, 135, 590 });
}

juce::String spectrumColour (Editor& e, size_t idx)
{
    // The display string includes alpha, so an opacity row changes it as well as a colour row.
    return e.getMainPanel().getCurvePanel().fftPanel.getSpectrumColour (idx).toDisplayString (true);
}

qvgui::TwoValueRotarySlider& mixKnob (Editor& e)
{
    // The mix knob serves as the sample slider for the wheel, drag and rotary-style rows.
    return e.getMainPanel().getMixSlider();
}

juce::String wheelSteps (Editor& e)
{
    // One wheel notch upward is scaled twice, without modifiers and with shift, and both deltas
    // are joined with a space, so a setting that alters either number changes the string.
    const auto& slider = mixKnob (e).getSlider();
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 1.0f;
    return juce::String (slider.scaleWheel ({}, wheel).deltaY) + " "
           + juce::String (slider.scaleWheel (juce::ModifierKeys::shiftModifier, wheel).deltaY);
}

juce::String analyzerSettings (Editor& e)
{
    // The six values of both analyzers share one string, so the refresh rate, tilt, speed and FFT
    // order rows can all use it; the FFT sizes are loaded and cast to int.
    auto& view = e.getMainPanel().getCurvePanel().controllerRef;
    const auto& spectrum = view.prePostAnalyzer().core;
    const auto& conflict = view.conflictAnalyzer().core;
    return juce::String (spectrum.refreshRate.load()) + " "
           + juce::String (conflict.refreshRate.load()) + " "
           + juce::String (spectrum.extraTilt.load()) + " "
           + juce::String (spectrum.extraSpeed.load()) + " "
           + juce::String (int (spectrum.fftSize.load())) + " "
           + juce::String (int (conflict.fftSize.load()));
}

// One row of the table: the name for the trace, the tab its control is on (0 colours, 1 controls,
// 2 the other page, as clickTab takes them), how to change the setting and how to observe it.
struct SavedSetting
{
    const char* name;
    int page;
    /** Sets the setting through the page's own control (the overlay is open on the page). */
    std::function<void (testsupport::SettingsRig&)> edit;
    /** What the open editor shows or does with the setting; null where no view reads it. */
    std::function<juce::String (Editor&)> effect;
    /** The same where it takes the mouse to find out. */
    std::function<juce::String (testsupport::SettingsRig&)> effectOfClicks = nullptr;

    // Rows with neither function are checked only through the saved UI state.
    bool hasEffect() const { return effect != nullptr || effectOfClicks != nullptr; }
    juce::String effectIn (testsupport::SettingsRig& rig) const
    {
        // effect wins when both are set; with neither set this would call an empty std::function,
        // which throws, so every caller checks hasEffect first.
        return effect != nullptr ? effect (*rig.editor) : effectOfClicks (rig);
    }
};

/** Opens the picker of a colour row, picks a colour in it and dismisses it with a click beside it,
    as a user does. */
void pickColour (testsupport::SettingsRig& rig, size_t row, juce::Colour colour)
{
    auto& selector = rig.overlay().getColourPage().getSelector (row);
    auto& swatch = selector.getColourSelector();
    // The row is scrolled to 40 pixels below the top of the viewport so the swatch is inside the
    // visible area before its centre is clicked.
    rig.overlay().getViewport().setViewPosition (0, selector.getY() - 40);
    rig.window->click (rig.centreOf (swatch));
    // The selector box appears only after the click is handled, so the pump waits for it; a fatal
    // assertion here ends only this helper, and the test then fails at its later checks.
    ASSERT_TRUE (testsupport::pumpUntil ([&swatch] { return swatch.getSelectorBox() != nullptr; }));
    // A synchronous notification makes the selector take the colour before the box is dismissed.
    swatch.getSelectorBox()->getPicker().setCurrentColour (colour, juce::sendNotificationSync);
    // A click away from the call-out dismisses it as a user's would; the next line waits until it
    // is gone.
    rig.window->click ({ 20.0f, 300.0f });
    ASSERT_TRUE (testsupport::pumpUntil ([&swatch] { return swatch.getCallOutBox() == nullptr; }));
}

void setOpacity (testsupport::SettingsRig& rig, size_t row, double opacity)
{
    // The opacity slider is set directly rather than dragged, with a synchronous notification.
    rig.overlay().getColourPage().getSelector (row).getOpacitySlider().getSlider().setValue (
        opacity, juce::sendNotificationSync);
}

// The table is built on the first call and kept for the run; the builders below capture their
// arguments by value, so each row stays valid after they return.
const std::vector<SavedSetting>& savedSettings()
{
    using Rig = testsupport::SettingsRig;
    const auto colourRow = [] (const char* name, qvgui::ColourIdx i, juce::Colour c,
                               std::function<juce::String (Editor&)> effect) {
        return SavedSetting{ name, 0, [=] (Rig& r) { pickColour (r, size_t (i), c); }, effect };
    };
    const auto opacityRow = [] (const char* name, qvgui::ColourIdx i, double o,
                                std::function<juce::String (Editor&)> effect) {
        return SavedSetting{ name, 0, [=] (Rig& r) { setOpacity (r, size_t (i), o); }, effect };
    };
    // Takes a pointer to the control-page member returning the slider, so one builder serves every
    // slider of that page; the box and other-page builders work the same way.
    const auto controlSlider =
        [] (const char* name, qvgui::CompactLinearSlider& (qvpanel::ControlSettingPanel::*slider)(),
            double v, std::function<juce::String (Editor&)> effect)
    {
        return SavedSetting{ name, 1,
                             [=] (Rig& r)
                             { (r.overlay().getControlPage().*slider)().getSlider().setValue (v); },
                             effect };
    };
    const auto controlBox = [] (const char* name,
                                juce::ComboBox& (qvpanel::ControlSettingPanel::*box)(), int id,
                                std::function<juce::String (Editor&)> effect)
    {
        return SavedSetting{ name, 1,
                             [=] (Rig& r)
                             { (r.overlay().getControlPage().*box)().setSelectedId (id); },
                             effect };
    };
    const auto otherBox = [] (const char* name,
                              juce::ComboBox& (qvpanel::OtherUISettingPanel::*box)(), int id,
                              std::function<juce::String (Editor&)> effect)
    {
        return SavedSetting{ name, 2,
                             [=] (Rig& r)
                             { (r.overlay().getOtherPage().*box)().setSelectedId (id); },
                             effect };
    };
    // The other page hands out plain juce::Slider objects, set directly, where the control page's
    // sliders are reached through getSlider.
    const auto otherSlider = [] (const char* name,
                                 juce::Slider& (qvpanel::OtherUISettingPanel::*slider)(), double v,
                                 std::function<juce::String (Editor&)> effect)
    {
        return SavedSetting{ name, 2,
                             [=] (Rig& r) { (r.overlay().getOtherPage().*slider)().setValue (v); },
                             effect };
    };

    // The text colour, grid colour and grid opacity rows all read the picture of the whole
    // background grid.
    const auto grid = [] (Editor& e)
    {
        auto& panel = e.getMainPanel().getCurvePanel().backgroundPanel.grid;
        return pictureOf (panel);
    };
    // Pre, post and side rows read spectrum colours 0, 2 and 3; no row reads index 1.
    const auto spectrum = [] (size_t idx)
    { return [idx] (Editor& e) { return spectrumColour (e, idx); }; };

    using P = qvpanel::ControlSettingPanel;
    using O = qvpanel::OtherUISettingPanel;
    using namespace qvgui;
    // Rows with a nullptr effect (tag, gain and side loudness colours and opacities, rotary drag
    // distance, default slope, default dynamic link) are checked only through the UI state.
    static const std::vector<SavedSetting> table{
        colourRow ("text colour", textColour, juce::Colour (0xffc08040u), grid),
        colourRow ("background colour", backgroundColour, juce::Colour (0xff203040u),
                   overlayMargin),
        colourRow ("shadow colour", shadowColour, juce::Colour (0xff6080a0u), overlayMargin),
        colourRow ("glow colour", glowColour, juce::Colour (0xffa0c020u), overlayMargin),
        colourRow ("pre colour", preColour, juce::Colour (0xff2080ffu), spectrum (0)),
        opacityRow ("pre opacity", preColour, 0.5, spectrum (0)),
        colourRow ("post colour", postColour, juce::Colour (0xff20ff80u), spectrum (2)),
        opacityRow ("post opacity", postColour, 0.5, spectrum (2)),
        colourRow ("side colour", sideColour, juce::Colour (0xff40c0ffu), spectrum (3)),
        opacityRow ("side opacity", sideColour, 0.6, spectrum (3)),
        colourRow ("grid colour", gridColour, juce::Colour (0xff8b5a2bu), grid),
        opacityRow ("grid opacity", gridColour, 0.6, grid),
        colourRow ("tag colour", tagColour, juce::Colour (0xff30a030u), nullptr),
        opacityRow ("tag opacity", tagColour, 0.5, nullptr),
        colourRow ("gain colour", gainColour, juce::Colour (0xffa03030u), nullptr),
        opacityRow ("gain opacity", gainColour, 0.5, nullptr),
        colourRow ("side loudness colour", sideLoudnessColour, juce::Colour (0xff3030a0u), nullptr),
        opacityRow ("side loudness opacity", sideLoudnessColour, 0.7, nullptr),
        SavedSetting{ "colour map 1", 0,
                      [] (Rig& r) { r.overlay().getColourPage().getMapBox (0).setSelectedId (4); },
                      [] (Editor& e) {
                          // The first map is read from a strip at the top left of the control
                          // panel, the second from the whole scale panel.
                          return pictureOf (e.getMainPanel().getControlPanel(), { 0, 0, 380, 135 });
                      } },
        SavedSetting{ "colour map 2", 0,
                      [] (Rig& r) { r.overlay().getColourPage().getMapBox (1).setSelectedId (1); },
                      [] (Editor& e) { return pictureOf (e.getMainPanel().getScalePanel()); } },

        controlSlider ("wheel sensitivity", &P::getWheelRough, 0.5, wheelSteps),
        controlSlider ("wheel fine sensitivity", &P::getWheelFine, 0.5, wheelSteps),
        controlBox ("wheel shift reverse", &P::getWheelReverseBox, 2, wheelSteps),
        controlSlider ("drag sensitivity", &P::getDragRough, 0.5,
                       [] (Editor& e) {
                           return juce::String (mixKnob (e).getSlider().getMouseDragSensitivity());
                       }),
        controlSlider (
            "drag fine sensitivity", &P::getDragFine, 0.75,
            [] (Editor& e)
            {
                // The fine drag is observed as the step the first filter button's dragger takes
                // for an 8 by 8 pixel move with shift held; it needs at least one filter button
                // panel.
                auto& dragger =
                    e.getMainPanel().getCurvePanel().buttonPanel.filterButtonPanels[0]->mainDragger;
                return dragger.dragStep ({ 8.0f, 8.0f }, juce::ModifierKeys::shiftModifier)
                    .toString();
            }),
        controlBox ("rotary style", &P::getRotaryStyleBox, 2,
                    [] (Editor& e)
                    { return juce::String (int (mixKnob (e).getSlider().getSliderStyle())); }),
        controlSlider ("rotary drag distance", &P::getDistance, 20.0, nullptr),
        SavedSetting{ "slider double click", 1,
                      [] (Rig& r)
                      { r.overlay().getControlPage().getDoubleClickBox().setSelectedId (1); },
                      nullptr,
                      [] (Rig& r)
                      {
                          // A double-click on the lookahead slider opens its box or returns it to
                          // its default.
                          auto& slider = r.panel().getLookaheadSlider();
                          // Which of the two happens is read from the value label: an editor open
                          // on it means the box.
                          r.window->doubleClick (r.centreOf (slider));
                          auto& label = slider.getValueLabel();
                          const bool opened = label.isBeingEdited();
                          // True discards whatever the editor holds, so the probe writes no value;
                          // the pointer then parks where it hovers nothing, keeping hover state
                          // out of later pictures.
                          label.hideEditor (true);
                          r.window->move ({ 2.0f, 698.0f });
                          return juce::String (opened ? "opens its box" : "returns to the default");
                      } },

        otherBox ("refresh rate", &O::getRefreshBox, 4, analyzerSettings),
        otherSlider ("spectrum tilt", &O::getTiltSlider, 2.0, analyzerSettings),
        otherSlider ("spectrum speed", &O::getSpeedSlider, 0.5, analyzerSettings),
        otherBox ("FFT order", &O::getFFTOrderBox, 3, analyzerSettings),
        otherSlider ("single curve thickness", &O::getSingleSlider, 2.5,
                     [] (Editor& e) {
                         // Reads the first single curve panel, so at least one must exist.
                         return juce::String (
                             e.getMainPanel().getCurvePanel().singlePanels[0]->getCurveThickness());
                     }),
        otherSlider ("sum curve thickness", &O::getSumSlider, 3.0,
                     [] (Editor& e) {
                         return juce::String (
                             e.getMainPanel().getCurvePanel().sumPanel.sums.curveThickness.load());
                     }),
        otherBox ("default pass filter slope", &O::getSlopeBox, 5, nullptr),
        otherBox ("default dynamic link", &O::getDynLinkBox, 1, nullptr),
        otherBox ("rendering engine", &O::getRenderingBox, 2,
                  [] (Editor& e)
                  { return juce::String (int (e.getUIBase().getIsRenderingHardware())); }),
        otherBox ("tooltips", &O::getTooltipBox, 2,
                  [] (Editor& e)
                  { return juce::String (int (e.getMainPanel().getTooltipWindow().tipEnabled)); }),
        otherBox ("tooltip language", &O::getLanguageBox, 7,
                  [] (Editor& e) { return e.getMainPanel().getOutGainSlider().getTooltip(); }),
    };
    return table;
}

struct SavedSettings : testsupport::SettingsRig
{
    /** Every UI-state value but the window size, by id, and the tooltip switch, which the
        settings file keeps. */
    std::map<juce::String, juce::String> uiState()
    {
        // The tooltip switch comes from the user settings file under "tip"; everything else comes
        // from the parameters.
        std::map<juce::String, juce::String> values{
            { "tip", processor->settings->userSettings->getValue ("tip") }
        };
        // A parameter counts only if the state maps its id back to that same object, and window_
        // ids are skipped; values are raw numbers as strings, so two maps are equal only when
        // every id and value match.
        for (auto* p : processor->state.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                if (processor->state.getParameter (ranged->getParameterID()) == ranged
                    && !ranged->getParameterID().startsWith ("window_"))
                    values[ranged->getParameterID()] =
                        juce::String (raw (ranged->getParameterID()));
        return values;
    }

    /** Closes the overlay and leaves the pointer where it hovers nothing. */
    void closeOverlay()
    {
        // The overlay hides after the click is handled, so the pump waits; the pointer then parks
        // on a spot that hovers nothing and settle runs before any picture is taken.
        window->click (centreOf (overlay().getCloseButton()));
        ASSERT_TRUE (testsupport::pumpUntil ([this] { return !overlay().isVisible(); }));
        window->move ({ 2.0f, 698.0f });
        settle();
    }
};
} // namespace

TEST_F (SavedSettings, TakeEffectAtOnceSurviveTheHostsStateAndShowInTheNextEditor)
{
    // Each row starts from a fresh processor prepared at 48 kHz with 512-sample blocks, so no row
    // sees the settings of an earlier one.
    for (const auto& setting : savedSettings())
    {
        SCOPED_TRACE (setting.name);
        processor = std::make_unique<PluginProcessor>();
        processor->prepareToPlay (48000.0, 512);
        open();
        settle();
        // Effect and UI state are recorded before the overlay opens, as the baseline for both
        // later comparisons.
        const auto before = setting.hasEffect() ? setting.effectIn (*this) : juce::String();
        const auto stateBefore = uiState();

        openOverlay();
        clickTab (setting.page);
        setting.edit (*this);
        window->click (centreOf (overlay().getSaveButton()));
        settle();
        closeOverlay();
        const auto saved = uiState();
        // This fails if the row's new value equals what a fresh processor already holds, so every
        // value in the table must differ from the default.
        EXPECT_NE (saved, stateBefore) << "saved into the UI state";

        // shown stays empty for rows without an effect and is never compared for them.
        juce::String shown;
        if (setting.hasEffect())
        {
            shown = setting.effectIn (*this);
            EXPECT_NE (shown, before) << "takes effect in the open editor at once";
        }

        // The state goes out as a host would store it and comes straight back into the same
        // processor while the editor stays open.
        juce::MemoryBlock hostState;
        processor->getStateInformation (hostState);
        processor->setStateInformation (hostState.getData(), int (hostState.getSize()));
        settle();
        EXPECT_EQ (uiState(), saved) << "a host's save and restore keeps it";
        if (setting.hasEffect())
        {
            EXPECT_EQ (setting.effectIn (*this), shown) << "the open editor still shows it";
        }

        // A new editor is opened on the same processor and must rebuild the setting from the
        // restored state alone.
        window.reset();
        editor.reset();
        open();
        settle();
        if (setting.hasEffect())
        {
            EXPECT_EQ (setting.effectIn (*this), shown) << "a new editor shows it";
        }

        // Both are dropped before the next row replaces the processor.
        window.reset();
        editor.reset();
    }
}
