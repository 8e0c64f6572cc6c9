// Analog prototypes of the band filters as the display draws them: a filter type, order,
// frequency, gain and Q become up to 16 analog sections of at most second order. Pure functions
// without state; any thread.
//
// Types 0 to 4 are the band types (peak, low shelf, high shelf, low pass, high pass); the display
// also knows 5 notch, 6 band pass, 7 tilt and 8 band shelf. Cascades spread their section Qs the
// way the engine's designs do, so that a drawn curve is the prototype of what the band does.
#pragma once

#include <array>
#include <cstddef>

/** One analog section H(s) = (b0 s^2 + b1 s + b2) / (a0 s^2 + a1 s + a2). A first-order section
    has a2 = b2 = 0. */
struct IdealSection
{
    double a0 = 1.0, a1 = 0.0, a2 = 0.0, b0 = 1.0, b1 = 0.0, b2 = 0.0;

    /** |H(jw)| at angular frequency w. */
    double magnitudeAt (double w) const noexcept;
};

inline constexpr size_t kMaxIdealSections = 16;
using IdealSectionArray = std::array<IdealSection, kMaxIdealSections>;

/** Display filter types beyond the five band types. */
enum IdealFilterType
{
    idealPeak = 0,
    idealLowShelf = 1,
    idealHighShelf = 2,
    idealLowPass = 3,
    idealHighPass = 4,
    idealNotch = 5,
    idealBandPass = 6,
    idealTilt = 7,
    idealBandShelf = 8
};

/** Designs a filter into sections[0 ... count - 1] and returns count (0 ... 16); writes nothing
    else. Orders a type cannot use and unknown types give 0 sections, a flat 0 dB response. */
size_t designIdealSections (int filterType, size_t order, double freq, double sampleRate,
                            double gainDB, double q, IdealSectionArray& sections) noexcept;

/** A low shelf of the given order at angular frequency w with linear gain G below it, written
    from section firstSection on; returns the number of sections written. */
size_t designLowShelf (size_t order, size_t firstSection, double w, double linearGain,
                       double shelfQ, IdealSectionArray& sections) noexcept;

/** A high shelf: 1 below w, linear gain G above it; returns the number of sections written. */
size_t designHighShelf (size_t order, double w, double linearGain, double shelfQ,
                        IdealSectionArray& sections) noexcept;

/** A flat-topped band of linear gain G between w / R and w R (R from the octave bandwidth that q
    denotes), made of two low shelves; returns the number of sections written. */
size_t designBandShelf (size_t order, double w, double linearGain, double q,
                        IdealSectionArray& sections) noexcept;

/** Q of section k of a cascade of order/2 sections for a slope Q qs: the Butterworth section Qs
    for qs = 1, spread symmetrically around the middle section otherwise. */
double idealSectionQ (size_t order, size_t k, double qs) noexcept;
