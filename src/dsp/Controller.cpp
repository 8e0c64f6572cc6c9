#include "dsp/Controller.h"

#include "dsp/ControllerView.h"
#include "dsp/RestingDetectors.h"
#include "dsp/chore/TakeFlag.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace qvp
{
namespace
{
/** How many detection bands each automatic-time model has. */
constexpr size_t kModelBands = 4;

/** The centre and Q of the band pass that lets through what a filter of this type shapes. */
struct SoloTuning
{
    double freq, q;
};

SoloTuning soloTuning (int type, double freq, double q, double sampleRate) noexcept
{
    double centre = 0.0, octaves = 0.0;
    switch (type)
    {
        case lowShelf:
        case highPass:
            centre = std::sqrt (freq);
            octaves = 2.0 * std::log2 (centre);
            break;
        case highShelf:
        case lowPass:
            centre = std::sqrt (freq * sampleRate * 0.5);
            octaves = 2.0 * std::log2 (centre / freq);
            break;
        default:
            return { freq, q };
    }
    const double solo = 1.0 / (2.0 * std::sinh (0.34657359027997264 * std::max (octaves, 0.01)));
    return { juce::jlimit (10.0, 20000.0, centre), juce::jlimit (0.025, 25.0, solo) };
}

/** The work buffer's channels that the sub-block adapter takes in while the side channels are
    the main ones. */
constexpr int kSideFromMain[]{ 0, 1, 0, 1 };

template <typename FloatType>
void referTo (juce::AudioBuffer<FloatType>& view, FloatType* const* channels, int offset,
              int numSamples, int numChannels = 2) noexcept
{
    view.setDataToReferTo (const_cast<FloatType**> (channels), numChannels, offset, numSamples);
}
} // namespace

template <typename FloatType>
Controller<FloatType>::Controller (juce::AudioProcessor& processor, const ParameterRefs& parameters,
                                   const AutoTimeTables& autoTimeTables, size_t fftOrder)
    : processorRef (processor)
    , prePostAnalyzer (fftOrder)
    , conflictAnalyzer (fftOrder)
{
    delayRing.prepare (1);
    mixer.prepare ({ 44100.0, 512, 2 }, 1024);

    // The automatic attack and release models, filled from the tables.
    for (const auto* type : { "Attack", "Release" })
    {
        auto tree = OneParaVals::createModelTree (type, kModelBands);
        crestFreqTree.appendChild (tree, nullptr);
        paraVals.add (new OneParaVals (type, tree, kModelBands));
    }
    OneParaVals::copyModelValues (crestFreqTree.getChild (0), autoTimeTables.attack);
    OneParaVals::copyModelValues (crestFreqTree.getChild (1), autoTimeTables.release);

    for (size_t b = 0; b < kBandNum; ++b)
    {
        const auto& p = parameters.bands[b];
        bands[b].attackHandler.bind (paraVals, "Attack", p.attack.parameter,
                                     p.targetAttack.parameter, p.attackPeakSmooth.parameter,
                                     p.attackRmsSmooth.parameter, p.attackMix.parameter,
                                     p.autoAttack.parameter);
        bands[b].releaseHandler.bind (paraVals, "Release", p.release.parameter,
                                      p.targetRelease.parameter, p.releasePeakSmooth.parameter,
                                      p.releaseRmsSmooth.parameter, p.releaseMix.parameter,
                                      p.autoRelease.parameter);
    }

    soloFilter.pendingStructure.exchange (qvdsp::filter::svfMode);
    for (auto& handed : stagedValues)
        handed.fill (std::numeric_limits<double>::quiet_NaN());
}

template <typename FloatType>
Controller<FloatType>::~Controller()
{
    cancelPendingUpdate();
}

template <typename FloatType>
void Controller<FloatType>::prepare (double newSampleRate, int maximumBlockSize)
{
    // No block runs now: what the setters changed is taken first, as it is, so that the
    // preparation starts from it (the mixer from the mix as set, the bands from their RMS times).
    adoptSettings (false);

    const auto blockSize = juce::uint32 (std::max (1, maximumBlockSize));
    const juce::dsp::ProcessSpec hostSpec{ newSampleRate, blockSize, 2 };

    // The longest lookahead the parameter allows, in samples.
    const int lookaheadMax = int (float (newSampleRate) * (kDynLookaheadRange.end / 1000.0f));
    lookaheadDelay.setMaximumDelayInSamples (std::max (lookaheadMax, 1) + 1);
    lookaheadDelay.prepare (hostSpec);

    delayRing.setHostSpec ({ newSampleRate, blockSize, 4 });
    sampleRate.exchange (newSampleRate);

    const int k = DelayRing<FloatType>::subBlockSizeFor (newSampleRate);
    // The dry path must be able to wait as long as the wet path can take. The mixer starts at the
    // mix the parameter holds now rather than gliding to it from fully wet.
    mixer.setWetMixProportion (currentMix());
    mixer.prepare (hostSpec, lookaheadDelay.getMaximumDelayInSamples() + k);

    delayRing.prepare (k);
    const juce::dsp::ProcessSpec subSpec{ newSampleRate, juce::uint32 (delayRing.getSubBlockSize()),
                                          2 };

    const double maxRmsSeconds = double (kDynRMSRange.end / 1000.0f);
    for (auto& band : bands)
        band.prepare (subSpec, maxRmsSeconds);
    // Preparation resets the bands' ratios: every staged value goes to them again.
    for (auto& handed : stagedValues)
        handed.fill (std::numeric_limits<double>::quiet_NaN());

    soloFilter.toReset.exchange (true);
    soloFilter.pendingFilterType.exchange (qvdsp::filter::bandPass);
    soloFilter.toUpdateCoeffs.exchange (true);
    soloFilter.prepare (subSpec);

    outputGain.prepare (subSpec);

    prePostAnalyzer.prepare (newSampleRate);
    conflictAnalyzer.prepare (newSampleRate);

    preBuffer.setSize (2, int (subSpec.maximumBlockSize));
    sideBuffer.setSize (2, int (subSpec.maximumBlockSize));

    // Whole sub-blocks, so that a catching-up band meets its sub-block grid where it left it.
    const int kept = (int (std::ceil (kCatchUpSeconds * newSampleRate)) + k - 1) / k * k;
    effectOffHistory.prepare (4, kept);
    for (auto& history : bandHistories)
        history.prepare (2, kept);
    for (auto& history : groupSideHistories)
        history.prepare (2, kept);
    for (auto& history : groupMainHistories)
        history.prepare (2, kept);
    sharedHeld.fill (0);
    effectOffScratch.setSize (4, k);
    // Every sub-block a host block can complete (a flush makes room for more).
    const auto subBlocks = static_cast<size_t> (int (blockSize) / k + 2);
    deferredLefts.assign (subBlocks, nullptr);
    deferredRights.assign (subBlocks, nullptr);
    deferredEnergies.assign (subBlocks * kBandNum, 0.0);
    numDeferredSubBlocks = 0;
    numDeferred = 0;
    isDeferred.fill (false);
    sideTail.setSize (2, k);
    bandScratch.setSize (4, k);

    skippedCopies = skippedLine = false;
    quietSamples = samplesSinceLookaheadMoved = 0;
    steadyLookahead = -1;

    isLayoutChanged.exchange (true);
    triggerAsyncUpdate();
}

template <typename FloatType>
int Controller<FloatType>::getLatencySamples() const noexcept
{
    return lookaheadDelay.getDelaySamples()
           + (isZeroLatency.load() ? 0 : delayRing.getFixedLatency());
}

template <typename FloatType>
int Controller<FloatType>::getMaximumLatencySamples() const noexcept
{
    return lookaheadDelay.getMaximumDelayInSamples() + delayRing.getFixedLatency();
}

template <typename FloatType>
void Controller<FloatType>::handleAsyncUpdate()
{
    const int latency = getLatencySamples();
    mixer.setWetLatency (latency);
    reportedLatency.exchange (latency);
    if (latency != processorRef.getLatencySamples())
        processorRef.setLatencySamples (latency);
}

template <typename FloatType>
ControllerView<FloatType> Controller<FloatType>::view() noexcept
{
    return ControllerView<FloatType> (*this);
}

template <typename FloatType>
void Controller<FloatType>::keepManualTimes() noexcept
{
    for (size_t b = 0; b < kBandNum; ++b)
    {
        bands[b].manualAttack.exchange (handOver.latest (b, Setting::attack));
        bands[b].manualRelease.exchange (handOver.latest (b, Setting::release));
    }
}

template <typename FloatType>
void Controller<FloatType>::syncParamHelpers()
{
    for (auto& band : bands)
    {
        band.attackHandler.syncWithOutput();
        band.releaseHandler.syncWithOutput();
    }
}

template <typename FloatType>
void Controller<FloatType>::setDynamicOn (bool on, size_t b) noexcept
{
    idealFilters[b].setGainIfMoved (mainParams[b].gain.load());
    idealFilters[b].setQIfMoved (mainParams[b].Q.load());
    write (b, Setting::dynamicOn, on);
}

template <typename FloatType>
void Controller<FloatType>::adoptSettings (bool settle) noexcept
{
    handOver.take (
        [this] (size_t group, size_t setting, double value)
        {
            if (group < kBandNum)
                applyBandSetting (group, setting, value);
            else
                applyGlobalSetting (setting, value);
        },
        settle);
}

template <typename FloatType>
void Controller<FloatType>::applyBandSetting (size_t b, size_t setting, double value) noexcept
{
    auto& band = bands[b];
    auto& filter = band.mainFilter;
    auto& applied = appliedParams[b];
    const bool on = value > 0.5;
    switch (setting)
    {
        case Setting::active:
            if (on)
                filter.toReset.exchange (true);
            band.isActive.exchange (on);
            isBandActive[b].exchange (on);
            isLayoutChanged.exchange (true);
            break;
        case Setting::bypass:
            bypassesCopy[b] = on;
            break;
        case Setting::filterType:
            applied.filterType.exchange (int (value));
            filter.setFilterType (int (value));
            break;
        case Setting::order:
            applied.order.exchange (size_t (value));
            filter.setOrder (size_t (value));
            break;
        case Setting::freq:
            applied.freq.exchange (value);
            filter.setFreq (FloatType (value));
            break;
        case Setting::gain:
            applied.gain.exchange (value);
            filter.setGain (FloatType (value));
            break;
        case Setting::q:
            applied.Q.exchange (value);
            filter.setQ (FloatType (value));
            break;
        case Setting::qThreshDelta:
            qThreshDeltas[b].exchange (value);
            band.setQThreshDelta (value);
            break;
        case Setting::lrType:
            lrTypesCopy[b] = int (value);
            isLayoutChanged.exchange (true);
            break;
        case Setting::ratio:
            ratios[b].exchange (value);
            break;
        case Setting::drType:
            band.isBoom = on;
            break;
        case Setting::threshold:
            thresholds[b].exchange (value);
            band.setThreshold (value);
            break;
        case Setting::thresholdDelta:
            thresholdDeltas[b].exchange (value);
            band.setThresholdDelta (value);
            break;
        case Setting::kneeWidth:
            band.setKneeWidthParameter (value);
            break;
        case Setting::sideFreq:
            band.sideFilter.setFreq (FloatType (value));
            break;
        case Setting::sideQ:
            band.sideFilter.setQ (FloatType (value));
            break;
        case Setting::attack:
            band.setAttack (value);
            break;
        case Setting::release:
            band.setRelease (value);
            break;
        case Setting::autoAttack:
            // (The manual time and the model's frequency were kept by the setter.)
            band.isAutoAttack.exchange (on);
            break;
        case Setting::autoRelease:
            band.isAutoRelease.exchange (on);
            break;
        case Setting::dynamicOn:
            // Puts the applied static gain and Q back into the filter.
            band.setDynamicOn (on);
            isDynamicListChanged.exchange (true);
            break;
        default:
            break;
    }
}

template <typename FloatType>
void Controller<FloatType>::applyGlobalSetting (size_t setting, double value) noexcept
{
    const bool on = value > 0.5;
    switch (setting)
    {
        case Setting::solo:
            soloApplied = int (value);
            isSoloChanged = true;
            break;
        case Setting::sideChain:
            isSideChainOn.exchange (on);
            break;
        case Setting::rmsSeconds:
            for (auto& band : bands)
                band.setRmsSeconds (value);
            break;
        case Setting::effectOn:
            isEffectOn.exchange (on);
            break;
        case Setting::phaseFlip:
            isPhaseFlip.exchange (on);
            break;
        case Setting::outputGain:
            outputGain.setGain (FloatType (value));
            break;
        case Setting::filterStructure:
            filterStructure.exchange (int (value));
            break;
        case Setting::dynamicsHQ:
            for (auto& band : bands)
                band.setHQ (on);
            break;
        case Setting::mix:
            // Written so that a NaN gives 0 (all dry), as the mixer takes it.
            mixProportion = value > 0.0 ? FloatType (std::min (value, 1.0)) : FloatType (0);
            break;
        default:
            break;
    }
}

//==================================================================================================
template <typename FloatType>
void Controller<FloatType>::process (Buffer& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    if (n <= 0 || buffer.getNumChannels() < 4)
        return;

    // Everything the block plays was set before it began: nothing another thread changes from
    // here on reaches it.
    adoptSettings();

    for (auto* model : paraVals)
        model->adoptNewValues();

    isEditorOnCopy = isEditorOn.load();

    const int structure = filterStructure.load();
    if (structure != filterStructureCopy)
    {
        // Skipped bands catch up in the structure they were skipped in.
        catchUpAllBands();
        filterStructureCopy = structure;
        for (size_t b = 0; b < kBandNum; ++b)
        {
            bands[b].setStructureMode (structure == 1 ? qvdsp::filter::parallelMode
                                                      : qvdsp::filter::serialMode);
            bands[b].mainFilter.setGain (FloatType (appliedParams[b].gain.load()));
            bands[b].mainFilter.setQ (FloatType (appliedParams[b].Q.load()));
        }
        isLayoutChanged.exchange (true);
    }

    if (qvdsp::chore::takeFlag (isDynamicListChanged))
    {
        dynamicList.clear();
        for (size_t b = 0; b < kBandNum; ++b)
            if (bands[b].isDynamicOn.load())
                dynamicList.add (b);
    }

    if (qvdsp::chore::takeFlag (isLayoutChanged))
    {
        // Skipped bands catch up in the groups they were skipped in.
        catchUpAllBands();
        useLR = useMS = false;
        for (auto& list : groupLists)
            list.clear();
        for (size_t b = 0; b < kBandNum; ++b)
        {
            if (!isBandActive[b].load())
                continue;
            const int type = lrTypesCopy[b];
            if (type < 0 || type > 4)
                continue;
            groupLists[size_t (type)].add (b);
            useLR = useLR || type == left || type == right;
            useMS = useMS || type == mid || type == side;
        }
    }

    if (std::exchange (isSoloChanged, false))
        adoptSolo();

    isEffectOnCopy = isEffectOn.load();
    if (isEffectOnCopy)
        catchUpEffectOff();

    auto* const* channels = buffer.getArrayOfWritePointers();
    referTo (mainView, channels, 0, n);
    referTo (sideView, channels + 2, 0, n);

    mixer.pushDrySamples (juce::dsp::AudioBlock<const FloatType> (mainView));

    // Every sub-block of this block runs the dynamic bands, or none does. Their values are handed
    // over once, before the first; the display hears where they went once, after the last.
    const bool runsDynamics = isEffectOnCopy && !isSoloOnCopy;
    if (runsDynamics)
        stageDynamics();

    isSideChainOnCopy = isSideChainOn.load();
    skipsAllBands = !isEffectOnCopy && skipsUnheardBands && !anyDynamicBandListed();
    // While every band is skipped, the editor is closed and the side chain is off, nothing reads
    // the side channels of this block's sub-blocks: they are not filled, except the samples that
    // wait in the adapter for the next block's first sub-block.
    // The same holds while the effect plays without a solo and every listed band is static and
    // plays (static bands hear only the main channels; a skipped one keeps the side channels for
    // its catching up).
    bool onlyPlayingStatic = skipsUnheardBands && isEffectOnCopy && !isSoloOnCopy;
    for (const auto& list : groupLists)
        for (const auto b : list)
            onlyPlayingStatic = onlyPlayingStatic && !bands[b].isDynamicOn.load()
                                && !(bypassesCopy[b] && canSkip (b));
    const bool sideUnread =
        (skipsAllBands || onlyPlayingStatic) && !isSideChainOnCopy && !isEditorOnCopy;
    const int k = delayRing.getSubBlockSize();
    const int tail = sideUnread ? std::min (n, std::min (k, sideTail.getNumSamples())) : 0;
    const bool zeroLatency = isZeroLatency.load();
    // Without the side chain the detectors hear the main input as it comes in. While the
    // lookahead delays nothing, the main channels still hold it afterwards, and the sub-block
    // adapter takes the side channels from them instead of from a copy.
    lookaheadDelay.adoptDelay();
    const bool sideFromMain =
        !isSideChainOnCopy && !zeroLatency && lookaheadDelay.getCurrentDelay() == 0;

    const int lookahead = lookaheadDelay.getCurrentDelay();
    if (lookahead != steadyLookahead)
    {
        steadyLookahead = lookahead;
        samplesSinceLookaheadMoved = 0;
    }
    // A quiet block: none of its sub-blocks changes a sample (the effect plays without a band or
    // a solo at unity output gain, or it is off and every band is skipped without a mid/side
    // pass), and nothing reads their side channels. Once the adapter holds only such sub-blocks
    // and the lookahead holds only input at its present delay, the block's output is its input
    // delayed by the latency, which the dry line holds already: the lookahead and the adapter
    // then move on without their copies (and have theirs written back when a block needs them).
    const bool quiet =
        skipsQuietCopies && sideUnread && !zeroLatency && !isZeroLatencyCopy
        && (isEffectOnCopy ? !isSoloOnCopy && !anyBandListed() && outputGain.leavesBlocksAlone()
                           : skipsAllBands && !useMS);
    const bool skipsCopies = quiet && quietSamples >= k
                             && samplesSinceLookaheadMoved >= lookahead + k
                             && n <= int (delayRing.getHostSpec().maximumBlockSize)
                             && n + lookahead + k <= mixer.getLineLength();
    // The lookahead alone: while its delay holds, its output is the dry line's input of that
    // many samples before, and its line need not be written either.
    const bool skipsLine =
        skipsCopies
        || (skipsQuietCopies && lookahead > 0 && samplesSinceLookaheadMoved >= lookahead
            && n <= int (delayRing.getHostSpec().maximumBlockSize)
            && n + lookahead <= mixer.getLineLength());
    restoreSkippedCopies (n, !skipsLine && skippedLine, !skipsCopies && skippedCopies);
    skippedCopies = skipsCopies;
    skippedLine = skipsLine;
    skippedLookahead = lookahead;
    quietSamples = quiet ? std::min (quietSamples + n, 1 << 30) : 0;
    samplesSinceLookaheadMoved = std::min (samplesSinceLookaheadMoved + n, 1 << 30);
    // Phase flip, dry/wet mix and the display's copy of the moving gains and Qs end every block.
    const auto finishBlock = [&]
    {
        if (isPhaseFlip.load())
            mainView.applyGain (FloatType (-1));
        mixer.setWetMixProportion (currentMix());
        mixer.mixWetSamples (juce::dsp::AudioBlock<FloatType> (mainView));
        if (runsDynamics)
            for (const auto b : dynamicList)
            {
                idealFilters[b].setGainIfMoved (double (bands[b].mainFilter.currentGain));
                idealFilters[b].setQIfMoved (double (bands[b].mainFilter.currentQ));
            }
    };
    if (skipsCopies)
    {
        processQuietBlock (n);
        finishBlock();
        return;
    }

    if (sideUnread)
        for (int ch = 0; ch < 2; ++ch)
            sideTail.copyFrom (ch, 0, mainView, ch, n - tail, tail);
    else if (!isSideChainOnCopy && !sideFromMain)
        for (int ch = 0; ch < 2; ++ch)
            sideView.copyFrom (ch, 0, mainView, ch, 0, n);

    // With the lookahead's line skipped, its output is read from the dry line: straight into the
    // adapter's ring where the adapter takes it in, instead of through the main channels.
    const bool linesIntoAdapter = skipsLine && !zeroLatency && readsLineIntoAdapter;
    if (skipsLine)
    {
        lookaheadDelay.skip (n);
        if (!linesIntoAdapter)
            for (size_t ch = 0; ch < 2; ++ch)
                mixer.readBack (ch, n + lookahead, mainView.getWritePointer (int (ch)), n);
    }
    else
        lookaheadDelay.process (juce::dsp::AudioBlock<FloatType> (mainView));

    if (zeroLatency != isZeroLatencyCopy)
    {
        // The bands' blocks are cut differently from now on: the detectors start their
        // sub-block grid afresh.
        isZeroLatencyCopy = zeroLatency;
        for (auto& band : bands)
            band.restartSubBlocks();
    }

    staticChain.stepsLoneSections = stepsLoneSections && !zeroLatency;

    if (zeroLatency)
    {
        for (int offset = 0; offset < n; offset += k)
        {
            const int length = std::min (n - offset, k);
            referTo (mainChunk, channels, offset, length);
            referTo (sideChunk, channels + 2, offset, length);
            dispatch (mainChunk, sideChunk);
        }
    }
    else
    {
        // The side channels of the adapter's sub-blocks stay as they came in while no mid/side
        // pass turns them into mid and side and back: the detectors of skipped bands can then run
        // over them after the last sub-block.
        defersDetection = batchesRestingDetectors && skipsUnheardBands && filterStructureCopy == 0
                          && !useMS && !sideUnread
                          && n <= int (delayRing.getHostSpec().maximumBlockSize);
        // Only static bands of the stereo group that play: nothing in between the sub-blocks
        // but their block updates, which find nothing to do while the bands stay steady.
        const bool spansStatic = spansStaticSubBlocks && onlyPlayingStatic && fusesStaticBands
                                 && !isEditorOnCopy && filterStructureCopy == 0 && !useLR && !useMS
                                 && groupLists[stereo].count > 0 && outputGain.leavesBlocksAlone();
        delayRing.process (
            buffer, n,
            [this] (Buffer& sub)
            {
                if (defersDetection)
                    noteSubBlockSide (sub);
                auto* const* subChannels = sub.getArrayOfWritePointers();
                referTo (mainChunk, subChannels, 0, sub.getNumSamples());
                referTo (sideChunk, subChannels + 2, 0, sub.getNumSamples());
                dispatch (mainChunk, sideChunk);
            },
            // The side channels are scratch from here on.
            2, sideUnread ? 2 : 4, sideFromMain ? kSideFromMain : nullptr, linesIntoAdapter ? 2 : 0,
            [&] (int ch, FloatType* destination, int offset, int count)
            { mixer.readBack (size_t (ch), n + lookahead - offset, destination, count); },
            [&] (Buffer& span, int count)
            { return spansStatic ? runStaticSpan (span, count) : 0; });
        runDeferredDetectors();
        defersDetection = false;
        if (sideUnread)
        {
            // (With nothing waiting there is nothing to rewrite: the read position would be the
            // end of the tail, which the buffer's checks take for a read past it.)
            const int waiting = std::min (delayRing.getWaitingSamples(), tail);
            for (int ch = 0; ch < 2 && waiting > 0; ++ch)
                delayRing.rewriteNewest (2 + ch, sideTail.getReadPointer (ch, tail - waiting),
                                         waiting);
        }
    }

    finishBlock();
}

template <typename FloatType>
bool Controller<FloatType>::anyBandListed() const noexcept
{
    for (const auto& list : groupLists)
        if (list.count > 0)
            return true;
    return false;
}

template <typename FloatType>
void Controller<FloatType>::processQuietBlock (int n) noexcept
{
    const int k = delayRing.getSubBlockSize();
    const int lookahead = skippedLookahead;
    const int waiting = delayRing.getWaitingSamples();
    // With the effect off, each sub-block that completes is kept for the bands' catching up as it
    // would have been, the input as the lookahead hands it on; with the effect on nothing runs.
    const int completed = (waiting + n) / k;
    const FloatType* kept[2]{};
    if (!isEffectOnCopy && completed > 0)
        for (size_t ch = 0; ch < 2; ++ch)
            kept[ch] = mixer.viewBack (ch, n + waiting + lookahead, completed * k);
    if (kept[0] != nullptr && kept[1] != nullptr)
    {
        // What skipBands does with each (the editor is closed, the side chain off, no mid/side
        // pass), for every completed sub-block at once: they lie one after another in the line.
        if (anyBandListed())
            effectOffHistory.recordPieces (kept, 2, k, completed);
        else
            effectOffHistory.clear();
    }
    else if (!isEffectOnCopy)
        for (int start = -waiting; start + k <= n; start += k)
        {
            // The sub-block's first sample is `back` samples before the dry line's newest end.
            const int back = n - start + lookahead;
            FloatType* sub[2];
            for (size_t ch = 0; ch < 2; ++ch)
            {
                const FloatType* inPlace = mixer.viewBack (ch, back, k);
                if (inPlace == nullptr)
                {
                    mixer.readBack (ch, back, bandScratch.getWritePointer (int (ch)), k);
                    inPlace = bandScratch.getReadPointer (int (ch));
                }
                sub[ch] = const_cast<FloatType*> (inPlace);
            }
            referTo (mainChunk, sub, 0, k);
            referTo (sideChunk, sub, 0, k);
            dispatch (mainChunk, sideChunk);
        }
    runDeferredDetectors();
    delayRing.skip (n);
    lookaheadDelay.skip (n);

    // The output: the input, delayed by the lookahead and the adapter.
    for (size_t ch = 0; ch < 2; ++ch)
        mixer.readBack (ch, n + lookahead + k, mainView.getWritePointer (int (ch)), n);
}

template <typename FloatType>
void Controller<FloatType>::restoreSkippedCopies (int n, bool lookaheadLine, bool adapter) noexcept
{
    if (!lookaheadLine && !adapter)
        return;
    // What the lookahead and the adapter would hold had they made their copies (the dry line's
    // newest end is this block's last input sample): the lookahead its newest inputs, the
    // adapter's main channels the last sub-block of the delayed input and its side channels the
    // input samples that wait for the next sub-block.
    const int k = delayRing.getSubBlockSize();
    const int waiting = delayRing.getWaitingSamples();
    for (size_t ch = 0; ch < 2; ++ch)
    {
        if (lookaheadLine && skippedLookahead > 0)
            lookaheadDelay.rewriteNewest (ch, lookaheadDelay.getMaximumDelayInSamples(),
                                          [&] (FloatType* destination, int back, int count)
                                          { mixer.readBack (ch, n + back, destination, count); });
        if (!adapter)
            continue;
        auto* scratch = bandScratch.getWritePointer (int (ch));
        mixer.readBack (ch, n + k + skippedLookahead, scratch, k);
        delayRing.rewriteNewest (int (ch), scratch, k);
        mixer.readBack (ch, n + waiting, scratch, waiting);
        delayRing.rewriteNewest (2 + int (ch), scratch, waiting);
    }
}

template <typename FloatType>
void Controller<FloatType>::adoptSolo() noexcept
{
    isSoloOnCopy = soloApplied >= 0 && size_t (soloApplied) < 2 * kBandNum;
    if (!isSoloOnCopy)
    {
        soloFilter.toReset.exchange (true);
        return;
    }
    soloBandCopy = size_t (soloApplied) / 2;
    isSoloSideCopy = soloApplied % 2 != 0;

    const auto& band = bands[soloBandCopy];
    const auto& applied = appliedParams[soloBandCopy];
    const auto tuning = isSoloSideCopy ? SoloTuning{ double (band.sideFilter.freq.load()),
                                                     double (band.sideFilter.q.load()) }
                                       : soloTuning (applied.filterType.load(), applied.freq.load(),
                                                     applied.Q.load(), sampleRate.load());
    soloFilter.freq.exchange (FloatType (tuning.freq));
    soloFilter.toUpdatePara.exchange (true);
    soloFilter.q.exchange (FloatType (tuning.q));
    soloFilter.toUpdatePara.exchange (true);
}

template <typename FloatType>
void Controller<FloatType>::dispatch (Buffer& main, Buffer& side) noexcept
{
    if (!isEffectOnCopy)
    {
        if (skipsAllBands)
            skipBands (main, side);
        else
        {
            // A band's dynamics came on while the effect was off: what the bands skipped is
            // heard first.
            catchUpEffectOff();
            processBands (main, side);
        }
    }
    else if (isSoloOnCopy)
    {
        processBands (main, side);
        processSolo (main, side);
    }
    else
        processDynamicBands (main, side);
}

//==================================================================================================
template <typename FloatType>
template <bool isBypassed>
void Controller<FloatType>::runBand (size_t b, Buffer& main, Buffer& side) noexcept
{
    catchUpBand (b);
    runBandNow<isBypassed> (b, main, side);
}

template <typename FloatType>
template <bool isBypassed>
void Controller<FloatType>::runBandNow (size_t b, Buffer& main, Buffer& side) noexcept
{
    updateBand (b, main);
    playBand<isBypassed> (b, main, side);
}

template <typename FloatType>
void Controller<FloatType>::updateBand (size_t b, Buffer& main) noexcept
{
    bands[b].updateForBlock();
    bands[b].mainFilter.updateForBlock (main);
}

template <typename FloatType>
template <bool isBypassed>
void Controller<FloatType>::playBand (size_t b, Buffer& main, Buffer& side) noexcept
{
    auto& band = bands[b];
    if (!band.isDynamicOnCopy)
    {
        if (band.mainFilter.isParallelForm)
            band.mainFilter.template process<isBypassed> (band.mainFilter.getOwnBuffer());
        else if (!band.mainFilter.isDeferredInParallel)
            band.mainFilter.template process<isBypassed> (main);
        return;
    }
    if (!band.mainFilter.isDeferredInParallel)
        band.template process<isBypassed> (main, side);
}

template <typename FloatType>
template <bool bypassAll>
void Controller<FloatType>::runList (size_t list, Buffer& main, Buffer& side) noexcept
{
    bool groupKept = false, onlySkippedSoFar = true;
    sideKeptNow[list] = mainKeptNow[list] = 0;
    // Static bands that play in a row on both channels are gathered and run as one cascade when
    // the row ends (before anything else hears the block); dynamic bands that play in a row are
    // gathered too, and their detection filters run side by side before their main filters.
    const bool fusing = !bypassAll && fusesStaticBands && main.getNumChannels() == 2;
    for (const auto b : groupLists[list])
    {
        if ((bypassAll || bypassesCopy[b]) && canSkip (b))
        {
            runGathered (main, side);
            skipBand (b, list, onlySkippedSoFar, groupKept, main, side);
            continue;
        }
        onlySkippedSoFar = false;
        if (bypassAll || bypassesCopy[b])
        {
            runGathered (main, side);
            runBand<true> (b, main, side);
            continue;
        }
        if (!fusing)
        {
            runBand<false> (b, main, side);
            continue;
        }
        // Catching up and the block updates do not read the block.
        catchUpBand (b);
        updateBand (b, main);
        auto& band = bands[b];
        if (!band.isDynamicOnCopy && qvdsp::StaticChain::canRun (band.mainFilter))
        {
            runDynamicRow (main, side);
            staticChain.add (band.mainFilter);
            continue;
        }
        runStaticChain (main);
        if (band.isDynamicOnCopy && !band.mainFilter.isDeferredInParallel
            && side.getNumChannels() == 2)
        {
            dynamicRow[numDynamicRow++] = &band;
            continue;
        }
        runDynamicRow (main, side);
        playBand<false> (b, main, side);
    }
    runGathered (main, side);
    runRestingDetectors (side);
    sideKeptNow[list] = mainKeptNow[list] = 0;
}

template <typename FloatType>
int Controller<FloatType>::runStaticSpan (Buffer& span, int count) noexcept
{
    const int k = delayRing.getSubBlockSize();
    auto* const* channels = span.getArrayOfWritePointers();
    // The block updates of the span's first sub-block (they do not read it).
    referTo (mainChunk, channels, 0, k);
    const auto& list = groupLists[stereo];
    for (const auto b : list)
    {
        catchUpBand (b);
        updateBand (b, mainChunk);
    }
    for (const auto b : list)
        if (bands[b].isDynamicOnCopy || !qvdsp::StaticChain::canRun (bands[b].mainFilter))
            return 0;
    for (const auto b : list)
        staticChain.add (bands[b].mainFilter);
    staticChain.run (channels[0], channels[1], count * k, k);
    return count;
}

template <typename FloatType>
void Controller<FloatType>::runDynamicRow (Buffer& main, const Buffer& side) noexcept
{
    if (numDynamicRow == 0)
        return;
    Band::template processTogether<false> (dynamicRow.data(), numDynamicRow, main, side);
    numDynamicRow = 0;
}

template <typename FloatType>
void Controller<FloatType>::runGathered (Buffer& main, const Buffer& side) noexcept
{
    runStaticChain (main);
    runDynamicRow (main, side);
}

template <typename FloatType>
void Controller<FloatType>::runStaticChain (Buffer& main) noexcept
{
    if (!staticChain.isEmpty())
        staticChain.run (main.getWritePointer (0), main.getWritePointer (1), main.getNumSamples());
}

template <typename FloatType>
void Controller<FloatType>::runRestingDetectors (const Buffer& side) noexcept
{
    if (numRestingDetectors == 0)
        return;
    // Every resting detection filter of the list in SIMD lanes of its own, over the one block.
    std::array<qvdsp::filter::IIRFilter<FloatType>*, kBandNum> filters;
    std::array<double, kBandNum> energies;
    for (size_t i = 0; i < numRestingDetectors; ++i)
        filters[i] = &bands[restingDetectors[i]].sideFilter;
    qvdsp::filter::IIRFilter<FloatType>::measureEnergies (
        filters.data(), int (numRestingDetectors), side,
        double (bands[restingDetectors[0]].subBlockSize), energies.data());
    for (size_t i = 0; i < numRestingDetectors; ++i)
        bands[restingDetectors[i]].endDetectOnly (side, energies[i]);
    numRestingDetectors = 0;
}

//==================================================================================================
// Work nobody hears. A bypassed band in the serial structure changes no sample, and what it
// keeps running (filter states, ramps, detector) shows only once it plays again; with the effect
// off no band changes a sample at all. Such bands do not run: the blocks they would have heard are
// kept (the newest kCatchUpSeconds of them), and a band runs through them, bypassed, just before
// it next runs. The dynamics of a dynamic band keep moving while it is bypassed or the effect is
// off (the display shows them, and a band that plays again starts from where its dynamics really
// are, however long it was silent): a skipped dynamic band runs its detector alone, and its main
// filter catches up from where its ramps stood at each block it missed.

template <typename FloatType>
bool Controller<FloatType>::canSkip (size_t b) const noexcept
{
    juce::ignoreUnused (b);
    return skipsUnheardBands && filterStructureCopy == 0;
}

template <typename FloatType>
bool Controller<FloatType>::anyDynamicBandListed() const noexcept
{
    for (const auto& list : groupLists)
        for (const auto b : list)
            if (bands[b].isDynamicOn.load())
                return true;
    return false;
}

template <typename FloatType>
void Controller<FloatType>::skipBand (size_t b, size_t list, bool heardAlone, bool& groupKept,
                                      Buffer& main, Buffer& side) noexcept
{
    const int n = main.getNumSamples();
    auto& band = bands[b];
    if (isDeferred[b] || band.isDynamicOn.load())
    {
        // Its dynamics move on; its main filter rests until it catches up.
        if (deferDetection (b, list, side))
        {
            // Its block updates and detector run at the end of the host block.
        }
        else
        {
            band.updateForBlock();
            band.mainFilter.updateForBlock (main);
            // Where it can, its detection filter runs beside the others' at the end of the list.
            if (band.beginDetectOnly (side))
                restingDetectors[numRestingDetectors++] = b;
            else
                band.detectOnly (side);
        }
    }

    // The group's side signal, and its main input while no band before has played, are kept once
    // per group and block.
    if (!groupKept)
    {
        groupSideHistories[list].record (side.getArrayOfReadPointers(), side.getNumChannels(), n);
        sideKeptNow[list] = n;
        if (heardAlone)
        {
            groupMainHistories[list].record (main.getArrayOfReadPointers(), main.getNumChannels(),
                                             n);
            mainKeptNow[list] = n;
        }
        groupKept = true;
    }

    auto& own = bandHistories[b];
    const auto& groupMain = groupMainHistories[list];
    if (heardAlone && own.isEmpty())
    {
        sharedHeld[b] = std::min (sharedHeld[b] + n, groupMain.size());
        return;
    }
    if (sharedHeld[b] > 0)
    {
        // A band before this one played: what this band heard so far is the group's input
        // before this block; it becomes its own.
        const int newest = mainKeptNow[list];
        const int shared = std::min (sharedHeld[b], groupMain.size() - newest);
        auto* const* scratch = bandScratch.getArrayOfWritePointers();
        groupMain.forEachPieceBetween (shared + newest, newest,
                                       [&] (int back, int length)
                                       {
                                           groupMain.read (back, length, scratch);
                                           own.record (scratch, groupMain.getNumChannels(), length);
                                       });
        sharedHeld[b] = 0;
    }
    own.record (main.getArrayOfReadPointers(), main.getNumChannels(), n);
}

template <typename FloatType>
void Controller<FloatType>::noteSubBlockSide (Buffer& subBlock) noexcept
{
    if (numDeferredSubBlocks == int (deferredLefts.size()))
        runDeferredDetectors();
    if (deferredLefts.empty() || subBlock.getNumChannels() < 4)
        return;
    // The adapter's sub-block views refer to its ring: no channel is marked as written here.
    deferredLefts[size_t (numDeferredSubBlocks)] = subBlock.getArrayOfWritePointers()[2];
    deferredRights[size_t (numDeferredSubBlocks)] = subBlock.getArrayOfWritePointers()[3];
    ++numDeferredSubBlocks;
}

template <typename FloatType>
bool Controller<FloatType>::deferDetection (size_t b, size_t list, const Buffer& side) noexcept
{
    // Only the stereo group's detectors hear the adapter's side channels themselves.
    const auto last = size_t (numDeferredSubBlocks - 1);
    const bool canWait = defersDetection && list == stereo && numDeferredSubBlocks > 0
                         && side.getNumChannels() == 2
                         && side.getNumSamples() == delayRing.getSubBlockSize()
                         && side.getReadPointer (0) == deferredLefts[last]
                         && side.getReadPointer (1) == deferredRights[last];
    if (!canWait)
    {
        // A waiting detector hears what it missed first.
        if (isDeferred[b])
            runDeferredDetectors (true);
        return false;
    }
    if (!isDeferred[b])
    {
        isDeferred[b] = true;
        deferredBands[numDeferred++] = b;
        deferredFrom[b] = numDeferredSubBlocks - 1;
        deferredCount[b] = 0;
    }
    ++deferredCount[b];
    return true;
}

template <typename FloatType>
void Controller<FloatType>::runDeferredAlone (size_t b, int from, int to) noexcept
{
    auto& band = bands[b];
    for (int j = from; j < to; ++j)
    {
        FloatType* channels[]{ deferredLefts[size_t (j)], deferredRights[size_t (j)] };
        referTo (deferredView, channels, 0, delayRing.getSubBlockSize());
        band.updateForBlock();
        band.mainFilter.updateForBlock (deferredView);
        if (band.beginDetectOnly (deferredView))
        {
            auto* filter = &band.sideFilter;
            double energy = 0.0;
            qvdsp::filter::IIRFilter<FloatType>::measureEnergies (
                &filter, 1, deferredView, double (band.subBlockSize), &energy);
            band.endDetectOnly (deferredView, energy);
        }
        else
            band.detectOnly (deferredView);
    }
}

template <typename FloatType>
void Controller<FloatType>::runDeferredDetectors (bool keepsCurrent) noexcept
{
    const int m = numDeferredSubBlocks;
    const int k = delayRing.getSubBlockSize();
    // Whatever comes next starts a new stretch (from the sub-block being worked on, if kept).
    numDeferredSubBlocks = m > 0 && keepsCurrent ? 1 : 0;
    if (numDeferred == 0 || m == 0)
    {
        if (numDeferredSubBlocks > 0)
        {
            deferredLefts[0] = deferredLefts[size_t (m - 1)];
            deferredRights[0] = deferredRights[size_t (m - 1)];
        }
        numDeferred = 0;
        return;
    }

    // The detectors that waited through every sub-block and can be measured run side by side
    // over all of them, with their block updates made once (nothing in between changes them);
    // any other runs alone, sub-block by sub-block, as it would have.
    constexpr size_t group = size_t (qvdsp::filter::DetectionEnergies::kMaxFilters);
    std::array<size_t, kBandNum> together{};
    size_t count = 0;
    for (size_t i = 0; i < numDeferred; ++i)
    {
        const auto b = deferredBands[i];
        auto& band = bands[b];
        isDeferred[b] = false;
        const int from = deferredFrom[b];
        const int to = from + deferredCount[b];
        if (from == 0 && to == m && count < group && band.subBlockSize == k)
        {
            FloatType* channels[]{ deferredLefts[0], deferredRights[0] };
            referTo (deferredView, channels, 0, k);
            band.updateForBlock();
            band.mainFilter.updateForBlock (deferredView);
            if (band.beginDetectOnly (deferredView))
            {
                together[count++] = b;
                continue;
            }
        }
        runDeferredAlone (b, from, to);
    }
    numDeferred = 0;

    if (count > 0)
    {
        std::array<qvdsp::filter::DetectionEnergies::Section, group> sections;
        for (size_t i = 0; i < count; ++i)
        {
            sections[i] =
                qvdsp::filter::StereoSection::of (bands[together[i]].sideFilter.sections[0]);
        }
        qvdsp::filter::DetectionEnergies::measurePieces (
            sections.data(), int (count), deferredLefts.data(), deferredRights.data(), m, k,
            double (k), deferredEnergies.data());
        for (size_t i = 0; i < count; ++i)
        {
            auto& band = bands[together[i]];
            auto& filter = band.sideFilter;
            sections[i].storeStatesIn (filter.sections[0]);
            if (!filter.statesAreFinite())
                filter.clearAllStates();
        }
        // Their dynamics step through the sub-blocks side by side.
        std::array<Band*, group> stepping{};
        for (size_t i = 0; i < count; ++i)
            stepping[i] = &bands[together[i]];
        qvdsp::RestingDetectors<FloatType>::run (stepping.data(), count, deferredLefts.data(),
                                                 deferredRights.data(), m, k,
                                                 deferredEnergies.data());
    }

    if (numDeferredSubBlocks > 0)
    {
        deferredLefts[0] = deferredLefts[size_t (m - 1)];
        deferredRights[0] = deferredRights[size_t (m - 1)];
    }
}

template <typename FloatType>
void Controller<FloatType>::catchUpBand (size_t b) noexcept
{
    if (sharedHeld[b] <= 0 && bandHistories[b].isEmpty())
        return;
    const auto list = static_cast<size_t> (juce::jlimit (0, 4, lrTypesCopy[b]));
    auto& own = bandHistories[b];
    const auto& groupMain = groupMainHistories[list];
    const bool shared = own.isEmpty();
    const int held = shared ? sharedHeld[b] : own.size();
    sharedHeld[b] = 0;
    auto& band = bands[b];
    if (held <= 0)
    {
        band.finishCatchUp();
        return;
    }

    // A band skipped so far catches up on what it missed, as it would have heard it: the newest
    // samples of the group's histories that belong to the block being worked on are not part of
    // that (mainSkip, sideSkip).
    const auto& mainHistory = shared ? groupMain : own;
    const auto& sideHistory = groupSideHistories[list];
    const int mainSkip = shared ? mainKeptNow[list] : 0;
    const int sideSkip = sideKeptNow[list];
    const int count =
        std::min ({ held, mainHistory.size() - mainSkip, sideHistory.size() - sideSkip });
    const int mainChannels = mainHistory.getNumChannels();
    const int sideChannels = sideHistory.getNumChannels();
    auto* const* scratch = bandScratch.getArrayOfWritePointers();

    // The band runs through the pieces as it would have, cut where they were cut; a dynamic band
    // whose detector kept running catches up with its main filter alone.
    const bool rested = band.hasRested();
    if (rested)
        band.startCatchUp (count);
    mainHistory.forEachPieceBetween (count + mainSkip, mainSkip,
                                     [&] (int back, int n)
                                     {
                                         mainHistory.read (back, n, scratch);
                                         referTo (bandReplayMain, scratch, 0, n, mainChannels);
                                         if (rested)
                                         {
                                             band.catchUpMain (bandReplayMain);
                                             return;
                                         }
                                         sideHistory.read (back - mainSkip + sideSkip, n,
                                                           scratch + 2);
                                         referTo (bandReplaySide, scratch + 2, 0, n, sideChannels);
                                         runBandNow<true> (b, bandReplayMain, bandReplaySide);
                                     });
    band.finishCatchUp();
    own.clear();
}

template <typename FloatType>
void Controller<FloatType>::catchUpAllBands() noexcept
{
    for (size_t b = 0; b < kBandNum; ++b)
        catchUpBand (b);
    for (auto& history : groupSideHistories)
        history.clear();
    for (auto& history : groupMainHistories)
        history.clear();
}

template <typename FloatType>
void Controller<FloatType>::skipBands (Buffer& main, Buffer& side) noexcept
{
    // The copies feed only the analyzers, which listen only while the editor is open.
    if (isEditorOnCopy)
    {
        preBuffer.makeCopyOf (main, true);
        sideBuffer.makeCopyOf (side, true);
    }

    // What the listed bands will catch up on. The static bands that are skipped here do not hear
    // the side channels: they are kept only while the side chain is on, for a band whose dynamics
    // come on before the catching up (without the side chain, such a band then hears the main
    // signal in their place). With no band listed there is nothing to catch up on.
    bool anyListed = false;
    for (const auto& list : groupLists)
        anyListed = anyListed || list.count > 0;
    if (!anyListed)
        effectOffHistory.clear();
    else
    {
        const FloatType* kept[]{ main.getReadPointer (0), main.getReadPointer (1),
                                 side.getReadPointer (0), side.getReadPointer (1) };
        effectOffHistory.record (kept, isSideChainOnCopy ? 4 : 2, main.getNumSamples());
    }

    // The bypassed sweep would have turned the block into mid and side and back.
    if (useMS)
    {
        mainMSSplitter.split (main);
        mainMSSplitter.combine (main);
    }

    feedAnalyzers (main);
}

template <typename FloatType>
void Controller<FloatType>::catchUpEffectOff() noexcept
{
    if (effectOffHistory.isEmpty())
        return;
    auto* const* scratch = effectOffScratch.getArrayOfWritePointers();
    effectOffHistory.forEachPiece (
        [&] (int back, int n)
        {
            effectOffHistory.read (back, n, scratch);
            if (effectOffHistory.getNumChannels() < 4)
                for (int ch = 0; ch < 2; ++ch)
                    std::copy_n (scratch[ch], n, scratch[ch + 2]);
            referTo (replayMain, scratch, 0, n);
            referTo (replaySide, scratch + 2, 0, n);
            sweepBypassed (replayMain, replaySide);
        });
    effectOffHistory.clear();
}

template <typename FloatType>
template <bool bypassAll>
void Controller<FloatType>::groupSweep (Buffer& main, Buffer& side) noexcept
{
    runList<bypassAll> (stereo, main, side);
    if (useLR)
    {
        mainLRSplitter.split (main);
        sideLRSplitter.split (side);
        runList<bypassAll> (left, mainLRSplitter.lBuffer, sideLRSplitter.lBuffer);
        runList<bypassAll> (right, mainLRSplitter.rBuffer, sideLRSplitter.rBuffer);
    }
    if (useMS)
    {
        mainMSSplitter.split (main);
        sideMSSplitter.split (side);
        runList<bypassAll> (mid, mainMSSplitter.mBuffer, sideMSSplitter.mBuffer);
        runList<bypassAll> (LRType::side, mainMSSplitter.sBuffer, sideMSSplitter.sBuffer);
        mainMSSplitter.combine (main);
        // Whatever runs after this pass (the solo, the deferred bands) hears the side chain as
        // left and right.
        sideMSSplitter.combine (side);
    }
}

template <typename FloatType>
template <bool isBypassed>
void Controller<FloatType>::runDeferred (size_t b, Buffer& main, Buffer& side) noexcept
{
    auto& band = bands[b];
    if (band.isDynamicOnCopy)
        band.template process<isBypassed> (main, side);
    else
        band.mainFilter.template process<isBypassed> (main);
}

template <typename FloatType>
void Controller<FloatType>::processParallelGroup (size_t list, bool parallelPass, Buffer& main,
                                                  Buffer& side) noexcept
{
    for (const auto b : groupLists[list])
    {
        auto& filter = bands[b].mainFilter;
        if (filter.isParallelForm != parallelPass)
            continue;
        if (filter.isDeferredInParallel)
        {
            if (bypassesCopy[b])
                runDeferred<true> (b, main, side);
            else
                runDeferred<false> (b, main, side);
        }
        else if (filter.isParallelForm && !bypassesCopy[b])
        {
            const auto& contribution = filter.getOwnBuffer();
            const int channels = std::min (main.getNumChannels(), contribution.getNumChannels());
            for (int ch = 0; ch < channels; ++ch)
                main.addFrom (ch, 0, contribution, ch, 0, main.getNumSamples());
        }
    }
}

template <typename FloatType>
void Controller<FloatType>::feedAnalyzers (Buffer& main) noexcept
{
    if (!isEditorOnCopy)
        return;
    prePostAnalyzer.isONCopy = prePostAnalyzer.isON.load();
    prePostAnalyzer.push (preBuffer, main, sideBuffer);
    conflictAnalyzer.isONCopy = conflictAnalyzer.isON.load();
    conflictAnalyzer.push (main, sideBuffer);
}

template <typename FloatType>
void Controller<FloatType>::stageDynamics() noexcept
{
    // Staging: the band hears of a value only when it differs from the one it was last handed
    // (each hand-over is an exchange and asks the band to recompute its gain computer).
    for (const auto b : dynamicList)
    {
        auto& band = bands[b];
        auto& handed = stagedValues[b];
        const double values[]{ thresholds[b].load(), thresholdDeltas[b].load(),
                               qThreshDeltas[b].load(), ratios[b].load() };
        if (values[0] != handed[0])
            band.setThreshold (values[0]);
        if (values[1] != handed[1])
            band.setThresholdDelta (values[1]);
        if (values[2] != handed[2])
            band.setQThreshDelta (values[2]);
        if (values[3] != handed[3])
            band.setRatio (values[3]);
        std::copy (std::begin (values), std::end (values), handed.begin());
    }
}

template <typename FloatType>
void Controller<FloatType>::processDynamicBands (Buffer& main, Buffer& side) noexcept
{
    // The copies feed only the analyzers, which listen only while the editor is open.
    if (isEditorOnCopy)
    {
        preBuffer.makeCopyOf (main, true);
        sideBuffer.makeCopyOf (side, true);
    }

    groupSweep<false> (main, side);

    if (filterStructureCopy == 1)
        for (const bool parallelPass : { true, false })
        {
            processParallelGroup (stereo, parallelPass, main, side);
            if (useLR)
            {
                mainLRSplitter.split (main);
                processParallelGroup (left, parallelPass, mainLRSplitter.lBuffer,
                                      sideLRSplitter.lBuffer);
                processParallelGroup (right, parallelPass, mainLRSplitter.rBuffer,
                                      sideLRSplitter.rBuffer);
            }
            if (useMS)
            {
                mainMSSplitter.split (main);
                sideMSSplitter.split (side);
                processParallelGroup (mid, parallelPass, mainMSSplitter.mBuffer,
                                      sideMSSplitter.mBuffer);
                processParallelGroup (LRType::side, parallelPass, mainMSSplitter.sBuffer,
                                      sideMSSplitter.sBuffer);
                mainMSSplitter.combine (main);
                sideMSSplitter.combine (side);
            }
        }

    outputGain.process (juce::dsp::AudioBlock<FloatType> (main));
    feedAnalyzers (main);
}

template <typename FloatType>
void Controller<FloatType>::deferredPass (Buffer& main, Buffer& side) noexcept
{
    auto runDeferredList = [&] (size_t list, Buffer& m, Buffer& s)
    {
        for (const auto b : groupLists[list])
            if (bands[b].mainFilter.isDeferredInParallel)
                runDeferred<true> (b, m, s);
    };
    runDeferredList (stereo, main, side);
    if (useLR)
    {
        mainLRSplitter.split (main);
        runDeferredList (left, mainLRSplitter.lBuffer, sideLRSplitter.lBuffer);
        runDeferredList (right, mainLRSplitter.rBuffer, sideLRSplitter.rBuffer);
    }
    if (useMS)
    {
        mainMSSplitter.split (main);
        sideMSSplitter.split (side);
        runDeferredList (mid, mainMSSplitter.mBuffer, sideMSSplitter.mBuffer);
        runDeferredList (LRType::side, mainMSSplitter.sBuffer, sideMSSplitter.sBuffer);
        mainMSSplitter.combine (main);
        sideMSSplitter.combine (side);
    }
}

template <typename FloatType>
void Controller<FloatType>::processBands (Buffer& main, Buffer& side) noexcept
{
    // The copies feed only the analyzers, which listen only while the editor is open.
    if (isEditorOnCopy)
    {
        preBuffer.makeCopyOf (main, true);
        sideBuffer.makeCopyOf (side, true);
    }

    sweepBypassed (main, side);
    feedAnalyzers (main);
}

template <typename FloatType>
void Controller<FloatType>::sweepBypassed (Buffer& main, Buffer& side) noexcept
{
    groupSweep<true> (main, side);
    if (filterStructureCopy == 1)
        deferredPass (main, side);
}

template <typename FloatType>
void Controller<FloatType>::processSolo (Buffer& main, Buffer& side) noexcept
{
    if (isSoloSideCopy)
        for (int ch = 0; ch < 2; ++ch)
            main.copyFrom (ch, 0, side, ch, 0, main.getNumSamples());

    soloFilter.updateForBlock (main);
    switch (lrTypesCopy[soloBandCopy])
    {
        case stereo:
            soloFilter.template process<false> (main);
            break;
        case left:
        case right:
        {
            mainLRSplitter.split (main);
            const bool isLeft = lrTypesCopy[soloBandCopy] == left;
            soloFilter.template process<false> (isLeft ? mainLRSplitter.lBuffer
                                                       : mainLRSplitter.rBuffer);
            (isLeft ? mainLRSplitter.rBuffer : mainLRSplitter.lBuffer).clear();
            break;
        }
        case mid:
        case LRType::side:
        {
            mainMSSplitter.split (main);
            const bool isMid = lrTypesCopy[soloBandCopy] == mid;
            soloFilter.template process<false> (isMid ? mainMSSplitter.mBuffer
                                                      : mainMSSplitter.sBuffer);
            (isMid ? mainMSSplitter.sBuffer : mainMSSplitter.mBuffer).clear();
            mainMSSplitter.combine (main);
            break;
        }
        default:
            break;
    }
}

template class Controller<double>;
} // namespace qvp
