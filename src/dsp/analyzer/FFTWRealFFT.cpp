#include "dsp/analyzer/FFTWRealFFT.h"

#include <fftw3.h>

#include <algorithm>

namespace qvdsp::analyzer
{
std::mutex& getFFTWPlannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

FFTWRealFFT::~FFTWRealFFT()
{
    destroyPlan();
}

void FFTWRealFFT::destroyPlan() noexcept
{
    if (plan != nullptr)
    {
        const std::lock_guard<std::mutex> guard (getFFTWPlannerMutex());
        fftwf_destroy_plan (plan);
        plan = nullptr;
    }
}

void FFTWRealFFT::setOrder (std::size_t order)
{
    const auto newSize = std::size_t (1) << order;
    if (newSize == size && plan != nullptr)
        return;

    destroyPlan();
    size = newSize;
    scratch.assign (size + 2, 0.0f);

    const std::lock_guard<std::mutex> guard (getFFTWPlannerMutex());
    // FFTW_ESTIMATE plans without touching the arrays and without timing trial runs.
    plan = fftwf_plan_dft_r2c_1d (static_cast<int> (size), scratch.data(),
                                  reinterpret_cast<fftwf_complex*> (scratch.data()), FFTW_ESTIMATE);
}

void FFTWRealFFT::forward (float* buffer) noexcept
{
    if (plan == nullptr)
    {
        std::fill (buffer, buffer + size + 2, 0.0f);
        return;
    }

    // A plan may run on other arrays only if they share its alignment (and, here, stay in place).
    if (fftwf_alignment_of (buffer) == fftwf_alignment_of (scratch.data()))
    {
        fftwf_execute_dft_r2c (plan, buffer, reinterpret_cast<fftwf_complex*> (buffer));
        return;
    }

    std::copy (buffer, buffer + size, scratch.begin());
    fftwf_execute (plan);
    std::copy (scratch.begin(), scratch.end(), buffer);
}
} // namespace qvdsp::analyzer
