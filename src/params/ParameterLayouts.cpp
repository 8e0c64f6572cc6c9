/*
 * Builds the three parameter layouts from static row tables. The automatable tree gets per-band
 * and global parameters, the non-automatable tree gets the naTable rows plus each band's active
 * flag, and the UI-state tree gets settings, colour groups, colour maps and tooltip settings. The
 * same tables later bind the reference structs to the trees those layouts produced. Each row pairs
 * a parameter spec with a member pointer, so creating, binding (makeParameterRefs) and visiting
 * (forEachParameterRef) walk the same rows and build identical identifiers. Every parameter is
 * wrapped in FiniteParameter before it enters a layout. The trees must be built from these layouts
 * before binding; otherwise lookUpRef asserts.
 */
#include "params/ParameterLayouts.h"

#include "params/ParamDefs.h"
#include "params/ParameterRefs.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using Range = juce::NormalisableRange<float>;

// This is the version hint of every identifier built here. FiniteParameter copies the wrapped
// parameter's hint, so the wrapper carries the same one.
constexpr int kVersionHint = 1;

// Selects which framework parameter class makeParameter constructs for a row.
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
    // Copies the wrapped parameter's identifier, version hint, name, label, category, meta,
    // automatable and inverted flags into the wrapper's own base. The tree and the host only ever
    // get the wrapper, because finite wraps each parameter before layout.add.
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

    // Reads the wrapped value, so after a rejected write getValue still returns the last finite
    // value.
    float getValue() const override { return wrapped->getValue(); }

    // NaN and infinities are dropped. Any finite value, even one outside 0..1, is passed on
    // unchanged.
    void setValue (float newValue) override
    {
        if (std::isfinite (newValue))
            wrapped->setValue (newValue);
    }

    float getDefaultValue() const override { return wrapped->getDefaultValue(); }
    // Step count, discreteness and boolean flag are forwarded, so the host sees whatever the
    // wrapped class reports.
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

    // Returning the wrapped range lets the base class's convertTo0to1 and convertFrom0to1 map
    // plain values exactly as the wrapped parameter would.
    const Range& getNormalisableRange() const override { return wrapped->getNormalisableRange(); }

private:
    // Owns the wrapped parameter for the wrapper's whole lifetime. Being const, it is never
    // replaced.
    const std::unique_ptr<juce::RangedAudioParameter> wrapped;
};

// Applied to every parameter this file creates, both in makeParameter and in addColourParameters.
std::unique_ptr<juce::RangedAudioParameter> finite (std::unique_ptr<juce::RangedAudioParameter> p)
{
    return std::make_unique<FiniteParameter> (std::move (p));
}

/** One row of a parameter table; the constructor arguments of the framework's parameter classes. */
struct ParamSpec
{
    // Identifier without the band suffix. makeParameter and bindRows both append the same suffix
    // to it.
    const char* id;
    Kind kind;
    const char* name;
    // range is set only for Kind::floating and choices only for Kind::choice, and makeParameter
    // reads just the pointer its kind needs. Building a table only takes these addresses; it does
    // not read the ranges or lists.
    const Range* range;
    const juce::StringArray* choices;
    float defaultValue; // plain value, choice index or 0/1
    bool automatable;
    // makeParameter sets the meta attribute only when this is true.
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
    // The choice index travels as a float and makeParameter casts it back with int(), so small
    // indices round-trip exactly.
    return { id, Kind::choice, name, nullptr, &choices, float (def), automatable, meta };
}

ParamSpec boolParam (const char* id, const char* name, bool def, bool automatable, bool meta)
{
    // Stored as 1 or 0; makeParameter reads anything above 0.5 as true.
    return { id, Kind::boolean, name, nullptr, nullptr, def ? 1.0f : 0.0f, automatable, meta };
}

/** A row and the member of the references struct that holds its parameter. */
template <typename Refs>
struct Row
{
    // This member pointer tells bindRows, visitRows and kBandResetIDs where the row's reference
    // lives inside a Refs struct.
    qvp::ParameterRef Refs::*ref;
    ParamSpec spec;
};

