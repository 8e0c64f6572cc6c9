// The response record of one band as the curve display reads it: the band's filter settings and,
// while the band is dynamic, its moving gain and Q. The engine writes each field by exchange and
// raises toUpdate after it; the display's thread takes toUpdate and reads the fields.
#pragma once

#include <atomic>
#include <cmath>
#include <cstddef>

class IdealFilter
{
public:
    std::atomic<bool> toUpdate{ true };
    std::atomic<size_t> order{ 2 };
    std::atomic<size_t> sectionCount{ 1 };
    std::atomic<double> freq{ 1000.0 };
    std::atomic<double> gain{ 0.0 };
    std::atomic<double> Q{ 0.707 };
    std::atomic<double> sampleRate{ 48000.0 };
    std::atomic<int> filterType{ 0 };

    /** Stores the gain and raises toUpdate, only when it moved by more than 1e-6 dB. */
    void setGainIfMoved (double newGain) noexcept
    {
        if (std::abs (newGain - gain.load()) > 1e-6)
        {
            gain.exchange (newGain);
            toUpdate.exchange (true);
        }
    }

    /** Stores Q and raises toUpdate, only when it moved by more than 1e-6. */
    void setQIfMoved (double newQ) noexcept
    {
        if (std::abs (newQ - Q.load()) > 1e-6)
        {
            Q.exchange (newQ);
            toUpdate.exchange (true);
        }
    }
};
