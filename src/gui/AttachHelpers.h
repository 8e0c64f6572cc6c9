// Binds lists of buttons, sliders and combo boxes to parameters of a tree in one call, appending
// one attachment per control to an array the caller owns: the framework's for buttons and boxes,
// SliderAttachment for sliders. Message thread.
#pragma once

#include "params/ParameterRefs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>
#include <vector>

namespace qvgui
{
/** Keeps a slider and a parameter in step both ways, as the framework's slider attachment does,
    and owns the change gesture of each drag: a panel that re-attaches its sliders to another band
    in the middle of a drag (a host restore, a preset load) neither leaves the old band's gesture
    open nor writes the new band outside a gesture.
    - Going while its drag is held, it ends the gesture that drag began.
    - Made while a drag is held, it writes nothing of that drag, ends no gesture at its release,
      and then shows its parameter's value again. Its own drags start with the next press. */
class SliderAttachment : private juce::Slider::Listener
{
public:
    /** An id that the tree does not hold binds nothing. */
    SliderAttachment (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                      juce::Slider& slider);
    /** Binds the referenced parameter of its tree. */
    SliderAttachment (const qvp::ParameterRef& parameter, juce::Slider& slider);
    ~SliderAttachment() override;

private:
    juce::Slider& slider;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    bool ignoreCallbacks = false;
    /** A drag (or wheel step, or typed value) that this attachment began is being held. */
    bool gestureOpen = false;

    void setSliderValue (float value);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderAttachment)
};

/** Control i is attached to parameter ids[i]; the array is appended to, not cleared. ids must
    hold at least as many entries as there are controls. */
void attachButtons (
    const std::vector<juce::Button*>& buttons, const std::vector<std::string>& ids,
    juce::AudioProcessorValueTreeState& tree,
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment>& attachments);

void attachSliders (const std::vector<juce::Slider*>& sliders, const std::vector<std::string>& ids,
                    juce::AudioProcessorValueTreeState& tree,
                    juce::OwnedArray<SliderAttachment>& attachments);

void attachBoxes (
    const std::vector<juce::ComboBox*>& boxes, const std::vector<std::string>& ids,
    juce::AudioProcessorValueTreeState& tree,
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment>& attachments);
/** Control i is attached to the parameter refs[i] points at, in that parameter's tree; the array is
    appended to, not cleared. refs must hold at least as many entries as there are controls. */
using ParameterRefList = std::vector<const qvp::ParameterRef*>;

void attachButtons (
    const std::vector<juce::Button*>& buttons, const ParameterRefList& refs,
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment>& attachments);

void attachSliders (const std::vector<juce::Slider*>& sliders, const ParameterRefList& refs,
                    juce::OwnedArray<SliderAttachment>& attachments);

void attachBoxes (
    const std::vector<juce::ComboBox*>& boxes, const ParameterRefList& refs,
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment>& attachments);
} // namespace qvgui