/** Builds the parameter of one row. The display name is name + suffix; the label is labelText. */
std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParamSpec& spec,
                                                           const std::string& suffix,
                                                           const juce::String& displayName,
                                                           const juce::String& labelText)
{
    // The identifier is the row's id plus the suffix: "freq" with suffix "03" becomes "freq03".
    // Rows bound with an empty suffix keep their id as written.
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
            // The float default is cast back to an index. For example, f_type's 0 starts on Peak.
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
const std::vector<Row<qvp::BandParameterRefs>>& bandTable()
{
    using namespace qvp;
    using B = qvp::BandParameterRefs;
    // Built on the first call and kept for the program's life, so later binding and visiting see
    // the same rows. Each band's parameters enter the layout in table order. A row inserted here
    // therefore shifts the position of every later parameter in that band, in all later bands and
    // in the globals.
    static const std::vector<Row<B>> table{
        { &B::bypass, boolParam ("bypass", "Bypass", true, true, false) },
        { &B::solo, boolParam ("solo", "Solo", false, false, true) },
        { &B::fType, choiceParam ("f_type", "Type", kFTypeChoices, 0, false, true) },
        { &B::slope, choiceParam ("slope", "Slope", kSlopeChoices, 0, true, false) },
        { &B::freq, floatParam ("freq", "Freq", kFreqRange, 1000.0f, true, true) },
        { &B::gain, floatParam ("gain", "Gain", kGainRange, 0.0f, true, false) },
        { &B::q, floatParam ("Q", "Q", kQRange, 0.707f, true, true) },
        { &B::lrType, choiceParam ("lr_type", "LRType", kLRTypeChoices, 0, true, false) },
        { &B::drType, choiceParam ("dr_type", "Direction", kDRTypeChoices, 0, false, true) },
        { &B::dynamicOn, boolParam ("dynamic_on", "Dynamic ON", true, false, true) },
        { &B::sideSolo, boolParam ("side_solo", "Side Solo", false, false, true) },
        { &B::targetGain,
          floatParam ("target_gain", "Target Gain", kTargetGainRange, 0.0f, false, true) },
        { &B::targetQ, floatParam ("target_Q", "Target Q", kTargetQRange, 0.707f, false, true) },
        { &B::threshold,
          floatParam ("threshold", "Threshold (dB)", kThresholdRange, 0.0f, true, false) },
        { &B::thresholdDelta, floatParam ("thresholdDelta", "ThresholdDelta (dB)",
                                          kThresholdDeltaRange, 0.0f, false, true) },
        { &B::qThreshDelta, floatParam ("qThreshDelta", "qThreshDelta (dB)", kQThreshDeltaRange,
                                        0.0f, false, false) },
        { &B::kneeWidth,
          floatParam ("knee_width", "Knee Width", kKneeWidthRange, 0.25f, false, true) },
        { &B::ratio, floatParam ("ratio", "ratio", kRatioRange, 4.0f, false, true) },
        { &B::sideFreq,
          floatParam ("side_freq", "Side Freq", kSideFreqRange, 1000.0f, false, false) },
        { &B::attack, floatParam ("attack", "Attack", kAttackRange, 100.0f, false, true) },
        { &B::release, floatParam ("release", "Release", kReleaseRange, 500.0f, false, true) },
        { &B::sideQ, floatParam ("side_Q", "Side Q", kSideQRange, 0.707f, false, false) },
        { &B::singleDynLink, boolParam ("single_dyn_link", "Dynamic Link", false, false, true) },
        { &B::flux, floatParam ("flux", "Flux", kFluxRange, 0.5f, true, false) },
        { &B::autoAttack,
          choiceParam ("autoAttack", "Auto Attack", kDirectAutoChoices, 0, true, true) },
        { &B::targetAttack,
          floatParam ("targetAttackParam", "Target Attack", kAttackRange, 100.0f, false, true) },
        { &B::attackPeakSmooth, floatParam ("attackPeakSmoothParam", "Attack Peak Smooth",
                                            kSmoothRange, 0.0f, false, true) },
        { &B::attackRmsSmooth, floatParam ("attackRmsSmoothParam", "Attack RMS Smooth",
                                           kSmoothRange, 0.0f, false, true) },
        { &B::attackMix,
          floatParam ("attackMixParam", "Attack Mix", kMixRange, 0.0f, false, true) },
        { &B::autoRelease,
          choiceParam ("autoRelease", "Auto Release", kDirectAutoChoices, 0, true, true) },
        // The default lies below the range's start: its normalised default is 0, which maps to 50.
        { &B::targetRelease,
          floatParam ("targetReleaseParam", "Target Release", kReleaseRange, 0.0f, false, true) },
        { &B::releasePeakSmooth, floatParam ("releasePeakSmoothParam", "Release Peak Smooth",
                                             kSmoothRange, 0.0f, false, true) },
        { &B::releaseRmsSmooth, floatParam ("releaseRmsSmoothParam", "Release RMS Smooth",
                                            kSmoothRange, 0.0f, false, true) },
        { &B::releaseMix,
          floatParam ("releaseMixParam", "Release Mix", kMixRange, 0.0f, false, true) },
    };
    return table;
}

// The global parameters; their label is the display name itself.
const std::vector<Row<qvp::GlobalParameterRefs>>& globalTable()
{
    using namespace qvp;
    using G = qvp::GlobalParameterRefs;
    // These rows are added after all eight bands with an empty suffix, so their identifiers and
    // display names are used exactly as written.
    static const std::vector<Row<G>> table{
        { &G::sideChain, boolParam ("side_chain", "Side Chain", false, true, false) },
        { &G::dynLookahead, floatParam ("dyn_lookahead", "Dynamic Lookahead", kDynLookaheadRange,
                                        10.0f, false, false) },
        { &G::dynRms, floatParam ("dyn_rms", "Dynamic RMS", kDynRMSRange, 20.0f, false, false) },
        { &G::effectOn, choiceParam ("effect_on", "Effect ON", kOnOffChoices, 1, true, false) },
        { &G::phaseFlip, choiceParam ("phase_flip", "Phase Flip", kOnOffChoices, 0, false, false) },
        { &G::scale, floatParam ("scale", "Scale", kScaleRange, 100.0f, false, false) },
        { &G::globalMix, floatParam ("globalMix", "Mix", kMixRange, 1.0f, true, false) },
        { &G::outputGain,
          floatParam ("output_gain", "Output Gain", kOutputGainRange, 0.0f, true, false) },
        { &G::filterStructure, choiceParam ("filter_structure", "Filter Structure",
                                            kFilterStructureChoices, 0, false, false) },
        { &G::dynHQ, choiceParam ("dyn_hq", "Dynamic HQ", kOnOffChoices, 1, false, false) },
        { &G::zeroLatency,
          choiceParam ("zero_latency", "Zero Latency", kOnOffChoices, 0, false, false) },
    };
    return table;
}

const std::vector<Row<qvp::NAParameterRefs>>& naTable()
{
    using namespace qvstate;
    using N = qvp::NAParameterRefs;
    // Choice defaults are indices into their lists: maximum_db 1 is 12 dB, minimum_fft_db 1 is -72
    // dB, fft_speed 2 is Medium and fft_tilt 3 is 4.5 dB/oct.
    static const std::vector<Row<N>> table{
        { &N::selectedBandIdx,
          choiceParam ("selected_band_idx", "", kBandIdxChoices, 0, true, false) },
        { &N::maximumDB, choiceParam ("maximum_db", "", kMaximumDBChoices, 1, true, false) },
        { &N::minimumFFTDB,
          choiceParam ("minimum_fft_db", "", kMinimumFFTDBChoices, 1, true, false) },
        { &N::fftPreOn, choiceParam ("fft_pre_on", "", kAnalyzerModeChoices, 1, true, false) },
        { &N::fftPostOn, choiceParam ("fft_post_on", "", kAnalyzerModeChoices, 1, true, false) },
        { &N::fftSideOn, choiceParam ("fft_side_on", "", kAnalyzerModeChoices, 0, true, false) },
        { &N::fftSpeed, choiceParam ("fft_speed", "", kFFTSpeedChoices, 2, true, false) },
        { &N::fftTilt, choiceParam ("fft_tilt", "", kFFTTiltChoices, 3, true, false) },
        { &N::conflictOn, choiceParam ("conflict_on", "", qvp::kOnOffChoices, 1, true, false) },
        { &N::conflictStrength,
          floatParam ("conflict_strength", "NA", kConflictStrengthRange, 0.36f, false, false) },
        { &N::conflictScale,
          floatParam ("conflict_scale", "NA", kConflictScaleRange, 3.6f, false, false) },
        { &N::matchPanelShow,
          choiceParam ("match_panel_show", "", qvp::kOnOffChoices, 0, false, false) },
        { &N::matchAnalyzerOn,
          choiceParam ("match_analyzer_on", "", qvp::kOnOffChoices, 0, false, false) },
        { &N::matchAnalyzerLWeight,
          floatParam ("match_analyzer_l_weight", "NA", kMatchWeightRange, 0.5f, false, false) },
    };
    return table;
}

const std::vector<Row<qvp::StateParameterRefs>>& stateTable()
{
    using namespace qvstate;
    using S = qvp::StateParameterRefs;
    // Some choice defaults: rotary_style 3 is Horiz + Vert, refresh_rate 1 is 30 Hz, and
    // default_pass_filter_slope 1 is 12 dB/oct because that list starts at 6 dB/oct.
    static const std::vector<Row<S>> table{
        { &S::windowW, floatParam ("window_w", "NA", kWindowWRange, 1000.0f, false, false) },
        { &S::windowH, floatParam ("window_h", "NA", kWindowHRange, 700.0f, false, false) },
        { &S::wheelSensitivity,
          floatParam ("wheel_sensitivity", "", kSensitivityRange, 1.0f, false, false) },
        { &S::wheelFineSensitivity,
          floatParam ("wheel_fine_sensitivity", "", kFineSensitivityRange, 0.12f, false, false) },
        { &S::wheelShiftReverse,
          choiceParam ("wheel_shift_reverse", "", kWheelShiftReverseChoices, 0, false, false) },
        { &S::dragSensitivity,
          floatParam ("drag_sensitivity", "", kSensitivityRange, 1.0f, false, false) },
        { &S::dragFineSensitivity,
          floatParam ("drag_fine_sensitivity", "", kFineSensitivityRange, 0.25f, false, false) },
        { &S::rotaryStyle, choiceParam ("rotary_style", "", kRotaryStyleChoices, 3, false, false) },
        { &S::rotaryDragSensitivity,
          floatParam ("rotary_drag_sensitivity", "", kRotaryDragSensitivityRange, 10.0f, false,
                      false) },
        { &S::sliderDoubleClickFunc, choiceParam ("slider_double_click_func", "",
                                                  kSliderDoubleClickFuncChoices, 1, false, false) },
        { &S::refreshRate, choiceParam ("refresh_rate", "", kRefreshRateChoices, 1, false, false) },
        { &S::fftOrder, choiceParam ("fft_order", "", kFFTOrderChoices, 1, false, false) },
        { &S::fftExtraTilt,
          floatParam ("fft_extra_tilt", "", kFFTExtraTiltRange, 0.0f, false, false) },
        { &S::fftExtraSpeed,
          floatParam ("fft_extra_speed", "", kFFTExtraSpeedRange, 1.0f, false, false) },
        { &S::singleCurveThickness,
          floatParam ("single_curve_thickness", "", kCurveThicknessRange, 1.0f, false, false) },
        { &S::sumCurveThickness,
          floatParam ("sum_curve_thickness", "", kCurveThicknessRange, 1.0f, false, false) },
        { &S::defaultPassFilterSlope,
          choiceParam ("default_pass_filter_slope", "", kDefaultPassFilterSlopeChoices, 1, false,
                       false) },
        { &S::globalDynLink, choiceParam ("global_dyn_link", "Global Dynamic Link",
                                          qvp::kOnOffChoices, 1, false, false) },
        { &S::renderer, choiceParam ("renderer", "Renderer", kRendererChoices, 0, false, false) },
    };
    return table;
}

// The band's flag of the non-automatable tree.
const Row<qvp::BandParameterRefs>& activeRow()
{
    // A single row shared by createNAParameterLayout, makeParameterRefs and forEachParameterRef.
    // Each of them wraps it in a one-element vector so it can pass through the same row helpers as
    // the tables.
    static const Row<qvp::BandParameterRefs> row{
        &qvp::BandParameterRefs::active, boolParam ("active", "Active", false, true, false)
    };
    return row;
}

// The UI-state tree's colour maps and tooltip settings, which follow its colour groups.
const std::vector<Row<qvp::StateParameterRefs>>& colourMapTable()
{
    using S = qvp::StateParameterRefs;
    // Defaults 1 and 5 pick Default Dark and Seaborn Bright Dark from kColourMapChoices.
    static const std::vector<Row<S>> table{
        { &S::colourMap1Idx,
          choiceParam ("colour_map_1_idx", "", qvstate::kColourMapChoices, 1, true, false) },
        { &S::colourMap2Idx,
          choiceParam ("colour_map_2_idx", "", qvstate::kColourMapChoices, 5, true, false) },
    };
    return table;
}

const std::vector<Row<qvp::StateParameterRefs>>& tooltipTable()
{
    using S = qvp::StateParameterRefs;
    // Defaults are index 1 in both lists: tooltips ON and the English language entry.
    static const std::vector<Row<S>> table{
        { &S::toolTipOn, choiceParam ("tool_tip_on", "", qvp::kOnOffChoices, 1, true, false) },
        { &S::toolTipLang,
          choiceParam ("tool_tip_lang", "", qvstate::kToolTipLangChoices, 1, true, false) },
    };
    return table;
}

// Describes one colour group: its identifier prefix, the ColourRefs member of the state refs that
// holds its four components, and the defaults for them.
struct ColourDefault
{
    const char* name;
    qvp::ColourRefs qvp::StateParameterRefs::*refs;
    int red, green, blue;
    float opacity;
};

// Layout and binding both iterate this array, so its order is the order of the groups in the state
// tree. Each entry yields four identifiers, such as grid_r, grid_g, grid_b and grid_o. Channel
// defaults are integers from 0 to 255, and opacity lies in kColourOpacityRange.
constexpr ColourDefault kColourDefaults[]{
    { "pre", &qvp::StateParameterRefs::pre, 247, 246, 244, 0.1f },
    { "post", &qvp::StateParameterRefs::post, 247, 246, 244, 0.1f },
    { "side", &qvp::StateParameterRefs::side, 252, 18, 197, 0.1f },
    { "grid", &qvp::StateParameterRefs::grid, 247, 246, 244, 0.25f },
    { "tag", &qvp::StateParameterRefs::tag, 137, 125, 109, 1.0f },
    { "text", &qvp::StateParameterRefs::text, 247, 246, 244, 1.0f },
    { "background", &qvp::StateParameterRefs::background, 20, 16, 9, 1.0f },
    { "shadow", &qvp::StateParameterRefs::shadow, 0, 0, 0, 1.0f },
    { "glow", &qvp::StateParameterRefs::glow, 70, 66, 62, 1.0f },
    { "gain", &qvp::StateParameterRefs::gain, 247, 246, 244, 1.0f },
    { "side_loudness", &qvp::StateParameterRefs::sideLoudness, 247, 246, 244, 0.33f },
};

/** A colour group's parameters: the group's name followed by these. */
struct ColourComponent
{
    const char* suffix;
    qvp::ParameterRef qvp::ColourRefs::*ref;
};
// addColourParameters picks entries by position, 0 to 3, for red, green, blue and opacity. The
// order must stay r, g, b, o even though binding goes through the member pointers.
constexpr ColourComponent kColourComponents[]{ { "_r", &qvp::ColourRefs::red },
                                               { "_g", &qvp::ColourRefs::green },
                                               { "_b", &qvp::ColourRefs::blue },
                                               { "_o", &qvp::ColourRefs::opacity } };

/** Appends the rows in order; each display name is name + suffix, each label the name alone. */
template <typename Refs>
void addRows (Layout& layout, const std::vector<Row<Refs>>& rows, const std::string& suffix)
{
    // With suffix "03", the row named Freq gets display name Freq03 and label Freq.
    for (const auto& row : rows)
        layout.add (
            makeParameter (row.spec, suffix, juce::String (row.spec.name) + suffix, row.spec.name));
}

qvp::ParameterRef lookUpRef (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    // Looks up the parameter object and its raw value pointer once here and stores them with the
    // tree and the identifier.
    qvp::ParameterRef ref{ &tree, id, tree.getParameter (id), tree.getRawParameterValue (id) };
    // The tree was not built from this layout.
    jassert (ref.parameter != nullptr && ref.value != nullptr);
    return ref;
}

/** Looks each row's parameter (its identifier + suffix) up in tree, into its member of refs. */
template <typename Refs>
void bindRows (Refs& refs, juce::AudioProcessorValueTreeState& tree,
               const std::vector<Row<Refs>>& rows, const std::string& suffix)
{
    // Writes into the member that the row's member pointer names. A row missing from the tree
    // trips the assertion in lookUpRef.
    for (const auto& row : rows)
        refs.*row.ref = lookUpRef (tree, juce::String (row.spec.id) + juce::String (suffix));
}

template <typename Refs, typename Visit>
void visitRows (const Refs& refs, const std::vector<Row<Refs>>& rows, Visit&& visit)
{
    // Visits in table order, which is the order in which the rows were added to their layout.
    for (const auto& row : rows)
        visit (refs.*row.ref);
}
} // namespace

