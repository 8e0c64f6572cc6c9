#include "params/ParameterLayouts.h"

#include "params/ParamDefs.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using Range = juce::NormalisableRange<float>;

constexpr int kVersionHint = 1;

enum class Kind
{
    floating,
    choice,
    boolean
};

/** A parameter of the framework's classes that ignores a normalised value that is not a finite
    number (a host's automation gone wrong may send one): it keeps the value it has, and the
    engine and every later state never see it. Everything else is the wrapped parameter's own.
    Called on any thread, as the wrapped parameter. */
class FiniteParameter final : public juce::RangedAudioParameter
{
public:
    explicit FiniteParameter (std::unique_ptr<juce::RangedAudioParameter> toWrap)
        : juce::RangedAudioParameter (
            juce::ParameterID{ toWrap->paramID, toWrap->getVersionHint() }, toWrap->name,
            juce::AudioProcessorParameterWithIDAttributes()
                .withLabel (toWrap->label)
                .withCategory (toWrap->category)
                .withMeta (toWrap->isMetaParameter())
                .withAutomatable (toWrap->isAutomatable())
                .withInverted (toWrap->isOrientationInverted()))
        , wrapped (std::move (toWrap))
    {
    }

    float getValue() const override { return wrapped->getValue(); }

    void setValue (float newValue) override
    {
        if (std::isfinite (newValue))
            wrapped->setValue (newValue);
    }

    float getDefaultValue() const override { return wrapped->getDefaultValue(); }
    int getNumSteps() const override { return wrapped->getNumSteps(); }
    bool isDiscrete() const override { return wrapped->isDiscrete(); }
    bool isBoolean() const override { return wrapped->isBoolean(); }

    /** A value that is not a number reads as the current one. */
    juce::String getText (float normalisedValue, int maximumLength) const override
    {
        return wrapped->getText (std::isfinite (normalisedValue) ? normalisedValue : getValue(),
                                 maximumLength);
    }

    float getValueForText (const juce::String& text) const override
    {
        return wrapped->getValueForText (text);
    }

    juce::StringArray getAllValueStrings() const override { return wrapped->getAllValueStrings(); }

    const Range& getNormalisableRange() const override { return wrapped->getNormalisableRange(); }

private:
    const std::unique_ptr<juce::RangedAudioParameter> wrapped;
};

std::unique_ptr<juce::RangedAudioParameter> finite (std::unique_ptr<juce::RangedAudioParameter> p)
{
    return std::make_unique<FiniteParameter> (std::move (p));
}

/** One row of a parameter table; the constructor arguments of the framework's parameter classes. */
struct ParamSpec
{
    const char* id;
    Kind kind;
    const char* name;
    const Range* range;
    const juce::StringArray* choices;
    float defaultValue; // plain value, choice index or 0/1
    bool automatable;
    bool meta;
};

ParamSpec floatParam (const char* id, const char* name, const Range& range, float def,
                      bool automatable, bool meta)
{
    return { id, Kind::floating, name, &range, nullptr, def, automatable, meta };
}

ParamSpec choiceParam (const char* id, const char* name, const juce::StringArray& choices, int def,
                       bool automatable, bool meta)
{
    return { id, Kind::choice, name, nullptr, &choices, float (def), automatable, meta };
}

ParamSpec boolParam (const char* id, const char* name, bool def, bool automatable, bool meta)
{
    return { id, Kind::boolean, name, nullptr, nullptr, def ? 1.0f : 0.0f, automatable, meta };
}

