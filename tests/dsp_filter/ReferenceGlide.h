// The band filter's glides in their plain per-sample form, kept as the reference for the faster
// runtime filter: while a frequency, gain or Q ramp runs, every sample advances the ramps, designs
// every section from scratch (designSections, G = 10^(dB/20)) and runs both channels through
// them. Serial (transposed direct form II) and state-variable sections; no parallel form.
#pragma once

#include "dsp/filter/FilterDesign.h"

#include <array>
#include <cmath>
#include <vector>

namespace filtertest
{
class ReferenceGlide
{
public:
    ReferenceGlide (int type, size_t order, double fs, double freqHz, double gainDB, double q,
                    bool stateVariable)
        : filterType (type)
        , filterOrder (order)
        , sampleRate (fs)
        , isSVF (stateVariable)
        , currentFreq (freqHz)
        , targetFreq (freqHz)
        , currentGain (gainDB)
        , targetGain (gainDB)
        , currentQ (q)
        , targetQ (q)
    {
        upMultiplier = std::pow (2.0, 1.0 / (0.1 * fs));
        rampLength = std::max (1, static_cast<int> (0.001 * fs));
        design();
    }

    /** The dynamic band's gain glide ("dyn_hq" on): from the current gain to dB over the ramp. */
    void rampGainTo (double dB)
    {
        targetGain = dB;
        gainCount = std::abs (currentGain - targetGain) < 1e-10 ? 0 : rampLength;
        gainStep = (targetGain - currentGain) / rampLength;
    }

    /** The dynamic band's gain jump ("dyn_hq" off): one design at once. */
    void setGainNow (double dB)
    {
        currentGain = targetGain = dB;
        gainCount = 0;
        advanceAndDesign();
    }

    /** A parameter change: every ramp restarts from the current values. */
    void glideTo (double freqHz, double gainDB, double q)
    {
        targetFreq = freqHz;
        freqRamping = std::abs (currentFreq - targetFreq) >= 1e-10;
        freqRising = targetFreq > currentFreq;
        rampGainTo (gainDB);
        targetQ = q;
        qCount = std::abs (currentQ - targetQ) < 1e-10 ? 0 : rampLength;
        qMultiplier = std::exp (std::log (targetQ / currentQ) / rampLength);
    }

    /** Runs n samples of both channels in place, deciding once at the start whether to redesign
        per sample. */
    void process (double* left, double* right, int n)
    {
        const bool perSample = gainCount > 0 || qCount > 0 || freqRamping;
        for (int i = 0; i < n; ++i)
        {
            if (perSample)
                advanceAndDesign();
            left[i] = run (left[i], 0);
            right[i] = run (right[i], 1);
        }
    }

    qvdsp::filter::SectionArray<double> coeffs{};
    size_t count = 0;

private:
    double run (double x, size_t c)
    {
        for (size_t k = 0; k < count; ++k)
        {
            const auto& s = coeffs[k];
            double& z1 = s1[k][c];
            double& z2 = s2[k][c];
            if (!isSVF)
            {
                const double y = s.b0 / s.a0 * x + z1;
                z1 = s.b1 / s.a0 * x - s.a1 / s.a0 * y + z2;
                z2 = s.b2 / s.a0 * x - s.a2 / s.a0 * y;
                x = y;
            }
            else
            {
                const double P = std::abs (s.a0 + s.a1 + s.a2);
                const double M = std::abs (s.a0 - s.a1 + s.a2);
                const double root = std::sqrt (P * M);
                const double g = std::sqrt (P / M);
                const double R2 = 2.0 * (s.a0 - s.a2) / root;
                const double h = 1.0 / (1.0 + (R2 + g) * g);
                const double hp = (x - (R2 + g) * z1 - z2) * h;
                const double bp = z1 + g * hp;
                z1 = g * hp + bp;
                const double lp = z2 + g * bp;
                z2 = g * bp + lp;
                x = (s.b0 - s.b1 + s.b2) / (s.a0 - s.a1 + s.a2) * hp
                    + 2.0 * (s.b2 - s.b0) / root * bp
                    + (s.b0 + s.b1 + s.b2) / (s.a0 + s.a1 + s.a2) * lp;
            }
        }
        return x;
    }

    void advanceAndDesign()
    {
        if (freqRamping)
        {
            currentFreq *= freqRising ? upMultiplier : 1.0 / upMultiplier;
            if (freqRising ? currentFreq > targetFreq : currentFreq < targetFreq)
            {
                currentFreq = targetFreq;
                freqRamping = false;
            }
        }
        if (gainCount != 0)
            currentGain = --gainCount == 0 ? targetGain : currentGain + gainStep;
        if (qCount != 0)
            currentQ = --qCount == 0 ? targetQ : currentQ * qMultiplier;
        design();
    }

    void design()
    {
        const double w0 = 2.0 * qvdsp::filter::design::kPi<double> * currentFreq / sampleRate;
        const size_t n = qvdsp::filter::designSections (filterType, filterOrder, w0,
                                                        std::pow (10.0, currentGain / 20.0),
                                                        currentQ, false, coeffs);
        for (size_t k = count; k < n; ++k)
            s1[k] = s2[k] = { 0.0, 0.0 };
        count = n;
    }

    int filterType;
    size_t filterOrder;
    double sampleRate;
    bool isSVF;
    double upMultiplier = 1.0;
    int rampLength = 48;

    double currentFreq, targetFreq;
    double currentGain;
    bool freqRamping = false, freqRising = false;
    double targetGain, gainStep = 0.0;
    int gainCount = 0;
    double currentQ, targetQ, qMultiplier = 1.0;
    int qCount = 0;

    std::array<std::array<double, 2>, qvdsp::filter::kMaxSections> s1{}, s2{};
};
} // namespace filtertest
