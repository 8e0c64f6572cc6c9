#include "dsp/attach/ResetAttach.h"

namespace qvp
{
namespace
{
void setWithinGesture (juce::RangedAudioParameter* parameter, float normalised)
{
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}
} // namespace

ResetAttach::ResetAttach (juce::AudioProcessorValueTreeState& parametersToUse,
                          juce::AudioProcessorValueTreeState& parametersNAToUse,
                          const qvstate::PresetManager& presetManagerToUse)
    : parameters (parametersToUse)
    , parametersNA (parametersNAToUse)
    , presetManager (presetManagerToUse)
{
    for (size_t b = 0; b < kBandNum; ++b)
    {
        parameters.addParameterListener (appendSuffix ("bypass", b), this);
        parametersNA.addParameterListener (appendSuffix ("active", b), this);
    }
}

ResetAttach::~ResetAttach()
{
    for (size_t b = 0; b < kBandNum; ++b)
    {
        parameters.removeParameterListener (appendSuffix ("bypass", b), this);
        parametersNA.removeParameterListener (appendSuffix ("active", b), this);
    }
    cancelPendingUpdate();
}

void ResetAttach::parameterChanged (const juce::String& id, float value)
{
    if (!(value < 0.5f))
        return;
    // Counted first: a replacement that begins from here on withdraws the request.
    const auto replacements = presetManager.getTreeReplacementCount().load();
    // The trees being replaced bring their own flags and values.
    if (presetManager.isReplacingTrees() || presetManager.isLoading.load())
        return;
    const int trailing = id.getTrailingIntValue();
    if (trailing < 0 || trailing >= int (kBandNum))
        return;
    const auto b = size_t (trailing);
    const Request request = id.startsWith ("bypass")   ? activate
                            : id.startsWith ("active") ? reset
                                                       : none;
    if (request == none)
        return;
    replacementsWhenRequested[b].exchange (replacements);
    requests[b].exchange (request);
    triggerAsyncUpdate();
}

void ResetAttach::handleAsyncUpdate()
{
    for (size_t b = 0; b < kBandNum; ++b)
    {
        const auto request = requests[b].exchange (none);
        // A replacement of the trees begun since the request brought its own flags.
        if (request == none || presetManager.isReplacingTrees()
            || presetManager.getTreeReplacementCount().load()
                   != replacementsWhenRequested[b].load())
            continue;
        // Each request stands only while what made it does: a band switched on again meanwhile
        // keeps its settings, and one bypassed again stays as it is.
        auto* active = parametersNA.getParameter (appendSuffix ("active", b));
        if (active == nullptr || active->getValue() > 0.5f)
            continue;
        if (request == activate)
        {
            auto* bypass = parameters.getParameter (appendSuffix ("bypass", b));
            if (bypass != nullptr && bypass->getValue() < 0.5f)
                setWithinGesture (active, 1.0f);
            continue;
        }
        for (size_t k = 0; k < kBandResetIDs.size(); ++k)
            setWithinGesture (parameters.getParameter (appendSuffix (kBandResetIDs[k], b)),
                              kBandResetValues[k]);
    }
}
} // namespace qvp
