#include "dsp/StaticChain.h"

#include "dsp/chore/CpuFeatures.h"

#include <emmintrin.h>

#include <algorithm>

namespace qvdsp
{
namespace
{
using ChainSection = StaticChain::Section;
constexpr int kChainPiece = StaticChain::kPiece;
/** Sections whose states stay in registers through one pass over a piece. */
constexpr size_t kChainGroup = 8;

// The transposed direct form II step of TDFSection, both channels at once:
// y = b0 x + s1; s1 = b1 x - a1 y + s2; s2 = b2 x - a2 y.
template <size_t N>
void runChainGroup (const ChainSection* c, __m128d* s1, __m128d* s2, __m128d* x, int n) noexcept
{
    __m128d z1[N], z2[N];
    for (size_t k = 0; k < N; ++k)
    {
        z1[k] = s1[k];
        z2[k] = s2[k];
    }
    for (int i = 0; i < n; ++i)
    {
        __m128d v = x[i];
        for (size_t k = 0; k < N; ++k)
        {
            const __m128d y = _mm_add_pd (_mm_mul_pd (c[k].b0, v), z1[k]);
            z1[k] =
                _mm_add_pd (_mm_sub_pd (_mm_mul_pd (c[k].b1, v), _mm_mul_pd (c[k].a1, y)), z2[k]);
            z2[k] = _mm_sub_pd (_mm_mul_pd (c[k].b2, v), _mm_mul_pd (c[k].a2, y));
            v = y;
        }
        x[i] = v;
    }
    for (size_t k = 0; k < N; ++k)
    {
        s1[k] = z1[k];
        s2[k] = z2[k];
    }
}

// A single section gains nothing from sharing a register: the two channels run side by side in
// scalar code, which saves interleaving them.
void runChainOneSection (const ChainSection& c, __m128d& s1, __m128d& s2, double* left,
                         double* right, int n) noexcept
{
    const double b0 = _mm_cvtsd_f64 (c.b0), b1 = _mm_cvtsd_f64 (c.b1), b2 = _mm_cvtsd_f64 (c.b2),
                 a1 = _mm_cvtsd_f64 (c.a1), a2 = _mm_cvtsd_f64 (c.a2);
    alignas (16) double z[4];
    _mm_store_pd (z, s1);
    _mm_store_pd (z + 2, s2);
    double l1 = z[0], r1 = z[1], l2 = z[2], r2 = z[3];
    for (int i = 0; i < n; ++i)
    {
        const double vl = left[i], vr = right[i];
        const double yl = b0 * vl + l1;
        const double yr = b0 * vr + r1;
        l1 = b1 * vl - a1 * yl + l2;
        r1 = b1 * vr - a1 * yr + r2;
        l2 = b2 * vl - a2 * yl;
        r2 = b2 * vr - a2 * yr;
        left[i] = yl;
        right[i] = yr;
    }
    s1 = _mm_set_pd (r1, l1);
    s2 = _mm_set_pd (r2, l2);
}

void runChainSections (const ChainSection* c, __m128d* s1, __m128d* s2, size_t count, __m128d* x,
                       int n) noexcept
{
    while (count > 0)
    {
        const size_t group = std::min (count, kChainGroup);
        switch (group)
        {
            case 1:
                runChainGroup<1> (c, s1, s2, x, n);
                break;
            case 2:
                runChainGroup<2> (c, s1, s2, x, n);
                break;
            case 3:
                runChainGroup<3> (c, s1, s2, x, n);
                break;
            case 4:
                runChainGroup<4> (c, s1, s2, x, n);
                break;
            case 5:
                runChainGroup<5> (c, s1, s2, x, n);
                break;
            case 6:
                runChainGroup<6> (c, s1, s2, x, n);
                break;
            case 7:
                runChainGroup<7> (c, s1, s2, x, n);
                break;
            default:
                runChainGroup<8> (c, s1, s2, x, n);
                break;
        }
        c += group;
        s1 += group;
        s2 += group;
        count -= group;
    }
}
} // namespace

StaticChain::StaticChain() noexcept
    : canStepFour (chore::hasAVX2AndFMA())
{
}

LoneSectionSteps LoneSectionSteps::of (double b0, double b1, double b2, double a1,
                                       double a2) noexcept
{
    // The states s = (s1, s2) move as s' = A s + B x with A = [-a1 1; -a2 0] and
    // B = (b1 - a1 b0, b2 - a2 b0); each output is y = s1 + b0 x.
    auto times = [&] (const double (&v)[2]) -> std::array<double, 2> {
        return { -a1 * v[0] + v[1], -a2 * v[0] };
    };
    LoneSectionSteps k{};
    k.b0 = b0;
    k.b1 = b1;
    k.b2 = b2;
    k.a1 = a1;
    k.a2 = a2;

    // Output j reads the first row of A^j: (r0, r1) -> (-a1 r0 - a2 r1, r0).
    double row[2]{ 1.0, 0.0 };
    double impulse[4]{ b0, 0.0, 0.0, 0.0 };
    const double input[2]{ b1 - a1 * b0, b2 - a2 * b0 };
    for (int j = 0; j < 4; ++j)
    {
        k.fromS1[j] = row[0];
        k.fromS2[j] = row[1];
        if (j < 3)
            impulse[j + 1] = row[0] * input[0] + row[1] * input[1];
        const double next[2]{ -a1 * row[0] - a2 * row[1], row[0] };
        row[0] = next[0];
        row[1] = next[1];
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            k.taps[i][j] = j >= i ? impulse[j - i] : 0.0;

    // The states after four samples: A^4 s, and A^(3 - i) B for input i.
    double column1[2]{ 1.0, 0.0 }, column2[2]{ 0.0, 1.0 }, fed[2]{ input[0], input[1] };
    for (int i = 3; i >= 0; --i)
    {
        k.toS1[i] = fed[0];
        k.toS2[i] = fed[1];
        const auto a = times (fed);
        fed[0] = a[0];
        fed[1] = a[1];
    }
    for (int step = 0; step < 4; ++step)
    {
        const auto c1 = times (column1), c2 = times (column2);
        column1[0] = c1[0];
        column1[1] = c1[1];
        column2[0] = c2[0];
        column2[1] = c2[1];
    }
    k.next[0] = column1[0];
    k.next[1] = column2[0];
    k.next[2] = column1[1];
    k.next[3] = column2[1];
    return k;
}

bool StaticChain::canRun (const Filter& f) noexcept
{
    return f.structure == filter::serialMode && !f.isParallelForm && !f.isDeferredInParallel
           && !f.isRamping() && !f.hasDesignPending() && f.numSections <= filter::kMaxSections
           && f.numChannels.load() >= 2 && f.sections[0].s1.size() >= 2;
}

void StaticChain::add (Filter& f) noexcept
{
    if (numFilters < kMaxFilters)
        filters[numFilters++] = &f;
}

void StaticChain::run (double* left, double* right, int n, int grid) noexcept
{
    grid = std::max (1, grid);
    if (numFilters == 1 && filters[0]->numSections == 1 && canStepFour && stepsLoneSections)
    {
        // A lone section steps four samples at a time on its own states, in place.
        auto* band = filters[0];
        auto& s = band->sections[0];
        const auto& steps = loneStepsOf (s);
        double states[4]{ s.s1[0], s.s1[1], s.s2[0], s.s2[1] };
        detail::runFourStepsAVX2 (steps, states, left, right, n, grid);
        s.s1[0] = states[0];
        s.s1[1] = states[1];
        s.s2[0] = states[2];
        s.s2[1] = states[3];
        if (!band->statesAreFinite())
            band->clearAllStates();
        numFilters = 0;
        return;
    }

    size_t count = 0;
    for (size_t f = 0; f < numFilters; ++f)
    {
        const auto* band = filters[f];
        for (size_t k = 0; k < band->numSections; ++k, ++count)
        {
            const auto& s = band->sections[k];
            coeffs[count] = { _mm_set1_pd (s.b0), _mm_set1_pd (s.b1), _mm_set1_pd (s.b2),
                              _mm_set1_pd (s.a1), _mm_set1_pd (s.a2) };
            s1[count] = _mm_set_pd (s.s1[1], s.s1[0]);
            s2[count] = _mm_set_pd (s.s2[1], s.s2[0]);
        }
    }

    const bool loneFour = count == 1 && canStepFour && stepsLoneSections;
    const FourSteps* steps = loneFour ? &loneStepsOf (filters[0]->sections[0]) : nullptr;
    for (int start = 0; start < n; start += grid)
    {
        const int end = std::min (n, start + grid);
        if (loneFour)
        {
            alignas (16) double states[4];
            _mm_store_pd (states, s1[0]);
            _mm_store_pd (states + 2, s2[0]);
            detail::runFourStepsAVX2 (*steps, states, left + start, right + start, end - start);
            s1[0] = _mm_load_pd (states);
            s2[0] = _mm_load_pd (states + 2);
        }
        else if (count == 1)
            runChainOneSection (coeffs[0], s1[0], s2[0], left + start, right + start, end - start);
        else if (count > 1)
            for (int offset = start; offset < end; offset += kChainPiece)
            {
                const int length = std::min (kChainPiece, end - offset);
                for (int i = 0; i < length; ++i)
                    piece[i] = _mm_set_pd (right[offset + i], left[offset + i]);
                runChainSections (coeffs, s1, s2, count, piece, length);
                for (int i = 0; i < length; ++i)
                {
                    _mm_storel_pd (left + offset + i, piece[i]);
                    _mm_storeh_pd (right + offset + i, piece[i]);
                }
            }
        if (end < n)
            clearNonFiniteStates (count);
    }

    count = 0;
    for (size_t f = 0; f < numFilters; ++f)
    {
        auto* band = filters[f];
        alignas (16) double lanes[4];
        for (size_t k = 0; k < band->numSections; ++k, ++count)
        {
            auto& s = band->sections[k];
            _mm_store_pd (lanes, s1[count]);
            _mm_store_pd (lanes + 2, s2[count]);
            s.s1[0] = lanes[0];
            s.s1[1] = lanes[1];
            s.s2[0] = lanes[2];
            s.s2[1] = lanes[3];
        }
        // As the filter does after its own blocks: a NaN or infinity that reached the states is
        // dropped, so that the band plays again from the next block on.
        if (!band->statesAreFinite())
            band->clearAllStates();
    }
    numFilters = 0;
}

void StaticChain::clearNonFiniteStates (size_t count) noexcept
{
    // As statesAreFinite: one test after the sum, then a test per filter only where it fails.
    const __m128d zero = _mm_setzero_pd();
    __m128d sum = zero;
    for (size_t k = 0; k < count; ++k)
        sum = _mm_add_pd (sum, _mm_add_pd (_mm_mul_pd (s1[k], zero), _mm_mul_pd (s2[k], zero)));
    if (_mm_movemask_pd (_mm_cmpeq_pd (sum, zero)) == 3)
        return;
    size_t first = 0;
    for (size_t f = 0; f < numFilters; ++f)
    {
        const size_t sections = filters[f]->numSections;
        __m128d own = zero;
        for (size_t k = first; k < first + sections; ++k)
            own = _mm_add_pd (own, _mm_add_pd (_mm_mul_pd (s1[k], zero), _mm_mul_pd (s2[k], zero)));
        if (_mm_movemask_pd (_mm_cmpeq_pd (own, zero)) != 3)
            for (size_t k = first; k < first + sections; ++k)
                s1[k] = s2[k] = zero;
        first += sections;
    }
}
} // namespace qvdsp
