// qvdsp::chore::SettingsHandOver: how settings changed on any thread reach the audio thread in
// one piece. Each setting is a slot: a writer stores its value, then marks the slot changed. The
// audio thread takes every changed slot at once, at the start of a block, and only when no writer
// was at work while it took them; otherwise it leaves them all for its next block. So a block
// plays settings of one moment: it never meets a value stored after the block began, half of
// a change that writes several slots, or a setting from one moment beside another from a later
// one.
//
// Changes from another thread also wait until their writer has paused for a moment (kSettle): a
// host that sets every parameter one after another from its UI thread (a preset or a snapshot of
// its own) is heard as one change, not as a sweep through states nobody chose, some of them loud.
// Changes made last on the thread that takes them (a host's automation, set just before the
// block) are taken at once, and nothing waits longer than kLongestWait however busy the writers
// are.
//
// Threads: write, latest and ScopedChange on any thread, the audio thread included, and from
// several at once; take on the audio thread only (or on the preparing thread while no block
// runs). Nothing allocates, locks or waits: a writer never waits for the audio thread, and the
// audio thread never waits for a writer (it plays the settings it has).
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <thread>

namespace qvdsp::chore
{
template <size_t numGroups, size_t slotsPerGroup>
class SettingsHandOver
{
    static_assert (slotsPerGroup <= 32, "a group's changes are marked in 32 bits");
    // The audio thread reads them: no hidden lock.
    static_assert (std::atomic<std::thread::id>::is_always_lock_free);
    static_assert (std::atomic<std::chrono::steady_clock::rep>::is_always_lock_free);
    static_assert (std::atomic<std::uint64_t>::is_always_lock_free);

public:
    using Clock = std::chrono::steady_clock;

    /** How long the writers on other threads must have paused before their changes are taken,
        and how long changes wait at most. */
    static constexpr Clock::duration kSettle = std::chrono::milliseconds (2);
    static constexpr Clock::duration kLongestWait = std::chrono::milliseconds (30);

    /** Marks a change in progress for its lifetime: the slots written meanwhile (by this thread
        or any other) reach the audio thread together, after it ends. Scopes nest. */
    class ScopedChange
    {
    public:
        explicit ScopedChange (SettingsHandOver& h) noexcept
            : handOver (h)
        {
            handOver.writers.fetch_add (1);
        }

        ~ScopedChange()
        {
            handOver.lastChange.store (Clock::now().time_since_epoch().count());
            handOver.lastWriter.store (std::this_thread::get_id());
            // The generation moves before the writer leaves: a reader that then finds no writer
            // at work also finds that something changed.
            handOver.generation.fetch_add (1);
            handOver.writers.fetch_sub (1);
        }

        ScopedChange (const ScopedChange&) = delete;
        ScopedChange& operator= (const ScopedChange&) = delete;

    private:
        SettingsHandOver& handOver;
    };

    /** Any thread: the slot's new value (value first, mark after). */
    void write (size_t group, size_t slot, double value) noexcept
    {
        const ScopedChange change (*this);
        slots[group][slot].store (value);
        changed[group].fetch_or (std::uint32_t (1) << slot);
    }

    /** Any thread: the value last written to the slot (as set, whether taken or not). */
    double latest (size_t group, size_t slot) const noexcept { return slots[group][slot].load(); }

    /** While the counter is above 0 (a batch of changes that the owner of the counter makes, one
        slot after another, such as the replacement of every setting at once), the audio thread
        takes nothing: the batch arrives whole. Set before any block runs. */
    void holdWhile (const std::atomic<int>* counter) noexcept { hold = counter; }

    /** Audio thread: when no writer is at work, calls apply (group, slot, value) for every slot
        changed since the last take, group by group, each in slot order, and returns true. When
        a writer is at work, or begins before the slots are taken, applies nothing and returns
        false: every change stays for the next call. With settle (the audio thread's blocks),
        changes that another thread made last also wait for their writer's pause (see kSettle);
        without (a preparation, while no block runs) they are taken as they are. */
    template <typename Apply>
    bool take (Apply&& apply, bool settle = true) noexcept
    {
        if (isBusy())
            return false;
        const auto seen = generation.load();
        if (seen == takenGeneration)
        {
            waitingSince.reset();
            return true;
        }
        if (settle)
        {
            const auto now = Clock::now();
            if (!waitingSince)
                waitingSince = now;
            const Clock::time_point last{ Clock::duration (lastChange.load()) };
            if (lastWriter.load() != std::this_thread::get_id() && now - last < kSettle
                && now - *waitingSince < kLongestWait)
                return false;
        }

        bool any = false;
        for (size_t g = 0; g < numGroups; ++g)
        {
            const auto marks = changed[g].load() != 0 ? changed[g].exchange (0) : 0u;
            taken[g] = marks;
            any = any || marks != 0;
            for (size_t s = 0; s < slotsPerGroup; ++s)
                if ((marks >> s & 1u) != 0)
                    values[g][s] = slots[g][s].load();
        }

        if (isBusy() || generation.load() != seen)
        {
            // A writer came in between: what was taken may mix two moments. It waits for the
            // next block (the writer may have stored newer values meanwhile, which count).
            for (size_t g = 0; g < numGroups; ++g)
                if (taken[g] != 0)
                    changed[g].fetch_or (taken[g]);
            return false;
        }

        takenGeneration = seen;
        waitingSince.reset();
        if (!any)
            return true;
        for (size_t g = 0; g < numGroups; ++g)
            for (size_t s = 0; s < slotsPerGroup; ++s)
                if ((taken[g] >> s & 1u) != 0)
                    apply (g, s, values[g][s]);
        return true;
    }

private:
    bool isBusy() const noexcept
    {
        return writers.load() != 0 || (hold != nullptr && hold->load() > 0);
    }

    std::array<std::array<std::atomic<double>, slotsPerGroup>, numGroups> slots{};
    std::array<std::atomic<std::uint32_t>, numGroups> changed{};
    std::atomic<int> writers{ 0 };
    std::atomic<std::uint64_t> generation{ 0 };
    const std::atomic<int>* hold = nullptr;
    /** When the last change ended (in the clock's ticks since its epoch), and on which thread. */
    std::atomic<Clock::rep> lastChange{ 0 };
    std::atomic<std::thread::id> lastWriter{};

    // The audio thread's: the generation it last took, since when changes wait, and what it took.
    std::uint64_t takenGeneration = 0;
    std::optional<Clock::time_point> waitingSince;
    std::array<std::uint32_t, numGroups> taken{};
    std::array<std::array<double, slotsPerGroup>, numGroups> values{};
};
} // namespace qvdsp::chore
