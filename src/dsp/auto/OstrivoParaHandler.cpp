/*
 * Drives one band's automatic attack or release time. bind picks the model by name and creates a
 * private main-time parameter copied from the host-visible one, and listens to it. On the audio
 * thread, updateCrestTime smooths the peak level and gain reduction into a crest factor, stores a
 * time between the main and target times in crestTime, and requests an asynchronous update. On the
 * message thread, handleAsyncUpdate applies the model row for any pending band frequency, then
 * writes crestTime into the host-visible time. All of this happens only while AUTO is on.
 */
#include "dsp/auto/OstrivoParaHandler.h"

#include <algorithm>

namespace
{
float plainValue (const juce::RangedAudioParameter& p) noexcept
{
    // getValue is normalised to 0 ... 1; this returns the value in the parameter's own range.
    return p.convertFrom0to1 (p.getValue());
}

void setPlain (juce::RangedAudioParameter* p, float plain)
{
    if (p != nullptr)
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
}
} // namespace

OstrivoParaHandler::OstrivoParaHandler() = default;

OstrivoParaHandler::OstrivoParaHandler (const juce::OwnedArray<OneParaVals>& models,
                                        const juce::String& name, juce::RangedAudioParameter* out,
                                        juce::RangedAudioParameter* target,
                                        juce::RangedAudioParameter* peak,
                                        juce::RangedAudioParameter* rms,
                                        juce::RangedAudioParameter* mix,
                                        juce::RangedAudioParameter* autoChoice)
{
    bind (models, name, out, target, peak, rms, mix, autoChoice);
}

OstrivoParaHandler::~OstrivoParaHandler()
{
    cancelPendingUpdate();
    if (mainPara != nullptr)
        mainPara->removeListener (this);
}

void OstrivoParaHandler::bind (const juce::OwnedArray<OneParaVals>& models,
                               const juce::String& name, juce::RangedAudioParameter* out,
                               juce::RangedAudioParameter* target, juce::RangedAudioParameter* peak,
                               juce::RangedAudioParameter* rms, juce::RangedAudioParameter* mix,
                               juce::RangedAudioParameter* autoChoice)
{
    // With no name match the first model is used; with no models there is none.
    vals = models.isEmpty() ? nullptr : models.getFirst();
    for (auto* model : models)
    {
        if (model->getName() == name)
        {
            vals = model;
            break;
        }
    }

    // The listener comes off the old private parameter before reset destroys it.
    if (mainPara != nullptr)
        mainPara->removeListener (this);
    mainPara.reset();

    outPara = out;
    targetPara = target;
    peakPara = peak;
    rmsPara = rms;
    mixPara = mix;
    autoPara = autoChoice;

    if (out != nullptr)
    {
        const auto id = out->getParameterID();
        // Same ID, range and current value as out, so normalised values of the two mean the same
        // time.
        mainPara = std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID{ id, 1 }, id, out->getNormalisableRange(), plainValue (*out));
        mainPara->addListener (this);
    }
}

bool OstrivoParaHandler::isAuto() const noexcept
{
    // A choice parameter counts as AUTO when its plain value is at least 0.5.
    return autoPara != nullptr && plainValue (*autoPara) >= 0.5f;
}

void OstrivoParaHandler::updateCrestTime (float peakLevelDb, float reductionDb) noexcept
{
    if (mainPara == nullptr || targetPara == nullptr || peakPara == nullptr || rmsPara == nullptr
        || mixPara == nullptr)
        return;

    // Smoothing 0 ... 1 maps to a one-pole coefficient of 0.9 ... 0.999 per block.
    const float c1 = 0.09900004f * plainValue (*peakPara) + 0.9f;
    peakState = std::max (reductionDb, c1 * peakState + (1.0f - c1) * peakLevelDb);

    const float c2 = 0.09900004f * plainValue (*rmsPara) + 0.9f;
    rmsState = c2 * rmsState + (1.0f - c2) * reductionDb;

    // The crest is zero while rmsState is not positive, which leaves the main time in force.
    const float crest = std::max (0.0f, rmsState > 0.0f ? peakState / rmsState : 0.0f);

    const float main = mainPara->get();
    float value = main;
    // Example: main 10, target 50, mix 1, crest 2 gives 10 + 40 × 0.5 = 30 ms.
    if (crest > 1.0f)
        value = main
                + plainValue (*mixPara) * (plainValue (*targetPara) - main) * (1.0f - 1.0f / crest);

    crestTime.exchange (value);
    triggerAsyncUpdate();
}

void OstrivoParaHandler::syncWithOutput()
{
    // While AUTO is on, parameterValueChanged writes this same value back to out.
    if (mainPara != nullptr && outPara != nullptr)
        mainPara->setValueNotifyingHost (outPara->convertTo0to1 (plainValue (*outPara)));
}

void OstrivoParaHandler::parameterValueChanged (int, float newValue)
{
    if (outPara != nullptr && isAuto())
        outPara->setValueNotifyingHost (newValue);
}

void OstrivoParaHandler::handleAsyncUpdate()
{
    if (!isAuto())
        return;

    // The exchange consumes the pending frequency, so each request applies its model row once.
    const float f = freq.exchange (0.0f);
    if (f > 0.0f && vals != nullptr)
    {
        const auto row = vals->lookUp (f);
        // Setting the main time sends it on to the host-visible time at once (see
        // parameterValueChanged).
        setPlain (mainPara.get(), row.main);
        setPlain (targetPara, row.target);
        setPlain (peakPara, row.peak);
        setPlain (rmsPara, row.rms);
        setPlain (mixPara, row.mix);
    }

    // crestTime is in ms and is written through out's range.
    if (outPara != nullptr && isAuto())
        outPara->setValueNotifyingHost (outPara->convertTo0to1 (crestTime.load()));
}
