// Ties a button's toggle state to a boolean parameter of a tree: the parameter's value shows in
// the button without a click notification, and a click writes 1 or 0 as one change gesture.
// Message thread; the button and the tree must outlive the attachment.
#pragma once

#include "params/ParameterRefs.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace qvgui
{
template <bool kUnused>
class ButtonCusAttachment : private juce::Button::Listener
{
public:
    ButtonCusAttachment (const juce::AudioProcessorValueTreeState& tree, const juce::String& id,
                         juce::Button& b)
        : button (b)
        , parameter (tree.getParameter (id))
    {
        // A missing id leaves the button unattached rather than dereferencing nothing.
        if (parameter == nullptr)
            return;
        attachment = std::make_unique<juce::ParameterAttachment> (
            *parameter, [this] (float v) { setButton (v); }, tree.undoManager);
        attachment->sendInitialUpdate();
        button.addListener (this);
    }

    /** Binds the referenced parameter of its tree. */
    ButtonCusAttachment (const qvp::ParameterRef& ref, juce::Button& b)
        : ButtonCusAttachment (*ref.tree, ref.id, b)
    {
    }

    ~ButtonCusAttachment() override
    {
        button.removeListener (this);
        attachment.reset();
    }

    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }

private:
    void setButton (float v)
    {
        const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
        button.setToggleState (v >= 0.5f, juce::dontSendNotification);
    }

    void buttonClicked (juce::Button*) override
    {
        if (!ignoreCallbacks && attachment != nullptr)
            attachment->setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
    }

    juce::Button& button;
    juce::RangedAudioParameter* parameter;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (ButtonCusAttachment)
};
} // namespace qvgui