/** Builds the parameter of one row. The display name is name + suffix; the label is labelText. */
std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParamSpec& spec,
                                                           const std::string& suffix,
                                                           const juce::String& displayName,
                                                           const juce::String& labelText)
{
    const juce::ParameterID id{ juce::String (spec.id) + juce::String (suffix), kVersionHint };

    switch (spec.kind)
    {
        case Kind::floating:
        {
            auto attributes = juce::AudioParameterFloatAttributes()
                                  .withAutomatable (spec.automatable)
                                  .withLabel (labelText);
            if (spec.meta)
                attributes = attributes.withMeta (true);
            return finite (std::make_unique<juce::AudioParameterFloat> (
                id, displayName, *spec.range, spec.defaultValue, attributes));
        }
        case Kind::choice:
        {
            auto attributes = juce::AudioParameterChoiceAttributes()
                                  .withAutomatable (spec.automatable)
                                  .withLabel (labelText);
            if (spec.meta)
                attributes = attributes.withMeta (true);
            return finite (std::make_unique<juce::AudioParameterChoice> (
                id, displayName, *spec.choices, int (spec.defaultValue), attributes));
        }
        case Kind::boolean:
        {
            auto attributes = juce::AudioParameterBoolAttributes()
                                  .withAutomatable (spec.automatable)
                                  .withLabel (labelText);
            if (spec.meta)
                attributes = attributes.withMeta (true);
            return finite (std::make_unique<juce::AudioParameterBool> (
                id, displayName, spec.defaultValue > 0.5f, attributes));
        }
    }
    return {};
}

// The 34 parameters of one band, in the order the host sees them.
const std::vector<ParamSpec>& bandTable()
{
    using namespace qvp;
    static const std::vector<ParamSpec> table{
        boolParam ("bypass", "Bypass", true, true, false),
        boolParam ("solo", "Solo", false, false, true),
        choiceParam ("f_type", "Type", kFTypeChoices, 0, false, true),
        choiceParam ("slope", "Slope", kSlopeChoices, 0, true, false),
        floatParam ("freq", "Freq", kFreqRange, 1000.0f, true, true),
        floatParam ("gain", "Gain", kGainRange, 0.0f, true, false),
        floatParam ("Q", "Q", kQRange, 0.707f, true, true),
        choiceParam ("lr_type", "LRType", kLRTypeChoices, 0, true, false),
        choiceParam ("dr_type", "Direction", kDRTypeChoices, 0, false, true),
        boolParam ("dynamic_on", "Dynamic ON", true, false, true),
        boolParam ("side_solo", "Side Solo", false, false, true),
        floatParam ("target_gain", "Target Gain", kTargetGainRange, 0.0f, false, true),
        floatParam ("target_Q", "Target Q", kTargetQRange, 0.707f, false, true),
        floatParam ("threshold", "Threshold (dB)", kThresholdRange, 0.0f, true, false),
        floatParam ("thresholdDelta", "ThresholdDelta (dB)", kThresholdDeltaRange, 0.0f, false,
                    true),
        floatParam ("qThreshDelta", "qThreshDelta (dB)", kQThreshDeltaRange, 0.0f, false, false),
        floatParam ("knee_width", "Knee Width", kKneeWidthRange, 0.25f, false, true),
        floatParam ("ratio", "ratio", kRatioRange, 4.0f, false, true),
        floatParam ("side_freq", "Side Freq", kSideFreqRange, 1000.0f, false, false),
        floatParam ("attack", "Attack", kAttackRange, 100.0f, false, true),
        floatParam ("release", "Release", kReleaseRange, 500.0f, false, true),
        floatParam ("side_Q", "Side Q", kSideQRange, 0.707f, false, false),
        boolParam ("single_dyn_link", "Dynamic Link", false, false, true),
        floatParam ("flux", "Flux", kFluxRange, 0.5f, true, false),
        choiceParam ("autoAttack", "Auto Attack", kDirectAutoChoices, 0, true, true),
        floatParam ("targetAttackParam", "Target Attack", kAttackRange, 100.0f, false, true),
        floatParam ("attackPeakSmoothParam", "Attack Peak Smooth", kSmoothRange, 0.0f, false, true),
        floatParam ("attackRmsSmoothParam", "Attack RMS Smooth", kSmoothRange, 0.0f, false, true),
        floatParam ("attackMixParam", "Attack Mix", kMixRange, 0.0f, false, true),
        choiceParam ("autoRelease", "Auto Release", kDirectAutoChoices, 0, true, true),
        // The default lies below the range's start: its normalised default is 0, which maps to 50.
        floatParam ("targetReleaseParam", "Target Release", kReleaseRange, 0.0f, false, true),
        floatParam ("releasePeakSmoothParam", "Release Peak Smooth", kSmoothRange, 0.0f, false,
                    true),
        floatParam ("releaseRmsSmoothParam", "Release RMS Smooth", kSmoothRange, 0.0f, false, true),
        floatParam ("releaseMixParam", "Release Mix", kMixRange, 0.0f, false, true),
    };
    return table;
}

