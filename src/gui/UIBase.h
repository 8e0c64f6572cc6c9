// The editor's settings model: look, input and display settings read from the UI-state tree when
// it is built and again whenever the tree changed, and written back on request. One per open
// editor; message thread, except the atomic fields, which the curve display's thread may read.
#pragma once

#include "gui/multilingual/Labels.h"
#include "gui/multilingual/Language.h"
#include "params/ParamDefs.h"
#include "params/ParameterRefs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstddef>

namespace qvgui
{
enum ColourIdx
{
    textColour = 0,
    backgroundColour,
    shadowColour,
    glowColour,
    preColour,
    postColour,
    sideColour,
    gridColour,
    tagColour,
    gainColour,
    sideLoudnessColour,
    colourNum
};

/** Key stems of the colours in the UI-state tree, in ColourIdx order. */
inline constexpr std::array<const char*, colourNum> kColourNames{ "text", "background",   "shadow",
                                                                  "glow", "pre",          "post",
                                                                  "side", "grid",         "tag",
                                                                  "gain", "side_loudness" };

class UIBase;

/** The text of a tooltip label in the settings' language; empty for none. */
juce::String tooltipText (const UIBase& base, multilingual::Labels tip);

/** Gives the client the label's text in the settings' language; for none it keeps what it has
    (an owner may have given it a text of its own). The widgets call it again at every look
    refresh, so that their tooltips follow the language setting. */
void applyTooltip (juce::SettableTooltipClient& client, const UIBase& base,
                   multilingual::Labels tip);

/** The colour list of colour map mapIdx; an index outside the table reads the first map. */
const std::vector<juce::Colour>& getColourMap (size_t mapIdx);

/** Entry colourIdx (modulo the list's size) of colour map mapIdx; transparent for an empty map. */
juce::Colour getColourMapColour (size_t mapIdx, size_t colourIdx);

class UIBase
{
public:
    /** Reads every setting from the UI-state tree. */
    explicit UIBase (juce::AudioProcessorValueTreeState& stateTree);

    /** Reads every setting from the UI-state tree again (the tooltip language included), so that
        the model holds what a model built now would hold. */
    void load();

    /** Writes every setting back into the UI-state tree, each key within its own gesture. */
    void saveToAPVTS();

    float getFontSize() const { return fontSize; }
    void setFontSize (float x) { fontSize = x; }

    juce::Colour getColourByIdx (ColourIdx idx) const
    {
        return static_cast<size_t> (idx) < colours.size() ? colours[static_cast<size_t> (idx)]
                                                          : juce::Colour();
    }
    void setColourByIdx (juce::Colour colour, ColourIdx idx)
    {
        if (static_cast<size_t> (idx) < colours.size())
            colours[static_cast<size_t> (idx)] = colour;
    }

    float getWheelSensitivity() const { return wheelSensitivity; }
    void setWheelSensitivity (float x) { wheelSensitivity = x; }
    float getWheelFineSensitivity() const { return wheelFineSensitivity; }
    void setWheelFineSensitivity (float x) { wheelFineSensitivity = x; }
    float getDragSensitivity() const { return dragSensitivity; }
    void setDragSensitivity (float x) { dragSensitivity = x; }
    float getDragFineSensitivity() const { return dragFineSensitivity; }
    void setDragFineSensitivity (float x) { dragFineSensitivity = x; }

    /** The rotary style; a stored value beyond the four styles reads as the last one. */
    size_t getRotaryStyle() const { return std::min (rotaryStyle, kRotaryStyleNum - 1); }
    void setRotaryStyle (size_t x) { rotaryStyle = x; }

    /** The refresh-rate choice; a stored value beyond the five rates reads as the last one. */
    size_t getRefreshRateIdx() const
    {
        return std::min (refreshRateIdx.load(), kRefreshRateNum - 1);
    }
    void setRefreshRateIdx (size_t x) { refreshRateIdx.exchange (x); }

    float getRotaryDragSensitivity() const { return rotaryDragSensitivity; }
    void setRotaryDragSensitivity (float x) { rotaryDragSensitivity = x; }

    float getFFTExtraTilt() const { return fftExtraTilt.load(); }
    void setFFTExtraTilt (float x) { fftExtraTilt.exchange (x); }
    float getFFTExtraSpeed() const { return fftExtraSpeed.load(); }
    void setFFTExtraSpeed (float x) { fftExtraSpeed.exchange (x); }
    float getSingleCurveThickness() const { return singleCurveThickness.load(); }
    void setSingleCurveThickness (float x) { singleCurveThickness.exchange (x); }
    float getSumCurveThickness() const { return sumCurveThickness.load(); }
    void setSumCurveThickness (float x) { sumCurveThickness.exchange (x); }

