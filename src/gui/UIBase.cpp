/*
 * Implements the settings model and the helpers the widgets share. load() reads each setting's raw
 * value through loadRaw and turns it into a colour byte, an alpha, an index, a flag or a float.
 * saveToAPVTS() turns each one back into a 0 ... 1 proportion, through a range or a choice list,
 * and writes it through saveNormalised. The colour groups are reached through a table of member
 * pointers, so colours[i] and its four tree keys stay paired only while that table and ColourIdx
 * list the same order.
 */
#include "gui/UIBase.h"

namespace qvgui
{
// The label text is decoded as UTF-8, so non-ASCII letters such as the German umlauts arrive
// intact in the juce::String.
juce::String tooltipText (const UIBase& base, multilingual::Labels tip)
{
    return juce::String::fromUTF8 (multilingual::getLabel (base.getLanguage(), tip).c_str());
}

void applyTooltip (juce::SettableTooltipClient& client, const UIBase& base,
                   multilingual::Labels tip)
{
    if (tip != multilingual::Labels::none)
        client.setTooltip (tooltipText (base, tip));
}

const std::vector<juce::Colour>& getColourMap (size_t mapIdx)
{
    return mapIdx < qvstate::kColourMaps.size() ? qvstate::kColourMaps[mapIdx]
                                                : qvstate::kColourMaps[0];
}

juce::Colour getColourMapColour (size_t mapIdx, size_t colourIdx)
{
    const auto& map = getColourMap (mapIdx);
    // An empty map has no entry to wrap onto, so the guard comes before the modulo.
    if (map.empty())
        return {};
    // The modulo wraps past the end; for example, colourIdx 7 in a five-entry map gives entry 2.
    return map[colourIdx % map.size()];
}

namespace
{
juce::uint8 lowByte (float raw)
{
    // The float is truncated to an int and only its low 8 bits are kept: 255.9 gives 255, 256
    // gives 0 and -1 gives 255.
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
    // Zero, negatives and NaN (which fails the comparison) give 0; fractions truncate, so 2.7
    // gives 2.
    return raw > 0.0f ? static_cast<size_t> (raw) : 0;
}

float choiceProportion (size_t index, const juce::StringArray& choices)
{
    // The index is divided by the last index, so index 2 of five choices gives 0.5 and the last
    // choice gives 1; this needs at least two choices.
    return static_cast<float> (index) / static_cast<float> (choices.size() - 1);
}

// This is the same mapping for the int-held indices, so callers with int fields need no cast.
float choiceProportion (int index, const juce::StringArray& choices)
{
    return static_cast<float> (index) / static_cast<float> (choices.size() - 1);
}

float boolProportion (bool x)
{
    return x ? 1.0f : 0.0f;
}

/** The colour groups of the UI-state tree, in ColourIdx order. */
using S = qvp::StateParameterRefs;
// The array has colourNum entries, and refs.*kColourRefs[i] selects the red, green, blue and
// opacity refs that belong to colours[i].
constexpr std::array<qvp::ColourRefs S::*, colourNum> kColourRefs{
    &S::text, &S::background, &S::shadow, &S::glow, &S::pre,         &S::post,
    &S::side, &S::grid,       &S::tag,    &S::gain, &S::sideLoudness
};
} // namespace

UIBase::UIBase (juce::AudioProcessorValueTreeState& stateTree)
    : refs (qvp::makeStateParameterRefs (stateTree))
{
    // Loading here replaces the header's defaults with the tree's values before any getter is
    // used.
    load();
}

void UIBase::load()
{
    for (size_t i = 0; i < colours.size(); ++i)
    {
        const auto& c = refs.*kColourRefs[i];
        // The three channels go through lowByte and the opacity through opacityToAlpha, so a
        // stored opacity of 0.1 gives alpha 26.
        colours[i] =
            juce::Colour (lowByte (loadRaw (c.red)), lowByte (loadRaw (c.green)),
                          lowByte (loadRaw (c.blue)), opacityToAlpha (loadRaw (c.opacity)));
    }

    wheelSensitivity = loadRaw (refs.wheelSensitivity);
    wheelFineSensitivity = loadRaw (refs.wheelFineSensitivity);
    dragSensitivity = loadRaw (refs.dragSensitivity);
    dragFineSensitivity = loadRaw (refs.dragFineSensitivity);
    // Choice and flag values above 0.5 count as true, so a stored 1 sets the flag and a 0 clears
    // it.
    wheelShiftReverse.exchange (loadRaw (refs.wheelShiftReverse) > 0.5f);
    // The stored index is kept unclamped; getRotaryStyle() limits it when read.
    rotaryStyle = toIndex (loadRaw (refs.rotaryStyle));
    rotaryDragSensitivity = loadRaw (refs.rotaryDragSensitivity);
    sliderDoubleClickFunc.exchange (loadRaw (refs.sliderDoubleClickFunc) > 0.5f);
    refreshRateIdx.exchange (toIndex (loadRaw (refs.refreshRate)));
    fftExtraTilt.exchange (loadRaw (refs.fftExtraTilt));
    fftExtraSpeed.exchange (loadRaw (refs.fftExtraSpeed));
    singleCurveThickness.exchange (loadRaw (refs.singleCurveThickness));
    sumCurveThickness.exchange (loadRaw (refs.sumCurveThickness));
    defaultPassFilterSlope.exchange (static_cast<int> (loadRaw (refs.defaultPassFilterSlope)));
    colourMap1Idx = toIndex (loadRaw (refs.colourMap1Idx));
    colourMap2Idx = toIndex (loadRaw (refs.colourMap2Idx));
    fftOrderIdx = static_cast<int> (loadRaw (refs.fftOrder));
    // Unlike the choices above, these flags are true for any nonzero value.
    globalDynLink.exchange (loadRaw (refs.globalDynLink) != 0.0f);
    rendererIdx.exchange (static_cast<int> (loadRaw (refs.renderer)));
    tooltipOn = loadRaw (refs.toolTipOn) != 0.0f;
    tooltipLangIdx = static_cast<int> (loadRaw (refs.toolTipLang));

    // Index 0 means the system display language is followed; any other index is cast straight to a
    // Language value.
    if (tooltipLangIdx != 0)
        language = static_cast<multilingual::Language> (tooltipLangIdx);
    else
        language = multilingual::languageForDisplayTag (
            juce::SystemStats::getDisplayLanguage().toStdString());
}

float UIBase::loadRaw (const qvp::ParameterRef& ref)
{
    return ref.get();
}

void UIBase::saveNormalised (const qvp::ParameterRef& ref, float normalised)
{
    auto* parameter = ref.parameter;
    jassert (parameter != nullptr);
    // In a release build a missing parameter is skipped quietly and the remaining keys are still
    // written.
    if (parameter == nullptr)
        return;
    // Wrapping the set in a begin/end pair lets the host see this key's change as one gesture.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}

void UIBase::saveToAPVTS()
{
    for (size_t i = 0; i < colours.size(); ++i)
    {
        const auto& r = refs.*kColourRefs[i];
        const auto& c = colours[i];
        // Each byte is sent as byte / 255, so 255 becomes 1 and 0 stays 0.
        saveNormalised (r.red, c.getRed() / 255.0f);
        saveNormalised (r.green, c.getGreen() / 255.0f);
        saveNormalised (r.blue, c.getBlue() / 255.0f);
        saveNormalised (r.opacity, c.getAlpha() / 255.0f);
    }

    using namespace qvstate;
    saveNormalised (refs.wheelSensitivity, kSensitivityRange.convertTo0to1 (wheelSensitivity));
    saveNormalised (refs.wheelFineSensitivity,
                    kFineSensitivityRange.convertTo0to1 (wheelFineSensitivity));
    saveNormalised (refs.dragSensitivity, kSensitivityRange.convertTo0to1 (dragSensitivity));
    saveNormalised (refs.dragFineSensitivity,
                    kFineSensitivityRange.convertTo0to1 (dragFineSensitivity));
    // This flag is written as choice 0 or 1 of its choice list, while the two flags written with
    // boolProportion go straight to 0 or 1.
    saveNormalised (refs.wheelShiftReverse,
                    choiceProportion (wheelShiftReverse.load() ? size_t (1) : size_t (0),
                                      kWheelShiftReverseChoices));
    saveNormalised (refs.rotaryStyle, choiceProportion (rotaryStyle, kRotaryStyleChoices));
    saveNormalised (refs.rotaryDragSensitivity,
                    kRotaryDragSensitivityRange.convertTo0to1 (rotaryDragSensitivity));
    saveNormalised (refs.sliderDoubleClickFunc, boolProportion (sliderDoubleClickFunc.load()));
    saveNormalised (refs.refreshRate,
                    choiceProportion (refreshRateIdx.load(), kRefreshRateChoices));
    saveNormalised (refs.fftExtraTilt, kFFTExtraTiltRange.convertTo0to1 (fftExtraTilt.load()));
    saveNormalised (refs.fftExtraSpeed, kFFTExtraSpeedRange.convertTo0to1 (fftExtraSpeed.load()));
    saveNormalised (refs.singleCurveThickness,
                    kCurveThicknessRange.convertTo0to1 (singleCurveThickness.load()));
    saveNormalised (refs.sumCurveThickness,
                    kCurveThicknessRange.convertTo0to1 (sumCurveThickness.load()));
    saveNormalised (refs.defaultPassFilterSlope, choiceProportion (defaultPassFilterSlope.load(),
                                                                   kDefaultPassFilterSlopeChoices));
    saveNormalised (refs.colourMap1Idx, choiceProportion (colourMap1Idx, kColourMapChoices));
    saveNormalised (refs.colourMap2Idx, choiceProportion (colourMap2Idx, kColourMapChoices));
    saveNormalised (refs.fftOrder, choiceProportion (fftOrderIdx, kFFTOrderChoices));
    saveNormalised (refs.globalDynLink, boolProportion (globalDynLink.load()));
    saveNormalised (refs.renderer, choiceProportion (rendererIdx.load(), kRendererChoices));
    saveNormalised (refs.toolTipOn, boolProportion (tooltipOn));
    // The chosen index is saved rather than the resolved language, so 0 still means following the
    // system language after the next load.
    saveNormalised (refs.toolTipLang, choiceProportion (tooltipLangIdx, kToolTipLangChoices));
}
} // namespace qvgui
