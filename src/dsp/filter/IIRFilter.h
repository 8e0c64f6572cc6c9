// The engine's runtime band filter: turns type, order, frequency, gain and Q into a cascade of up
// to 16 matched second-order sections, glides frequency, gain and Q towards new values, and runs
// the sections in place over double-precision blocks in the serial, state-variable or parallel
// structure.
//
// Threads: the parameter fields (freq, gain, q, order, pendingFilterType, pendingStructure) and
// the request flags (toUpdateCoeffs, toReset, toUpdatePara) may be written from any thread, value
// first and flag after, each by exchange (the set... helpers do exactly that). Everything else,
// prepare excepted, belongs to the audio thread. prepare allocates and must not overlap
// processing; nothing else allocates, locks or waits.
#pragma once

#include "dsp/chore/TakeFlag.h"
#include "dsp/filter/DetectionEnergies.h"
#include "dsp/filter/FilterDesign.h"
#include "dsp/filter/FilterTypes.h"
#include "dsp/filter/PeakDesigns.h"
#include "dsp/filter/PeakGlide.h"
#include "dsp/filter/SVFSection.h"
#include "dsp/filter/SectionDesigner.h"
#include "dsp/filter/TDFSection.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <type_traits>

namespace qvdsp::filter
{
/** Two doubles in one register: the two channels of a stereo block, which share the sections. */
typedef double DoublePair __attribute__ ((vector_size (16)));

template <typename FloatType>
class IIRFilter
{
public:
    /** Starts with the initial settings (peak, order 2, 1 kHz, 0 dB, Q 0.707, serial) prepared for
        48 kHz, blocks of 512 and two channels. */
    IIRFilter() { prepare (spec); }

    //==============================================================================================
    // Writers on any thread.

    void setFreq (FloatType freqHz) noexcept
    {
        freq.exchange (freqHz);
        toUpdatePara.exchange (true);
    }

    void setGain (FloatType gainDB) noexcept
    {
        gain.exchange (gainDB);
        toUpdatePara.exchange (true);
    }

    void setQ (FloatType newQ) noexcept
    {
        q.exchange (newQ);
        toUpdatePara.exchange (true);
    }

    void setOrder (size_t newOrder) noexcept
    {
        order.exchange (newOrder);
        toReset.exchange (true);
        toUpdateCoeffs.exchange (true);
    }

    void setFilterType (int newType) noexcept
    {
        toReset.exchange (true);
        pendingFilterType.exchange (newType);
        toUpdateCoeffs.exchange (true);
    }

    /** Structure (StructureMode) to adopt at the next block. */
    void setStructure (int newStructure) noexcept { pendingStructure.exchange (newStructure); }

    //==============================================================================================
    // Audio thread (prepare: the preparing thread, while no block runs).

    /** Sizes the states and the own buffer, sets the ramp rates for the sample rate, and asks the
        next block to start from silent states with freshly designed sections. */
    void prepare (const juce::dsp::ProcessSpec& newSpec)
    {
        spec = newSpec;
        numChannels.exchange (static_cast<int> (spec.numChannels));
        for (auto& s : sections)
        {
            s.s1.assign (spec.numChannels, FloatType (0));
            s.s2.assign (spec.numChannels, FloatType (0));
        }
        for (auto& s : svfSections)
        {
            s.s1.assign (spec.numChannels, FloatType (0));
            s.s2.assign (spec.numChannels, FloatType (0));
        }
        toReset.exchange (true);
        toUpdateCoeffs.exchange (true);
        ownBuffer.setSize (static_cast<int> (spec.numChannels),
                           static_cast<int> (spec.maximumBlockSize));
        const auto fs = static_cast<FloatType> (spec.sampleRate);
        freqUpMultiplier = std::pow (FloatType (2), FloatType (1) / (FloatType (0.1) * fs));
        freqDownMultiplier = FloatType (1) / freqUpMultiplier;
        // At least one sample, so that a rate below 1 kHz cannot divide a ramp by zero.
        rampLength = std::max (1, static_cast<int> (FloatType (0.001) * fs));
        qRampLength = rampLength;
        designer.invalidate();
        glideFreq = glideQ = FloatType (-1);
    }

    /** Once per block, before process: adopts a new structure or type, copies the block for the
        parallel form, clears states, redesigns and starts the ramps as requested. */
    void updateForBlock (const juce::AudioBuffer<FloatType>& block) noexcept
    {
        const int newStructure = pendingStructure.load();
        const int newType = pendingFilterType.load();
        if (newStructure != structure || newType != filterType)
        {
            structure = newStructure;
            filterType = newType;
            const bool shapesGain = filterType == peak || filterType == lowShelf
                                    || filterType == highShelf || filterType == bandShelf;
            isParallelForm = shapesGain && structure == parallelMode;
            isDeferredInParallel = !shapesGain && structure == parallelMode;
            toReset.exchange (true);
            // The new structure needs its own sections even where the design is unchanged.
            designer.invalidate();
            updateCoeffs();
        }

        if (isParallelForm)
            ownBuffer.makeCopyOf (block, true);

        if (chore::takeFlag (toReset) && numSections > 0)
            clearStates (0, numSections);

        if (chore::takeFlag (toUpdateCoeffs))
            updateCoeffs();

        if (chore::takeFlag (toUpdatePara))
        {
            targetFreq = freq.load();
            if (std::abs (currentFreq - targetFreq) < FloatType (1e-10))
                freqRamping = 0;
            else
            {
                freqRising = targetFreq > currentFreq;
                freqRamping = 1;
            }

            targetGain = gain.load();
            if (std::abs (currentGain - targetGain) < FloatType (1e-10))
                gainRampCount = 0;
            else
            {
                gainStep = (targetGain - currentGain) / static_cast<FloatType> (rampLength);
                gainRampCount = rampLength;
            }

            targetQ = q.load();
            if (std::abs (currentQ - targetQ) < FloatType (1e-10))
                qRampCount = 0;
            else
            {
                qMultiplier =
                    std::exp (std::log (targetQ / currentQ) / static_cast<FloatType> (qRampLength));
                qRampCount = qRampLength;
            }
        }
    }

