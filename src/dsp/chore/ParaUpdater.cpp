/*
 * Hands a normalised value from any thread to one host parameter: update stores it atomically and
 * triggers the shared updater, whose message-thread delivery sets it within a change gesture.
 */
#include "dsp/chore/ParaUpdater.h"

namespace qvdsp::chore
{
ParaUpdater::ParaUpdater (juce::AudioProcessorValueTreeState& tree, const std::string& parameterID)
    : parameter (tree.getParameter (juce::String (parameterID)))
{
    jassert (parameter != nullptr);
}

ParaUpdater::~ParaUpdater()
{
    cancelPendingUpdate();
}

void ParaUpdater::update (float normalisedValue) noexcept
{
    value.store (normalisedValue);
    // The count is snapshotted here so delivery can tell whether the tree was replaced after this
    // value was stored.
    if (dropCount != nullptr)
        dropCountAtUpdate.store (dropCount->load());
    triggerAsyncUpdate();
}

void ParaUpdater::dropWhenCountMoves (const std::atomic<juce::uint32>& count) noexcept
{
    dropCount = &count;
}

void ParaUpdater::updateSync (float normalisedValue)
{
    setWithinGesture (normalisedValue);
}

void ParaUpdater::handleAsyncUpdate()
{
    // A moved count means the stored value predates a state replacement, so it is discarded rather
    // than applied.
    if (dropCount != nullptr && dropCount->load() != dropCountAtUpdate.load())
        return;
    setWithinGesture (value.load());
}

void ParaUpdater::setWithinGesture (float normalisedValue)
{
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalisedValue);
    parameter->endChangeGesture();
}
} // namespace qvdsp::chore
