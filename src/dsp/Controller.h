// The dynamic equalizer engine: eight bands on a four-channel work buffer (main left, main right,
// side-chain left, side-chain right), with lookahead, the sub-block adapter, solo, output gain,
// phase flip, dry/wet mix, the latency report and the two spectrum analyzers.
//
// Threads: construction, preparation and destruction on the processor's threads, never during
// process(); process() on the audio thread; the parameter listeners call the setters from any
// thread, and process() takes what they changed at the start of each block, through the settings
// hand-over; handleAsyncUpdate (the latency report) on the message thread.
#pragma once

#include "dsp/FilterParams.h"
#include "dsp/StaticChain.h"
#include "dsp/analyzer/ConflictAnalyzer.h"
#include "dsp/analyzer/PrePostFFTAnalyzer.h"
#include "dsp/auto/OneParaVals.h"
#include "dsp/band/DynamicBand.h"
#include "dsp/chore/RealtimeAsyncUpdater.h"
#include "dsp/chore/SettingsHandOver.h"
#include "dsp/delay/BlockHistory.h"
#include "dsp/delay/DelayRing.h"
#include "dsp/delay/SampleDelay.h"
#include "dsp/filter/IIRFilter.h"
#include "dsp/output/DryWetStage.h"
#include "dsp/output/GainStage.h"
#include "dsp/response/IdealFilter.h"
#include "dsp/splitter/LRSplitter.h"
#include "dsp/splitter/MSSplitter.h"
#include "params/ParamDefs.h"
#include "params/ParameterRefs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <limits>
#include <vector>

namespace qvp
{
/** A list of band indices in ascending order. */
struct BandList
{
    std::array<size_t, kBandNum> bands{};
    size_t count = 0;

    void clear() noexcept { count = 0; }
    void add (size_t band) noexcept { bands[count++] = band; }
    const size_t* begin() const noexcept { return bands.data(); }
    const size_t* end() const noexcept { return bands.data() + count; }
};

/** The tables of the automatic attack and release models: each a parsed document laid out as a
    model tree (see OneParaVals::createModelTree); a value it lacks reads as 0. */
struct AutoTimeTables
{
    juce::ValueTree attack, release;
};

template <typename FloatType>
class ControllerView;
template <typename FloatType>
class FiltersAttach;
template <typename FloatType>
class ChoreAttach;
template <typename FloatType>
class SoloAttach;
struct ControllerTestHook;

template <typename FloatType>
class Controller : public qvdsp::chore::RealtimeAsyncUpdater
{
public:
    using Buffer = juce::AudioBuffer<FloatType>;
    using Band = qvdsp::DynamicBand<FloatType>;

    /** Builds the engine for the processor's parameters; the automatic attack and release
        models take their values from the given tables. fftOrder is the analyzers' base transform
        order (11, 12 or 13). */
    Controller (juce::AudioProcessor& processor, const ParameterRefs& parameters,
                const AutoTimeTables& autoTimeTables, size_t fftOrder);
    ~Controller() override;

    /** Sizes everything the audio thread uses for the sample rate and the host's largest block,
        clears the signal state and asks for a latency report. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** Audio thread: one host block of 1 ... maximumBlockSize samples in place; channels 0 and 1
        hold the output afterwards. */
    void process (Buffer& buffer) noexcept;

    /** Message thread: reports the latency to the host when it changed and retunes the dry path. */
    void handleAsyncUpdate() override;

    /** The latency the current settings give, in samples. Any thread. */
    int getLatencySamples() const noexcept;

    /** The largest latency any setting can give at the prepared rate, in samples. */
    int getMaximumLatencySamples() const noexcept;

    /** Message thread: the automatic attack and release helpers take the bands' current times. */
    void syncParamHelpers();

    /** Any thread: switches a band's dynamics and puts its static gain and Q back. */
    void setDynamicOn (bool on, size_t band) noexcept;