    /** One ramp step, then the sections for the current frequency, gain and Q. */
    void updateCoeffs() noexcept
    {
        advanceRamps();
        designCurrent();
    }

private:
    void advanceRamps() noexcept
    {
        if (freqRamping != 0)
        {
            currentFreq *= freqRising ? freqUpMultiplier : freqDownMultiplier;
            if (freqRising ? currentFreq > targetFreq : currentFreq < targetFreq)
            {
                currentFreq = targetFreq;
                freqRamping = 0;
            }
        }
        if (gainRampCount != 0)
        {
            // The last step lands on the target itself, free of the sum's rounding.
            currentGain = --gainRampCount == 0 ? targetGain : currentGain + gainStep;
        }
        if (qRampCount != 0)
            currentQ = --qRampCount == 0 ? targetQ : currentQ * qMultiplier;
    }

    /** The sections for the current frequency, gain and Q, converted for the structure. */
    void designCurrent() noexcept
    {
        isDesignPending = false;
        const auto fs = static_cast<FloatType> (spec.sampleRate);
        const FloatType w0 = FloatType (2) * design::kPi<FloatType> * currentFreq / fs;
        if constexpr (std::is_same_v<FloatType, double>)
        {
            if (designsPeakFast && isPlainPeak())
            {
                const auto job = peakJob();
                PeakDesigns::Section section;
                PeakDesigns::design (&job, 1, &section);
                adoptPeak (section);
                return;
            }
        }
        const FloatType G = std::pow (FloatType (10), currentGain / FloatType (20));

        bool changed = true;
        const size_t count = designer.compute (filterType, order.load(), w0, G, currentQ,
                                               isParallelForm, coeffs, changed);
        if (isParallelForm)
            parallelMultiplier =
                currentGain > FloatType (-100) ? G - FloatType (1) : FloatType (-1);
        if (!changed)
            return;

        // A section that comes into use without a reset (a band shelf whose edge crosses the
        // design limits while it glides) starts from silence, not from states it kept from
        // whenever it last ran.
        if (count > numSections)
            clearStates (numSections, count);
        numSections = count;

        if (structure == svfMode)
        {
            for (size_t k = 0; k < count; ++k)
                toSVF (coeffs[k], svfSections[k]);
        }
        else
        {
            for (size_t k = 0; k < count; ++k)
                toTDF (coeffs[k], sections[k]);
        }
    }

public:
    /** Runs the sections in place over the block (the own buffer in the parallel form). With
        isBypassed the states and ramps advance exactly as otherwise but no sample is written.
        A block that leaves a state not finite (a NaN or infinity in the input) clears the
        states afterwards, so that the filter plays again from the next block on. */
    template <bool isBypassed, bool shortChain = false>
    void process (juce::AudioBuffer<FloatType>& block) noexcept
    {
        processBlock<isBypassed, shortChain> (block);
        if (!statesAreFinite())
            clearStates (0, numSections);
    }

    /** True while every state of the sections in use is a finite number. */
    bool statesAreFinite() const noexcept
    {
        // A NaN or an infinity times zero is NaN, a finite number times zero is zero: one test
        // after the sum instead of one per state.
        FloatType sum{ 0 };
        const auto channels = static_cast<size_t> (std::max (0, numChannels.load()));
        for (size_t k = 0; k < numSections; ++k)
        {
            const auto& s1 = structure == svfMode ? svfSections[k].s1 : sections[k].s1;
            const auto& s2 = structure == svfMode ? svfSections[k].s2 : sections[k].s2;
            for (size_t c = 0; c < std::min (channels, s1.size()); ++c)
                sum += s1[c] * FloatType (0) + s2[c] * FloatType (0);
        }
        return sum == FloatType (0);
    }

private:
    template <bool isBypassed, bool shortChain>
    void processBlock (juce::AudioBuffer<FloatType>& block) noexcept
    {
        const bool rampsActive = isRamping();
        const int numSamples = block.getNumSamples();
        const int channels = std::min (block.getNumChannels(), numChannels.load());
        if (isDesignPending && !(rampsActive && isPeakGlide (channels)))
            designCurrent();

        if (!isParallelForm)
        {
            if (rampsActive && freqRamping == 0 && qRampCount == 0 && !designUsesGain())
            {
                // A gain glide on a design without gain moves no coefficient: the ramp steps as
                // the per-sample designs would take them, over fixed sections.
                for (int i = std::min (gainRampCount, numSamples); i > 0; --i)
                    currentGain = --gainRampCount == 0 ? targetGain : currentGain + gainStep;
                runSections<isBypassed, shortChain> (block, channels, numSamples, false);
                return;
            }
            runSections<isBypassed, shortChain> (block, channels, numSamples, rampsActive);
            return;
        }

        if (gainRampCount <= 0)
        {
            runSections<isBypassed, shortChain> (block, channels, numSamples, rampsActive);
            for (int ch = 0; ch < channels; ++ch)
                juce::FloatVectorOperations::multiply (block.getWritePointer (ch),
                                                       parallelMultiplier, numSamples);
            return;
        }

        const FloatType m0 = parallelMultiplier;
        if (qRampCount <= 0 && freqRamping <= 0)
        {
            // Gain alone shapes nothing but the multiplier: run fixed sections, then jump the
            // ramps to their ends and ramp the multiplier across the block instead.
            runSections<isBypassed, shortChain> (block, channels, numSamples, false);
            currentFreq = targetFreq;
            currentGain = targetGain;
            currentQ = targetQ;
            freqRamping = 0;
            gainRampCount = 0;
            qRampCount = 0;
            updateCoeffs();
        }
        else
            runSections<isBypassed, shortChain> (block, channels, numSamples, true);

        const FloatType m1 = parallelMultiplier;
        if (numSamples > 0)
        {
            const auto n = static_cast<FloatType> (numSamples);
            const FloatType start = m0 * (n - FloatType (1)) / n + m1 / n;
            for (int ch = 0; ch < channels; ++ch)
                block.applyGainRamp (ch, 0, numSamples, start, m1);
        }
    }

public:
    //==============================================================================================
    // For the dynamic band (audio thread).

