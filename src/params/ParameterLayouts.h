// Layouts of the three parameter trees: the automatable tree that the host sees (283 parameters),
// the non-automatable tree that travels with state and presets (22) and the in-memory UI-state
// tree (67). Each layout function is called once per processor, on the constructing thread. Every
// parameter of the three trees ignores a normalised value that is not a finite number.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

/** The automatable tree "OstrivoParameters": band 0's 34 parameters ... band 7's, then 11 globals.
 */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/** Appends one band's 34 parameters, in host order, to the layout in a single add. */
void addBandParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                        const std::string& suffix);

/** The non-automatable tree "OstrivoParametersNA". */
juce::AudioProcessorValueTreeState::ParameterLayout createNAParameterLayout();

/** The UI-state tree "OstrivoState". */
juce::AudioProcessorValueTreeState::ParameterLayout createStateParameterLayout();

/** Appends one colour group: name_r, name_g, name_b (0 ... 255), then name_o (opacity 0 ... 1). */
void addColourParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                          const std::string& name, int red, int green, int blue, float opacity);
