// What the processor offers beyond the SSE2 baseline, read once at start-up: the kernels that have
// an AVX2 form pick it with these. Any thread; the answers never change.
#pragma once

namespace qvdsp::chore
{
/** True where the processor has AVX2. */
bool hasAVX2() noexcept;

/** True where the processor has AVX2 and fused multiply-add. */
bool hasAVX2AndFMA() noexcept;
} // namespace qvdsp::chore