    /** Glides the gain from its current value to gainDB over rampLength samples. */
    void rampGainTo (FloatType gainDB) noexcept
    {
        targetGain = gainDB;
        if (std::abs (currentGain - targetGain) < FloatType (1e-10))
            gainRampCount = 0;
        else
        {
            gainStep = (targetGain - currentGain) / static_cast<FloatType> (rampLength);
            gainRampCount = rampLength;
        }
    }

    /** Jumps to gainDB and redesigns at once (which also advances a running frequency or Q ramp
        by one step). */
    void setGainNow (FloatType gainDB) noexcept
    {
        currentGain = gainDB;
        targetGain = gainDB;
        gainRampCount = 0;
        updateCoeffs();
    }

    bool isRamping() const noexcept
    {
        return gainRampCount > 0 || qRampCount > 0 || freqRamping > 0;
    }

    /** True where the next design is a second-order peak made by PeakDesigns (designsPeakFast). */
    bool designsFastPeak() const noexcept { return designsPeakFast && isPlainPeak(); }

    /** After designsFastPeak: what PeakDesigns takes for the current settings. */
    PeakDesigns::Job peakJob() noexcept
    {
        const double fs = static_cast<double> (spec.sampleRate);
        const double w0 =
            std::min (2.0 * design::kPi<double> * static_cast<double> (currentFreq) / fs,
                      design::kHighestW0<double>);
        if (w0 != fastPeakW0)
        {
            fastPeakW0 = w0;
            fastPeakPhi = design::phiAt (w0);
        }
        return { w0,
                 1.0 / (2.0 * static_cast<double> (currentQ)),
                 fastPeakPhi.p0,
                 fastPeakPhi.p1,
                 fastPeakPhi.p2,
                 static_cast<double> (currentGain) };
    }

    /** Takes the section PeakDesigns made from peakJob as the design of the current settings (the
        design that a waiting design would make). */
    void adoptPeak (const PeakDesigns::Section& section) noexcept
    {
        isDesignPending = false;
        // The designer's stages no longer describe the sections: the next design of its own
        // starts afresh.
        designer.invalidate();
        auto& c = coeffs[0];
        c.a0 = FloatType (1);
        c.a1 = static_cast<FloatType> (section.a1);
        c.a2 = static_cast<FloatType> (section.a2);
        c.b0 = static_cast<FloatType> (section.b0);
        c.b1 = static_cast<FloatType> (section.b1);
        c.b2 = static_cast<FloatType> (section.b2);
        if (numSections < 1)
            clearStates (numSections, 1);
        numSections = 1;
        if (structure == svfMode)
            toSVF (c, svfSections[0]);
        else
            toTDF (c, sections[0]);
    }

    /** Set by a dynamic band whose gain moves once per sub-block: its second-order peak sections
        come from PeakDesigns instead of the exact designer. Audio thread. */
    bool designsPeakFast = false;

    juce::AudioBuffer<FloatType>& getOwnBuffer() noexcept { return ownBuffer; }

    /** True while the sections wait for the design of the current gain (after a glide). */
    bool hasDesignPending() const noexcept { return isDesignPending; }

    /** Silences every section in use (what a block that leaves a state not finite ends with). */
    void clearAllStates() noexcept { clearStates (0, numSections); }

    /** For a filter that runs in a cascade with others over a stereo block: designs the sections
        where they wait, as process would, and returns true where process<false, true> would run
        one fixed section in the short-chain form (serial direct form, no ramp, two channels).
        The caller then runs that section in that form and clears the states where the block left
        them not finite, as process does. */
    bool readyForShortChain() noexcept
    {
        if (isParallelForm || structure == svfMode || isRamping() || numChannels.load() < 2
            || sections[0].s1.size() < 2)
            return false;
        if (isDesignPending)
            designCurrent();
        return numSections == 1;
    }

