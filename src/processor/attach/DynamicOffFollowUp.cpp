/*
 * A request records the tree-replacement count and raises an update. The message-thread handler
 * writes "dynamic_on" = 0 in one gesture only if three things hold: no replacement began since,
 * the raw type still cannot be dynamic, and the band is still dynamic.
 */
#include "processor/attach/DynamicOffFollowUp.h"

namespace qvp
{
DynamicOffFollowUp::DynamicOffFollowUp (juce::RangedAudioParameter* dynamicOnToUse,
                                        const std::atomic<float>* filterTypeToUse,
                                        const std::atomic<juce::uint32>& treeReplacementCount)
    : dynamicOn (dynamicOnToUse)
    , filterType (filterTypeToUse)
    , replacements (treeReplacementCount)
{
}

DynamicOffFollowUp::~DynamicOffFollowUp()
{
    // Withdraws a write still pending before the members the handler reads go away.
    cancelPendingUpdate();
}

bool DynamicOffFollowUp::isDynamic() const noexcept
{
    return dynamicOn != nullptr && dynamicOn->getValue() > 0.5f;
}

void DynamicOffFollowUp::request() noexcept
{
    if (!isDynamic())
        return;
    // Stored before the trigger, so the handler compares against the count of this request; a
    // later request simply overwrites it.
    replacementsWhenRequested.exchange (replacements.load());
    triggerAsyncUpdate();
}

void DynamicOffFollowUp::handleAsyncUpdate()
{
    // Trees replaced since the request brought their own setting.
    if (replacements.load() != replacementsWhenRequested.load())
        return;
    if (filterType == nullptr || !cannotBeDynamic (int (filterType->load())) || !isDynamic())
        return;
    dynamicOn->beginChangeGesture();
    dynamicOn->setValueNotifyingHost (0.0f);
    dynamicOn->endChangeGesture();
}
} // namespace qvp
