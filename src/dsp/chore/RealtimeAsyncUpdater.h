// qvdsp::chore::RealtimeAsyncUpdater: an asynchronous updater whose trigger is safe on the audio
// thread. triggerAsyncUpdate only raises two atomic flags (no allocation, no lock, no system call);
// a process-wide message-thread timer delivers handleAsyncUpdate shortly afterwards. Triggers that
// arrive before the delivery collapse into one.
// Threads: triggerAsyncUpdate, cancelPendingUpdate and isUpdatePending on any thread;
// handleAsyncUpdate and handleUpdateNowIfNeeded on the message thread. Construct and destroy
// updaters on the message thread (or while it cannot deliver to them): the destructor cancels a
// pending update, so nothing is delivered afterwards.
#pragma once

#include <atomic>

namespace qvdsp::chore
{
class RealtimeAsyncUpdater
{
public:
    RealtimeAsyncUpdater();
    virtual ~RealtimeAsyncUpdater();

    RealtimeAsyncUpdater (const RealtimeAsyncUpdater&) = delete;
    RealtimeAsyncUpdater& operator= (const RealtimeAsyncUpdater&) = delete;

    /** Any thread, including the audio thread: asks for one call of handleAsyncUpdate on the
        message thread. Allocates nothing and takes no lock. */
    void triggerAsyncUpdate() noexcept;

    /** Any thread: withdraws a pending request. */
    void cancelPendingUpdate() noexcept;

    bool isUpdatePending() const noexcept;

    /** Message thread: runs a pending update now instead of waiting for the delivery. */
    void handleUpdateNowIfNeeded();

    /** Message thread: the work that was asked for. */
    virtual void handleAsyncUpdate() = 0;

    /** Message thread: delivers every pending update at once (what the delivery timer does);
        for callers that must not wait for the next tick, such as tests. */
    static void deliverPendingUpdates();

    /** Delivery period of the process-wide timer. */
    static constexpr int kDeliveryIntervalMs = 10;

private:
    friend class UpdateDispatcher;
    std::atomic<bool> pending{ false };
};
} // namespace qvdsp::chore
