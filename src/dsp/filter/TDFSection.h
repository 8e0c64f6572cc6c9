// One runtime second-order section in transposed direct form II, with a state pair per channel.
// Owned and run by IIRFilter on the audio thread; the state vectors are sized in prepare only.
#pragma once

#include <vector>

namespace qvdsp::filter
{
template <typename FloatType>
struct TDFSection
{
    // Normalised coefficients: b0, b1, b2, a1, a2 divided by a0. The initial section passes the
    // signal unchanged.
    FloatType b0{ 1 }, b1{ 0 }, b2{ 0 }, a1{ 0 }, a2{ 0 };
    std::vector<FloatType> s1, s2;

    FloatType step (FloatType x, FloatType& z1, FloatType& z2) const noexcept
    {
        const FloatType y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};
} // namespace qvdsp::filter
