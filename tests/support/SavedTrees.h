// The two saved parameter trees on a processor that nobody runs, as the plug-in hosts them.
#pragma once

#include "params/ParamDefs.h"
#include "params/ParameterLayouts.h"
#include "processor/DummyProcessor.h"
#include "processor/PresetManager.h"

namespace testsupport
{
/** The automatable and the non-automatable tree, read and set by identifier. */
struct SavedTrees
{
    qvstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState parameters{ processor, nullptr, "OstrivoParameters",
                                                   createParameterLayout() };
    juce::AudioProcessorValueTreeState parametersNA{ processor, nullptr, "OstrivoParametersNA",
                                                     createNAParameterLayout() };

    /** The plain value of a parameter of either tree. */
    float raw (const juce::String& id) const
    {
        if (auto* v = parameters.getRawParameterValue (id))
            return v->load();
        return parametersNA.getRawParameterValue (id)->load();
    }

    /** The plain value of a band's parameter. */
    float band (const char* base, size_t b) const { return raw (qvp::appendSuffix (base, b)); }

    /** Sets a plain value the way a host or a control does. */
    static void set (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
    {
        auto* p = tree.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
};

/** The saved trees with the preset manager that loads into them. */
struct PresetTrees : SavedTrees
{
    qvstate::PresetManager presets{ parameters, parametersNA };
};
} // namespace testsupport
