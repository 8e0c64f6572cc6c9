// Low pass and high pass bands are never dynamic, with or without an editor: a change of "f_type"
// to such a type, from whatever thread, switches the band's "dynamic_on" off on the message thread
// within one change gesture; a preset load or state restore keeps what the trees bring.
#include "EngineRig.h"
#include "params/ParamDefs.h"
#include "support/ControllerTestHook.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace enginetest;

/** Records every gesture and value change of one parameter, and whether it came on the message
    thread. */
struct ParameterLog : juce::AudioProcessorParameter::Listener
{
    explicit ParameterLog (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }
    ~ParameterLog() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float value) override
    {
        add (value > 0.5f ? "value 1" : "value 0");
    }
    void parameterGestureChanged (int, bool starting) override { add (starting ? "begin" : "end"); }

    void add (const std::string& event)
    {
        const bool onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        const std::lock_guard<std::mutex> lock (mutex);
        events.push_back (event + (onMessageThread ? "" : " (other thread)"));
    }

    std::vector<std::string> get()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return events;
    }

    juce::AudioProcessorParameter& parameter;
    std::mutex mutex;
    std::vector<std::string> events;
};

/** Band 2 dynamic, a peak; the log listens to its "dynamic_on". */
struct PassTypeRig : Rig
{
    PassTypeRig()
    {
        staticBand (2, qvp::peak, 1000.0f, 6.0f, 1.0f);
        setBand (2, "dynamic_on", 1.0f);
        settle();
    }

    juce::RangedAudioParameter& param (const char* stem)
    {
        return *processor.parameters.getParameter (qvp::appendSuffix (stem, 2));
    }

    bool isDynamic() { return plain (qvp::appendSuffix ("dynamic_on", 2)) > 0.5f; }
};

TEST (PassTypes, AutomationFromAnotherThreadSwitchesDynamicsOffInOneGesture)
{
    for (const int type : { int (qvp::lowPass), int (qvp::highPass) })
    {
        PassTypeRig rig;
        ParameterLog log (rig.param ("dynamic_on"));
        auto& fType = rig.param ("f_type");

        // The host's automation, written on a thread that is not the message thread.
        std::thread automation (
            [&] { fType.setValueNotifyingHost (fType.convertTo0to1 (float (type))); });
        automation.join();
        EXPECT_TRUE (log.get().empty()) << "nothing is written on the automation's thread";

        ASSERT_TRUE (pumpUntil ([&] { return !rig.isDynamic(); })) << "type " << type;
        pumpFor (50);
        EXPECT_EQ (log.get(), (std::vector<std::string>{ "begin", "value 0", "end" }))
            << "type " << type;
        EXPECT_FALSE (
            qvp::ControllerTestHook (rig.processor.controller).bands[2].isDynamicOn.load());
    }
}

TEST (PassTypes, TypesThatCanBeDynamicStayDynamic)
{
    for (const int type : { int (qvp::lowShelf), int (qvp::highShelf), int (qvp::peak) })
    {
        PassTypeRig rig;
        rig.setBand (2, "f_type", float (type));
        pumpFor (50);
        EXPECT_TRUE (rig.isDynamic()) << "type " << type;
    }
}

TEST (PassTypes, ABandThatTurnsBackBeforeTheWriteStaysDynamic)
{
    PassTypeRig rig;
    rig.setBand (2, "f_type", float (qvp::lowPass));
    rig.setBand (2, "f_type", float (qvp::peak));
    pumpFor (50);
    EXPECT_TRUE (rig.isDynamic());
}

TEST (PassTypes, ReplacedTreesKeepTheirDynamics)
{
    // A saved state of a dynamic low pass band is restored as it was saved.
    PassTypeRig rig;
    {
        const qvstate::PresetManager::ScopedTreeReplacement replacing (rig.processor.presetManager);
        rig.setBand (2, "f_type", float (qvp::lowPass));
    }
    pumpFor (50);
    EXPECT_TRUE (rig.isDynamic());

    // A request made just before a replacement begins is withdrawn by it.
    rig.setBand (2, "f_type", float (qvp::highPass));
    {
        const qvstate::PresetManager::ScopedTreeReplacement replacing (rig.processor.presetManager);
    }
    pumpFor (50);
    EXPECT_TRUE (rig.isDynamic());
}
} // namespace