    //==============================================================================================
    // Setters: the only way the parameter listeners change the engine. Any thread, the audio
    // thread included: they store, flag and allocate nothing.
    //
    // What a setter changes of the sound goes through the settings hand-over (SettingsHandOver):
    // the audio thread takes every change at the start of a block, all that were made until then
    // or none, and applies it there (applyBandSetting, applyGlobalSetting). A block therefore plays
    // the settings of one moment, whatever another thread changes meanwhile, and a burst of
    // changes from another thread arrives whole. What the listeners and the display read back
    // (the band's settings as set, its response record, bypass, routing and solo) is stored at
    // once. A band's dynamics switch is setDynamicOn above.

    /** The settings of the hand-over: each band's, then the global ones. */
    struct Setting
    {
        enum Band : size_t
        {
            active,
            bypass,
            filterType,
            order,
            freq,
            gain,
            q,
            qThreshDelta,
            lrType,
            ratio,
            drType,
            threshold,
            thresholdDelta,
            kneeWidth,
            sideFreq,
            sideQ,
            attack,
            release,
            autoAttack,
            autoRelease,
            dynamicOn,
            numBand
        };

        enum Global : size_t
        {
            solo,
            sideChain,
            rmsSeconds,
            effectOn,
            phaseFlip,
            outputGain,
            filterStructure,
            dynamicsHQ,
            mix,
            numGlobal
        };
    };
    using HandOver = qvdsp::chore::SettingsHandOver<kBandNum + 1, Setting::numBand>;
    static_assert (size_t (Setting::numGlobal) <= size_t (Setting::numBand));

    /** Any thread: the changes made while it lives (by one listener that sets several values,
        for instance) reach the audio thread together. */
    [[nodiscard]] typename HandOver::ScopedChange holdChanges() noexcept
    {
        return typename HandOver::ScopedChange (handOver);
    }

    /** While the counter is above 0 the audio thread takes no change: a batch made meanwhile
        (the replacement of every setting by a preset or a host state) reaches it whole. Call
        before any block runs. */
    void holdChangesWhile (const std::atomic<int>& counter) noexcept
    {
        handOver.holdWhile (&counter);
    }

    /** A band joins or leaves the layout; a band that joins starts with a cleared filter. */
    void setBandActive (size_t band, bool on) noexcept { write (band, Setting::active, on); }

    void setBypass (size_t band, bool bypassed) noexcept
    {
        bypasses[band].exchange (bypassed);
        write (band, Setting::bypass, bypassed);
    }

    void setFilterType (size_t band, int type) noexcept
    {
        mainParams[band].filterType.exchange (type);
        idealFilters[band].setFilterType (type);
        plainIdealFilters[band].setFilterType (type);
        write (band, Setting::filterType, double (type));
    }

    void setOrder (size_t band, size_t order) noexcept
    {
        mainParams[band].order.exchange (order);
        idealFilters[band].setOrder (order);
        plainIdealFilters[band].setOrder (order);
        write (band, Setting::order, double (order));
    }

    /** The main filter's frequency, which the automatic attack and release models follow. */
    void setFreq (size_t band, double freq) noexcept
    {
        mainParams[band].freq.exchange (freq);
        idealFilters[band].setFreq (freq);
        plainIdealFilters[band].setFreq (freq);
        bands[band].attackHandler.freq.exchange (float (freq));
        bands[band].releaseHandler.freq.exchange (float (freq));
        write (band, Setting::freq, freq);
    }

    /** The static gain in dB, after the global scale. */
    void setGain (size_t band, double gain) noexcept
    {
        mainParams[band].gain.exchange (gain);
        idealFilters[band].setGainIfMoved (gain);
        plainIdealFilters[band].setGain (gain);
        write (band, Setting::gain, gain);
    }

    void setQ (size_t band, double q) noexcept
    {
        mainParams[band].Q.exchange (q);
        idealFilters[band].setQIfMoved (q);
        plainIdealFilters[band].setQ (q);
        write (band, Setting::q, q);
    }

    /** The threshold shift that goes with the band's Q, in dB. */
    void setQThreshDelta (size_t band, double dB) noexcept
    {
        write (band, Setting::qThreshDelta, dB);
    }

    void setLRType (size_t band, int type) noexcept
    {
        lrTypes[band].exchange (type);
        write (band, Setting::lrType, double (type));
    }

    void setRatio (size_t band, double ratio) noexcept { write (band, Setting::ratio, ratio); }
    void setDRType (size_t band, bool boom) noexcept { write (band, Setting::drType, boom); }
    void setThreshold (size_t band, double dB) noexcept { write (band, Setting::threshold, dB); }

