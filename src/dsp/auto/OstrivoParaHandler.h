// OstrivoParaHandler: automatic attack (or release) of one band. While the band's "autoAttack"
// ("autoRelease") choice is AUTO it writes the model's values for the band frequency into the
// band's target, smoothing and mix parameters, keeps the main time in a private parameter, and
// writes the time that the band's detector computes from the signal's crest into the band's
// host-visible attack (release) parameter.
// Threads: bind, syncWithOutput and the destructor on the message thread; updateCrestTime on the
// audio thread (it allocates nothing and takes no lock); freq may be written from any thread;
// handleAsyncUpdate and parameterValueChanged run on the message thread.
#pragma once

#include "dsp/auto/OneParaVals.h"
#include "dsp/chore/RealtimeAsyncUpdater.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class OstrivoParaHandler : public juce::AudioProcessorParameter::Listener,
                           public qvdsp::chore::RealtimeAsyncUpdater
{
public:
    /** Unbound: does nothing until bind. */
    OstrivoParaHandler();

    OstrivoParaHandler (const juce::OwnedArray<OneParaVals>& models, const juce::String& name,
                        juce::RangedAudioParameter* out, juce::RangedAudioParameter* target,
                        juce::RangedAudioParameter* peak, juce::RangedAudioParameter* rms,
                        juce::RangedAudioParameter* mix, juce::RangedAudioParameter* autoChoice);

    ~OstrivoParaHandler() override;

    /** Message thread, once: takes the model named name (else the first model, else none),
        creates the private main-time parameter as a copy of out (same ID, name, range, current
        value) and listens to it. Any parameter may be null; the roles that need it then do
        nothing. */
    void bind (const juce::OwnedArray<OneParaVals>& models, const juce::String& name,
               juce::RangedAudioParameter* out, juce::RangedAudioParameter* target,
               juce::RangedAudioParameter* peak, juce::RangedAudioParameter* rms,
               juce::RangedAudioParameter* mix, juce::RangedAudioParameter* autoChoice);

    /** Audio thread, once per block of a dynamic band with this automatic time on: feeds the
        block's peak level and gain reduction (dB) to the crest detector, stores the resulting
        time in crestTime and asks for a message-thread update. */
    void updateCrestTime (float peakLevelDb, float reductionDb) noexcept;

    /** Message thread: the private main time takes the host-visible time's current value (after
        a state or preset load); while AUTO is on that value returns to the host-visible one. */
    void syncWithOutput();

    /** True when the band's automatic choice is AUTO. Any thread. */
    bool isAuto() const noexcept;

    juce::AudioParameterFloat* getMainPara() const noexcept { return mainPara.get(); }
    const OneParaVals* getModel() const noexcept { return vals; }

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void handleAsyncUpdate() override;

    /** The time computed by the band's detector, in ms. */
    std::atomic<float> crestTime{ 0.0f };
    /** The band frequency still to be applied to the model; 0 = nothing pending. */
    std::atomic<float> freq{ 0.0f };

private:
    OneParaVals* vals = nullptr;
    std::unique_ptr<juce::AudioParameterFloat> mainPara;
    juce::RangedAudioParameter* outPara = nullptr;
    juce::RangedAudioParameter* targetPara = nullptr;
    juce::RangedAudioParameter* peakPara = nullptr;
    juce::RangedAudioParameter* rmsPara = nullptr;
    juce::RangedAudioParameter* mixPara = nullptr;
    juce::RangedAudioParameter* autoPara = nullptr;

    // Crest detector states; only updateCrestTime touches them.
    float peakState = 0.0f;
    float rmsState = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (OstrivoParaHandler)
};
