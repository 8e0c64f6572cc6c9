// A forward single-precision real-to-complex FFT of a power-of-two size on FFTW, executed in place.
// setOrder() and the destructor plan and free under the process-wide FFTW planner lock and belong
// off the audio thread; forward() may run on any one thread at a time and never allocates.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

struct fftwf_plan_s;

namespace qvdsp::analyzer
{
/** FFTW's planner (plan creation and destruction) is not thread-safe, and several plug-in
    instances share one process: every piece of code that makes or destroys an FFTW plan holds
    this one mutex while it does. Executing a finished plan needs no lock. */
std::mutex& getFFTWPlannerMutex();

/** Allocator for buffers handed to FFTW: 64-byte alignment satisfies every SIMD path FFTW may
    have chosen at planning time, so any two such buffers have the same FFTW alignment. */
template <typename T>
struct FFTWAlignedAllocator
{
    using value_type = T;
    static constexpr std::align_val_t kAlignment{ 64 };

    FFTWAlignedAllocator() = default;
    template <typename U>
    FFTWAlignedAllocator (const FFTWAlignedAllocator<U>&) noexcept
    {
    }

    T* allocate (std::size_t n)
    {
        return static_cast<T*> (::operator new (n * sizeof (T), kAlignment));
    }
    void deallocate (T* p, std::size_t) noexcept { ::operator delete (p, kAlignment); }

    template <typename U>
    bool operator== (const FFTWAlignedAllocator<U>&) const noexcept
    {
        return true;
    }
};

using FFTWFloatVector = std::vector<float, FFTWAlignedAllocator<float>>;

class FFTWRealFFT
{
public:
    FFTWRealFFT() = default;
    ~FFTWRealFFT();

    FFTWRealFFT (const FFTWRealFFT&) = delete;
    FFTWRealFFT& operator= (const FFTWRealFFT&) = delete;

    /** Makes a plan for 2^order points (FFTW_ESTIMATE), replacing the old one. Allocates. */
    void setOrder (std::size_t order);

    /** Exchanges plans, sizes and arrays with other (no planning, no allocation). */
    void swap (FFTWRealFFT& other) noexcept
    {
        std::swap (size, other.size);
        std::swap (plan, other.plan);
        scratch.swap (other.scratch);
    }

    /** The transform length; 0 before the first setOrder(). */
    std::size_t getSize() const noexcept { return size; }

    /** Transforms the first getSize() floats of buffer in place. The buffer holds at least
        getSize() + 2 floats; afterwards it holds getSize() / 2 + 1 interleaved complex values
        (real part at 2k, imaginary part at 2k + 1), not normalised. A buffer from an
        FFTWFloatVector runs without a copy. */
    void forward (float* buffer) noexcept;

private:
    void destroyPlan() noexcept;

    std::size_t size = 0;
    fftwf_plan_s* plan = nullptr;
    FFTWFloatVector scratch; // the array the plan was made on: size + 2 floats, in place
};
} // namespace qvdsp::analyzer
