// Binds lists of buttons, sliders and combo boxes to parameters of a tree in one call, appending
// one framework attachment per control to an array the caller owns. Message thread.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

namespace qvgui
{
/** Control i is attached to parameter ids[i]; the array is appended to, not cleared. ids must
    hold at least as many entries as there are controls. */
void attachButtons (
    const std::vector<juce::Button*>& buttons, const std::vector<std::string>& ids,
    juce::AudioProcessorValueTreeState& tree,
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment>& attachments);

void attachSliders (
    const std::vector<juce::Slider*>& sliders, const std::vector<std::string>& ids,
    juce::AudioProcessorValueTreeState& tree,
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment>& attachments);

void attachBoxes (
    const std::vector<juce::ComboBox*>& boxes, const std::vector<std::string>& ids,
    juce::AudioProcessorValueTreeState& tree,
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment>& attachments);
} // namespace qvgui
