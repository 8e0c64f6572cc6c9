#include "dsp/analyzer/SpectrumCore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace qvdsp::analyzer
{
namespace
{
std::size_t transformOrderFor (std::size_t baseOrder, float sampleRate)
{
    // Keeps the bin width near that of the base order at 44.1 or 48 kHz.
    if (sampleRate <= 50000.0f)
        return baseOrder;
    if (sampleRate <= 100000.0f)
        return baseOrder + 1;
    if (sampleRate <= 200000.0f)
        return baseOrder + 2;
    return baseOrder + 3;
}

/** A periodic Hann window of size points whose (size + 1)-point symmetric form has mean 1,
    multiplied by scale. */
void fillHannWindow (std::vector<float>& window, std::size_t size, float scale)
{
    window.resize (size + 1);
    float sum = 0.0f;
    for (std::size_t i = 0; i <= size; ++i)
    {
        const float phase = static_cast<float> (2 * i) * 3.1415927f / static_cast<float> (size);
        window[i] = 0.5f - 0.5f * std::cos (phase);
        sum += window[i];
    }
    const float norm = static_cast<float> (size + 1) / sum;
    window.resize (size);
    for (auto& w : window)
        w = w * norm * scale;
}

/** 10 log10 (p) for a positive finite p, within about 1e-5 dB of the library's logarithm, in
    plain arithmetic that the compiler can run over several bins at once: the exponent from the
    bits, and the natural logarithm of the mantissa (taken between sqrt 0.5 and sqrt 2) from its
    series in t = (x - 1) / (x + 1), whose terms beyond t^9 stay below 1e-9. */
inline float powerToDB (float p) noexcept
{
    std::int32_t bits = 0;
    std::memcpy (&bits, &p, sizeof (bits));
    // A mantissa above sqrt 2 is halved into the next octave (selected on the bits, so that the
    // loop over the bins keeps no branch).
    const std::int32_t high = (bits & 0x007fffff) > 0x3504f3 ? 1 : 0;
    const auto exponent = static_cast<float> (((bits >> 23) & 0xff) - 127 + high);
    const std::int32_t mantissaBits = (bits & 0x007fffff) | ((0x7f - high) << 23);
    float x = 0.0f;
    std::memcpy (&x, &mantissaBits, sizeof (x));
    const float t = (x - 1.0f) / (x + 1.0f);
    const float t2 = t * t;
    const float lnX =
        2.0f * t
        * (1.0f
           + t2 * (1.0f / 3.0f + t2 * (1.0f / 5.0f + t2 * (1.0f / 7.0f + t2 * (1.0f / 9.0f)))));
    // 10 / ln 10 and 10 log10 (2)
    return 4.3429448f * lnX + 3.0103f * exponent;
}

/** The level in dB of a bin's power p (a sum of squares, so never negative): 10 log10 (p), at
    least kFloorDB; infinity for an infinite power and kFloorDB for a NaN. The choices are made on
    the bits, so that the loop over the bins keeps no branch and runs over several at once. */
inline float binPowerToDB (float p) noexcept
{
    constexpr std::int32_t infinityBits = 0x7f800000;
    std::int32_t bits = 0, floorBits = 0;
    std::memcpy (&bits, &p, sizeof (bits));
    std::memcpy (&floorBits, &kFloorDB, sizeof (floorBits));
    const float dB = powerToDB (p); // zero and denormals come out below the floor
    std::int32_t dBBits = 0;
    std::memcpy (&dBBits, &dB, sizeof (dBBits));
    // The larger of dB and the (negative) floor: a negative float is the larger the smaller its
    // bits read as a signed integer.
    const std::int32_t levelBits = dBBits >= 0 || dBBits < floorBits ? dBBits : floorBits;
    // (A NaN may carry a sign.)
    const std::int32_t magnitudeBits = bits & 0x7fffffff;
    const std::int32_t outBits = magnitudeBits == infinityBits
                                     ? infinityBits
                                     : (magnitudeBits > infinityBits ? floorBits : levelBits);
    float out = 0.0f;
    std::memcpy (&out, &outBits, sizeof (out));
    return out;
}

/** 2^(dB / 10 log10 (2)), the power of a level in dB, within about 2e-7 of the library's
    exp2, in plain arithmetic that runs over several bins at once: the nearest integer n of the
    exponent goes into the bits, 2^f of the rest f (at most 0.5) comes from its series, whose
    terms beyond the eighth stay below 1e-8. Levels of 382 dB and more give infinity. */
inline float dBToPower (float dB) noexcept
{
    float x = dB * 0.33219281f;
    std::int32_t xBits = 0;
    std::memcpy (&xBits, &x, sizeof (xBits));
    xBits = std::min (xBits, std::int32_t (0x43000000)); // 128 (positive floats order as bits)
    std::memcpy (&x, &xBits, sizeof (x));
    const float shifted = x + 12582912.0f; // 1.5 * 2^23: n lands in the low bits
    const float f = x - (shifted - 12582912.0f);
    std::int32_t shiftedBits = 0;
    std::memcpy (&shiftedBits, &shifted, sizeof (shiftedBits));
    const std::int32_t scaleBits = (shiftedBits - 0x4b400000 + 127) * (1 << 23);
    float scale = 0.0f;
    std::memcpy (&scale, &scaleBits, sizeof (scale));
    const float t = f * 0.69314718f;
    const float series =
        1.0f
        + t
              * (1.0f
                 + t
                       * (0.5f
                          + t
                                * (1.0f / 6.0f
                                   + t
                                         * (1.0f / 24.0f
                                            + t
                                                  * (1.0f / 120.0f
                                                     + t
                                                           * (1.0f / 720.0f
                                                              + t * (1.0f / 5040.0f)))))));
    return series * scale;
}

/** The noise bandwidth of the Hann window in bins: the power of a tone's main lobe over it is
    the tone's level on a bin centre. */
constexpr float kHannNoiseBins = 1.5f;
/** The bins on each side of a peak whose mean power stands for the sound around it (those next
    to the lobe excluded, where a tone between bins still leaves a few per cent). */
constexpr std::size_t kPeakSideBins = 10;
/** How many times the power of the sound around it a peak's lobe must hold beyond it to count as
    a tone (see runSpectrumPass). */
constexpr float kPeakNoiseShare = 8.0f;

/** The output point nearest to freqHz on the logarithmic axis, or kPointNum outside the axis
    (more than half a point spacing beyond 10 Hz or 22 kHz). */
std::size_t pointOf (double freqHz) noexcept
{
    if (!(freqHz > 0.0))
        return kPointNum;
    const double j = std::round ((std::log2 (freqHz) - std::log2 (10.0)) * 250.0
                                 / static_cast<double> (kOutputOctaves));
    return j >= 0.0 && j < static_cast<double> (kPointNum) ? static_cast<std::size_t> (j)
                                                           : kPointNum;
}
/** pointOf (freqHz), found by walking from a nearby point (`guess`) over the edges halfway
    between the points: no logarithm, and only a step or two above a few hundred hertz. */
std::size_t pointNear (double freqHz, std::size_t guess) noexcept
{
    // Edge m lies half a point spacing below point m; edge kPointNum half a spacing above the
    // last point.
    static const auto edges = []
    {
        std::array<double, kPointNum + 1> e{};
        for (std::size_t m = 0; m <= kPointNum; ++m)
            e[m] = std::exp2 (std::log2 (10.0)
                              + (static_cast<double> (m) - 0.5)
                                    * static_cast<double> (kOutputOctaves) / 250.0);
        return e;
    }();
    if (!(freqHz > edges[0] && freqHz < edges[kPointNum]))
        return kPointNum;
    std::size_t j = std::min (guess, kPointNum - 1);
    while (j > 0 && freqHz < edges[j])
        --j;
    while (j + 1 < kPointNum && freqHz >= edges[j + 1])
        ++j;
    return j;
}
} // namespace

template <std::size_t InputNum>
typename SpectrumCore<InputNum>::OrderTables
SpectrumCore<InputNum>::makeOrderTables (std::size_t order)
{
    OrderTables t;
    t.baseOrder = order;
    t.binNum = (std::size_t (1) << (order - 1)) + 1;
    for (auto& s : t.smoothedDBs)
        s.assign (t.binNum, kResetDB);

    // Group edges: single bins while the next bin is less than `ratio` above the group start,
    // then groups at least `ratio` wide, so that the groups widen logarithmically.
    const float ratio = std::pow (static_cast<float> (t.binNum), 0.002988048f);
    std::vector<std::size_t> edges{ 0 };
    std::size_t b = 1;
    while (b < t.binNum - 1)
    {
        const std::size_t start = b;
        do
        {
            ++b;
        } while (b < t.binNum - 1 && ratio > static_cast<float> (b) / static_cast<float> (start));
        edges.push_back (b);
    }

    // The DC bin is a group of its own; the others split midway between edges; the top bin
    // (Nyquist of the base order) is left out.
    const std::size_t groupNum = edges.size();
    t.groupStarts.resize (groupNum);
    t.groupEnds.resize (groupNum);
    t.groupStarts[0] = 0;
    t.groupEnds[0] = 1;
    for (std::size_t e = 1; e + 1 < groupNum; ++e)
    {
        t.groupStarts[e] = t.groupEnds[e - 1];
        t.groupEnds[e] = (edges[e] + edges[e + 1]) / 2;
    }
    t.groupStarts[groupNum - 1] = t.groupEnds[groupNum - 2];
    t.groupEnds[groupNum - 1] = t.binNum - 1;

    t.groupFreqs.assign (groupNum, 0.0f);
    t.groupDBs.assign (groupNum, kResetDB);
    t.spline = std::make_unique<MakimaSpline> (t.groupFreqs.data(), t.groupDBs.data(), groupNum);
    return t;
}

template <std::size_t InputNum>
void SpectrumCore<InputNum>::makeRateTables (const OrderTables& order, float rate, RateTables& t)
{
    t.fft.setOrder (transformOrderFor (order.baseOrder, rate));
    t.size = t.fft.getSize();
    t.width = rate / static_cast<float> (t.size);

    // The window carries the 1 / size scaling, so magnitudes need no separate normalisation.
    fillHannWindow (t.window, t.size, 1.0f / static_cast<float> (t.size));

    t.groupFreqs.resize (order.groupStarts.size());
    for (std::size_t g = 0; g < t.groupFreqs.size(); ++g)
        t.groupFreqs[g] =
            static_cast<float> (order.groupStarts[g] + order.groupEnds[g] - 1) * t.width / 2.0f;

    t.binPoints.resize (order.binNum);
    for (std::size_t k = 0; k < order.binNum; ++k)
        t.binPoints[k] = pointOf (static_cast<double> (k) * static_cast<double> (t.width));

    t.fftBuffer.assign (2 * t.size, 0.0f);
    // The signal state starts from silence.
    for (auto& c : t.circularBuffers)
        c.assign (t.size, 0.0f);
}

template <std::size_t InputNum>
void SpectrumCore<InputNum>::install (OrderTables& order)
{
    baseOrder = order.baseOrder;
    binNum = order.binNum;
    groupStarts.swap (order.groupStarts);
    groupEnds.swap (order.groupEnds);
    // Swapped together with the spline, which keeps pointers to their storage.
    groupFreqs.swap (order.groupFreqs);
    groupDBs.swap (order.groupDBs);
    spline.swap (order.spline);
    smoothedDBs.swap (order.smoothedDBs);
}

template <std::size_t InputNum>
void SpectrumCore<InputNum>::install (RateTables& rate, float newSampleRate)
{
    sampleRate.store (newSampleRate);
    fft.swap (rate.fft);
    window.swap (rate.window);
    fftSize.store (rate.size);
    binWidth.store (rate.width);
    // Copied, not swapped: the spline keeps a pointer to the group frequencies.
    std::copy (rate.groupFreqs.begin(), rate.groupFreqs.end(), groupFreqs.begin());
    binPoints.swap (rate.binPoints);
    fftBuffer.swap (rate.fftBuffer);
    circularBuffers.swap (rate.circularBuffers);
    trailingZeros.fill (rate.size); // the buffers start silent

    for (auto& s : smoothedDBs)
        std::fill (s.begin(), s.end(), kResetDB);
    for (auto& r : toReset)
        r.store (true);
}

template <std::size_t InputNum>
SpectrumCore<InputNum>::SpectrumCore (std::size_t baseOrderIn)
{
    auto order = makeOrderTables (baseOrderIn);
    install (order);

    pointFreqs[0] = 10.0f;
    for (std::size_t j = 1; j < kPointNum; ++j)
        pointFreqs[j] = std::exp2 (static_cast<float> (j) / 250.0f * kOutputOctaves + 3.321928f);

    for (std::size_t i = 0; i < InputNum; ++i)
    {
        outDBs[i].fill (kResetDB);
        consumerDBs[i].fill (0.0f);
        isOutReady[i].store (false);
        decayBases[i].store (0.0f);
        decays[i].store (0.0f);
        toReset[i].store (true);
        isInputOn[i].store (false);
    }
}

template <std::size_t InputNum>
void SpectrumCore<InputNum>::prepare (double newSampleRate)
{
    if (!(newSampleRate > 0.0) || !std::isfinite (newSampleRate))
        return;

    // Planning and allocating take long: they happen before the lock, on new objects that the
    // lock then only swaps in. The old ones go when this function returns, outside the lock.
    const std::lock_guard<std::mutex> changing (configLock);
    const auto rate = static_cast<float> (newSampleRate);
    OrderTables order;
    order.baseOrder = baseOrder;
    order.binNum = binNum;
    order.groupStarts = groupStarts;
    order.groupEnds = groupEnds;
    RateTables tables;
    makeRateTables (order, rate, tables);

    // The queue from the audio thread holds what the largest transform at this rate takes, so
    // that a change of the transform size while audio runs leaves it as it is.
    const auto queueSize =
        std::max (tables.size, std::size_t (1) << transformOrderFor (kLargestBaseOrder, rate));
    std::array<std::vector<float>, InputNum> newFifos;
    for (auto& f : newFifos)
        f.assign (queueSize, 0.0f);

    const std::lock_guard<std::mutex> guard (lock);
    install (tables, rate);
    abstractFifo.setTotalSize (static_cast<int> (queueSize));
    inputFifos.swap (newFifos);
    isPrepared.store (true);
}

template <std::size_t InputNum>
void SpectrumCore<InputNum>::setBaseOrder (std::size_t order)
{
    const std::lock_guard<std::mutex> changing (configLock);
    if (order == baseOrder || order < kSmallestBaseOrder || order > kLargestBaseOrder)
        return;

    auto tables = makeOrderTables (order);
    const float rate = sampleRate.load();
    RateTables rateTables;
    if (rate > 0.0f)
        makeRateTables (tables, rate, rateTables);

    const std::lock_guard<std::mutex> guard (lock);
    install (tables);
    if (rate > 0.0f)
        install (rateTables, rate);
    for (auto& r : toReset)
        r.store (true);
}

template <std::size_t InputNum>
void SpectrumCore<InputNum>::updateDecays()
{
    const float speed = extraSpeed.load();
    const float exponent = kReferenceFrameRate / refreshRate.load();
    for (std::size_t i = 0; i < InputNum; ++i)
    {
        // A speed above 1 on a small base would make the kept fraction negative; a decay outside
        // 0 ... 1 would make levels oscillate or turn NaN.
        const float kept = std::clamp (1.0f - (1.0f - decayBases[i].load()) * speed, 0.0f, 1.0f);
        decays[i].store (std::pow (kept, exponent));
    }
}

template <std::size_t InputNum>
void SpectrumCore<InputNum>::setDecayRate (std::size_t idx, float base)
{
    if (idx >= InputNum)
        return;
    decayBases[idx].store (base);
    updateDecays();
}

template <std::size_t InputNum>
void SpectrumCore<InputNum>::setRefreshRate (float hz)
{
    if (!(hz > 0.0f))
        return;
    refreshRate.store (hz);
    updateDecays();
}

template <std::size_t InputNum>
void SpectrumCore<InputNum>::setExtraSpeed (float speed)
{
    extraSpeed.store (speed);
    updateDecays();
}

template <std::size_t InputNum>
bool SpectrumCore<InputNum>::runSpectrumPass() noexcept
{
    if (!isPrepared.load())
        return false;

    std::array<std::size_t, InputNum> listed{};
    std::array<bool, InputNum> isListed{};
    std::size_t listedNum = 0;
    for (std::size_t i = 0; i < InputNum; ++i)
        if (isInputOn[i].load())
        {
            listed[listedNum++] = i;
            isListed[i] = true;
        }

    const std::size_t size = fftSize.load();

    // Move what arrived since the last pass onto the end of each circular buffer, noting whether
    // it brought anything but silence into a silent buffer.
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    abstractFifo.prepareToRead (abstractFifo.getNumReady(), start1, size1, start2, size2);
    // The queue may hold more than the transform takes (it is sized for the largest): only the
    // newest samples that fit are kept.
    const auto n = std::min (static_cast<std::size_t> (size1 + size2), size);
    const auto skipped = static_cast<std::size_t> (size1 + size2) - n;
    bool soundChanged = false;
    if (n > 0)
    {
        // The newest n samples of the two regions, the first one's tail first.
        const auto skip1 = std::min (skipped, static_cast<std::size_t> (size1));
        const auto take1 = static_cast<std::size_t> (size1) - skip1;
        const auto skip2 = skipped - skip1;
        const auto take2 = static_cast<std::size_t> (size2) - skip2;
        for (std::size_t l = 0; l < listedNum; ++l)
        {
            const std::size_t i = listed[l];
            auto& circular = circularBuffers[i];
            const auto& fifo = inputFifos[i];
            std::copy (circular.begin() + static_cast<std::ptrdiff_t> (n), circular.end(),
                       circular.begin());
            auto out = circular.end() - static_cast<std::ptrdiff_t> (n);
            out = std::copy_n (fifo.begin() + start1 + static_cast<std::ptrdiff_t> (skip1), take1,
                               out);
            std::copy_n (fifo.begin() + start2 + static_cast<std::ptrdiff_t> (skip2), take2, out);

            const bool wasSilent = trailingZeros[i] >= size;
            std::size_t zeros = 0;
            while (zeros < n && circular[size - 1 - zeros] == 0.0f)
                ++zeros;
            trailingZeros[i] = zeros == n ? std::min (size, trailingZeros[i] + n) : zeros;
            soundChanged = soundChanged || !wasSilent || zeros != n;
        }
    }
    abstractFifo.finishedRead (size1 + size2);

    const float total = (tiltSlope.load() + extraTilt.load()) * kOutputOctaves;
    bool still = passedOnce && !soundChanged && isListed == lastListed && total == lastTilt;
    for (std::size_t l = 0; still && l < listedNum; ++l)
    {
        const std::size_t i = listed[l];
        still = !levelsMoved[i] && !notHandedOver[i] && !toReset[i].load()
                && decays[i].load() == lastDecays[i];
    }
    if (still)
    {
        if (resultsAskedFor.exchange (false))
            handOver (listed, listedNum, total);
        return false;
    }
    resultsAskedFor.store (false); // (this pass hands its results over)
    passedOnce = true;
    lastListed = isListed;
    lastTilt = total;

    for (std::size_t l = 0; l < listedNum; ++l)
    {
        const std::size_t i = listed[l];

        float* buffer = fftBuffer.data();
        const auto& circular = circularBuffers[i];
        for (std::size_t k = 0; k < size; ++k)
            buffer[k] = circular[k] * window[k];

        fft.forward (buffer);
        // The transform fills size + 2 floats; the levels of the binNum bins that are analysed
        // (at most size / 2 + 1) go behind them, so that the loop reads and writes apart and runs
        // over several bins at once. The window divides by the transform size: the squares
        // overflow only for samples beyond 1e19.
        const float* spectrum = buffer;
        float* const levels = buffer + size + 2;
        for (std::size_t k = 0; k < binNum; ++k)
        {
            // 20 log10 of the magnitude, as 10 log10 of the power.
            const float re = spectrum[2 * k], im = spectrum[2 * k + 1];
            levels[k] = binPowerToDB (re * re + im * im);
        }

        const float decay = decays[i].load();
        lastDecays[i] = decay;
        auto& smoothed = smoothedDBs[i];
        bool moved = false;
        if (toReset[i].exchange (false))
        {
            std::fill (smoothed.begin(), smoothed.end(), kResetDB);
            moved = true;
        }

        // Rises are taken at once; falls approach the new level by the factor decay per pass.
        // A fall that stays below what any display shows does not count as a move: silence takes
        // the levels towards the floor for a long while, and no picture changes meanwhile.
        for (std::size_t k = 0; k < binNum; ++k)
        {
            const float level = levels[k];
            float& s = smoothed[k];
            const float before = s;
            s = level < s ? s * decay + (1.0f - decay) * level : level;
            moved = moved || (s != before && std::max (s, before) > kUnseenDB);
        }
        levelsMoved[i] = moved;
        notHandedOver[i] = true;

        // A group's level is that of its mean power: a loud bin among quiet ones keeps its
        // weight, where a mean of the dB values would bury a pure tone in a wide group.
        // The bins' powers go where their levels were: the transform's levels are no longer needed.
        // (The floor, 1e-24, is still a normal float.)
        for (std::size_t k = 0; k < binNum; ++k)
            buffer[k] = dBToPower (smoothed[k]);
        for (std::size_t g = 0; g < groupDBs.size(); ++g)
        {
            float power = 0.0f;
            for (std::size_t k = groupStarts[g]; k < groupEnds[g]; ++k)
                power += buffer[k];
            power /= static_cast<float> (groupEnds[g] - groupStarts[g]);
            groupDBs[g] =
                power > 0.0f ? std::max (3.0103f * std::log2 (power), kFloorDB) : kFloorDB;
        }

        spline->prepare();
        auto& interpolated = interpolatedDBs[i];
        spline->eval (pointFreqs.data(), interpolated.data(), kPointNum);

        // Broadband sound reads its mean power per bin on the spline. A tone reads there only
        // where the groups are single bins: higher up its group's mean dilutes it, and between
        // output points the spline misses it. So a spectral peak that stands out of the sound
        // around it shows the tone's own level on the output point nearest to it: the Hann
        // window's main lobe (the peak bin and its two neighbours) holds 98 % or more of a tone's
        // power wherever it falls between bins, and that power over the window's noise bandwidth
        // of 1.5 bins is the level the tone reads on a bin centre. Noise has peaks too, which
        // taking the loudest bin per point would show (lifting white noise by several dB where a
        // point covers dozens of bins): a peak counts only with what its lobe holds beyond
        // kPeakNoiseShare times the mean power of the bins beside it, which noise alone almost
        // never reaches.
        const float* power = buffer;
        const double width = static_cast<double> (binWidth.load());
        for (std::size_t k = 1; k + 1 < binNum; ++k)
        {
            const float below = smoothed[k - 1], level = smoothed[k], above = smoothed[k + 1];
            if (!(level > below && level >= above))
                continue;
            // Bins k - kPeakSideBins ... k - 3 and k + 3 ... k + kPeakSideBins, within the bins
            // analysed (at least seven of them are).
            const std::size_t leftFrom = k > kPeakSideBins ? k - kPeakSideBins : 0;
            const std::size_t leftTo = std::max (k, std::size_t (2)) - 2;
            const std::size_t rightFrom = std::min (k + 3, binNum);
            const std::size_t rightTo = std::min (k + kPeakSideBins + 1, binNum);
            float side = 0.0f;
            for (std::size_t m = leftFrom; m < leftTo; ++m)
                side += power[m];
            for (std::size_t m = rightFrom; m < rightTo; ++m)
                side += power[m];
            const auto sideNum = static_cast<float> ((leftTo - leftFrom) + (rightTo - rightFrom));
            const float lobe = power[k - 1] + power[k] + power[k + 1];
            const float tone = lobe * (1.0f / kHannNoiseBins) - kPeakNoiseShare * side / sideNum;
            if (!(tone > 0.0f))
                continue;
            // The tone's frequency, from a parabola through the three levels (within half a bin).
            const float curvature = below - 2.0f * level + above;
            const float shift = curvature < 0.0f ? 0.5f * (below - above) / curvature : 0.0f;
            const std::size_t j = pointNear (
                (static_cast<double> (k) + static_cast<double> (shift)) * width, binPoints[k]);
            if (j < kPointNum)
                interpolated[j] =
                    std::max (interpolated[j], std::max (3.0103f * std::log2 (tone), kFloorDB));
        }
    }

    handOver (listed, listedNum, total);
    return true;
}

template <std::size_t InputNum>
void SpectrumCore<InputNum>::handOver (const std::array<std::size_t, InputNum>& listed,
                                       std::size_t listedNum, float total) noexcept
{
    // The tilt pivots on the middle output point and spans `total` dB over the output range.
    const float step = total / 250.0f;
    for (std::size_t l = 0; l < listedNum; ++l)
    {
        const std::size_t i = listed[l];
        if (isOutReady[i].load())
            continue;
        notHandedOver[i] = false;

        float offset = -total / 2.0f;
        for (std::size_t j = 0; j < kPointNum; ++j)
        {
            outDBs[i][j] = interpolatedDBs[i][j] + offset;
            offset += step;
        }
        isOutReady[i].store (true);
    }
}

template <std::size_t InputNum>
bool SpectrumCore<InputNum>::consumeOutput (std::size_t idx) noexcept
{
    if (idx >= InputNum || !isOutReady[idx].load())
        return false;
    consumerDBs[idx] = outDBs[idx];
    isOutReady[idx].store (false);
    return true;
}

template class SpectrumCore<2>;
template class SpectrumCore<3>;
} // namespace qvdsp::analyzer
