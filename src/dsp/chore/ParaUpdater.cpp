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
    triggerAsyncUpdate();
}

void ParaUpdater::updateSync (float normalisedValue)
{
    setWithinGesture (normalisedValue);
}

void ParaUpdater::handleAsyncUpdate()
{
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