    void setThresholdDelta (size_t band, double dB) noexcept
    {
        write (band, Setting::thresholdDelta, dB);
    }

    /** The knee width parameter, 0 ... 1. */
    void setKneeWidth (size_t band, double kneeParameter) noexcept
    {
        write (band, Setting::kneeWidth, kneeParameter);
    }

    void setSideFreq (size_t band, double freq) noexcept { write (band, Setting::sideFreq, freq); }
    void setSideQ (size_t band, double q) noexcept { write (band, Setting::sideQ, q); }
    void setAttack (size_t band, double ms) noexcept { write (band, Setting::attack, ms); }
    void setRelease (size_t band, double ms) noexcept { write (band, Setting::release, ms); }

    /** Switching on keeps the time set now as the manual time. */
    void setAutoAttack (size_t band, bool on) noexcept
    {
        if (on)
        {
            bands[band].manualAttack.exchange (handOver.latest (band, Setting::attack));
            bands[band].attackHandler.freq.exchange (float (mainParams[band].freq.load()));
        }
        write (band, Setting::autoAttack, on);
    }

    void setAutoRelease (size_t band, bool on) noexcept
    {
        if (on)
        {
            bands[band].manualRelease.exchange (handOver.latest (band, Setting::release));
            bands[band].releaseHandler.freq.exchange (float (mainParams[band].freq.load()));
        }
        write (band, Setting::autoRelease, on);
    }

    /** The filter that plays solo: a band's main filter or (side) its detection filter. */
    void setSolo (size_t band, bool side) noexcept
    {
        soloBand.exchange (band);
        isSoloSide.exchange (side);
        isSoloOn.exchange (true);
        write (kBandNum, Setting::solo, double (2 * band + (side ? 1 : 0)));
    }

    void setSoloOff() noexcept
    {
        isSoloOn.exchange (false);
        write (kBandNum, Setting::solo, -1.0);
    }

    void setSideChainOn (bool on) noexcept { write (kBandNum, Setting::sideChain, on); }

    /** The lookahead; the latency report follows on the message thread. It keeps a hand-over of
        its own (SampleDelay), which the audio thread takes once at the start of a block: the
        report reads it as set, also while no block runs. */
    void setLookaheadSeconds (double seconds)
    {
        lookaheadDelay.setDelay (seconds);
        triggerAsyncUpdate();
    }

    void setRmsSeconds (double seconds) noexcept { write (kBandNum, Setting::rmsSeconds, seconds); }

    void setEffectOn (bool on) noexcept { write (kBandNum, Setting::effectOn, on); }
    void setPhaseFlip (bool on) noexcept { write (kBandNum, Setting::phaseFlip, on); }
    void setOutputGain (FloatType linearGain) noexcept
    {
        write (kBandNum, Setting::outputGain, double (linearGain));
    }
    void setFilterStructure (int structure) noexcept
    {
        write (kBandNum, Setting::filterStructure, double (structure));
    }
    void setDynamicsHQ (bool on) noexcept { write (kBandNum, Setting::dynamicsHQ, on); }
    /** The wet proportion of the global mix, 0 ... 1 (beyond: the nearest end). */
    void setMix (double proportion) noexcept { write (kBandNum, Setting::mix, proportion); }

    /** Zero latency; the latency report follows on the message thread. Like the lookahead it is
        read once at the start of each block. */
    void setZeroLatency (bool on) noexcept
    {
        isZeroLatency.exchange (on);
        triggerAsyncUpdate();
    }

    /** Spectrum input 0 (pre), 1 (post) or 2 (side) on or off, and how fast it decays. */
    void setSpectrumOn (size_t input, bool on) { prePostAnalyzer.setInputOn (input, on); }
    void setSpectrumDecay (size_t input, float decay)
    {
        prePostAnalyzer.core.setDecayRate (input, decay);
    }
    void setSpectrumTilt (float dBPerOctave) { prePostAnalyzer.core.setTiltSlope (dBPerOctave); }

