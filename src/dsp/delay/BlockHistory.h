// BlockHistory: the most recent samples of a few channels, kept in a ring of a fixed capacity,
// for a stage that does not run for a while and catches up later on what it missed (the newest
// capacity samples of it). Recording appends a piece; the pieces held can be gone through in the
// order and lengths they came in (the oldest one cut where the ring dropped its start), and any
// stretch of what is held copied out.
// Threads: prepare belongs to audio setup (it allocates); everything else runs on the audio
// thread and neither allocates nor waits.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

template <typename SampleType>
class BlockHistory
{
public:
    /** Room for capacity samples of up to maxChannels channels; starts empty. */
    void prepare (int maxChannels, int capacitySamples)
    {
        capacity = std::max (1, capacitySamples);
        channelsMax = std::max (1, maxChannels);
        ring.assign (static_cast<size_t> (capacity) * static_cast<size_t> (channelsMax),
                     SampleType (0));
        // Every piece has at least one sample, so there are never more pieces than samples.
        lengths.assign (static_cast<size_t> (capacity), 0);
        clear();
    }

    /** Forgets what is held. */
    void clear() noexcept
    {
        held = 0;
        writePosition = 0;
        channels = 0;
        firstPiece = 0;
        pieces = 0;
    }

    bool isEmpty() const noexcept { return held == 0; }

    /** Samples held (at most the capacity). */
    int size() const noexcept { return held; }

    int getCapacity() const noexcept { return capacity; }

    /** Channels of the samples held. */
    int getNumChannels() const noexcept { return channels; }

    /** Appends n samples of numChannels channels (at most the prepared count; beyond the
        capacity only the newest are kept). A channel count unlike the one held starts afresh. */
    void record (const SampleType* const* source, int numChannels, int n) noexcept
    {
        numChannels = std::min (numChannels, channelsMax);
        if (numChannels != channels)
        {
            clear();
            channels = numChannels;
        }
        if (n > capacity)
            append (source, numChannels, n - capacity, capacity);
        else
            append (source, numChannels, 0, n);
    }

    /** Appends count pieces of pieceLength samples each, which lie one after another from
        source on: the same as recording each in turn, with one copy. */
    void recordPieces (const SampleType* const* source, int numChannels, int pieceLength,
                       int count) noexcept
    {
        numChannels = std::min (numChannels, channelsMax);
        const int total = pieceLength * count;
        if (pieceLength <= 0 || count <= 0 || total > capacity || numChannels > 8)
        {
            for (int p = 0; p < count; ++p)
            {
                const SampleType* piece[8]{};
                for (int ch = 0; ch < std::min (numChannels, 8); ++ch)
                    piece[ch] = source[ch] + p * pieceLength;
                record (piece, std::min (numChannels, 8), pieceLength);
            }
            return;
        }
        if (numChannels != channels)
        {
            clear();
            channels = numChannels;
        }
        copyIn (source, numChannels, 0, total);
        for (int p = 0; p < count; ++p)
            notePiece (pieceLength);
    }

    /** Calls visit (back, n) for each piece held, oldest first: it starts back samples before the
        newest end and is n samples long. */
    template <typename Visitor>
    void forEachPiece (Visitor&& visit) const
    {
        forEachPieceBetween (held, 0, visit);
    }

    /** The same for the stretch from `from` samples before the newest end up to `to` samples
        before it (from >= to), the pieces cut at its ends. */
    template <typename Visitor>
    void forEachPieceBetween (int from, int to, Visitor&& visit) const
    {
        int back = held;
        for (int p = 0; p < pieces && back > to; ++p)
        {
            const int n = lengths[static_cast<size_t> ((firstPiece + p) % capacity)];
            const int start = std::min (back, from);
            const int end = std::max (back - n, to);
            if (start > end)
                visit (start, start - end);
            back -= n;
        }
    }

    /** Copies n samples of every held channel into destination, starting back samples before
        the newest end (back <= size(), n <= back). */
    void read (int back, int n, SampleType* const* destination) const noexcept
    {
        int from = writePosition - back;
        if (from < 0)
            from += capacity;
        const int first = std::min (n, capacity - from);
        for (int ch = 0; ch < channels; ++ch)
        {
            const SampleType* line = channel (ch);
            std::copy_n (line + from, first, destination[ch]);
            std::copy_n (line, n - first, destination[ch] + first);
        }
    }

private:
    void append (const SampleType* const* source, int numChannels, int offset, int n) noexcept
    {
        copyIn (source, numChannels, offset, n);
        if (n > 0)
            notePiece (n);
    }

    /** Writes n samples at the write position and moves it on. */
    void copyIn (const SampleType* const* source, int numChannels, int offset, int n) noexcept
    {
        const int first = std::min (n, capacity - writePosition);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            SampleType* line = channel (ch);
            const SampleType* in = source[ch] + offset;
            std::copy_n (in, first, line + writePosition);
            std::copy_n (in + first, n - first, line);
        }
        writePosition += n;
        if (writePosition >= capacity)
            writePosition -= capacity;
    }

    /** Counts a piece of n samples (n > 0) just written, dropping the oldest beyond capacity. */
    void notePiece (int n) noexcept
    {
        if (pieces == capacity) // only when each piece is one sample and the ring is full
            dropOldest (1);
        lengths[static_cast<size_t> ((firstPiece + pieces) % capacity)] = n;
        ++pieces;
        held += n;
        if (held > capacity)
            dropOldest (held - capacity);
    }

    /** Forgets the oldest count samples, cutting the pieces they belong to. */
    void dropOldest (int count) noexcept
    {
        while (count > 0 && pieces > 0)
        {
            int& first = lengths[static_cast<size_t> (firstPiece)];
            const int dropped = std::min (count, first);
            first -= dropped;
            held -= dropped;
            count -= dropped;
            if (first == 0)
            {
                firstPiece = (firstPiece + 1) % capacity;
                --pieces;
            }
        }
    }

    SampleType* channel (int ch) noexcept
    {
        return ring.data() + static_cast<size_t> (ch) * static_cast<size_t> (capacity);
    }
    const SampleType* channel (int ch) const noexcept
    {
        return ring.data() + static_cast<size_t> (ch) * static_cast<size_t> (capacity);
    }

    std::vector<SampleType> ring;
    int capacity = 1, channelsMax = 1;
    int held = 0, writePosition = 0, channels = 0;
    // The lengths of the pieces held, in a ring of their own.
    std::vector<int> lengths;
    int firstPiece = 0, pieces = 0;
};
