#include "gui/UIBase.h"

namespace qvgui
{
const std::vector<juce::Colour>& getColourMap (size_t mapIdx)
{
    return mapIdx < qvstate::kColourMaps.size() ? qvstate::kColourMaps[mapIdx]
                                                : qvstate::kColourMaps[0];
}

juce::Colour getColourMapColour (size_t mapIdx, size_t colourIdx)
{
    const auto& map = getColourMap (mapIdx);
    if (map.empty())
        return {};
    return map[colourIdx % map.size()];
}

namespace
{
juce::uint8 lowByte (float raw)
{
    return static_cast<juce::uint8> (static_cast<unsigned> (static_cast<int> (raw)) & 0xffu);
}

/** Opacity 0 ... 1 to an alpha byte: o x 255 rounded to the nearest, halves to even. The stored
    float carries a value of the opacity's 0.01 grid with float error (0.1 reads 0.099999994);
    that error is rounded away first, so that 0.1 gives 26 and not 25. */
juce::uint8 opacityToAlpha (float o)
{
    if (o <= 0.0f)
        return 0;
    if (o >= 1.0f)
        return 255;
    const double exact = std::round (static_cast<double> (o) * 1.0e6) / 1.0e6;
    return static_cast<juce::uint8> (juce::roundToInt (exact * 255.0));
}

size_t toIndex (float raw)
{
    return raw > 0.0f ? static_cast<size_t> (raw) : 0;
}

float choiceProportion (size_t index, const juce::StringArray& choices)
{
    return static_cast<float> (index) / static_cast<float> (choices.size() - 1);
}

float choiceProportion (int index, const juce::StringArray& choices)
{
    return static_cast<float> (index) / static_cast<float> (choices.size() - 1);
}

float boolProportion (bool x)
{
    return x ? 1.0f : 0.0f;
}
} // namespace

UIBase::UIBase (juce::AudioProcessorValueTreeState& stateTree)
    : state (stateTree)
{
    for (size_t i = 0; i < colours.size(); ++i)
    {
        const juce::String stem (kColourNames[i]);
        colours[i] =
            juce::Colour (lowByte (loadRaw (stem + "_r")), lowByte (loadRaw (stem + "_g")),
                          lowByte (loadRaw (stem + "_b")), opacityToAlpha (loadRaw (stem + "_o")));
    }

    wheelSensitivity = loadRaw ("wheel_sensitivity");
    wheelFineSensitivity = loadRaw ("wheel_fine_sensitivity");
    dragSensitivity = loadRaw ("drag_sensitivity");
    dragFineSensitivity = loadRaw ("drag_fine_sensitivity");
    wheelShiftReverse.exchange (loadRaw ("wheel_shift_reverse") > 0.5f);
    rotaryStyle = toIndex (loadRaw ("rotary_style"));
    rotaryDragSensitivity = loadRaw ("rotary_drag_sensitivity");
    sliderDoubleClickFunc.exchange (loadRaw ("slider_double_click_func") > 0.5f);
    refreshRateIdx.exchange (toIndex (loadRaw ("refresh_rate")));
    fftExtraTilt.exchange (loadRaw ("fft_extra_tilt"));
    fftExtraSpeed.exchange (loadRaw ("fft_extra_speed"));
    singleCurveThickness.exchange (loadRaw ("single_curve_thickness"));
    sumCurveThickness.exchange (loadRaw ("sum_curve_thickness"));
    defaultPassFilterSlope.exchange (static_cast<int> (loadRaw ("default_pass_filter_slope")));
    colourMap1Idx = toIndex (loadRaw ("colour_map_1_idx"));
    colourMap2Idx = toIndex (loadRaw ("colour_map_2_idx"));
    fftOrderIdx = static_cast<int> (loadRaw ("fft_order"));
    globalDynLink.exchange (loadRaw ("global_dyn_link") != 0.0f);
    rendererIdx.exchange (static_cast<int> (loadRaw ("renderer")));
    tooltipOn = loadRaw ("tool_tip_on") != 0.0f;
    tooltipLangIdx = static_cast<int> (loadRaw ("tool_tip_lang"));

    if (tooltipLangIdx != 0)
        language = static_cast<multilingual::Language> (tooltipLangIdx);
    else
        language = multilingual::languageForDisplayTag (
            juce::SystemStats::getDisplayLanguage().toStdString());
}

float UIBase::loadRaw (const juce::String& key) const
{
    auto* raw = state.getRawParameterValue (key);
    jassert (raw != nullptr);
    return raw != nullptr ? raw->load() : 0.0f;
}

void UIBase::saveNormalised (const juce::String& key, float normalised)
{
    auto* parameter = state.getParameter (key);
    jassert (parameter != nullptr);
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}

void UIBase::saveToAPVTS()
{
    for (size_t i = 0; i < colours.size(); ++i)
    {
        const juce::String stem (kColourNames[i]);
        const auto& c = colours[i];
        saveNormalised (stem + "_r", c.getRed() / 255.0f);
        saveNormalised (stem + "_g", c.getGreen() / 255.0f);
        saveNormalised (stem + "_b", c.getBlue() / 255.0f);
        saveNormalised (stem + "_o", c.getAlpha() / 255.0f);
    }

    using namespace qvstate;
    saveNormalised ("wheel_sensitivity", kSensitivityRange.convertTo0to1 (wheelSensitivity));
    saveNormalised ("wheel_fine_sensitivity",
                    kFineSensitivityRange.convertTo0to1 (wheelFineSensitivity));
    saveNormalised ("drag_sensitivity", kSensitivityRange.convertTo0to1 (dragSensitivity));
    saveNormalised ("drag_fine_sensitivity",
                    kFineSensitivityRange.convertTo0to1 (dragFineSensitivity));
    saveNormalised ("wheel_shift_reverse",
                    choiceProportion (wheelShiftReverse.load() ? size_t (1) : size_t (0),
                                      kWheelShiftReverseChoices));
    saveNormalised ("rotary_style", choiceProportion (rotaryStyle, kRotaryStyleChoices));
    saveNormalised ("rotary_drag_sensitivity",
                    kRotaryDragSensitivityRange.convertTo0to1 (rotaryDragSensitivity));
    saveNormalised ("slider_double_click_func", boolProportion (sliderDoubleClickFunc.load()));
    saveNormalised ("refresh_rate", choiceProportion (refreshRateIdx.load(), kRefreshRateChoices));
    saveNormalised ("fft_extra_tilt", kFFTExtraTiltRange.convertTo0to1 (fftExtraTilt.load()));
    saveNormalised ("fft_extra_speed", kFFTExtraSpeedRange.convertTo0to1 (fftExtraSpeed.load()));
    saveNormalised ("single_curve_thickness",
                    kCurveThicknessRange.convertTo0to1 (singleCurveThickness.load()));
    saveNormalised ("sum_curve_thickness",
                    kCurveThicknessRange.convertTo0to1 (sumCurveThickness.load()));
    saveNormalised ("default_pass_filter_slope", choiceProportion (defaultPassFilterSlope.load(),
                                                                   kDefaultPassFilterSlopeChoices));
    saveNormalised ("colour_map_1_idx", choiceProportion (colourMap1Idx, kColourMapChoices));
    saveNormalised ("colour_map_2_idx", choiceProportion (colourMap2Idx, kColourMapChoices));
    saveNormalised ("fft_order", choiceProportion (fftOrderIdx, kFFTOrderChoices));
    saveNormalised ("global_dyn_link", boolProportion (globalDynLink.load()));
    saveNormalised ("renderer", choiceProportion (rendererIdx.load(), kRendererChoices));
    saveNormalised ("tool_tip_on", boolProportion (tooltipOn));
    saveNormalised ("tool_tip_lang", choiceProportion (tooltipLangIdx, kToolTipLangChoices));
}
} // namespace qvgui