    void setConflictOn (bool on) { conflictAnalyzer.setON (on); }
    void setConflictStrength (double strength) { conflictAnalyzer.setConflictStrength (strength); }
    void setConflictScale (double scale) { conflictAnalyzer.setConflictScale (scale); }

    // What the listeners read back to decide what to set: the values as set.
    const FilterParams& getBandSettings (size_t band) const noexcept { return mainParams[band]; }
    double getHostSampleRate() const noexcept { return delayRing.getHostSampleRate(); }
    double getManualAttack (size_t band) const noexcept { return bands[band].manualAttack.load(); }
    double getManualRelease (size_t band) const noexcept
    {
        return bands[band].manualRelease.load();
    }
    /** Whether this filter is the one chosen to play solo (playing or not). */
    bool isSoloFilter (size_t band, bool side) const noexcept
    {
        return soloBand.load() == band && isSoloSide.load() == side;
    }
    bool isSoloPlaying() const noexcept { return isSoloOn.load(); }
    // End of the setters.
    //==============================================================================================

    /** Message thread: whether an editor is open and can be seen (the analyzers are fed only
        then). */
    void setEditorShown (bool shown) noexcept { isEditorOn.exchange (shown); }
    bool isEditorShown() const noexcept { return isEditorOn.load(); }

    /** Message thread, once the first preset is in: each band keeps its attack and release times
        as those that switching automatic attack or release off brings back. */
    void keepManualTimes() noexcept;

    /** The latency last reported to the host, in samples. Any thread. */
    int getReportedLatency() const noexcept { return reportedLatency.load(); }

    /** Audio thread: copies count dry samples of main channel ch, starting back samples before
        the newest end of the dry line (see DryWetStage::readBack). */
    template <typename Out>
    void readDryBack (size_t ch, int back, Out* destination, int count) const noexcept
    {
        mixer.readBack (ch, back, destination, count);
    }

    /** What the display reads (see ControllerView). */
    ControllerView<FloatType> view() noexcept;

private:
    // The display reads through its view and tests through their hook; the parameter listeners
    // write through the setters above.
    friend class ControllerView<FloatType>;
    friend struct ControllerTestHook;

    juce::AudioProcessor& processorRef;
    juce::ValueTree crestFreqTree{ "CrestFreqParams" };
    juce::OwnedArray<OneParaVals> paraVals;

    std::atomic<bool> isEditorOn{ false };
    bool isEditorOnCopy = false;

    /** What the setters changed, on its way to the audio thread. */
    HandOver handOver;

    /** Writes a setting into the hand-over. */
    void write (size_t group, size_t slot, double value) noexcept
    {
        handOver.write (group, slot, value);
    }
    void write (size_t group, size_t slot, bool on) noexcept
    {
        handOver.write (group, slot, on ? 1.0 : 0.0);
    }

    /** Audio thread (or, without settle, the preparing thread): takes the changes the setters
        made, when they can be taken whole (see SettingsHandOver), and applies each. */
    void adoptSettings (bool settle = true) noexcept;
    void applyBandSetting (size_t band, size_t setting, double value) noexcept;
    void applyGlobalSetting (size_t setting, double value) noexcept;

    /** Each band's filter settings as set (what the listeners read back), and as the audio
        thread applies them (what the bands play). */
    std::array<FilterParams, kBandNum> mainParams, appliedParams;
    std::array<Band, kBandNum> bands{ Band{ &appliedParams[0] }, Band{ &appliedParams[1] },
                                      Band{ &appliedParams[2] }, Band{ &appliedParams[3] },
                                      Band{ &appliedParams[4] }, Band{ &appliedParams[5] },
                                      Band{ &appliedParams[6] }, Band{ &appliedParams[7] } };

    /** The routing as set (the display's) and as applied. */
    std::array<std::atomic<int>, kBandNum> lrTypes{};
    std::array<int, kBandNum> lrTypesCopy{};
    std::array<BandList, 5> groupLists;
    std::atomic<bool> isLayoutChanged{ true };
    bool useLR = false, useMS = false;
    BandList dynamicList;
    std::atomic<bool> isDynamicListChanged{ true };
    std::array<std::atomic<bool>, kBandNum> isBandActive{};
    /** Bypass as set (the display's) and as applied. */
    std::array<std::atomic<bool>, kBandNum> bypasses{};
    std::array<bool, kBandNum> bypassesCopy{};