    //==============================================================================================
    // State. Public because the engine reads the current values for its display mirrors and
    // writes the parameter fields and flags directly.

    std::array<TDFSection<FloatType>, kMaxSections> sections{};
    juce::AudioBuffer<FloatType> ownBuffer;
    size_t numSections = 1;

    std::atomic<FloatType> freq{ FloatType (1000) }, gain{ FloatType (0) }, q{ FloatType (0.707) };

    FloatType currentGain{ 0 }, targetGain{ 0 }, gainStep{ 0 };
    int rampLength = 48, gainRampCount = 0;
    FloatType currentQ{ FloatType (0.707) }, targetQ{ FloatType (0.707) }, qMultiplier{ 1 };
    int qRampLength = 48, qRampCount = 0;
    FloatType currentFreq{ 1000 }, targetFreq{ 1000 };
    FloatType freqUpMultiplier{ 1 }, freqDownMultiplier{ 1 };
    int freqRamping = 0;
    bool freqRising = false;

    std::atomic<size_t> order{ 2 };
    std::atomic<int> pendingFilterType{ peak };
    int filterType = peak;

    juce::dsp::ProcessSpec spec{ 48000.0, 512, 2 };
    std::atomic<int> numChannels{ 2 };
    std::atomic<bool> toUpdateCoeffs{ true }, toReset{ true }, toUpdatePara{ false };

    // The designed sections of the current settings; right after a block that glides a peak's
    // gain they may still be those of an earlier gain, until the next block designs them.
    SectionArray<FloatType> coeffs{};
    std::array<SVFSection<FloatType>, kMaxSections> svfSections{};

    std::atomic<int> pendingStructure{ serialMode };
    int structure = serialMode;
    bool isParallelForm = false, isDeferredInParallel = false;
    FloatType parallelMultiplier{ 0 };

private:
    SectionDesigner<FloatType> designer;

    // The peak glides' fixed terms and the frequency and Q they were made for (none: -1).
    PeakGlide::Fixed glideFixed{};
    FloatType glideFreq{ -1 }, glideQ{ -1 };

    // True while the sections still wait for the design of the current gain (after a glide).
    bool isDesignPending = false;

    // The frequency of PeakDesigns' last job and its phi terms.
    double fastPeakW0 = -1.0;
    design::Phi<double> fastPeakPhi{};

    void clearStates (size_t from, size_t to) noexcept
    {
        for (size_t k = from; k < to; ++k)
        {
            std::fill (sections[k].s1.begin(), sections[k].s1.end(), FloatType (0));
            std::fill (sections[k].s2.begin(), sections[k].s2.end(), FloatType (0));
            std::fill (svfSections[k].s1.begin(), svfSections[k].s1.end(), FloatType (0));
            std::fill (svfSections[k].s2.begin(), svfSections[k].s2.end(), FloatType (0));
        }
    }

    static void toTDF (const SectionCoeffs<FloatType>& c, TDFSection<FloatType>& s) noexcept
    {
        if (c.a0 == FloatType (1)) // most designs: dividing by one changes nothing
        {
            s.b0 = c.b0;
            s.b1 = c.b1;
            s.b2 = c.b2;
            s.a1 = c.a1;
            s.a2 = c.a2;
            return;
        }
        s.b0 = c.b0 / c.a0;
        s.b1 = c.b1 / c.a0;
        s.b2 = c.b2 / c.a0;
        s.a1 = c.a1 / c.a0;
        s.a2 = c.a2 / c.a0;
    }

    // The band-pass mix takes 2 (b2 - b0), which realises the numerator with its coefficients in
    // reverse order: the same magnitude, with the zeros mirrored at the unit circle.
    static void toSVF (const SectionCoeffs<FloatType>& c, SVFSection<FloatType>& s) noexcept
    {
        const FloatType P = std::abs (c.a0 + c.a1 + c.a2);
        const FloatType M = std::abs (c.a0 - c.a1 + c.a2);
        const FloatType root = std::sqrt (P * M);
        s.g = std::sqrt (P / M);
        s.R2 = FloatType (2) * (c.a0 - c.a2) / root;
        s.h = FloatType (1) / (FloatType (1) + (s.R2 + s.g) * s.g);
        s.cHP = (c.b0 - c.b1 + c.b2) / (c.a0 - c.a1 + c.a2);
        s.cBP = FloatType (2) * (c.b2 - c.b0) / root;
        s.cLP = (c.b0 + c.b1 + c.b2) / (c.a0 + c.a1 + c.a2);
    }

    template <bool isBypassed, bool shortChain>
    void runSections (juce::AudioBuffer<FloatType>& block, int channels, int numSamples,
                      bool perSampleDesign) noexcept
    {
        if (numSections == 0 || channels <= 0)
        {
            if (perSampleDesign)
                for (int i = 0; i < numSamples; ++i)
                    updateCoeffs();
            return;
        }
        FloatType* const* data = block.getArrayOfWritePointers();
        if constexpr (std::is_same_v<FloatType, double>)
        {
            if (perSampleDesign && isPeakGlide (channels))
            {
                runPeakGlide<isBypassed, shortChain> (data, channels, numSamples);
                return;
            }
        }
        if constexpr (shortChain && std::is_same_v<FloatType, double>)
        {
            if (!perSampleDesign && structure != svfMode && numSections == 1 && channels == 2)
            {
                runShortChainStereo<isBypassed> (data, numSamples);
                return;
            }
        }
        if (perSampleDesign)
        {
            if (structure == svfMode)
                runRamping<isBypassed> (svfSections, data, channels, numSamples);
            else
                runRamping<isBypassed> (sections, data, channels, numSamples);
        }
        else if (structure == svfMode)
            runFixed<isBypassed> (svfSections, data, channels, numSamples);
        else
            runFixedTDF<isBypassed> (data, channels, numSamples);
    }

