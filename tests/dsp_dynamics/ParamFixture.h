// The automatable parameter tree on a processor that no host sees, and a parameter listener that
// records what reaches one parameter and on which thread.
#pragma once

#include "params/ParameterLayouts.h"
#include "processor/DummyProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// processor is declared before tree because tree is built from it and members are initialized in
// declaration order.
struct ParamTree
{
    qvstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree{ processor, nullptr, "OstrivoParameters",
                                             createParameterLayout() };

    juce::RangedAudioParameter& param (const juce::String& id) { return *tree.getParameter (id); }
    float plain (const juce::String& id)
    {
        auto& p = param (id);
        // Converts the normalized value to the parameter's plain range.
        return p.convertFrom0to1 (p.getValue());
    }
    void setPlain (const juce::String& id, float v)
    {
        auto& p = param (id);
        // Converts a plain value to normalized and notifies the host and any listeners.
        p.setValueNotifyingHost (p.convertTo0to1 (v));
    }
};

struct ParameterRecorder : juce::AudioProcessorParameter::Listener
{
    struct Event
    {
        char kind; // 'b' gesture begins, 'v' value, 'e' gesture ends
        float value;
        bool onMessageThread;
    };

    // Registers itself here and removes itself in the destructor, so the parameter must outlive
    // the recorder.
    explicit ParameterRecorder (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }
    ~ParameterRecorder() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float v) override
    {
        // The value is recorded before onValue runs, so anything onValue triggers is recorded
        // after it.
        events.push_back ({ 'v', v, isMessageThread() });
        if (onValue)
            onValue (v);
    }
    void parameterGestureChanged (int, bool starting) override
    {
        events.push_back ({ starting ? 'b' : 'e', 0.0f, isMessageThread() });
    }

    static bool isMessageThread()
    {
        return juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    juce::AudioProcessorParameter& parameter;
    std::vector<Event> events;
    std::function<void (float)> onValue;
};
