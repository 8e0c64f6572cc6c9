#include "dsp/filter/ShortChainCascade.h"

#include <algorithm>
#include <cstddef>

namespace qvdsp::filter
{
namespace
{
typedef double CascadePair __attribute__ ((vector_size (16)));

/** Sections whose states stay in registers through one pass over the block. */
constexpr int kCascadeGroup = 8;

// Per section and channel, with x' and y' its input and output one sample before and s2' the
// second state after that sample: y = ((b0 x + b1 x') + s2') - a1 y', then s2' = b2 x' - a2 y'.
// The first sample starts from the states (y = b0 x + s1), the last leaves them as the direct form
// would hold them. A section's x' is the output one sample before of the section in front of it.
template <size_t N>
void runCascadeGroup (ShortChainCascade::Section* s, double* left, double* right, int n) noexcept
{
    CascadePair b0[N], b1[N], b2[N], a1[N], a2[N], y1[N], s2Before[N];
    for (size_t k = 0; k < N; ++k)
    {
        b0[k] = CascadePair{ s[k].b0, s[k].b0 };
        b1[k] = CascadePair{ s[k].b1, s[k].b1 };
        b2[k] = CascadePair{ s[k].b2, s[k].b2 };
        a1[k] = CascadePair{ s[k].a1, s[k].a1 };
        a2[k] = CascadePair{ s[k].a2, s[k].a2 };
    }

    CascadePair x1 = CascadePair{ left[0], right[0] };
    {
        CascadePair v = x1;
        for (size_t k = 0; k < N; ++k)
        {
            const CascadePair y = b0[k] * v + CascadePair{ s[k].s1[0], s[k].s1[1] };
            s2Before[k] = CascadePair{ s[k].s2[0], s[k].s2[1] };
            y1[k] = y;
            v = y;
        }
        left[0] = v[0];
        right[0] = v[1];
    }

    for (int i = 1; i < n; ++i)
    {
        const CascadePair x = CascadePair{ left[i], right[i] };
        CascadePair v = x;
        CascadePair before = x1;
        for (size_t k = 0; k < N; ++k)
        {
            const CascadePair s2 = b2[k] * before - a2[k] * y1[k];
            const CascadePair y = ((b0[k] * v + b1[k] * before) + s2Before[k]) - a1[k] * y1[k];
            s2Before[k] = s2;
            before = y1[k];
            y1[k] = y;
            v = y;
        }
        x1 = x;
        left[i] = v[0];
        right[i] = v[1];
    }

    CascadePair before = x1;
    for (size_t k = 0; k < N; ++k)
    {
        const CascadePair s1 = (b1[k] * before + s2Before[k]) - a1[k] * y1[k];
        const CascadePair s2 = b2[k] * before - a2[k] * y1[k];
        before = y1[k];
        s[k].s1[0] = s1[0];
        s[k].s1[1] = s1[1];
        s[k].s2[0] = s2[0];
        s[k].s2[1] = s2[1];
    }
}
} // namespace

void ShortChainCascade::run (Section* sections, int count, double* left, double* right,
                             int n) noexcept
{
    if (n <= 0)
        return;
    while (count > 0)
    {
        const int group = std::min (count, kCascadeGroup);
        switch (group)
        {
            case 1:
                runCascadeGroup<1> (sections, left, right, n);
                break;
            case 2:
                runCascadeGroup<2> (sections, left, right, n);
                break;
            case 3:
                runCascadeGroup<3> (sections, left, right, n);
                break;
            case 4:
                runCascadeGroup<4> (sections, left, right, n);
                break;
            case 5:
                runCascadeGroup<5> (sections, left, right, n);
                break;
            case 6:
                runCascadeGroup<6> (sections, left, right, n);
                break;
            case 7:
                runCascadeGroup<7> (sections, left, right, n);
                break;
            default:
                runCascadeGroup<8> (sections, left, right, n);
                break;
        }
        sections += group;
        count -= group;
    }
}
} // namespace qvdsp::filter