    /** True where the design is one second-order peak section in series. */
    bool isPlainPeak() const noexcept
    {
        return filterType == peak && !isParallelForm && (order.load() & ~size_t (1)) <= 2;
    }

    /** True where the gain enters the sections (outside the parallel form). */
    bool designUsesGain() const noexcept
    {
        return filterType == peak || filterType == lowShelf || filterType == highShelf
               || filterType == bandShelf;
    }

    /** True while the block's only ramp is a gain glide of a second-order peak in serial
        sections: the case the glide designs of PeakGlide cover. */
    bool isPeakGlide (int channels) const noexcept
    {
        return filterType == peak && !isParallelForm && structure != svfMode && freqRamping == 0
               && qRampCount == 0 && gainRampCount > 0 && numSections == 1 && channels <= 2
               && (order.load() & ~size_t (1)) <= 2;
    }

    // The gain glide of a second-order peak: the ramp steps as updateCoeffs takes them and each
    // sample's section comes from the glide designs. The sections themselves are designed for the
    // current gain only where they are used next: when the ramp arrives within the block, or
    // before the next block that does not glide (isDesignPending). A dynamic band that moves
    // every block thus never designs them.
    template <bool isBypassed, bool shortChain>
    void runPeakGlide (FloatType* const* data, int channels, int numSamples) noexcept
    {
        const int steps = std::min (gainRampCount, numSamples);
        // The ramp's steps as updateCoeffs takes them: a ramp that arrives within the block ends
        // on its target, and only one that goes on needs the sum step by step.
        const double firstGain = gainRampCount == 1 ? targetGain : currentGain + gainStep;
        if (steps == gainRampCount)
        {
            currentGain = targetGain;
            gainRampCount = 0;
        }
        else
            for (int i = 0; i < steps; ++i)
                currentGain = --gainRampCount == 0 ? targetGain : currentGain + gainStep;

        auto& sec = sections[0];
        const bool stereo = channels == 2;
        double states[4] = { sec.s1[0], sec.s2[0], stereo ? sec.s1[1] : 0.0,
                             stereo ? sec.s2[1] : 0.0 };
        if (!(currentFreq == glideFreq && currentQ == glideQ))
        {
            // What frequency and Q fix for the glides, kept while they stay.
            const auto fs = static_cast<FloatType> (spec.sampleRate);
            const FloatType w0 =
                std::min (FloatType (2) * design::kPi<FloatType> * currentFreq / fs,
                          design::kHighestW0<FloatType>);
            const auto ph = design::phiAt (w0);
            glideFixed = { w0, FloatType (1) / (FloatType (2) * currentQ), ph.p0, ph.p1, ph.p2 };
            glideFreq = currentFreq;
            glideQ = currentQ;
        }
        PeakGlide::run (glideFixed, firstGain, gainStep, steps, data[0], stereo ? data[1] : nullptr,
                        states, !isBypassed);
        sec.s1[0] = states[0];
        sec.s2[0] = states[1];
        if (stereo)
        {
            sec.s1[1] = states[2];
            sec.s2[1] = states[3];
        }

        if (steps < numSamples)
        {
            // Arrived: the rest of the block runs the target's own design.
            designCurrent();
            FloatType* rest[2] = { data[0] + steps, stereo ? data[1] + steps : nullptr };
            if (shortChain && stereo)
                runShortChainStereo<isBypassed> (rest, numSamples - steps);
            else
                runFixedTDFN<isBypassed, 1> (rest, channels, numSamples - steps);
        }
        else
            isDesignPending = true;
    }

    // One fixed section over a stereo block, both channels in one register, in the form with
    // the short chain from output to output of the glide kernel (PeakGlideKernel.h, ShortChain):
    // y = ((b0 x + b1 x') + s2') - a1 y', s2' = b2 x'' - a2 y''. The same filter as the plain
    // order of operations, rounded differently.
    template <bool isBypassed>
    void runShortChainStereo (double* const* data, int numSamples) noexcept
    {
        if (numSamples <= 0)
            return;
        using P = DoublePair;
        auto& sec = sections[0];
        const P b0{ sec.b0, sec.b0 }, b1{ sec.b1, sec.b1 }, b2{ sec.b2, sec.b2 };
        const P a1{ sec.a1, sec.a1 }, a2{ sec.a2, sec.a2 };
        double* xl = data[0];
        double* xr = data[1];
        P x1{ xl[0], xr[0] };
        P y1 = b0 * x1 + P{ sec.s1[0], sec.s1[1] };
        P s2Before{ sec.s2[0], sec.s2[1] };
        if constexpr (!isBypassed)
        {
            xl[0] = y1[0];
            xr[0] = y1[1];
        }
        for (int i = 1; i < numSamples; ++i)
        {
            const P x{ xl[i], xr[i] };
            const P s2 = b2 * x1 - a2 * y1;
            const P y = ((b0 * x + b1 * x1) + s2Before) - a1 * y1;
            s2Before = s2;
            x1 = x;
            y1 = y;
            if constexpr (!isBypassed)
            {
                xl[i] = y[0];
                xr[i] = y[1];
            }
        }
        const P s1 = (b1 * x1 + s2Before) - a1 * y1;
        const P s2 = b2 * x1 - a2 * y1;
        sec.s1[0] = s1[0];
        sec.s1[1] = s1[1];
        sec.s2[0] = s2[0];
        sec.s2[1] = s2[1];
    }