    /** The bands' response records for the display: type, order and frequency as set; gain and
        Q as the band applies them now (each written only when it moved by more than 1e-6). */
    std::array<IdealFilter, kBandNum> idealFilters;
    /** The same settings with the static gain and Q, every write stored. */
    std::array<PlainIdealFilter, kBandNum> plainIdealFilters;

    qvdsp::splitter::LRSplitter<FloatType> mainLRSplitter, sideLRSplitter;
    qvdsp::splitter::MSSplitter<FloatType> mainMSSplitter, sideMSSplitter;

    std::atomic<bool> isSideChainOn{ false };
    qvdsp::filter::IIRFilter<FloatType> soloFilter;
    /** The solo as set (what the display and the listeners read). */
    std::atomic<size_t> soloBand{ 0 };
    std::atomic<bool> isSoloOn{ false }, isSoloSide{ false };
    /** As applied: 2 x band + (1 for the detection filter), or -1 while no solo plays; whether
        it changed since the last block, and the block's copies. */
    int soloApplied = -1;
    bool isSoloChanged = false;
    bool isSoloOnCopy = false, isSoloSideCopy = false;
    size_t soloBandCopy = 0;

    std::array<std::atomic<double>, kBandNum> thresholds{}, thresholdDeltas{}, qThreshDeltas{},
        ratios{};
    /** Audio thread: the threshold, threshold delta, Q threshold delta and ratio each dynamic band
        was last handed (NaN: not yet). */
    std::array<std::array<double, 4>, kBandNum> stagedValues{};

    DelayRing<FloatType> delayRing;
    SampleDelay<FloatType> lookaheadDelay;
    qvdsp::GainStage<FloatType> outputGain;
    std::atomic<bool> isEffectOn{ true };
    bool isEffectOnCopy = true;
    /** The block's copy of isSideChainOn, and whether every band is skipped in this block (the
        effect is off and no listed band is dynamic). */
    bool isSideChainOnCopy = false, skipsAllBands = false;

    qvdsp::analyzer::PrePostFFTAnalyzer<FloatType> prePostAnalyzer;
    qvdsp::analyzer::ConflictAnalyzer<FloatType> conflictAnalyzer;
    Buffer preBuffer, sideBuffer;

    std::atomic<double> sampleRate{ 48000.0 };
    std::atomic<bool> isZeroLatency{ false }, isPhaseFlip{ false };
    bool isZeroLatencyCopy = false;
    std::atomic<int> filterStructure{ 0 };
    int filterStructureCopy = 0;

    qvdsp::DryWetStage<FloatType> mixer;
    /** The latency last reported to the host, in samples. */
    std::atomic<int> reportedLatency{ 0 };

    /** How long a band that does not run keeps what it would have heard, in seconds: when it
        runs again it first catches up on that stretch, so that its filters and detector resume
        in (very nearly) the state they would have had. */
    static constexpr double kCatchUpSeconds = 0.2;
    /** Whether bands that nobody hears are skipped and catch up later (see skipBand). Tests
        switch it off, before processing, to compare with the bands running all the time. */
    bool skipsUnheardBands = true;
    /** Whether consecutive static bands of the stereo group run as one cascade (StaticChain).
        Tests switch it off, before processing, to compare with the bands running one by one. */
    bool fusesStaticBands = true;
    /** Whether a static row of a single section steps four samples at a time where the processor
        can (StaticChain; within rounding of the sample-by-sample form, not to the bit). Only with
        zero latency off: the rows then always run on whole 1 ms sub-blocks, so the output does not
        depend on the host's block size. Tests switch it off, before processing, to compare the
        sample-by-sample form bit for bit. */
    bool stepsLoneSections = true;
    /** Whether the detectors of skipped dynamic bands of the stereo group run once per host block,
        over every sub-block it completed, instead of once per sub-block (see deferDetection).
        Tests switch it off, before processing, to compare with the detectors run sub-block by
        sub-block. */
    bool batchesRestingDetectors = true;
    /** Whether quiet blocks (no sub-block changes a sample) take their output from the dry line
        while the lookahead and the sub-block adapter skip their copies (see process). Tests
        switch it off, before processing, to compare with the copies made every block. */
    bool skipsQuietCopies = true;
    /** Whether, while the lookahead's line is skipped, the adapter takes the delayed main input
        straight from the dry line (see process) instead of from the main channels it was copied
        into. Tests switch it off, before processing, to compare with the copy made first. */
    bool readsLineIntoAdapter = true;
    /** Whether, while every listed band is a static one of the stereo group that plays, the
        sub-blocks the adapter completes one after another run as one span (the bands' block
        updates made once, the cascade gathered once and run sub-block by sub-block; see
        runStaticSpan). Tests switch it off, before processing, to compare with the sub-blocks
        handed over one by one. */
    bool spansStaticSubBlocks = true;

private:
    void dispatch (Buffer& main, Buffer& side) noexcept;
    /** Hands changed thresholds, deltas and ratios to the dynamic bands. */
    void stageDynamics() noexcept;
    void processDynamicBands (Buffer& main, Buffer& side) noexcept;
    void processBands (Buffer& main, Buffer& side) noexcept;
    void processSolo (Buffer& main, Buffer& side) noexcept;
    void processParallelGroup (size_t list, bool parallelPass, Buffer& main, Buffer& side) noexcept;
    void deferredPass (Buffer& main, Buffer& side) noexcept;