// The global parameters; their label is the display name itself.
const std::vector<ParamSpec>& globalTable()
{
    using namespace qvp;
    static const std::vector<ParamSpec> table{
        boolParam ("side_chain", "Side Chain", false, true, false),
        floatParam ("dyn_lookahead", "Dynamic Lookahead", kDynLookaheadRange, 10.0f, false, false),
        floatParam ("dyn_rms", "Dynamic RMS", kDynRMSRange, 20.0f, false, false),
        choiceParam ("effect_on", "Effect ON", kOnOffChoices, 1, true, false),
        choiceParam ("phase_flip", "Phase Flip", kOnOffChoices, 0, false, false),
        floatParam ("scale", "Scale", kScaleRange, 100.0f, false, false),
        floatParam ("globalMix", "Mix", kMixRange, 1.0f, true, false),
        floatParam ("output_gain", "Output Gain", kOutputGainRange, 0.0f, true, false),
        choiceParam ("filter_structure", "Filter Structure", kFilterStructureChoices, 0, false,
                     false),
        choiceParam ("dyn_hq", "Dynamic HQ", kOnOffChoices, 1, false, false),
        choiceParam ("zero_latency", "Zero Latency", kOnOffChoices, 0, false, false),
    };
    return table;
}

const std::vector<ParamSpec>& naTable()
{
    using namespace qvstate;
    static const std::vector<ParamSpec> table{
        choiceParam ("selected_band_idx", "", kBandIdxChoices, 0, true, false),
        choiceParam ("maximum_db", "", kMaximumDBChoices, 1, true, false),
        choiceParam ("minimum_fft_db", "", kMinimumFFTDBChoices, 1, true, false),
        choiceParam ("fft_pre_on", "", kAnalyzerModeChoices, 1, true, false),
        choiceParam ("fft_post_on", "", kAnalyzerModeChoices, 1, true, false),
        choiceParam ("fft_side_on", "", kAnalyzerModeChoices, 0, true, false),
        choiceParam ("fft_speed", "", kFFTSpeedChoices, 2, true, false),
        choiceParam ("fft_tilt", "", kFFTTiltChoices, 3, true, false),
        choiceParam ("conflict_on", "", qvp::kOnOffChoices, 1, true, false),
        floatParam ("conflict_strength", "NA", kConflictStrengthRange, 0.36f, false, false),
        floatParam ("conflict_scale", "NA", kConflictScaleRange, 3.6f, false, false),
        choiceParam ("match_panel_show", "", qvp::kOnOffChoices, 0, false, false),
        choiceParam ("match_analyzer_on", "", qvp::kOnOffChoices, 0, false, false),
        floatParam ("match_analyzer_l_weight", "NA", kMatchWeightRange, 0.5f, false, false),
    };
    return table;
}

const std::vector<ParamSpec>& stateTable()
{
    using namespace qvstate;
    static const std::vector<ParamSpec> table{
        floatParam ("window_w", "NA", kWindowWRange, 1000.0f, false, false),
        floatParam ("window_h", "NA", kWindowHRange, 700.0f, false, false),
        floatParam ("wheel_sensitivity", "", kSensitivityRange, 1.0f, false, false),
        floatParam ("wheel_fine_sensitivity", "", kFineSensitivityRange, 0.12f, false, false),
        choiceParam ("wheel_shift_reverse", "", kWheelShiftReverseChoices, 0, false, false),
        floatParam ("drag_sensitivity", "", kSensitivityRange, 1.0f, false, false),
        floatParam ("drag_fine_sensitivity", "", kFineSensitivityRange, 0.25f, false, false),
        choiceParam ("rotary_style", "", kRotaryStyleChoices, 3, false, false),
        floatParam ("rotary_drag_sensitivity", "", kRotaryDragSensitivityRange, 10.0f, false,
                    false),
        choiceParam ("slider_double_click_func", "", kSliderDoubleClickFuncChoices, 1, false,
                     false),
        choiceParam ("refresh_rate", "", kRefreshRateChoices, 1, false, false),
        choiceParam ("fft_order", "", kFFTOrderChoices, 1, false, false),
        floatParam ("fft_extra_tilt", "", kFFTExtraTiltRange, 0.0f, false, false),
        floatParam ("fft_extra_speed", "", kFFTExtraSpeedRange, 1.0f, false, false),
        floatParam ("single_curve_thickness", "", kCurveThicknessRange, 1.0f, false, false),
        floatParam ("sum_curve_thickness", "", kCurveThicknessRange, 1.0f, false, false),
        choiceParam ("default_pass_filter_slope", "", kDefaultPassFilterSlopeChoices, 1, false,
                     false),
        choiceParam ("global_dyn_link", "Global Dynamic Link", qvp::kOnOffChoices, 1, false, false),
        choiceParam ("renderer", "Renderer", kRendererChoices, 0, false, false),
    };
    return table;
}