    // Per sample: one redesign, then every channel through the sections of that sample.
    template <bool isBypassed, typename Sections>
    void runRamping (Sections& secs, FloatType* const* data, int channels, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            updateCoeffs();
            const size_t count = numSections;
            for (int ch = 0; ch < channels; ++ch)
            {
                const auto c = static_cast<size_t> (ch);
                FloatType x = data[ch][i];
                for (size_t k = 0; k < count; ++k)
                    x = secs[k].step (x, secs[k].s1[c], secs[k].s2[c]);
                if constexpr (!isBypassed)
                    data[ch][i] = x;
            }
        }
    }

    template <bool isBypassed, typename Sections>
    void runFixed (Sections& secs, FloatType* const* data, int channels, int numSamples) noexcept
    {
        const size_t count = numSections;
        for (int ch = 0; ch < channels; ++ch)
        {
            const auto c = static_cast<size_t> (ch);
            FloatType* x = data[ch];
            for (int i = 0; i < numSamples; ++i)
            {
                FloatType v = x[i];
                for (size_t k = 0; k < count; ++k)
                    v = secs[k].step (v, secs[k].s1[c], secs[k].s2[c]);
                if constexpr (!isBypassed)
                    x[i] = v;
            }
        }
    }

    // Fixed coefficients in direct form: the section count is a compile-time constant so that
    // coefficients and states live in registers, and channels run in pairs so that two
    // independent recursions overlap. The arithmetic per sample is that of TDFSection::step.
    template <bool isBypassed>
    void runFixedTDF (FloatType* const* data, int channels, int numSamples) noexcept
    {
        switch (numSections)
        {
            case 1:
                return runFixedTDFN<isBypassed, 1> (data, channels, numSamples);
            case 2:
                return runFixedTDFN<isBypassed, 2> (data, channels, numSamples);
            case 3:
                return runFixedTDFN<isBypassed, 3> (data, channels, numSamples);
            case 4:
                return runFixedTDFN<isBypassed, 4> (data, channels, numSamples);
            case 5:
                return runFixedTDFN<isBypassed, 5> (data, channels, numSamples);
            case 6:
                return runFixedTDFN<isBypassed, 6> (data, channels, numSamples);
            case 7:
                return runFixedTDFN<isBypassed, 7> (data, channels, numSamples);
            case 8:
                return runFixedTDFN<isBypassed, 8> (data, channels, numSamples);
            case 12:
                return runFixedTDFN<isBypassed, 12> (data, channels, numSamples);
            case 16:
                return runFixedTDFN<isBypassed, 16> (data, channels, numSamples);
            default:
                return runFixed<isBypassed> (sections, data, channels, numSamples);
        }
    }

    template <bool isBypassed, size_t N>
    void runFixedTDFN (FloatType* const* data, int channels, int numSamples) noexcept
    {
        std::array<FloatType, N> b0, b1, b2, a1, a2;
        for (size_t k = 0; k < N; ++k)
        {
            b0[k] = sections[k].b0;
            b1[k] = sections[k].b1;
            b2[k] = sections[k].b2;
            a1[k] = sections[k].a1;
            a2[k] = sections[k].a2;
        }
        int ch = 0;
        if constexpr (std::is_same_v<FloatType, double>)
        {
            if (channels == 2)
            {
                runFixedStereo<isBypassed, N> (data, numSamples, b0, b1, b2, a1, a2);
                ch = 2;
            }
        }
        for (; ch + 1 < channels; ch += 2)
        {
            const auto cl = static_cast<size_t> (ch);
            const auto cr = cl + 1;
            std::array<FloatType, N> l1, l2, r1, r2;
            for (size_t k = 0; k < N; ++k)
            {
                l1[k] = sections[k].s1[cl];
                l2[k] = sections[k].s2[cl];
                r1[k] = sections[k].s1[cr];
                r2[k] = sections[k].s2[cr];
            }
            FloatType* xl = data[ch];
            FloatType* xr = data[ch + 1];
            for (int i = 0; i < numSamples; ++i)
            {
                FloatType vl = xl[i];
                FloatType vr = xr[i];
                for (size_t k = 0; k < N; ++k)
                {
                    const FloatType yl = b0[k] * vl + l1[k];
                    const FloatType yr = b0[k] * vr + r1[k];
                    l1[k] = b1[k] * vl - a1[k] * yl + l2[k];
                    r1[k] = b1[k] * vr - a1[k] * yr + r2[k];
                    l2[k] = b2[k] * vl - a2[k] * yl;
                    r2[k] = b2[k] * vr - a2[k] * yr;
                    vl = yl;
                    vr = yr;
                }
                if constexpr (!isBypassed)
                {
                    xl[i] = vl;
                    xr[i] = vr;
                }
            }
            for (size_t k = 0; k < N; ++k)
            {
                sections[k].s1[cl] = l1[k];
                sections[k].s2[cl] = l2[k];
                sections[k].s1[cr] = r1[k];
                sections[k].s2[cr] = r2[k];
            }
        }
        for (; ch < channels; ++ch)
        {
            const auto c = static_cast<size_t> (ch);
            std::array<FloatType, N> z1, z2;
            for (size_t k = 0; k < N; ++k)
            {
                z1[k] = sections[k].s1[c];
                z2[k] = sections[k].s2[c];
            }
            FloatType* x = data[ch];
            for (int i = 0; i < numSamples; ++i)
            {
                FloatType v = x[i];
                for (size_t k = 0; k < N; ++k)
                {
                    const FloatType y = b0[k] * v + z1[k];
                    z1[k] = b1[k] * v - a1[k] * y + z2[k];
                    z2[k] = b2[k] * v - a2[k] * y;
                    v = y;
                }
                if constexpr (!isBypassed)
                    x[i] = v;
            }
            for (size_t k = 0; k < N; ++k)
            {
                sections[k].s1[c] = z1[k];
                sections[k].s2[c] = z2[k];
            }
        }
    }