    template <bool bypassAll>
    void groupSweep (Buffer& main, Buffer& side) noexcept;
    template <bool bypassAll>
    void runList (size_t list, Buffer& main, Buffer& side) noexcept;
    template <bool isBypassed>
    void runBand (size_t band, Buffer& main, Buffer& side) noexcept;
    template <bool isBypassed>
    void runDeferred (size_t band, Buffer& main, Buffer& side) noexcept;

    /** The bypassed sweep of the effect-off and solo paths. */
    void sweepBypassed (Buffer& main, Buffer& side) noexcept;
    /** Effect off: the bands hear nothing now and catch up later (catchUpEffectOff). */
    void skipBands (Buffer& main, Buffer& side) noexcept;
    void catchUpEffectOff() noexcept;
    /** A bypassed band whose running nobody can hear: its block is kept instead. */
    bool canSkip (size_t band) const noexcept;
    bool anyDynamicBandListed() const noexcept;
    void skipBand (size_t band, size_t list, bool heardAlone, bool& groupKept, Buffer& main,
                   Buffer& side) noexcept;
    void catchUpBand (size_t band) noexcept;
    /** The detection filters of the list's skipped dynamic bands, run together. */
    void runRestingDetectors (const Buffer& side) noexcept;
    void catchUpAllBands() noexcept;
    /** The sub-block the adapter hands over next: its side channels are kept in view for the
        detectors of skipped bands that wait for the end of the host block. */
    void noteSubBlockSide (Buffer& subBlock) noexcept;
    /** True where the detector of skipped dynamic band b of the list can wait for the end of the
        host block, and then waits. */
    bool deferDetection (size_t band, size_t list, const Buffer& side) noexcept;
    /** Runs the detectors that wait, each over the sub-blocks it missed, in order; with
        keepsCurrent the newest sub-block stays in view as the first of the next stretch. */
    void runDeferredDetectors (bool keepsCurrent = false) noexcept;
    /** One waiting detector alone, sub-block by sub-block, over sub-blocks from ... to - 1. */
    void runDeferredAlone (size_t band, int from, int to) noexcept;
    template <bool isBypassed>
    void runBandNow (size_t band, Buffer& main, Buffer& side) noexcept;
    /** runBandNow's two steps: the band's block updates, then its run. */
    void updateBand (size_t band, Buffer& main) noexcept;
    template <bool isBypassed>
    void playBand (size_t band, Buffer& main, Buffer& side) noexcept;
    /** Runs the static bands gathered in staticChain over the block. */
    void runStaticChain (Buffer& main) noexcept;
    /** Runs the dynamic bands gathered in dynamicRow over the block: their detection filters
        side by side first, then each band's gain and main filter in turn. */
    void runDynamicRow (Buffer& main, const Buffer& side) noexcept;
    /** A span of count whole sub-blocks, one after another, where every listed band is a static
        one of the stereo group that plays, nothing reads the side channels or the analyzers'
        copies and the output gain leaves blocks alone: the bands are updated as for the span's
        first sub-block, and if each can then join the cascade it runs over the span, sub-block
        by sub-block. Returns how many sub-blocks ran (0 or count): a band that glides or waits
        for a design leaves the span to the sub-blocks one by one (whose block updates then find
        nothing left to do). */
    int runStaticSpan (Buffer& span, int count) noexcept;
    /** Runs whatever runList has gathered, static or dynamic (only one kind waits at a time). */
    void runGathered (Buffer& main, const Buffer& side) noexcept;

