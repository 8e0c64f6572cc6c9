#include "processor/attach/ResetAttach.h"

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

ResetAttach::ResetAttach (const ParameterRefs& refsToUse,
                          const qvstate::PresetManager& presetManagerToUse)
    : refs (refsToUse)
    , presetManager (presetManagerToUse)
{
    for (size_t b = 0; b < kBandNum; ++b)
    {
        listeners.push_back (std::make_unique<ScopedParameterListener> (
            refs.bands[b].bypass, [this, b] (float v) { request (b, activate, v); }));
        listeners.push_back (std::make_unique<ScopedParameterListener> (
            refs.bands[b].active, [this, b] (float v) { request (b, reset, v); }));
    }
}

ResetAttach::~ResetAttach()
{
    listeners.clear();
    cancelPendingUpdate();
}

void ResetAttach::request (size_t b, Request newRequest, float value) noexcept
{
    if (!(value < 0.5f))
        return;
    // Counted first: a replacement that begins from here on withdraws the request.
    const auto replacements = presetManager.getTreeReplacementCount().load();
    // The trees being replaced bring their own flags and values.
    if (presetManager.isReplacingTrees() || presetManager.isLoading.load())
        return;
    replacementsWhenRequested[b].exchange (replacements);
    requests[b].exchange (newRequest);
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
        auto* active = refs.bands[b].active.parameter;
        if (active->getValue() > 0.5f)
            continue;
        if (request == activate)
        {
            if (refs.bands[b].bypass.parameter->getValue() < 0.5f)
                setWithinGesture (active, 1.0f);
            continue;
        }
        for (size_t k = 0; k < kBandResetRefs.size(); ++k)
            setWithinGesture ((refs.bands[b].*kBandResetRefs[k]).parameter, kBandResetValues[k]);
    }
}
} // namespace qvp