    // Both channels of a stereo block in one register: each lane does exactly the arithmetic of
    // the scalar loop above (no fused multiply-add in the baseline instruction set), so the output
    // is the same to the bit, with half the instructions.
    template <bool isBypassed, size_t N>
    void runFixedStereo (double* const* data, int numSamples, const std::array<double, N>& b0,
                         const std::array<double, N>& b1, const std::array<double, N>& b2,
                         const std::array<double, N>& a1, const std::array<double, N>& a2) noexcept
    {
        using P = DoublePair;
        std::array<P, N> vb0, vb1, vb2, va1, va2, z1, z2;
        for (size_t k = 0; k < N; ++k)
        {
            vb0[k] = P{ b0[k], b0[k] };
            vb1[k] = P{ b1[k], b1[k] };
            vb2[k] = P{ b2[k], b2[k] };
            va1[k] = P{ a1[k], a1[k] };
            va2[k] = P{ a2[k], a2[k] };
            z1[k] = P{ sections[k].s1[0], sections[k].s1[1] };
            z2[k] = P{ sections[k].s2[0], sections[k].s2[1] };
        }
        double* xl = data[0];
        double* xr = data[1];
        for (int i = 0; i < numSamples; ++i)
        {
            P v{ xl[i], xr[i] };
            for (size_t k = 0; k < N; ++k)
            {
                const P y = vb0[k] * v + z1[k];
                z1[k] = vb1[k] * v - va1[k] * y + z2[k];
                z2[k] = vb2[k] * v - va2[k] * y;
                v = y;
            }
            if constexpr (!isBypassed)
            {
                xl[i] = v[0];
                xr[i] = v[1];
            }
        }
        for (size_t k = 0; k < N; ++k)
        {
            sections[k].s1[0] = z1[k][0];
            sections[k].s1[1] = z1[k][1];
            sections[k].s2[0] = z2[k][0];
            sections[k].s2[1] = z2[k][1];
        }
    }

public:
    //==============================================================================================
    // For a detection filter (audio thread).

    /** True where measureEnergy can run the block: one fixed section in direct form on one or two
        channels, no ramp and no design waiting. */
    bool canMeasure (int channels) const noexcept
    {
        return std::is_same_v<FloatType, double> && !isParallelForm && structure != svfMode
               && numSections == 1 && !isRamping() && !isDesignPending && channels >= 1
               && channels <= std::min (2, numChannels.load());
    }

    /** After canMeasure: runs the section over the block's channels as process<false> would,
        writing no sample, and returns the sum over the channels of each channel's sum of squared
        outputs divided by divisor (added in channel order, each sum in sample order: the same
        number as summing a processed copy). States left not finite are cleared, as by process. */
    double measureEnergy (const juce::AudioBuffer<FloatType>& block, double divisor) noexcept
    {
        double energy = 0.0;
        if constexpr (std::is_same_v<FloatType, double>)
        {
            const int numSamples = block.getNumSamples();
            auto& sec = sections[0];
            if (block.getNumChannels() >= 2)
            {
                using P = DoublePair;
                const P b0{ sec.b0, sec.b0 }, b1{ sec.b1, sec.b1 }, b2{ sec.b2, sec.b2 };
                const P a1{ sec.a1, sec.a1 }, a2{ sec.a2, sec.a2 };
                P z1{ sec.s1[0], sec.s1[1] }, z2{ sec.s2[0], sec.s2[1] };
                P sum{ 0.0, 0.0 };
                const double* xl = block.getReadPointer (0);
                const double* xr = block.getReadPointer (1);
                for (int i = 0; i < numSamples; ++i)
                {
                    const P v{ xl[i], xr[i] };
                    const P y = b0 * v + z1;
                    z1 = b1 * v - a1 * y + z2;
                    z2 = b2 * v - a2 * y;
                    sum += y * y;
                }
                sec.s1[0] = z1[0];
                sec.s1[1] = z1[1];
                sec.s2[0] = z2[0];
                sec.s2[1] = z2[1];
                energy += sum[0] / divisor;
                energy += sum[1] / divisor;
            }
            else
            {
                double z1 = sec.s1[0], z2 = sec.s2[0], sum = 0.0;
                const double* x = block.getReadPointer (0);
                for (int i = 0; i < numSamples; ++i)
                {
                    const double v = x[i];
                    const double y = sec.b0 * v + z1;
                    z1 = sec.b1 * v - sec.a1 * y + z2;
                    z2 = sec.b2 * v - sec.a2 * y;
                    sum += y * y;
                }
                sec.s1[0] = z1;
                sec.s2[0] = z2;
                energy += sum / divisor;
            }
            if (!statesAreFinite())
                clearStates (0, numSections);
        }
        juce::ignoreUnused (block, divisor);
        return energy;
    }

