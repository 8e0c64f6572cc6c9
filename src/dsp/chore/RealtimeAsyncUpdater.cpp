#include "dsp/chore/RealtimeAsyncUpdater.h"

#include <juce_events/juce_events.h>

namespace qvdsp::chore
{
// One per process, shared by every updater of every plug-in instance: created with the first
// updater, destroyed with the last. The registry lock is never taken by a trigger, only by
// construction, destruction and delivery.
class UpdateDispatcher : private juce::Timer
{
public:
    static UpdateDispatcher& acquire (RealtimeAsyncUpdater& updater)
    {
        const juce::ScopedLock sl (instanceLock());
        auto*& instance = instancePointer();
        if (instance == nullptr)
            instance = new UpdateDispatcher();
        instance->add (updater);
        return *instance;
    }

    static void release (RealtimeAsyncUpdater& updater)
    {
        const juce::ScopedLock sl (instanceLock());
        auto*& instance = instancePointer();
        if (instance == nullptr)
            return;
        instance->remove (updater);
        if (instance->updaters.isEmpty())
        {
            // The timer must not outlive the last updater (the library may be unloaded next).
            // If the last one went away inside a delivery, the delivery deletes the dispatcher
            // once it has unwound.
            instance->stopTimer();
            if (instance->deliveryDepth > 0)
                instance->released = true;
            else
                delete instance;
            instance = nullptr;
        }
    }

    static void notify() noexcept { anyPending().store (true); }

    static void deliverAll()
    {
        const juce::ScopedLock sl (instanceLock());
        if (auto* instance = instancePointer())
            instance->deliver();
    }

private:
    UpdateDispatcher() { startTimer (RealtimeAsyncUpdater::kDeliveryIntervalMs); }
    ~UpdateDispatcher() override { stopTimer(); }

    void add (RealtimeAsyncUpdater& updater)
    {
        const juce::ScopedLock sl (registryLock);
        updaters.add (&updater);
    }

    void remove (RealtimeAsyncUpdater& updater)
    {
        const juce::ScopedLock sl (registryLock);
        updaters.removeFirstMatchingValue (&updater);
    }

    void timerCallback() override
    {
        if (anyPending().exchange (false))
            deliver();
    }

    // May delete this dispatcher (see release): callers touch nothing of it afterwards.
    void deliver()
    {
        ++deliveryDepth;
        {
            const juce::ScopedLock sl (registryLock);
            // By index: a handler may create or destroy updaters (the lock is re-entrant); one
            // that moves past the index in the meantime is served at the next delivery.
            for (int i = 0; i < updaters.size(); ++i)
            {
                auto* updater = updaters.getUnchecked (i);
                if (updater->pending.exchange (false))
                    updater->handleAsyncUpdate();
            }
        }
        if (--deliveryDepth == 0 && released)
            delete this;
    }

    static juce::CriticalSection& instanceLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    static UpdateDispatcher*& instancePointer()
    {
        static UpdateDispatcher* instance = nullptr;
        return instance;
    }

    static std::atomic<bool>& anyPending()
    {
        static std::atomic<bool> flag{ false };
        return flag;
    }

    juce::CriticalSection registryLock;
    juce::Array<RealtimeAsyncUpdater*> updaters;
    int deliveryDepth = 0;
    bool released = false;
};

RealtimeAsyncUpdater::RealtimeAsyncUpdater()
{
    UpdateDispatcher::acquire (*this);
}

RealtimeAsyncUpdater::~RealtimeAsyncUpdater()
{
    cancelPendingUpdate();
    UpdateDispatcher::release (*this);
}

void RealtimeAsyncUpdater::triggerAsyncUpdate() noexcept
{
    pending.store (true);
    UpdateDispatcher::notify();
}

void RealtimeAsyncUpdater::cancelPendingUpdate() noexcept
{
    pending.store (false);
}

bool RealtimeAsyncUpdater::isUpdatePending() const noexcept
{
    return pending.load();
}

void RealtimeAsyncUpdater::handleUpdateNowIfNeeded()
{
    if (pending.exchange (false))
        handleAsyncUpdate();
}

void RealtimeAsyncUpdater::deliverPendingUpdates()
{
    UpdateDispatcher::deliverAll();
}
} // namespace qvdsp::chore