// Adds one band's 34 rows under the given suffix, exactly as createParameterLayout does for each
// band.
void addBandParameters (Layout& layout, const std::string& suffix)
{
    addRows (layout, bandTable(), suffix);
}

Layout createParameterLayout()
{
    Layout layout;
    // Bands 0 to 7 get suffixes 00 to 07, and each band adds all 34 rows before the next starts.
    // With the 11 globals this makes 283 parameters.
    for (size_t band = 0; band < qvp::kBandNum; ++band)
        addBandParameters (layout, qvp::appendSuffix ("", band));

    addRows (layout, globalTable(), "");
    return layout;
}

Layout createNAParameterLayout()
{
    Layout layout;
    // The 14 naTable rows come first, then one active flag per band, active00 to active07.
    addRows (layout, naTable(), "");

    for (size_t band = 0; band < qvp::kBandNum; ++band)
        addRows (layout, std::vector<Row<qvp::BandParameterRefs>>{ activeRow() },
                 qvp::appendSuffix ("", band));
    return layout;
}

void addColourParameters (Layout& layout, const std::string& name, int red, int green, int blue,
                          float opacity)
{
    // Colour channels are integer parameters from 0 to 255 with empty names. Each identifier is
    // the group name plus a component suffix, so side plus _r gives side_r.
    auto intParam = [&] (const ColourComponent& component, int def)
    {
        return finite (std::make_unique<juce::AudioParameterInt> (
            juce::ParameterID{ juce::String (name) + component.suffix, kVersionHint }, "", 0, 255,
            def, juce::AudioParameterIntAttributes()));
    };
    // Red, green and blue are added in one call, then opacity as a float parameter.
    layout.add (intParam (kColourComponents[0], red), intParam (kColourComponents[1], green),
                intParam (kColourComponents[2], blue));
    layout.add (finite (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{ juce::String (name) + kColourComponents[3].suffix, kVersionHint }, "",
        qvstate::kColourOpacityRange, opacity, juce::AudioParameterFloatAttributes())));
}