    /** measureEnergy for several filters (each passing canMeasure (2)) over one stereo block,
        run side by side in SIMD lanes: energies[k] is what measureEnergy would return for
        filters[k], to the bit, and the states are left as it leaves them. */
    static void measureEnergies (IIRFilter* const* filters, int count,
                                 const juce::AudioBuffer<FloatType>& block, double divisor,
                                 double* energies) noexcept
    {
        if constexpr (std::is_same_v<FloatType, double>)
        {
            constexpr int group = DetectionEnergies::kMaxFilters;
            // Filled before use: nothing to clear on every call.
            std::array<DetectionEnergies::Section, static_cast<size_t> (group)> sections;
            for (int k = 0; k < count; k += group)
            {
                const int n = std::min (group, count - k);
                for (int m = 0; m < n; ++m)
                {
                    sections[static_cast<size_t> (m)] =
                        StereoSection::of (filters[k + m]->sections[0]);
                }
                DetectionEnergies::measure (sections.data(), n, block.getReadPointer (0),
                                            block.getReadPointer (1), block.getNumSamples(),
                                            divisor, energies + k);
                for (int m = 0; m < n; ++m)
                {
                    auto& f = *filters[k + m];
                    auto& sec = f.sections[0];
                    sections[static_cast<size_t> (m)].storeStatesIn (sec);
                    // As statesAreFinite, for the one section of two channels measured here.
                    if (sec.s1[0] * 0.0 + sec.s2[0] * 0.0 + sec.s1[1] * 0.0 + sec.s2[1] * 0.0
                        != 0.0)
                        f.clearStates (0, f.numSections);
                }
            }
        }
        else
            juce::ignoreUnused (filters, count, block, divisor, energies);
    }

public:
    //==============================================================================================
    // For a band whose output nobody hears (audio thread): the filter rests, and its ramps and
    // gain move on as if it ran.

    /** As setGainNow, without designing: the sections wait for the next block that runs. */
    void setGainLater (FloatType gainDB) noexcept
    {
        currentGain = gainDB;
        targetGain = gainDB;
        gainRampCount = 0;
        advanceRamps();
        isDesignPending = true;
    }

    /** Advances the ramps by numSamples as a block would, without designing or filtering. */
    void rest (int numSamples) noexcept
    {
        // Gain and Q ramps that end within the block land on their targets, as their last steps do.
        if (freqRamping == 0 && gainRampCount <= numSamples && qRampCount <= numSamples)
        {
            if (gainRampCount > 0)
            {
                currentGain = targetGain;
                gainRampCount = 0;
            }
            if (qRampCount > 0)
            {
                currentQ = targetQ;
                qRampCount = 0;
            }
            isDesignPending = true;
            return;
        }
        for (int i = 0; i < numSamples && isRamping(); ++i)
            advanceRamps();
        isDesignPending = true;
    }

    /** Where the ramps stand: what a block's run starts from besides the states. */
    struct Glide
    {
        FloatType currentGain, targetGain, gainStep;
        int gainRampCount;
        FloatType currentQ, targetQ, qMultiplier;
        int qRampCount;
        FloatType currentFreq, targetFreq;
        int freqRamping;
        bool freqRising;
    };

    Glide getGlide() const noexcept
    {
        return { currentGain, targetGain, gainStep,    gainRampCount, currentQ,    targetQ,
                 qMultiplier, qRampCount, currentFreq, targetFreq,    freqRamping, freqRising };
    }

    /** Puts the ramps where glide says; the sections follow at the next run. */
    void setGlide (const Glide& g) noexcept
    {
        currentGain = g.currentGain;
        targetGain = g.targetGain;
        gainStep = g.gainStep;
        gainRampCount = g.gainRampCount;
        currentQ = g.currentQ;
        targetQ = g.targetQ;
        qMultiplier = g.qMultiplier;
        qRampCount = g.qRampCount;
        currentFreq = g.currentFreq;
        targetFreq = g.targetFreq;
        freqRamping = g.freqRamping;
        freqRising = g.freqRising;
        isDesignPending = true;
    }

    /** Runs the sections of the current settings, fixed, over the block (designing them first
        where they wait), leaving the ramps where they are: how a resting filter hears what it
        missed. */
    template <bool isBypassed, bool shortChain = false>
    void runHeld (juce::AudioBuffer<FloatType>& block) noexcept
    {
        if (isDesignPending)
            designCurrent();
        const int channels = std::min (block.getNumChannels(), numChannels.load());
        runSections<isBypassed, shortChain> (block, channels, block.getNumSamples(), false);
        if (!statesAreFinite())
            clearStates (0, numSections);
    }
};
} // namespace qvdsp::filter
