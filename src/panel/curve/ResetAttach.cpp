/*
 * Couples a band's bypass and active parameters through two listeners. A change arrives in
 * parameterChanged, which only records which way to go and triggers an update. handleAsyncUpdate
 * then either sets active to 1 or writes the table of reset values, each inside its own gesture.
 */
#include "panel/curve/ResetAttach.h"

#include "params/ParamDefs.h"

namespace qvpanel
{
namespace
{
// Brackets the single write in a begin and end gesture so the host sees one change. A null
// parameter is skipped.
void setWithinGesture (juce::RangedAudioParameter* parameter, float normalised)
{
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}
} // namespace

ResetAttach::ResetAttach (size_t bandIndex, juce::AudioProcessorValueTreeState& parametersToUse,
                          juce::AudioProcessorValueTreeState& parametersNAToUse)
    : band (bandIndex)
    , parameters (parametersToUse)
    , parametersNA (parametersNAToUse)
{
    // Bypass lives in parameters and active in parametersNA; the destructor removes the same two
    // listeners.
    parameters.addParameterListener (qvp::appendSuffix ("bypass", band), this);
    parametersNA.addParameterListener (qvp::appendSuffix ("active", band), this);
}

ResetAttach::~ResetAttach()
{
    parameters.removeParameterListener (qvp::appendSuffix ("bypass", band), this);
    parametersNA.removeParameterListener (qvp::appendSuffix ("active", band), this);
    cancelPendingUpdate();
}

void ResetAttach::parameterChanged (const juce::String& id, float value)
{
    // Only a value below 0.5 acts, meaning bypass turned off or the band deactivated. A NaN value
    // also returns here, since NaN < 0.5 is false.
    if (!(value < 0.5f))
        return;
    if (id.startsWith ("bypass"))
    {
        toActivate.exchange (true);
        triggerAsyncUpdate();
    }
    else if (id.startsWith ("active"))
    {
        toActivate.exchange (false);
        triggerAsyncUpdate();
    }
}

void ResetAttach::handleAsyncUpdate()
{
    // Only the most recently stored flag is seen here, whichever change triggered the update.
    if (toActivate.load())
    {
        setWithinGesture (parametersNA.getParameter (qvp::appendSuffix ("active", band)), 1.0f);
        return;
    }
    // kBandResetIDs and kBandResetValues are paired by index; each ID gets its band suffix before
    // lookup.
    for (size_t k = 0; k < qvp::kBandResetIDs.size(); ++k)
        setWithinGesture (parameters.getParameter (qvp::appendSuffix (qvp::kBandResetIDs[k], band)),
                          qvp::kBandResetValues[k]);
}
} // namespace qvpanel
