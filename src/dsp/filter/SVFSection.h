// One runtime second-order section in state-variable form (trapezoidal integrators), with a
// state pair per channel. Owned and run by IIRFilter on the audio thread; the state vectors are
// sized in prepare only.
#pragma once

#include <vector>

namespace qvdsp::filter
{
template <typename FloatType>
struct SVFSection
{
    // g: integrator gain; R2: damping; h: 1 / (1 + (R2 + g) g); cHP, cBP, cLP: output mix. The
    // initial section passes the signal unchanged (high-pass + low-pass mix of a flat response).
    FloatType g{ 1 }, R2{ 2 }, h{ FloatType (0.25) }, cHP{ 1 }, cBP{ 2 }, cLP{ 1 };
    std::vector<FloatType> s1, s2;

    FloatType step (FloatType x, FloatType& z1, FloatType& z2) const noexcept
    {
        const FloatType hp = (x - (R2 + g) * z1 - z2) * h;
        const FloatType bp = z1 + g * hp;
        z1 = g * hp + bp;
        const FloatType lp = z2 + g * bp;
        z2 = g * bp + lp;
        return cHP * hp + cBP * bp + cLP * lp;
    }
};
} // namespace qvdsp::filter