    bool anyBandListed() const noexcept;
    /** A quiet block whose copies are skipped: the effect-off sub-blocks are kept from the dry
        line, the lookahead and the adapter move on, and the output is read from the dry line. */
    void processQuietBlock (int n) noexcept;
    /** Writes back what the lookahead's line and (or) the adapter skipped, before a block that
        needs it. */
    void restoreSkippedCopies (int n, bool lookaheadLine, bool adapter) noexcept;

    void feedAnalyzers (Buffer& main) noexcept;
    void adoptSolo() noexcept;
    /** The wet proportion of the global mix as applied, 0 ... 1. */
    FloatType currentMix() const noexcept { return mixProportion; }
    FloatType mixProportion = FloatType (1);

    // Views of the work buffer; their channel pointer arrays hold no memory of their own.
    Buffer mainView, sideView, mainChunk, sideChunk;

    // What the bands missed while the effect was off (main and side, four channels), what each
    // skipped band missed of its main signal, and the side signal of each group while one of its
    // bands was skipped; the scratch blocks and views the catching up runs on.
    BlockHistory<FloatType> effectOffHistory;
    std::array<BlockHistory<FloatType>, kBandNum> bandHistories;
    std::array<BlockHistory<FloatType>, 5> groupSideHistories;
    // While every band before a skipped band in its group is skipped as well, it hears the
    // group's own input: that is kept once per group, and such a band only counts how much of it
    // is its own (sharedHeld); it keeps a copy of its own once a band before it plays.
    std::array<BlockHistory<FloatType>, 5> groupMainHistories;
    std::array<int, kBandNum> sharedHeld{};
    // How many of the newest samples of a group's side and main histories belong to the block
    // the group is working on now (a band that plays after them catches up on what came before).
    std::array<int, 5> sideKeptNow{}, mainKeptNow{};
    Buffer effectOffScratch, bandScratch;
    // The newest input samples of the main channels, kept before the lookahead delays them in a
    // block whose side channels nobody reads (see process).
    Buffer sideTail;
    qvdsp::StaticChain staticChain;
    // Dynamic bands that play in a row in the list being run, waiting to run together.
    std::array<Band*, kBandNum> dynamicRow{};
    size_t numDynamicRow = 0;
    // Skipped dynamic bands of the list being run whose detectors wait to run together.
    std::array<size_t, kBandNum> restingDetectors{};
    size_t numRestingDetectors = 0;
    Buffer replayMain, replaySide, bandReplayMain, bandReplaySide;

    // Quiet blocks: whether the last block skipped the adapter's and the lookahead's copies (or
    // the lookahead's alone) and at which lookahead, how many samples in a row were quiet, and
    // how long the lookahead has held its delay.
    bool skippedCopies = false, skippedLine = false;
    int skippedLookahead = 0, quietSamples = 0, samplesSinceLookaheadMoved = 0,
        steadyLookahead = -1;

    // Skipped dynamic bands of the stereo group whose detectors wait for the end of the host block
    // (while the side channels of its sub-blocks stay untouched in the adapter), the side channels
    // of those sub-blocks, and for each waiting band the first of them it missed and how many.
    bool defersDetection = false;
    std::array<bool, kBandNum> isDeferred{};
    std::array<size_t, kBandNum> deferredBands{};
    size_t numDeferred = 0;
    std::array<int, kBandNum> deferredFrom{}, deferredCount{};
    std::vector<FloatType*> deferredLefts, deferredRights;
    int numDeferredSubBlocks = 0;
    std::vector<double> deferredEnergies;
    Buffer deferredView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Controller)
};

extern template class Controller<double>;
} // namespace qvp