Layout createStateParameterLayout()
{
    Layout layout;
    // The state tree holds, in order, the 19 settings rows, 11 colour groups of four parameters,
    // the two colour maps and the two tooltip rows. makeStateParameterRefs and
    // forEachStateParameterRef follow the same order.
    addRows (layout, stateTable(), "");

    for (const auto& colour : kColourDefaults)
        addColourParameters (layout, colour.name, colour.red, colour.green, colour.blue,
                             colour.opacity);

    addRows (layout, colourMapTable(), "");
    addRows (layout, tooltipTable(), "");
    return layout;
}

namespace qvp
{
// Pairs index by index with kBandResetValues: solo gets 0, dynamicOn 1, bypass 1, and so on.
// Reordering one array without the other writes values to the wrong parameters.
const std::array<ParameterRef BandParameterRefs::*, 11> kBandResetRefs{
    &BandParameterRefs::solo,      &BandParameterRefs::sideSolo,  &BandParameterRefs::dynamicOn,
    &BandParameterRefs::threshold, &BandParameterRefs::kneeWidth, &BandParameterRefs::attack,
    &BandParameterRefs::release,   &BandParameterRefs::bypass,    &BandParameterRefs::fType,
    &BandParameterRefs::slope,     &BandParameterRefs::lrType
};

// For each reset member, scans the band table for the row that holds that member pointer and takes
// its unsuffixed id. Slot 0 becomes "solo" and slot 10 becomes "lr_type". bandTable is a
// function-local static built on first call, so this lookup does not depend on the order in which
// files initialise their constants. A member with no row leaves its slot unfilled.
const std::array<std::string, 11> kBandResetIDs = []
{
    std::array<std::string, 11> ids;
    for (size_t k = 0; k < ids.size(); ++k)
        for (const auto& row : bandTable())
            if (row.ref == kBandResetRefs[k])
                ids[k] = row.spec.id;
    return ids;
}();

ParameterRefs makeParameterRefs (juce::AudioProcessorValueTreeState& parameters,
                                 juce::AudioProcessorValueTreeState& parametersNA,
                                 juce::AudioProcessorValueTreeState& state)
{
    ParameterRefs refs;
    for (size_t band = 0; band < kBandNum; ++band)
    {
        const auto suffix = appendSuffix ("", band);
        // A band's automatable rows are bound from parameters and its active flag from
        // parametersNA, both with the same suffix. One BandParameterRefs therefore spans two
        // trees.
        bindRows (refs.bands[band], parameters, bandTable(), suffix);
        bindRows (refs.bands[band], parametersNA, { activeRow() }, suffix);
    }
    bindRows (refs.globals, parameters, globalTable(), "");
    bindRows (refs.na, parametersNA, naTable(), "");
    // The state refs are bound against the third tree by makeStateParameterRefs, which can also be
    // called on its own.
    refs.state = makeStateParameterRefs (state);
    return refs;
}

StateParameterRefs makeStateParameterRefs (juce::AudioProcessorValueTreeState& state)
{
    StateParameterRefs refs;
    bindRows (refs, state, stateTable(), "");
    for (const auto& colour : kColourDefaults)
        for (const auto& component : kColourComponents)
            refs.*colour.refs.*component.ref =
                lookUpRef (state, juce::String (colour.name) + component.suffix);
    bindRows (refs, state, colourMapTable(), "");
    bindRows (refs, state, tooltipTable(), "");
    return refs;
}

void forEachParameterRef (const ParameterRefs& refs,
                          const std::function<void (const ParameterRef&)>& visit)
{
    // For each band, visits its 34 automatable refs and then its active flag; globals, naTable
    // rows and all state refs follow. This interleaves two trees, so the visit order is not the
    // order of any single layout.
    for (const auto& band : refs.bands)
    {
        visitRows (band, bandTable(), visit);
        visitRows (band, { activeRow() }, visit);
    }
    visitRows (refs.globals, globalTable(), visit);
    visitRows (refs.na, naTable(), visit);
    forEachStateParameterRef (refs.state, visit);
}

void forEachStateParameterRef (const StateParameterRefs& refs,
                               const std::function<void (const ParameterRef&)>& visit)
{
    // Follows createStateParameterLayout's order: settings, colour groups channel by channel,
    // colour maps, then tooltips.
    visitRows (refs, stateTable(), visit);
    for (const auto& colour : kColourDefaults)
        for (const auto& component : kColourComponents)
            visit (refs.*colour.refs.*component.ref);
    visitRows (refs, colourMapTable(), visit);
    visitRows (refs, tooltipTable(), visit);
}
} // namespace qvp
