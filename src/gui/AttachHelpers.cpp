/*
 * Binds sliders, buttons and combo boxes to tree parameters. Buttons and boxes use the framework's
 * attachments. Sliders use SliderAttachment, which joins a ParameterAttachment to the slider's
 * listener callbacks and tracks whether it opened the current drag's gesture. The slider gets a
 * double range that hands every conversion to the parameter's own float range. The list functions
 * bind control i to entry i for as many pairs as both lists hold.
 */
#include "gui/AttachHelpers.h"

namespace qvgui
{
namespace
{
/** The parameter's range on the slider, as the framework's slider attachment sets it: the slider
    may move its ends, the mapping and the snapping stay the parameter's. */
juce::NormalisableRange<double> sliderRangeOf (const juce::RangedAudioParameter& parameter)
{
    auto range = parameter.getNormalisableRange();
    // Each function keeps its own copy and moves only its ends (no copy of the range per call).
    auto from0to1 = [range] (double start, double end, double v) mutable
    {
        range.start = static_cast<float> (start);
        range.end = static_cast<float> (end);
        return static_cast<double> (range.convertFrom0to1 (static_cast<float> (v)));
    };
    auto to0to1 = [range] (double start, double end, double v) mutable
    {
        range.start = static_cast<float> (start);
        range.end = static_cast<float> (end);
        return static_cast<double> (range.convertTo0to1 (static_cast<float> (v)));
    };
    auto snap = [range] (double start, double end, double v) mutable
    {
        range.start = static_cast<float> (start);
        range.end = static_cast<float> (end);
        return static_cast<double> (range.snapToLegalValue (static_cast<float> (v)));
    };
    // The interval, skew and symmetric flag are copied too, so the slider's own uses of them match
    // the parameter's.
    juce::NormalisableRange<double> result{ static_cast<double> (range.start),
                                            static_cast<double> (range.end), std::move (from0to1),
                                            std::move (to0to1), std::move (snap) };
    result.interval = static_cast<double> (range.interval);
    result.skew = static_cast<double> (range.skew);
    result.symmetricSkew = range.symmetricSkew;
    return result;
}

template <typename Attachment, typename Control>
void attachAll (const std::vector<Control*>& controls, const std::vector<std::string>& ids,
                juce::AudioProcessorValueTreeState& tree, juce::OwnedArray<Attachment>& attachments)
{
    jassert (ids.size() >= controls.size());
    // In release builds a short id list binds only as many controls as it has entries; the rest
    // stay unbound.
    const auto count = std::min (controls.size(), ids.size());
    for (size_t i = 0; i < count; ++i)
        attachments.add (
            new Attachment (tree, juce::String::fromUTF8 (ids[i].c_str()), *controls[i]));
}
template <typename Attachment, typename Control>
void attachAll (const std::vector<Control*>& controls, const ParameterRefList& refs,
                juce::OwnedArray<Attachment>& attachments)
{
    jassert (refs.size() >= controls.size());
    const auto count = std::min (controls.size(), refs.size());
    // Each ref brings its own tree, so one call may bind controls in different trees.
    for (size_t i = 0; i < count; ++i)
        attachments.add (new Attachment (*refs[i]->tree, refs[i]->id, *controls[i]));
}
} // namespace

SliderAttachment::SliderAttachment (const qvp::ParameterRef& parameter, juce::Slider& s)
    : SliderAttachment (*parameter.tree, parameter.id, s)
{
}

SliderAttachment::SliderAttachment (juce::AudioProcessorValueTreeState& tree,
                                    const juce::String& parameterID, juce::Slider& s)
    : slider (s)
{
    auto* parameter = tree.getParameter (parameterID);
    // A missing id leaves attachment null and adds no listener; the destructor checks for this.
    if (parameter == nullptr)
        return;
    auto& p = *parameter;
    // The parameter's changes reach the slider through setSliderValue; the tree's undo manager is
    // handed on with it.
    attachment = std::make_unique<juce::ParameterAttachment> (
        p, [this] (float value) { setSliderValue (value); }, tree.undoManager);
    // Typed text goes through the parameter's own parsing, then back to the plain value. With a
    // linear 0 to 100 range, text the parameter reads as 0.25 normalised becomes 25 on the slider.
    slider.valueFromTextFunction = [&p] (const juce::String& text)
    { return static_cast<double> (p.convertFrom0to1 (p.getValueForText (text))); };
    slider.textFromValueFunction = [&p] (double value)
    { return p.getText (p.convertTo0to1 (static_cast<float> (value)), 0); };
    // A double click returns the slider to the parameter's default, in plain units.
    slider.setDoubleClickReturnValue (true, p.convertFrom0to1 (p.getDefaultValue()));
    slider.setNormalisableRange (sliderRangeOf (p));
    // The initial update runs before the listener is added, and setSliderValue also blocks the
    // write-back, so showing the current value writes nothing to the parameter.
    attachment->sendInitialUpdate();
    slider.valueChanged();
    slider.addListener (this);
}

SliderAttachment::~SliderAttachment()
{
    // No parameter was bound, so there is no listener to remove and no gesture to end.
    if (attachment == nullptr)
        return;
    slider.removeListener (this);
    if (gestureOpen)
        attachment->endGesture();
}

void SliderAttachment::setSliderValue (float value)
{
    // Stops sliderValueChanged, which the synchronous notification calls at once, from writing the
    // value straight back.
    const juce::ScopedValueSetter<bool> fromParameter (ignoreCallbacks, true);
    slider.setValue (value, juce::sendNotificationSync);
}

void SliderAttachment::sliderValueChanged (juce::Slider*)
{
    const auto mods = juce::ModifierKeys::currentModifiers;
    // A change while the right button is down writes nothing.
    if (ignoreCallbacks || mods.isRightButtonDown())
        return;
    // A change under a held button without a start of ours: the rest of a drag that began
    // before this attachment was made.
    if (!gestureOpen && mods.isAnyMouseButtonDown())
        return;
    // The slider's value is written inside a drag this attachment began, or with no button held,
    // such as a wheel step or a typed value.
    attachment->setValueAsPartOfGesture (static_cast<float> (slider.getValue()));
}

void SliderAttachment::sliderDragStarted (juce::Slider*)
{
    // A start always opens a new gesture: a drag cannot begin inside another.
    if (gestureOpen)
        attachment->endGesture();
    // gestureOpen is set after beginGesture, so the destructor and the drag's end know to close
    // it.
    attachment->beginGesture();
    gestureOpen = true;
}

void SliderAttachment::sliderDragEnded (juce::Slider*)
{
    if (gestureOpen)
    {
        attachment->endGesture();
        gestureOpen = false;
        return;
    }
    // The end of a drag that another attachment began: the slider shows this parameter again.
    attachment->sendInitialUpdate();
}

void attachButtons (
    const std::vector<juce::Button*>& buttons, const std::vector<std::string>& ids,
    juce::AudioProcessorValueTreeState& tree,
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment>& attachments)
{
    attachAll (buttons, ids, tree, attachments);
}

void attachSliders (const std::vector<juce::Slider*>& sliders, const std::vector<std::string>& ids,
                    juce::AudioProcessorValueTreeState& tree,
                    juce::OwnedArray<SliderAttachment>& attachments)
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
void attachButtons (
    const std::vector<juce::Button*>& buttons, const ParameterRefList& refs,
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment>& attachments)
{
    attachAll (buttons, refs, attachments);
}

void attachSliders (const std::vector<juce::Slider*>& sliders, const ParameterRefList& refs,
                    juce::OwnedArray<SliderAttachment>& attachments)
{
    attachAll (sliders, refs, attachments);
}

void attachBoxes (
    const std::vector<juce::ComboBox*>& boxes, const ParameterRefList& refs,
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment>& attachments)
{
    attachAll (boxes, refs, attachments);
}
} // namespace qvgui
