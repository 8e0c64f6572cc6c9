// A modified Akima (makima) cubic Hermite interpolator over nodes that it does not own. Used by the
// spectrum analysis core on its worker thread only; prepare() and eval() never allocate.
#pragma once

#include <cstddef>
#include <vector>

namespace qvdsp::analyzer
{
class MakimaSpline
{
public:
    /** Keeps the node pointers (num nodes, xs strictly ascending, num >= 4) and sizes its tangent
        and slope buffers. The nodes' values may change between prepare() calls; their count
        may not. */
    MakimaSpline (const float* xs, const float* ys, std::size_t num);

    /** Recomputes the slopes and the tangents from the current node values. Where the four
        slopes around a node are all zero the makima weights sum to zero; the tangent there is
        0, so flat stretches (digital silence, a freshly reset spectrum) stay flat and finite. */
    void prepare();

    /** Evaluates the spline at queryNum ascending points. Points at or left of the first node
        take its value, points at or right of the last node take the last node's value. Between
        two nodes the curve stays within their values (it never overshoots a peak node). */
    void eval (const float* queryXs, float* out, std::size_t queryNum) const;

private:
    const float* xs;
    const float* ys;
    std::size_t num;
    std::vector<float> tangents;
    std::vector<float> slopes;
    float startTangent = 0.0f;
    float endTangent = 0.0f;
};
} // namespace qvdsp::analyzer
