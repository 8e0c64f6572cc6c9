// The frequency grid every response curve is evaluated on, and the display's two axes: frequency
// to a horizontal proportion, dB to a vertical position. Constant data and pure functions; any
// thread.
#pragma once

#include <array>
#include <cstddef>

/** The floor of the spectrum display in dB, per "minimum_fft_db" choice. */
inline constexpr std::array<float, 4> kMinimumFFTDBValues{ -60.0f, -72.0f, -96.0f, -120.0f };

/** Number of points of the frequency grid. */
inline constexpr size_t kGridSize = 800;

/** The reference rate of the grid's angular frequencies and of every displayed response. */
inline constexpr double kDisplaySampleRate = 48000.0;

/** ln (22000 / 10): the width of the display's frequency axis in natural-log units. */
inline constexpr double kLogFrequencySpan = 7.696212639346407;

/** The grid: 800 frequencies spaced evenly on a log scale from 10 Hz to 22 kHz, as angular
    frequencies in radians per sample at kDisplaySampleRate. Point i lies at x = i / 799. */
extern const std::array<double, kGridSize> kWs;

/** Where a frequency lies across the display, 0 at 10 Hz and 1 at 22 kHz. */
double frequencyToX (double freqHz) noexcept;

/** The vertical position of a level of valueDB in a curve area (top, height) whose edges are at
    +maxDB and -maxDB; 0 dB is the vertical centre. */
inline double dbToY (double valueDB, double top, double height, double maxDB) noexcept
{
    return top + height * 0.5 - (valueDB / maxDB) * height * 0.5;
}

/** The horizontal position of grid point i in an area (left, width). */
inline double gridPointX (size_t i, double left, double width) noexcept
{
    return left + width * double (i) / double (kGridSize - 1);
}
