// qvdsp::DynamicBand: one band of the equalizer. It owns the band's audio filter and its detection
// band-pass, measures the RMS level of the filtered detection signal once per block, turns it into
// a gain reduction with a soft-knee curve, smooths the reduction with attack and release and moves
// the audio filter's gain below ("DUCK") or above ("BOOM") the band's static gain by that amount;
// it also feeds the band's automatic attack and release handlers.
//
// Threads:
// - Construction and destruction: the message thread, or while it delivers nothing to the
//   band's automatic-time handlers (their asynchronous updaters).
// - prepare: the preparing thread, while no block runs (it allocates).
// - The set... helpers, setDynamicOn and the atomic fields: any thread (the parameter listeners).
//   Each stores its value first and raises the matching update flag after, by exchange.
// - updateForBlock, process, updateAutoTimes and every plain field: the audio thread only; they
//   allocate nothing, take no lock and never wait.
#pragma once

#include "dsp/FilterParams.h"
#include "dsp/auto/OstrivoParaHandler.h"
#include "dsp/chore/TakeFlag.h"
#include "dsp/filter/FilterTypes.h"
#include "dsp/filter/IIRFilter.h"
#include "dsp/filter/ShortChainCascade.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace qvdsp
{
template <typename FloatType>
struct RestingDetectors;

template <typename FloatType>
class DynamicBand
{
    friend struct RestingDetectors<FloatType>;

public:
    /** params: the band's static filter settings (its static gain and Q); it must outlive the
        band. The band starts with the engine's initial values (threshold -18 dB, ratio 2, knee
        0.25 dB, times 1 ms, RMS window of one block, every switch off). */
    explicit DynamicBand (FilterParams* params)
        : mainParams (params)
    {
    }

    //==============================================================================================
    // Preparation (the preparing thread, while no block runs).

    /** Prepares both filters for blocks of spec (the engine's sub-block), makes the detection
        filter a second-order band pass, sets the block rate and the coefficient base from it,
        sizes and clears the RMS ring for the longest RMS time (maxRmsSecondsIn, in seconds; the
        engine hands over the end of the "dyn_rms" range divided by 1000 in single precision),
        recomputes the requested RMS window, clears the follower, resets the ratio to 4 and sizes
        the detection copy. */
    void prepare (const juce::dsp::ProcessSpec& spec, double maxRmsSecondsIn)
    {
        maxRmsSeconds = maxRmsSecondsIn;

        mainFilter.prepare (spec);

        sideFilter.setOrder (2);
        sideFilter.setFilterType (filter::bandPass);
        sideFilter.prepare (spec);

        const double x = spec.sampleRate / static_cast<double> (spec.maximumBlockSize);
        coeffBase = -2.0 * juce::MathConstants<double>::pi * 1000.0 / x;
        subBlockSize = static_cast<int> (spec.maximumBlockSize);

        followerOut = 0.0;
        dropPartialBlock();
        toUpdateFollower.exchange (true);
        blockRate.exchange (x);

        rmsRing.assign (windowFor (x * maxRmsSeconds), 0.0);
        rmsSum = 0.0;
        rmsIndex = 0;
        rmsCount = 0;
        // The window in use never exceeds the ring, even before the next refresh adopts the
        // requested one.
        rmsWindow = std::min (rmsWindow, rmsRing.size());

        const double seconds = rmsSeconds.load();
        rmsSeconds.exchange (seconds);
        pendingRmsWindow.exchange (windowFor (seconds * x));
        toUpdateRMS.exchange (true);

        ratio.exchange (4.0);
        toUpdateComputer.exchange (true);

        sideBuffer.setSize (static_cast<int> (spec.numChannels),
                            static_cast<int> (spec.maximumBlockSize));

        // Half a second of sub-blocks, at least: more than any caller keeps to catch up on.
        restLog.assign (std::max<size_t> (64, static_cast<size_t> (x * 0.5) + 1), RestedPiece{});
        restFirst = restCount = 0;
    }

    //==============================================================================================
    // Writers (any thread): value first, flag after.

    /** "threshold", "thresholdDelta" and the Q-derived threshold shift, in dB. */
    void setThreshold (double dB) noexcept
    {
        threshold.exchange (dB);
        toUpdateComputer.exchange (true);
    }

    void setThresholdDelta (double dB) noexcept
    {
        thresholdDelta.exchange (dB);
        toUpdateComputer.exchange (true);
    }

    void setQThreshDelta (double dB) noexcept
    {
        qThreshDelta.exchange (dB);
        toUpdateComputer.exchange (true);
    }

    /** From the "knee_width" parameter (0 ... 1): a knee half-width of 60 dB per unit, at least
        0.1 dB. */
    void setKneeWidthParameter (double kneeParameter) noexcept
    {
        const double w = 60.0 * kneeParameter;
        kneeWidth.exchange (w > 0.1 ? w : 0.1);
        toUpdateComputer.exchange (true);
    }

    /** The compression ratio, at least 1 (not a number counts as 1). */
    void setRatio (double newRatio) noexcept
    {
        ratio.exchange (newRatio > 1.0 ? newRatio : 1.0);
        toUpdateComputer.exchange (true);
    }

    /** Attack and release in ms; negative values and not-a-number count as 0. */
    void setAttack (double ms) noexcept
    {
        attack.exchange (ms > 0.0 ? ms : 0.0);
        toUpdateFollower.exchange (true);
    }

    void setRelease (double ms) noexcept
    {
        release.exchange (ms > 0.0 ? ms : 0.0);
        toUpdateFollower.exchange (true);
    }

    /** The RMS time ("dyn_rms" / 1000): the requested window is that many seconds of blocks at
        the current block rate, at least one block. */
    void setRmsSeconds (double seconds) noexcept
    {
        rmsSeconds.exchange (seconds);
        pendingRmsWindow.exchange (windowFor (seconds * blockRate.load()));
        toUpdateRMS.exchange (true);
    }

    void setHQ (bool on) noexcept { isHQ.exchange (on); }

    /** 0 serial or 2 parallel (filter::StructureMode), adopted at the next refresh. */
    void setStructureMode (int mode) noexcept { structureMode.exchange (mode); }

    /** Switches the dynamic function and puts the static gain and Q back into the main filter,
        dropping whatever gain the detector had left there. */
    void setDynamicOn (bool on) noexcept
    {
        isDynamicOn.exchange (on);
        if (mainParams != nullptr)
        {
            mainFilter.setGain (static_cast<FloatType> (mainParams->gain.load()));
            mainFilter.setQ (static_cast<FloatType> (mainParams->Q.load()));
        }
    }

    /** The band's automatic attack (release) switch. Switching it on keeps the time in force as
        the manual time and hands the band frequency to the handler's model. */
    void setAutoAttack (bool on) noexcept
    {
        if (on)
            manualAttack.exchange (attack.load());
        isAutoAttack.exchange (on);
        if (on)
            attackHandler.freq.exchange (static_cast<float> (mainFilter.freq.load()));
    }

    void setAutoRelease (bool on) noexcept
    {
        if (on)
            manualRelease.exchange (release.load());
        isAutoRelease.exchange (on);
        if (on)
            releaseHandler.freq.exchange (static_cast<float> (mainFilter.freq.load()));
    }

    //==============================================================================================
    // Audio thread.

    /** Once per block before the band runs: hands a new filter structure to the filters, takes
        the block's copies of the switches and, while the band is dynamic, adopts a changed gain
        computer, RMS window or attack and release. */
    void updateForBlock() noexcept
    {
        const int mode = structureMode.load();
        if (mode != structureModeCopy)
        {
            structureModeCopy = mode;
            if (mode == filter::parallelMode)
            {
                mainFilter.setStructure (filter::parallelMode);
                sideFilter.setStructure (filter::serialMode);
            }
            else
            {
                mainFilter.setStructure (mode);
                sideFilter.setStructure (mode);
            }
        }

        isDynamicOnCopy = isDynamicOn.load();
        if (isDynamicOnCopy)
        {
            isHQCopy = isHQ.load();
            if (chore::takeFlag (toUpdateComputer))
                updateComputer();
            if (chore::takeFlag (toUpdateRMS))
                updateRmsWindow();
            if (chore::takeFlag (toUpdateFollower))
                updateFollower();
        }
        // Gains set once per sub-block: the peak's sections come from the fast designs.
        mainFilter.designsPeakFast = isDynamicOnCopy && !isHQCopy && !usesLibraryMaths;

        isBoomCopy = isBoom;
        isAutoAttackCopy = isAutoAttack.load();
        isAutoReleaseCopy = isAutoRelease.load();
    }

    /** One block of the dynamic band, after updateForBlock and after mainFilter.updateForBlock
        (mainBlock): measures the detection block, moves the main filter's gain and runs the main
        filter on mainBlock (on its own buffer in the parallel form). With isBypassed the detector,
        the follower, the gain and the automatic times move as usual and only the audio is left
        unchanged. The detection block is not changed.

        A block is normally one sub-block (the prepared block size). With zero latency the engine
        hands over shorter pieces as well, cut where the host's blocks end: the detector then
        gathers them into whole sub-blocks on a grid of its own and measures, follows and moves
        the gain once per sub-block as it completes, so that the RMS time, attack and release
        stay the same whatever the host's block size. */
    template <bool isBypassed>
    void process (juce::AudioBuffer<FloatType>& mainBlock,
                  const juce::AudioBuffer<FloatType>& detectionBlock) noexcept
    {
        restCount = 0;
        restFirst = 0;
        detectBlock (detectionBlock);
        runMain<isBypassed> (mainBlock);
    }

    /** process in two steps, so that the detection filters of several bands that hear one
        stereo block can run together, before any of their main filters (IIRFilter::measureEnergies
        on their sideFilter): beginProcess is true where they may, and then endProcess with the
        energy must follow; otherwise process must. Call after updateForBlock and
        mainFilter.updateForBlock, as process; the result is that of process, to the bit. */
    bool beginProcess (const juce::AudioBuffer<FloatType>& detectionBlock) noexcept
    {
        return beginDetectOnly (detectionBlock);
    }

    template <bool isBypassed>
    void endProcess (juce::AudioBuffer<FloatType>& mainBlock,
                     const juce::AudioBuffer<FloatType>& detectionBlock, double energy) noexcept
    {
        restCount = 0;
        restFirst = 0;
        gather (detectionBlock, detectionBlock.getNumSamples(), energy, false);
        runMain<isBypassed> (mainBlock);
    }

    /** The band while nobody hears it, in the serial structure: the detector, the follower, the
        gain and the automatic times move exactly as in process<true>, but the main filter rests
        (its ramps move on, nothing is designed or filtered) until the caller lets it hear what
        it missed through catchUpMain and runs it again. Call after updateForBlock and
        mainFilter.updateForBlock, as process. */
    void detectOnly (const juce::AudioBuffer<FloatType>& detectionBlock) noexcept
    {
        isResting = true;
        detectBlock (detectionBlock);
        isResting = false;
        logRest (detectionBlock.getNumSamples());
    }

    /** detectOnly in two steps, so that the detection filters of several resting bands that hear
        one stereo block can run together (IIRFilter::measureEnergies on their sideFilter): true
        where they may, and then endDetectOnly with the energy must follow; otherwise detectOnly
        must. */
    bool beginDetectOnly (const juce::AudioBuffer<FloatType>& detectionBlock) noexcept
    {
        const int n = detectionBlock.getNumSamples();
        if (n <= 0 || detectionBlock.getNumChannels() != 2)
            return false;
        sideFilter.updateForBlock (detectionBlock);
        return n <= subBlockSize - partialLength && sideFilter.canMeasure (2);
    }

    void endDetectOnly (const juce::AudioBuffer<FloatType>& detectionBlock, double energy) noexcept
    {
        isResting = true;
        gather (detectionBlock, detectionBlock.getNumSamples(), energy, false);
        isResting = false;
        logRest (detectionBlock.getNumSamples());
    }

    /** Bands that play one after another on one stereo main block and hear one stereo
        detection block, each after its updateForBlock and mainFilter.updateForBlock (serial
        structure: the main filters' block updates do not read the block): their detection
        filters run side by side first, then each band moves its gain and runs its main filter in
        turn. The result is that of each band's process in turn, to the bit. At most kMaxTogether
        bands. */
    static constexpr size_t kMaxTogether = 16;

    template <bool isBypassed>
    static void processTogether (DynamicBand* const* bands, size_t count,
                                 juce::AudioBuffer<FloatType>& mainBlock,
                                 const juce::AudioBuffer<FloatType>& detectionBlock) noexcept
    {
        count = std::min (count, kMaxTogether);
        std::array<filter::IIRFilter<FloatType>*, kMaxTogether> filters{};
        std::array<double, kMaxTogether> energies{};
        std::array<bool, kMaxTogether> measured{};
        int numMeasured = 0;
        for (size_t b = 0; b < count; ++b)
        {
            // One divisor for the group: bands prepared for another sub-block run alone.
            measured[b] = bands[b]->subBlockSize == bands[0]->subBlockSize
                          && bands[b]->beginProcess (detectionBlock);
            if (measured[b])
                filters[static_cast<size_t> (numMeasured++)] = &bands[b]->sideFilter;
        }
        if (numMeasured > 0)
            filter::IIRFilter<FloatType>::measureEnergies (
                filters.data(), numMeasured, detectionBlock,
                static_cast<double> (bands[0]->subBlockSize), energies.data());
        if constexpr (std::is_same_v<FloatType, double> && !isBypassed)
        {
            if (mainBlock.getNumChannels() == 2)
            {
                // No detector reads the main block: every band's detector moves its gain first
                // (the designs of the new gains wait, to be made together), then the main filters
                // run in band order.
                for (size_t b = 0, k = 0; b < count; ++b)
                {
                    auto& band = *bands[b];
                    band.restCount = 0;
                    band.restFirst = 0;
                    band.defersDesign = true;
                    if (measured[b])
                        band.gather (detectionBlock, detectionBlock.getNumSamples(), energies[k++],
                                     false);
                    else
                        band.detectBlock (detectionBlock);
                    band.defersDesign = false;
                }
                runMainFilters (bands, count, mainBlock);
                return;
            }
        }
        for (size_t b = 0, k = 0; b < count; ++b)
        {
            if (measured[b])
                bands[b]->template endProcess<isBypassed> (mainBlock, detectionBlock,
                                                           energies[k++]);
            else
                bands[b]->template process<isBypassed> (mainBlock, detectionBlock);
        }
    }

private:
    /** The main filters of processTogether's bands in band order over a stereo block; those that
        are one fixed section each run back to back as one cascade, in the short-chain form that
        runMain runs them in (the same output and states, to the bit). */
    static void runMainFilters (DynamicBand* const* bands, size_t count,
                                juce::AudioBuffer<FloatType>& mainBlock) noexcept
    {
        // The waiting designs of fixed peak sections, all in one go: each as its filter would
        // make it alone.
        std::array<filter::PeakDesigns::Job, kMaxTogether> jobs;
        std::array<filter::PeakDesigns::Section, kMaxTogether> designs;
        std::array<filter::IIRFilter<FloatType>*, kMaxTogether> designed{};
        int numJobs = 0;
        for (size_t b = 0; b < count; ++b)
        {
            auto& f = bands[b]->mainFilter;
            if (f.hasDesignPending() && !f.isRamping() && f.designsFastPeak())
            {
                jobs[static_cast<size_t> (numJobs)] = f.peakJob();
                designed[static_cast<size_t> (numJobs++)] = &f;
            }
        }
        filter::PeakDesigns::design (jobs.data(), numJobs, designs.data());
        for (size_t j = 0; j < static_cast<size_t> (numJobs); ++j)
            designed[j]->adoptPeak (designs[j]);

        std::array<filter::ShortChainCascade::Section, kMaxTogether> chain;
        std::array<filter::IIRFilter<FloatType>*, kMaxTogether> chained{};
        size_t numChained = 0;
        double* left = mainBlock.getWritePointer (0);
        double* right = mainBlock.getWritePointer (1);
        const int n = mainBlock.getNumSamples();
        const auto flush = [&]
        {
            if (numChained == 0)
                return;
            filter::ShortChainCascade::run (chain.data(), static_cast<int> (numChained), left,
                                            right, n);
            for (size_t c = 0; c < numChained; ++c)
            {
                auto& f = *chained[c];
                chain[c].storeStatesIn (f.sections[0]);
                // As process does after its block (a NaN or infinity times zero is not zero).
                if (f.numChannels.load() == 2
                        ? chain[c].s1[0] * 0.0 + chain[c].s2[0] * 0.0 + chain[c].s1[1] * 0.0
                                  + chain[c].s2[1] * 0.0
                              != 0.0
                        : !f.statesAreFinite())
                    f.clearAllStates();
            }
            numChained = 0;
        };
        for (size_t b = 0; b < count; ++b)
        {
            auto& f = bands[b]->mainFilter;
            if (f.readyForShortChain())
            {
                chain[numChained] = filter::StereoSection::of (f.sections[0]);
                chained[numChained++] = &f;
                continue;
            }
            flush();
            bands[b]->template runMain<false> (mainBlock);
        }
        flush();
    }

    // The main filter runs in its short-chain form wherever the band runs it (here and in
    // catchUpMain), so that a band that rested and caught up plays on exactly as one that ran.
    template <bool isBypassed>
    void runMain (juce::AudioBuffer<FloatType>& mainBlock) noexcept
    {
        if (mainFilter.isParallelForm)
            mainFilter.template process<isBypassed, true> (mainFilter.getOwnBuffer());
        else
            mainFilter.template process<isBypassed, true> (mainBlock);
    }

    void logRest (int n) noexcept
    {
        if (n > 0)
            appendRest (n, mainFilter.getGlide());
        mainFilter.rest (n);
    }

    /** Where the main filter's ramps stand (glide) as a block of n samples would run it:
        catchUpMain starts each missed block from there. */
    void appendRest (int n, const typename filter::IIRFilter<FloatType>::Glide& glide) noexcept
    {
        const size_t capacity = restLog.size();
        if (restCount == capacity)
        {
            restFirst = restFirst + 1 == capacity ? 0 : restFirst + 1;
            --restCount;
        }
        // Positions stay below twice the capacity: one subtraction wraps them.
        const size_t next = restFirst + restCount;
        restLog[next >= capacity ? next - capacity : next] = { n, glide };
        ++restCount;
    }

    /** moveGain and logRest (n) of a resting band. In the HQ form the record of the ramps is made
        from the values the gain's glide starts with, as rampGainTo sets them, instead of being
        read back from the filter the moment they are stored. */
    void moveGainAndLogRest (int n) noexcept
    {
        if (!isHQCopy || n <= 0)
        {
            moveGain();
            logRest (n);
            return;
        }
        auto glide = mainFilter.getGlide();
        moveGain();
        const FloatType gain = mainFilter.targetGain;
        glide.targetGain = gain;
        if (std::abs (glide.currentGain - gain) < FloatType (1e-10))
            glide.gainRampCount = 0;
        else
        {
            glide.gainStep =
                (gain - glide.currentGain) / static_cast<FloatType> (mainFilter.rampLength);
            glide.gainRampCount = mainFilter.rampLength;
        }
        appendRest (n, glide);
        mainFilter.rest (n);
    }

public:
    /** Before catchUpMain: the caller is about to hand over the newest count samples that the
        band missed while it rested, in the pieces they came in. */
    void startCatchUp (int count) noexcept
    {
        nowGlide = mainFilter.getGlide();
        size_t k = restCount;
        int sum = 0;
        while (k > 0 && sum < count)
        {
            --k;
            sum += restLog[(restFirst + k) % restLog.size()].length;
        }
        replayIndex = k;
        replayCut = sum - count;
        isCatchingUp = true;
    }

    /** Runs the resting main filter over the next missed block (not written): as it ran while
        the band played bypassed, each block from where its ramps stood then, where that was kept;
        otherwise with the sections of the settings it has now. Its states catch up so that it
        plays again without a click. */
    void catchUpMain (juce::AudioBuffer<FloatType>& missedBlock) noexcept
    {
        if (isCatchingUp && replayIndex < restCount)
        {
            const auto& piece = restLog[(restFirst + replayIndex) % restLog.size()];
            const int expected = piece.length - replayCut;
            replayCut = 0;
            ++replayIndex;
            if (expected == missedBlock.getNumSamples())
            {
                mainFilter.setGlide (piece.glide);
                mainFilter.template process<true, true> (missedBlock);
                return;
            }
        }
        mainFilter.template runHeld<true, true> (missedBlock);
    }

    /** After the missed blocks: the ramps return to where they stand now. */
    void finishCatchUp() noexcept
    {
        if (isCatchingUp)
            mainFilter.setGlide (nowGlide);
        isCatchingUp = false;
        restCount = 0;
        restFirst = 0;
    }

    /** True while the band rested since it last ran or caught up. */
    bool hasRested() const noexcept { return restCount > 0; }

    /** Starts the sub-block grid afresh at the next block, forgetting a sub-block gathered so far
        from shorter pieces (when the engine changes how it cuts the bands' blocks). */
    void restartSubBlocks() noexcept { dropPartialBlock(); }

    /** Feeds the block's peak level and gain reduction (dB) to each automatic-time handler whose
        switch is on. */
    void updateAutoTimes (float peakLevelDB, float reductionDB) noexcept
    {
        if (isAutoAttackCopy)
            attackHandler.updateCrestTime (peakLevelDB, reductionDB);
        if (isAutoReleaseCopy)
            releaseHandler.updateCrestTime (peakLevelDB, reductionDB);
    }

    //==============================================================================================
    // State, in the order the band keeps it. Public because the engine and the listeners reach
    // the filters, switches and handlers directly and the display mirrors read the main filter.

    filter::IIRFilter<FloatType> mainFilter;
    filter::IIRFilter<FloatType> sideFilter;
    FilterParams* mainParams = nullptr;

    // Gain computer: its inputs (any thread), and what the refresh derives from them.
    std::atomic<double> threshold{ -18.0 }, thresholdDelta{ 0.0 }, qThreshDelta{ 0.0 };
    std::atomic<double> ratio{ 2.0 };
    std::atomic<double> kneeWidth{ 0.25 };
    double lowerKnee = -18.25, upperKnee = -17.75;
    double kneeCoeff = -0.5, intercept = -9.0, slope = 0.5;
    double quietMeanSquare = 0.0;
    std::atomic<bool> toUpdateComputer{ true };

    // RMS detector: a ring of per-block energies and their running sum.
    double rmsSum = 0.0;
    std::vector<double> rmsRing = std::vector<double> (1, 0.0);
    size_t rmsIndex = 0, rmsCount = 0;
    std::atomic<double> blockRate{ 48000.0 };
    std::atomic<double> rmsSeconds{ 0.0 };
    double maxRmsSeconds = 0.0;
    size_t rmsWindow = 1;
    std::atomic<size_t> pendingRmsWindow{ 1 };
    std::atomic<bool> toUpdateRMS{ true };

    // A sub-block still being gathered from pieces shorter than a sub-block: its length, its
    // energy so far (each channel's sum of squares over the sub-block's length) and its peak.
    int subBlockSize = 1;
    int partialLength = 0;
    double partialEnergy = 0.0;
    float partialPeakDB = -240.0f;

    // Follower: a one-pole smoother per block that attacks when the reduction rises and releases
    // when it falls.
    double followerOut = 0.0;
    double attackCoeff = 0.0, attackComplement = 1.0;
    double releaseCoeff = 0.0, releaseComplement = 1.0;
    double coeffBase = -2.0 * juce::MathConstants<double>::pi * 1000.0 / 48000.0;
    std::atomic<double> attack{ 1.0 }, release{ 1.0 };
    std::atomic<double> manualAttack{ 1.0 }, manualRelease{ 1.0 };
    std::atomic<bool> toUpdateFollower{ true };

    juce::AudioBuffer<FloatType> sideBuffer;

    // Switches and their copies for the block.
    std::atomic<bool> isActive{ false }, isDynamicOn{ false };
    std::atomic<bool> isAutoAttack{ false }, isAutoRelease{ false };
    bool isDynamicOnCopy = false, isAutoAttackCopy = false, isAutoReleaseCopy = false;
    bool isBoom = false, isBoomCopy = false; // false "DUCK", true "BOOM"; audio thread
    std::atomic<int> structureMode{ filter::serialMode };
    int structureModeCopy = filter::serialMode;
    std::atomic<bool> isHQ{ false };
    bool isHQCopy = false;
    bool isResting = false;    // within detectOnly
    bool defersDesign = false; // within processTogether's detectors: the design waits

    /** Tests compare with the library's functions: log10 for the level, the exact designer for
        the peak's sections. Set before the band runs. */
    bool usesLibraryMaths = false;

    // The blocks the band rested through (detectOnly), oldest first, in a ring; the catch-up's
    // position in it and the ramps to return to.
    struct RestedPiece
    {
        int length = 0;
        typename filter::IIRFilter<FloatType>::Glide glide{};
    };
    std::vector<RestedPiece> restLog = std::vector<RestedPiece> (64);
    size_t restFirst = 0, restCount = 0, replayIndex = 0;
    int replayCut = 0;
    bool isCatchingUp = false;
    typename filter::IIRFilter<FloatType>::Glide nowGlide{};

    OstrivoParaHandler attackHandler, releaseHandler;

private:
    /** At least one block; a negative or not-a-number length counts as one. */
    static size_t windowFor (double blocks) noexcept
    {
        if (!(blocks >= 1.0))
            return 1;
        return static_cast<size_t> (std::min (blocks, 1.0e9));
    }

    void updateComputer() noexcept
    {
        const double T = threshold.load() + thresholdDelta.load() + qThreshDelta.load();
        const double W = kneeWidth.load();
        const double R = ratio.load();
        lowerKnee = T - W;
        upperKnee = T + W;
        slope = 1.0 / R;
        intercept = (1.0 - 1.0 / R) * T;
        kneeCoeff = (1.0 / R - 1.0) / (4.0 * W);
        // Mean squares below this give levels below the lower knee, whatever the rounding of the
        // logarithm (a margin of 1e-9, about 4e-9 dB); none where the floor of -120 dB could lie
        // above the knee.
        quietMeanSquare =
            lowerKnee >= -120.0 ? std::pow (10.0, lowerKnee / 10.0) * (1.0 - 1e-9) : 0.0;
    }

    void updateRmsWindow() noexcept
    {
        const size_t capacity = rmsRing.size();
        rmsWindow = std::min (pendingRmsWindow.load(), capacity);
        while (rmsCount > rmsWindow)
            dropOldest();
    }

    void updateFollower() noexcept
    {
        const double a = attack.load();
        const double r = release.load();
        attackCoeff = a < 0.001 ? 0.0 : std::exp (coeffBase / a);
        attackComplement = 1.0 - attackCoeff;
        releaseCoeff = r < 0.001 ? 0.0 : std::exp (coeffBase / r);
        releaseComplement = 1.0 - releaseCoeff;
    }

    /** Forgets a sub-block gathered so far. */
    /** The detection filter and the detector over one block. Where the block falls within one
        sub-block and the detection filter is one plain section, its output is never written:
        the energy is summed as the section runs. */
    void detectBlock (const juce::AudioBuffer<FloatType>& detectionBlock) noexcept
    {
        const int numSamples = detectionBlock.getNumSamples();
        if (numSamples <= 0)
            return;
        sideFilter.updateForBlock (detectionBlock);
        if (numSamples <= subBlockSize - partialLength
            && sideFilter.canMeasure (detectionBlock.getNumChannels()))
        {
            const double energy =
                sideFilter.measureEnergy (detectionBlock, static_cast<double> (subBlockSize));
            gather (detectionBlock, numSamples, energy, false);
            return;
        }
        sideBuffer.makeCopyOf (detectionBlock, true);
        sideFilter.template process<false> (sideBuffer);
        gather (detectionBlock, numSamples, energyOf (sideBuffer, 0, numSamples), true);
    }

    void dropPartialBlock() noexcept
    {
        partialLength = 0;
        partialEnergy = 0.0;
        partialPeakDB = -240.0f;
    }

    /** Adds the filtered detection block's energy (blockEnergy; pieces of it from sideBuffer
        where hasFiltered) and the unfiltered one's peak (only while an automatic time listens) to
        the sub-block being gathered; where that completes, the sub-block goes into the RMS ring,
        the automatic times and the follower, and the main filter's gain moves. A whole sub-block
        on the grid is exactly one such step. Without hasFiltered the block must fall within the
        sub-block being gathered. */
    void gather (const juce::AudioBuffer<FloatType>& detectionBlock, int numSamples,
                 double blockEnergy, bool hasFiltered) noexcept
    {
        const bool needsPeak = isAutoAttackCopy || isAutoReleaseCopy;
        const bool isFinite = std::isfinite (blockEnergy);
        if (!isFinite)
        {
            // A NaN or infinity in the detection signal would stay in the running sum and in
            // the detection filter's states for good, pinning the level at the floor until the
            // next preparation. Such a block counts as silence, and the filter starts afresh at
            // the next block.
            sideFilter.toReset.exchange (true);
        }

        for (int start = 0; start < numSamples;)
        {
            const int count = std::min (numSamples - start, subBlockSize - partialLength);
            if (isFinite)
            {
                partialEnergy += count == numSamples || !hasFiltered
                                     ? blockEnergy
                                     : energyOf (sideBuffer, start, count);
                if (needsPeak)
                    partialPeakDB =
                        std::max (partialPeakDB, peakLevel (detectionBlock, start, count));
            }
            partialLength += count;
            start += count;
            if (partialLength == subBlockSize)
            {
                completeSubBlock();
                dropPartialBlock();
            }
        }
    }

    /** One step of the detector for the gathered sub-block. */
    void completeSubBlock() noexcept
    {
        const double level = pushEnergy (partialEnergy);
        const double reduction = computeReduction (level);

        updateAutoTimes (partialPeakDB, static_cast<float> (reduction));

        follow (reduction);
        moveGain();
    }

    /** The follower's step towards the sub-block's gain reduction (dB). */
    void follow (double reduction) noexcept
    {
        if (reduction >= followerOut)
            followerOut = attackCoeff * followerOut + attackComplement * reduction;
        else
            followerOut = releaseCoeff * followerOut + releaseComplement * reduction;
    }

    /** Moves the main filter's gain to the static gain and the follower's reduction. */
    void moveGain() noexcept
    {
        const double staticGain = mainParams != nullptr ? mainParams->gain.load() : 0.0;
        const double g = juce::jlimit (
            -30.0, 30.0, isBoomCopy ? staticGain + followerOut : staticGain - followerOut);
        if (isHQCopy)
            mainFilter.rampGainTo (static_cast<FloatType> (g));
        else if (isResting || defersDesign)
            mainFilter.setGainLater (static_cast<FloatType> (g));
        else
            mainFilter.setGainNow (static_cast<FloatType> (g));
    }

    void dropOldest() noexcept
    {
        // rmsIndex < capacity and rmsCount <= capacity: one wrap at most, no division.
        const size_t capacity = rmsRing.size();
        size_t oldest = rmsIndex + capacity - rmsCount;
        if (oldest >= capacity)
            oldest -= capacity;
        rmsSum -= rmsRing[oldest];
        --rmsCount;
    }

    /** The energies of the channels over count samples from start, added (not averaged): each
        the channel's sum of squares divided by the sub-block's length, so a whole sub-block
        gives the mean squares. */
    double energyOf (const juce::AudioBuffer<FloatType>& block, int start, int count) const noexcept
    {
        double energy = 0.0;
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
        {
            const FloatType* x = block.getReadPointer (ch, start);
            double sum = 0.0;
            for (int i = 0; i < count; ++i)
                sum += static_cast<double> (x[i]) * static_cast<double> (x[i]);
            energy += sum / static_cast<double> (subBlockSize);
        }
        return energy;
    }

    static constexpr double kDecibelsPerNeper = 4.3429448190325182765; // 10 / ln 10

    /** Adds the block's energy to the ring and returns the RMS level over the window in dB
        (-120 dB at the floor; the lower knee for a level clearly below it, which the gain computer
        treats alike). While the ring fills, the sum is still divided by the window. */
    double pushEnergy (double energy) noexcept
    {
        pushToRing (energy);
        return rmsSum > 0.0 ? levelOf (rmsSum / static_cast<double> (rmsWindow)) : -120.0;
    }

    void pushToRing (double energy) noexcept
    {
        const size_t capacity = rmsRing.size();
        while (rmsCount > 0 && rmsCount >= rmsWindow)
            dropOldest();
        rmsRing[rmsIndex] = energy;
        rmsIndex = rmsIndex + 1 == capacity ? 0 : rmsIndex + 1;
        rmsCount = std::min (rmsCount + 1, capacity);
        rmsSum += energy;
    }

    /** The level in dB of a positive mean square over the window (see pushEnergy). */
    double levelOf (double meanSquare) const noexcept
    {
        // Clearly below the knee, where the curve leaves the level alone: no logarithm needed.
        if (meanSquare < quietMeanSquare)
            return lowerKnee;
        // 10 log10 through the natural logarithm (faster than log10, within rounding of it).
        return std::max (usesLibraryMaths ? 10.0 * std::log10 (meanSquare)
                                          : kDecibelsPerNeper * std::log (meanSquare),
                         -120.0);
    }

    /** Soft-knee compressor curve: the output level follows the input up to T - W, leaves it
        along a quadratic knee up to T + W and rises at 1/R above; the reduction is the gap. */
    double computeReduction (double level) const noexcept
    {
        double out;
        if (level <= lowerKnee)
            out = level;
        else if (level >= upperKnee)
            out = slope * level + intercept;
        else
        {
            const double d = level - lowerKnee;
            out = level + kneeCoeff * d * d;
        }
        return level - out;
    }

    /** Level of the largest sample of the unfiltered detection block over count samples from
        start, in single precision as the automatic times take it: at least -240 dB. */
    static float peakLevel (const juce::AudioBuffer<FloatType>& block, int start,
                            int count) noexcept
    {
        return peakLevel (block.getArrayOfReadPointers(), block.getNumChannels(), start, count);
    }

    static float peakLevel (const FloatType* const* channels, int numChannels, int start,
                            int count) noexcept
    {
        float peakSquared = 0.0f;
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const FloatType* x = channels[ch] + start;
            for (int i = 0; i < count; ++i)
            {
                const float v = static_cast<float> (x[i]);
                peakSquared = std::max (peakSquared, v * v);
            }
        }
        if (peakSquared == 0.0f)
            return -240.0f;
        return std::max (20.0f * std::log10 (std::sqrt (peakSquared)), -240.0f);
    }

    JUCE_DECLARE_NON_COPYABLE (DynamicBand)
};
} // namespace qvdsp
