// Shared constants of the band filters: the filter types, the runtime structures and the section
// coefficient record that the designers write. Plain data, usable from any thread.
#pragma once

#include <array>
#include <cstddef>

namespace qvdsp::filter
{
/** The designs a filter can run. The first five share their values with the band's filter-type
    choice; the band pass serves the detection and solo filters, and the band shelf is how a peak
    above second order is designed. */
enum FilterType : int
{
    peak = 0,
    lowShelf = 1,
    highShelf = 2,
    lowPass = 3,
    highPass = 4,
    bandPass = 6,
    bandShelf = 8
};

/** How the designed sections run: transposed direct form II in series, state-variable sections
    in series, or as the contribution of a band in the parallel filter structure. */
enum StructureMode : int
{
    serialMode = 0,
    svfMode = 1,
    parallelMode = 2
};

inline constexpr size_t kMaxSections = 16;
inline constexpr size_t kMaxOrder = 16;

/** One designed second-order section, a0 + a1 z^-1 + a2 z^-2 over b0 + b1 z^-1 + b2 z^-2,
    not normalised. */
template <typename FloatType>
struct SectionCoeffs
{
    FloatType a0{ 1 }, a1{ 0 }, a2{ 0 }, b0{ 1 }, b1{ 0 }, b2{ 0 };
};

template <typename FloatType>
using SectionArray = std::array<SectionCoeffs<FloatType>, kMaxSections>;
} // namespace qvdsp::filter
