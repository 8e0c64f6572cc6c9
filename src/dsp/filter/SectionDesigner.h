// The designer that IIRFilter calls once per sample while a ramp runs. It produces exactly the
// coefficients of designSections (bit for bit) but keeps the stages whose inputs did not move since
// the last call: the Q distribution while only frequency or gain move, the matching frequencies
// while only gain or Q move, the gain terms while only frequency or Q move, and everything when
// a ramp leaves the design's inputs unchanged (a gain ramp on a low pass, say). Audio thread only;
// no allocation.
#pragma once

#include "dsp/filter/FilterDesign.h"

#include <cstdint>
#include <cstring>

namespace qvdsp::filter
{
template <typename T>
class SectionDesigner
{
public:
    /** Forgets every stage: the next design starts from scratch. */
    void invalidate() noexcept { kind = none; }

    /** Designs into out, which must be the array given at the previous call and unchanged since.
        Returns the section count; changed is false when out was left as it was. */
    size_t compute (int type, size_t order, T w0, T G, T Q, bool parallelForm, SectionArray<T>& out,
                    bool& changed) noexcept
    {
        using namespace design;
        const size_t n = std::clamp<size_t> (order & ~size_t (1), 2, kMaxOrder);
        w0 = std::min (w0, kHighestW0<T>);
        Kind k = none;
        size_t kn = n;
        if (parallelForm && (type == peak || type == bandShelf))
        {
            k = bandPassKind;
            kn = std::min<size_t> (n, 4);
        }
        else if (parallelForm && type == lowShelf)
        {
            k = lowPassKind;
            kn = 2;
        }
        else if (parallelForm && type == highShelf)
        {
            k = highPassKind;
            kn = 2;
        }
        else
        {
            switch (type)
            {
                case peak:
                    k = n == 2 ? peakKind : bandShelfKind;
                    break;
                case bandShelf:
                    k = bandShelfKind;
                    break;
                case lowShelf:
                    k = lowShelfKind;
                    break;
                case highShelf:
                    k = highShelfKind;
                    break;
                case lowPass:
                    k = lowPassKind;
                    break;
                case highPass:
                    k = highPassKind;
                    break;
                case bandPass:
                    k = bandPassKind;
                    break;
                default:
                    k = none;
                    break;
            }
        }

        const bool usesGain =
            k == peakKind || k == bandShelfKind || k == lowShelfKind || k == highShelfKind;
        if (k == kind && kn == kindOrder && bits (w0) == bits (lastW0) && bits (Q) == bits (lastQ)
            && (!usesGain || bits (G) == bits (lastG)))
        {
            changed = false;
            return count;
        }
        changed = true;

        bool newW = bits (w0) != bits (lastW0);
        bool newQ = bits (Q) != bits (lastQ);
        bool newG = bits (G) != bits (lastG);
        if (k != kind || kn != kindOrder)
        {
            kind = k;
            kindOrder = kn;
            newW = newQ = newG = true;
            gainForm = -1;
            if (k == bandShelfKind)
            {
                const T bw = T (1) / std::sqrt (T (2));
                butterworth = makeQSpread (kn, std::sqrt (T (2)) * bw, bw);
            }
        }
        lastW0 = w0;
        lastQ = Q;
        lastG = G;

        switch (k)
        {
            case peakKind:
                if (newW)
                    phW = phiAt (w0);
                out[0] = peakSection (w0, phW, G, Q);
                count = 1;
                break;

            case bandShelfKind:
                if (newQ)
                    edgeRatio = bandEdgeRatio (Q);
                if (newW || newQ)
                    bandFreq = makeBandShelfFreq (w0, edgeRatio);
                if (newG || gainForm != bandFreq.form)
                {
                    // Only the gain terms of the cascades in use; a band that moves across a
                    // design limit derives the ones its new form needs.
                    if (bandFreq.form == BandShelfFreq<T>::twoShelves)
                        lowCut = makeLowShelfGain (kn, T (1) / G);
                    if (bandFreq.form == BandShelfFreq<T>::twoShelves
                        || bandFreq.form == BandShelfFreq<T>::lowShelfOnly)
                        lowBoost = makeLowShelfGain (kn, G);
                    if (bandFreq.form == BandShelfFreq<T>::highShelfOnly)
                        highBoost = makeHighShelfGain (kn, G);
                    gainForm = bandFreq.form;
                }
                count = design::bandShelfCascade (out.data(), bandFreq, butterworth, lowCut,
                                                  lowBoost, highBoost, G);
                break;

            case lowShelfKind:
            case highShelfKind:
                if (newQ)
                {
                    const T qs = shelfQ (Q);
                    spread = makeQSpread (kn, std::sqrt (T (2)) * qs, qs);
                }
                if (newW)
                    tiltFreq = makeTiltFreq (w0);
                if (newG)
                    shelfGain =
                        k == lowShelfKind ? makeLowShelfGain (kn, G) : makeHighShelfGain (kn, G);
                count =
                    shelfCascade (out.data(), spread, tiltFreq, shelfGain.tilt, shelfGain.scale);
                break;

            case lowPassKind:
                if (newQ)
                    spread = makeQSpread (kn, std::sqrt (T (2)) * Q, Q);
                if (newW)
                    lowPassFreq = makeLowPassFreq (w0);
                for (size_t i = 0; i < spread.count; ++i)
                    out[i] = design::lowPassSection (lowPassFreq, spread.q[i]);
                count = spread.count;
                break;

            case highPassKind:
                if (newQ)
                    spread = makeQSpread (kn, std::sqrt (T (2)) * Q, Q);
                if (newW)
                    phW = phiAt (w0);
                for (size_t i = 0; i < spread.count; ++i)
                    out[i] = design::highPassSection (w0, phW, spread.q[i]);
                count = spread.count;
                break;

            case bandPassKind:
            {
                if (newQ)
                    edgeRatio = bandEdgeRatio (Q);
                if (newW)
                    phW = phiAt (w0);
                const auto s =
                    design::bandPassSection (w0, phW, bandPassCascadeQ (kn, w0, edgeRatio));
                count = kn / 2;
                for (size_t i = 0; i < count; ++i)
                    out[i] = s;
                break;
            }

            case none:
            default:
                count = 0;
                break;
        }
        return count;
    }

private:
    enum Kind
    {
        none,
        peakKind,
        bandShelfKind,
        lowShelfKind,
        highShelfKind,
        lowPassKind,
        highPassKind,
        bandPassKind
    };

    static std::uint64_t bits (T x) noexcept
    {
        static_assert (sizeof (T) <= sizeof (std::uint64_t));
        std::uint64_t b = 0;
        std::memcpy (&b, &x, sizeof (T));
        return b;
    }

    Kind kind = none;
    size_t kindOrder = 0;
    size_t count = 0;
    T lastW0{ -1 }, lastQ{ -1 }, lastG{ -1 };

    design::Phi<T> phW{};
    design::QSpread<T> spread{}, butterworth{};
    design::TiltFreq<T> tiltFreq{};
    design::ShelfGain<T> shelfGain{}, lowCut{}, lowBoost{}, highBoost{};
    design::LowPassFreq<T> lowPassFreq{};
    design::BandShelfFreq<T> bandFreq{};
    T edgeRatio{ 1 };
    int gainForm = -1;
};
} // namespace qvdsp::filter
