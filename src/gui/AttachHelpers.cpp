#include "gui/AttachHelpers.h"

namespace qvgui
{
namespace
{
template <typename Attachment, typename Control>
void attachAll (const std::vector<Control*>& controls, const std::vector<std::string>& ids,
                juce::AudioProcessorValueTreeState& tree, juce::OwnedArray<Attachment>& attachments)
{
    jassert (ids.size() >= controls.size());
    const auto count = std::min (controls.size(), ids.size());
    for (size_t i = 0; i < count; ++i)
        attachments.add (
            new Attachment (tree, juce::String::fromUTF8 (ids[i].c_str()), *controls[i]));
}
} // namespace

void attachButtons (
    const std::vector<juce::Button*>& buttons, const std::vector<std::string>& ids,
    juce::AudioProcessorValueTreeState& tree,
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment>& attachments)
{
    attachAll (buttons, ids, tree, attachments);
}

void attachSliders (
    const std::vector<juce::Slider*>& sliders, const std::vector<std::string>& ids,
    juce::AudioProcessorValueTreeState& tree,
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment>& attachments)
{
    attachAll (sliders, ids, tree, attachments);
}

void attachBoxes (
    const std::vector<juce::ComboBox*>& boxes, const std::vector<std::string>& ids,
    juce::AudioProcessorValueTreeState& tree,
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment>& attachments)
{
    attachAll (boxes, ids, tree, attachments);
}
} // namespace qvgui
