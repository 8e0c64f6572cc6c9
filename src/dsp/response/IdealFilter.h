// The response calculator of one band: its filter settings, and (display form) the response of
// their analog prototype on the frequency grid at the 48 kHz reference rate, independent of the
// host's rate.
//
// Threads: the setters run on whatever thread delivers a change (parameter listeners, the audio
// thread for the engine's mirrors of dynamic bands, the curve builder thread); each stores by
// exchange and then raises toUpdate. updateResponse and responseDbAt run only on the curve builder
// thread, the only reader of the sections and response vectors. A design may see a mix of old and
// new fields; the toUpdate raised by the later store corrects it on the next pass.
//
// Two forms: IdealFilter (the display form, with the linear and dB responses, sized at
// construction) and PlainIdealFilter (settings and an unused dB vector; the engine's second set of
// mirrors, never evaluated).
#pragma once

#include "dsp/response/FrequencyGrid.h"
#include "dsp/response/IdealDesign.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <vector>

/** The settings every form holds, their setters and getters. */
class IdealFilterSettings
{
public:
    std::atomic<bool> toUpdate{ true };
    std::atomic<size_t> order{ 2 };
    std::atomic<double> freq{ 1000.0 };
    std::atomic<double> gain{ 0.0 };
    std::atomic<double> q{ 0.707 };
    std::atomic<double> sampleRate{ 48000.0 };
    std::atomic<int> filterType{ 0 };

    void setFreq (double v) noexcept { store (freq, v); }
    void setGain (double v) noexcept { store (gain, v); }
    void setQ (double v) noexcept { store (q, v); }
    void setOrder (size_t v) noexcept { store (order, v); }
    void setFilterType (int v) noexcept { store (filterType, v); }
    void setSampleRate (double v) noexcept { store (sampleRate, v); }

    double getFreq() const noexcept { return freq.load(); }
    double getGain() const noexcept { return gain.load(); }
    double getQ() const noexcept { return q.load(); }
    size_t getOrder() const noexcept { return order.load(); }
    int getFilterType() const noexcept { return filterType.load(); }
    double getSampleRate() const noexcept { return sampleRate.load(); }

    /** Stores the gain only when it moved by more than 1e-6 dB. */
    void setGainIfMoved (double v) noexcept
    {
        if (std::abs (v - gain.load()) > 1e-6)
            setGain (v);
    }

    /** Stores Q only when it moved by more than 1e-6. */
    void setQIfMoved (double v) noexcept
    {
        if (std::abs (v - q.load()) > 1e-6)
            setQ (v);
    }

private:
    template <typename T, typename V>
    void store (std::atomic<T>& field, V v) noexcept
    {
        field.exchange (T (v));
        toUpdate.exchange (true);
    }
};

/** The plain form: settings only; its dB vector is never filled. */
class PlainIdealFilter : public IdealFilterSettings
{
public:
    std::vector<double> dBs;
};

/** The display form. */
class IdealFilter : public IdealFilterSettings
{
public:
    /** The level returned for a magnitude that is zero or not a number. */
    static constexpr double kSilenceDB = -480.0;

    /** Message thread: sizes both responses to the grid (the only allocation). */
    IdealFilter();

    /** Builder thread: when toUpdate was raised (taken by exchange), designs the sections from
        the current settings and recomputes magnitudes and dBs on kWs. Returns whether it did. */
    bool updateResponse() noexcept;

    /** Builder thread: the level of the current sections at angular frequency w (radians per
        sample at the reference rate), in dB: 0 without sections, kSilenceDB for a product that is
        not above 0. */
    double responseDbAt (double w) const noexcept;

    size_t getSectionCount() const noexcept { return sectionCount; }
    const IdealSectionArray& getSections() const noexcept { return sections; }

    IdealSectionArray sections{};
    size_t sectionCount = 1;
    std::vector<double> dBs;
    std::vector<double> magnitudes;
};
