// Typed handles on the parameters of the three trees: one ParameterRef per parameter, grouped per
// band and per tree, so that code reaches a parameter through a member (refs.bands[2].freq) and
// never spells its identifier. Each row of the layout tables (ParameterLayouts.cpp) names the
// member that holds its parameter; makeParameterRefs builds the structs from those rows, once per
// processor, on the constructing thread; afterwards they are read-only, and the pointers they
// hold stay valid while the trees live.
#pragma once

#include "params/ParamDefs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

namespace qvp
{
/** One parameter of a tree: the tree, the identifier, the parameter and its plain value. */
struct ParameterRef
{
    juce::AudioProcessorValueTreeState* tree = nullptr;
    juce::String id;
    juce::RangedAudioParameter* parameter = nullptr;
    std::atomic<float>* value = nullptr;

    /** Any thread: the plain (denormalised) value the parameter holds now. */
    float get() const noexcept { return value->load(); }
};

/** One band's 34 parameters of the automatable tree, and its "active" flag of the
    non-automatable tree. */
struct BandParameterRefs
{
    ParameterRef bypass, solo, fType, slope, freq, gain, q, lrType, drType, dynamicOn, sideSolo,
        targetGain, targetQ, threshold, thresholdDelta, qThreshDelta, kneeWidth, ratio, sideFreq,
        attack, release, sideQ, singleDynLink, flux, autoAttack, targetAttack, attackPeakSmooth,
        attackRmsSmooth, attackMix, autoRelease, targetRelease, releasePeakSmooth, releaseRmsSmooth,
        releaseMix;
    ParameterRef active;
};

/** The global parameters of the automatable tree. */
struct GlobalParameterRefs
{
    ParameterRef sideChain, dynLookahead, dynRms, effectOn, phaseFlip, scale, globalMix, outputGain,
        filterStructure, dynHQ, zeroLatency;
};

/** The global parameters of the non-automatable tree (display and analyzer settings). */
struct NAParameterRefs
{
    ParameterRef selectedBandIdx, maximumDB, minimumFFTDB, fftPreOn, fftPostOn, fftSideOn, fftSpeed,
        fftTilt, conflictOn, conflictStrength, conflictScale, matchPanelShow, matchAnalyzerOn,
        matchAnalyzerLWeight;
};

/** One colour group of the UI-state tree: red, green, blue (0 ... 255) and opacity (0 ... 1). */
struct ColourRefs
{
    ParameterRef red, green, blue, opacity;
};

/** The UI-state tree. */
struct StateParameterRefs
{
    ParameterRef windowW, windowH, wheelSensitivity, wheelFineSensitivity, wheelShiftReverse,
        dragSensitivity, dragFineSensitivity, rotaryStyle, rotaryDragSensitivity,
        sliderDoubleClickFunc, refreshRate, fftOrder, fftExtraTilt, fftExtraSpeed,
        singleCurveThickness, sumCurveThickness, defaultPassFilterSlope, globalDynLink, renderer;
    ColourRefs pre, post, side, grid, tag, text, background, shadow, glow, gain, sideLoudness;
    ParameterRef colourMap1Idx, colourMap2Idx, toolTipOn, toolTipLang;
};

/** The band parameters a band reset writes, in the order of kBandResetIDs and kBandResetValues. */
extern const std::array<ParameterRef BandParameterRefs::*, 11> kBandResetRefs;

/** Every parameter of a processor's three trees. */
struct ParameterRefs
{
    std::array<BandParameterRefs, kBandNum> bands;
    GlobalParameterRefs globals;
    NAParameterRefs na;
    StateParameterRefs state;
};

/** Looks every parameter of the layouts up once in the three trees, which must have been built
    from createParameterLayout, createNAParameterLayout and createStateParameterLayout. */
ParameterRefs makeParameterRefs (juce::AudioProcessorValueTreeState& parameters,
                                 juce::AudioProcessorValueTreeState& parametersNA,
                                 juce::AudioProcessorValueTreeState& state);

/** Looks the UI-state tree's parameters up once; the tree must have been built from
    createStateParameterLayout. */
StateParameterRefs makeStateParameterRefs (juce::AudioProcessorValueTreeState& state);

/** Calls visit with each reference of refs, in the order of the layouts' rows (band by band,
    then the globals, the non-automatable tree and the UI-state tree). */
void forEachParameterRef (const ParameterRefs& refs,
                          const std::function<void (const ParameterRef&)>& visit);

/** Calls visit with each reference of the UI-state tree, in the order of its layout's rows. */
void forEachStateParameterRef (const StateParameterRefs& refs,
                               const std::function<void (const ParameterRef&)>& visit);
} // namespace qvp