struct ColourDefault
{
    const char* name;
    int red, green, blue;
    float opacity;
};

constexpr ColourDefault kColourDefaults[]{
    { "pre", 247, 246, 244, 0.1f },
    { "post", 247, 246, 244, 0.1f },
    { "side", 252, 18, 197, 0.1f },
    { "grid", 247, 246, 244, 0.25f },
    { "tag", 137, 125, 109, 1.0f },
    { "text", 247, 246, 244, 1.0f },
    { "background", 20, 16, 9, 1.0f },
    { "shadow", 0, 0, 0, 1.0f },
    { "glow", 70, 66, 62, 1.0f },
    { "gain", 247, 246, 244, 1.0f },
    { "side_loudness", 247, 246, 244, 0.33f },
};

/** Appends the rows in order; each display name is name + suffix, each label the name alone. */
void addRows (Layout& layout, const std::vector<ParamSpec>& rows, const std::string& suffix)
{
    for (const auto& row : rows)
        layout.add (makeParameter (row, suffix, juce::String (row.name) + suffix, row.name));
}
} // namespace

void addBandParameters (Layout& layout, const std::string& suffix)
{
    addRows (layout, bandTable(), suffix);
}

Layout createParameterLayout()
{
    Layout layout;
    for (size_t band = 0; band < qvp::kBandNum; ++band)
        addBandParameters (layout, qvp::appendSuffix ("", band));

    addRows (layout, globalTable(), "");
    return layout;
}

Layout createNAParameterLayout()
{
    Layout layout;
    addRows (layout, naTable(), "");

    for (size_t band = 0; band < qvp::kBandNum; ++band)
    {
        const std::string suffix = qvp::appendSuffix ("", band);
        layout.add (makeParameter (boolParam ("active", "Active", false, true, false), suffix,
                                   juce::String ("Active") + suffix, "Active"));
    }
    return layout;
}

void addColourParameters (Layout& layout, const std::string& name, int red, int green, int blue,
                          float opacity)
{
    auto intParam = [&] (const char* component, int def)
    {
        return finite (std::make_unique<juce::AudioParameterInt> (
            juce::ParameterID{ juce::String (name) + component, kVersionHint }, "", 0, 255, def,
            juce::AudioParameterIntAttributes()));
    };
    layout.add (intParam ("_r", red), intParam ("_g", green), intParam ("_b", blue));
    layout.add (finite (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{ juce::String (name) + "_o", kVersionHint }, "",
        qvstate::kColourOpacityRange, opacity, juce::AudioParameterFloatAttributes())));
}

Layout createStateParameterLayout()
{
    Layout layout;
    addRows (layout, stateTable(), "");

    for (const auto& colour : kColourDefaults)
        addColourParameters (layout, colour.name, colour.red, colour.green, colour.blue,
                             colour.opacity);

    const std::vector<ParamSpec> colourMaps{
        choiceParam ("colour_map_1_idx", "", qvstate::kColourMapChoices, 1, true, false),
        choiceParam ("colour_map_2_idx", "", qvstate::kColourMapChoices, 5, true, false),
    };
    addRows (layout, colourMaps, "");

    const std::vector<ParamSpec> tooltips{
        choiceParam ("tool_tip_on", "", qvp::kOnOffChoices, 1, true, false),
        choiceParam ("tool_tip_lang", "", qvstate::kToolTipLangChoices, 1, true, false),
    };
    addRows (layout, tooltips, "");
    return layout;
}
