// The tooltip labels of the editor's controls and their texts in the seven tooltip languages.
// The tables are constant: any thread may look a text up; the widgets do it on the message thread.
#pragma once

#include "gui/multilingual/Language.h"

#include <string>

namespace qvgui::multilingual
{
/** One value per tooltip text. The values are fixed (0..78, in the order of the English table);
    `none` means "this control has no tooltip". Unused labels stay so that later values keep
    their numbers. */
enum class Labels : int
{
    bandOn = 0,                  // "Enable or bypass the selected band."
    bandSolo = 1,                // "Solo the audio processed by this band."
    filterType = 2,              // "Select the filter type for this band."
    slope = 3,                   // "Set the filter slope. ..."
    stereoMode = 4,              // "Choose the stereo mode for this band."
    freq = 5,                    // "Set the center frequency for this band."
    gain = 6,                    // "Adjust the gain for this band."
    targetGain = 7,              // "Set the dynamic gain for this band."
    q = 8,                       // "Adjust the Q factor for this band."
    targetQ = 9,                 // "Set the dynamic Q factor for this band."
    bandSwitch = 10,             // "Switch bands using the left/right arrows."
    dynamicOn = 11,              // "Enable dynamic processing for this band."
    autoThreshold = 12,          // "Press to enable auto threshold. ..."
    bandReset = 13,              // "Reset this band to default settings."
    dynamicBypass = 14,          // "Bypass dynamic processing for this band."
    sideSolo = 15,               // "Solo the side-chain input for this band."
    relativeThreshold = 16,      // "Enable relative threshold mode for dynamic processing."
    sideSwap = 17,               // "Swap the side-chain stereo mode."
    threshold = 18,              // "Set the dynamic threshold for this band."
    kneeWidth = 19,              // "Adjust the knee width for dynamic processing. ..."
    attack = 20,                 // "Set the attack time for dynamic processing."
    release = 21,                // "Set the release time for dynamic processing."
    sideFreq = 22,               // "Set the center frequency of the side-chain bandpass filter."
    sideQ = 23,                  // "Adjust the Q of the side-chain bandpass filter."
    sideChain = 24,              // "Enable external side-chain input."
    staticGainCompensation = 25, // "Enable Static Gain Compensation. ..."
    bypass = 26,                 // "Bypass the entire plugin."
    scale = 27,                  // "Scale all gain parameters."
    phaseFlip = 28,              // "Flip the output signal phase."
    autoGainCompensation = 29,   // "Enable Automatic Gain Compensation. ..."
    loudnessMatch = 30,          // "Press to measure input/output loudness. ..."
    outputGain = 31,             // "Set the output gain."
    mix = 32,                    // "Set global mix."
    preAnalyzer = 33,            // "Set the input spectrum analyzer mode. ..."
    postAnalyzer = 34,           // "Set the output spectrum analyzer mode. ..."
    sideAnalyzer = 35,           // "Set the side-chain spectrum analyzer mode. ..."
    analyzerSpeed = 36,          // "Adjust spectrum analyzer decay speed."
    analyzerTilt = 37,           // "Set spectrum analyzer slope. Does not affect audio."
    lookahead = 38,              // "Set side-chain lookahead time (adds latency)."
    rms = 39,                    // "Set RMS length. Longer RMS smooths attack/release."
    smooth = 40,                 // "Adjust release smoothness."
    highQuality = 41,            // "Enable High-Quality mode. ..."
    collision = 42,              // "Show or hide Collision Detection."
    collisionArea = 43,          // "Set Collision Detection area."
    collisionBrightness = 44,    // "Adjust Collision Detection brightness."
    filterStructure = 45,        // "Select filter structure."
    zeroLatency = 46,            // "Enable Zero Latency mode. ..."
    matchTarget = 47,        // "Select target curve: Side (learned), Preset (file), or Flat ..."
    matchWeight = 48,        // "Set curve learning weight. ..."
    matchLearn = 49,         // "Click to start curve learning."
    matchSave = 50,          // "Click to save the current target curve as a preset."
    matchSmooth = 51,        // "Adjust difference curve smoothness."
    matchSlope = 52,         // "Set difference curve slope."
    matchAlgorithm = 53,     // "Select fitting algorithm: ..."
    matchFit = 54,           // "Click to start curve fitting."
    matchBandNum = 55,       // "Set number of bands for curve fitting. ..."
    dbScale = 56,            // "Select dB scale for filter response (left) and analyzers (right)."
    match = 57,              // "Open Equalizer Match panel. ..."
    structureEqualizer = 58, // "Standard equalizer structure. ..."
    structureCrossover = 59, // "Standard crossover structure. ..."
    structureParallel = 60,  // "Parallel peak/shelf filters. ..."
    structureMinimumPhase = 61,   // "Minimum Phase with corrections. Analog-like response. ..."
    structureMixedPhase = 62,     // "Minimum Phase with corrections. Analog magnitude, ..."
    structureZeroPhase = 63,      // "Analog magnitude, zero phase. ..."
    uiSettings = 64,              // "Double-click to open UI Settings."
    globalDynamicSettings = 65,   // "Global Dynamic Settings"
    analyzerDisplaySettings = 66, // "Analyzer Display Settings"
    sideBandSynced = 67,          // "Set side-chain band filter range to match target range."
    targetKey = 68,               // "Double-click to enter target key manually."
    sideBandFree = 69,            // "Set side-chain band filter range. FREE mode enabled. ..."
    preOpacity = 70,              // "Adjust input signal opacity."
    postOpacity = 71,             // "Adjust output signal opacity."
    sideOpacity = 72,             // "Adjust side-chain signal opacity."
    colourSave = 73,              // "Save and apply current color settings."
    colourReset = 74,             // "Restore factory default colors."
    ratio = 75,                   // "Set dynamic ratio for this band."
    upwardsExpansion = 76,        // "Enable upwards expansion."
    autoAttack = 77,              // "Enable auto attack."
    autoRelease = 78,             // "Enable auto release."
    none = 79                     // no tooltip
};

/** The number of labels with a text (0 .. kLabelNum - 1). */
inline constexpr int kLabelNum = 79;

/** The label's text (UTF-8) in the language. A language outside english..spanish, and a label that
    has no text in that language, give the English text; `none` and any value outside the labels
    give an empty text. */
std::string getLabel (Language language, Labels label);
} // namespace qvgui::multilingual