    bool getIsBandSelected (size_t band) const
    {
        return band < isBandSelected.size() && isBandSelected[band].load();
    }
    void setIsBandSelected (size_t band, bool x)
    {
        if (band < isBandSelected.size())
            isBandSelected[band].exchange (x);
    }

    bool getWheelShiftReverse() const { return wheelShiftReverse.load(); }
    void setWheelShiftReverse (bool x) { wheelShiftReverse.exchange (x); }
    bool getSliderDoubleClickFunc() const { return sliderDoubleClickFunc.load(); }
    void setSliderDoubleClickFunc (bool x) { sliderDoubleClickFunc.exchange (x); }
    int getDefaultPassFilterSlope() const { return defaultPassFilterSlope.load(); }
    void setDefaultPassFilterSlope (int x) { defaultPassFilterSlope.exchange (x); }
    bool getGlobalDynLink() const { return globalDynLink.load(); }
    void setGlobalDynLink (bool x) { globalDynLink.exchange (x); }
    int getRendererIdx() const { return rendererIdx.load(); }
    void setRendererIdx (int x) { rendererIdx.exchange (x); }
    bool getIsRenderingHardware() const { return isRenderingHardware.load(); }
    void setIsRenderingHardware (bool x) { isRenderingHardware.exchange (x); }

    /** The colour-map choices; a stored value beyond the six maps reads as the last one. */
    size_t getColourMap1Idx() const { return std::min (colourMap1Idx, kColourMapNum - 1); }
    void setColourMap1Idx (size_t x) { colourMap1Idx = x; }
    size_t getColourMap2Idx() const { return std::min (colourMap2Idx, kColourMapNum - 1); }
    void setColourMap2Idx (size_t x) { colourMap2Idx = x; }

    int getFFTOrderIdx() const { return fftOrderIdx; }
    void setFFTOrderIdx (int x) { fftOrderIdx = x; }
    bool getTooltipOn() const { return tooltipOn; }
    void setTooltipOn (bool x) { tooltipOn = x; }
    int getTooltipLangIdx() const { return tooltipLangIdx; }
    void setTooltipLangIdx (int x) { tooltipLangIdx = x; }

    multilingual::Language getLanguage() const { return language; }

    /** Whether the editor is showing, as last observed by the editor itself. */
    bool getIsEditorShowing() const { return isEditorShowing; }
    void setIsEditorShowing (bool x) { isEditorShowing = x; }

    juce::ValueTree& getUISettingTree() { return uiSettingTree; }
    juce::ValueTree& getBoxSettingTree() { return boxSettingTree; }

    static constexpr size_t kRotaryStyleNum = 4;
    static constexpr size_t kRefreshRateNum = 5;
    static constexpr size_t kColourMapNum = 6;

private:
    const qvp::StateParameterRefs refs;
    juce::ValueTree uiSettingTree{ "ui_setting" };
    juce::ValueTree boxSettingTree{ "box_setting" };

    float fontSize{ 0.0f };
    std::array<juce::Colour, colourNum> colours{};
    float wheelSensitivity{ 1.0f }, wheelFineSensitivity{ 0.12f };
    float dragSensitivity{ 1.0f }, dragFineSensitivity{ 0.25f };
    size_t rotaryStyle{ 0 };
    std::atomic<size_t> refreshRateIdx{ 2 };
    float rotaryDragSensitivity{ 1.0f };
    std::atomic<float> fftExtraTilt{ 0.0f }, fftExtraSpeed{ 1.0f };
    std::atomic<float> singleCurveThickness{ 1.0f }, sumCurveThickness{ 1.0f };
    std::array<std::atomic<bool>, qvp::kBandNum> isBandSelected{};
    std::atomic<bool> wheelShiftReverse{ false };
    std::atomic<bool> sliderDoubleClickFunc{ false };
    std::atomic<int> defaultPassFilterSlope{ 1 };
    std::atomic<bool> globalDynLink{ true };
    std::atomic<int> rendererIdx{ 1 };
    std::atomic<bool> isRenderingHardware{ true };
    size_t colourMap1Idx{ 1 }, colourMap2Idx{ 5 };
    int fftOrderIdx{ 1 };
    bool tooltipOn{ true };
    int tooltipLangIdx{ 1 };
    multilingual::Language language{ multilingual::Language::english };
    bool isEditorShowing{ false };

    static float loadRaw (const qvp::ParameterRef& ref);
    static void saveNormalised (const qvp::ParameterRef& ref, float normalised);

    JUCE_DECLARE_NON_COPYABLE (UIBase)
};
} // namespace qvgui
