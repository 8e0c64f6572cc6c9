// Ties a Dragger to two parameters: its horizontal proportion drives one, its vertical proportion
// the other, each through a range of its own, and a drag is one change gesture on both. One way
// only: the parameters never move the dragger. Message thread. The dragger must outlive it.
#pragma once

#include "gui/Dragger.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace qvgui
{
/** Equal within the smallest normal float or within the larger magnitude times the float
    epsilon; values that are not finite compare exactly. */
bool approximatelyEqualFloat (float a, float b);

class DraggerParameterAttach : public Dragger::Listener
{
public:
    /** The undo manager is not used: the attachments write without one. */
    DraggerParameterAttach (juce::RangedAudioParameter& xParameter,
                            juce::NormalisableRange<float> xRange,
                            juce::RangedAudioParameter& yParameter,
                            juce::NormalisableRange<float> yRange, Dragger& dragger,
                            juce::UndoManager* undoManager);
    ~DraggerParameterAttach() override;

    void enableX (bool x) { isXAttached.exchange (x); }
    void enableY (bool x) { isYAttached.exchange (x); }

    void draggerValueChanged (Dragger*) override;
    void dragStarted (Dragger*) override;
    void dragEnded (Dragger*) override;
    virtual void sendInitialUpdate();

protected:
    Dragger& dragger;
    juce::ParameterAttachment xAttachment, yAttachment;
    juce::NormalisableRange<float> xRange, yRange;
    std::atomic<bool> isXAttached{ true }, isYAttached{ true };

    /** Writes the parameter at the proportion unless its normalised value would not change. */
    static void writeProportion (juce::RangedAudioParameter& parameter,
                                 const juce::NormalisableRange<float>& range, float proportion);

private:
    juce::RangedAudioParameter &xParameter, &yParameter;

    JUCE_DECLARE_NON_COPYABLE (DraggerParameterAttach)
};
} // namespace qvgui
