/*
 * Carries each per-band parameter change into the controller's atomics and flags, and drives the
 * band's follow-ups. The constructor builds the four link-curve tables and caches per-band
 * parameter pointers and restore helpers. It then registers for the per-band IDs and replays
 * kDefaultVs through parameterChanged. Only after that does it create the updaters, so callbacks
 * that run earlier find null updaters and skip the host writes. parameterChanged picks a branch by
 * ID prefix and band suffix; Flux, the Q coupling and the dynamic link read the curve tables and
 * reach the host through updaters, while followUpsHeld and restoresHeld hold follow-ups back
 * during a tree replacement.
 */
#include "dsp/attach/FiltersAttach.h"

#include <cmath>

namespace qvp
{
namespace
{
// Half of ln 2, used to turn a bandwidth in octaves into a Q.
constexpr double kHalfLn2 = 0.34657359027997264;

/** The link-curve entry for a normalised control position. */
size_t curveIndex (float normalised) noexcept
{
    // Clamping first keeps any input inside entries 0 to 1023; the product is truncated, so 0.5
    // gives 511.5 and therefore entry 511.
    return size_t (juce::jlimit (0.0f, 1.0f, normalised) * 1023.0f);
}
} // namespace

template <typename FloatType>
FiltersAttach<FloatType>::FiltersAttach (juce::AudioProcessor& processorToUse,
                                         juce::AudioProcessorValueTreeState& parametersToUse,
                                         juce::AudioProcessorValueTreeState& parametersNAToUse,
                                         Controller<FloatType>& controllerToUse,
                                         qvstate::PresetManager& presetManagerToUse)
    : processor (processorToUse)
    , parameters (parametersToUse)
    , parametersNA (parametersNAToUse)
    , controller (controllerToUse)
    , presetManager (presetManagerToUse)
{
    // Binds a resource file name to the table it fills; the reference lets the loop write straight
    // into the member arrays.
    struct Curve
    {
        const char* file;
        std::array<float, LinkCurveDesigner::kTableSize>& table;
    };
    // One designer is reused: each load replaces its curve, and getTable is copied out before the
    // next load.
    LinkCurveDesigner designer;
    for (const auto& curve :
         { Curve{ "Knee_12.xml", kneeCurve }, Curve{ "Ratio_12.xml", ratioCurve },
           Curve{ "Thresh_12.xml", thresholdCurve }, Curve{ "Q_12.xml", qCurve } })
    {
        designer.loadLinkCurve (presetManager.findResourceText (curve.file));
        curve.table = designer.getTable();
    }

    // Read by the gain branch, so it must be set before the replay below calls parameterChanged
    // for "gain".
    scale = parameters.getRawParameterValue ("scale");
    for (size_t b = 0; b < kBandNum; ++b)
    {
        auto find = [&] (const char* base)
        { return parameters.getParameter (appendSuffix (base, b)); };
        // Filled before the replay because the "Q" and "flux" branches dereference these pointers.
        bandParameters[b] = { find ("knee_width"), find ("thresholdDelta"), find ("ratio"),
                              find ("Q"), find ("qThreshDelta") };
        const auto& replacements = presetManager.getTreeReplacementCount();
        // Each restore is given the tree replacement count, so one scheduled before a preset or
        // state replacement can be withdrawn.
        attackRestores[b] = std::make_unique<DelayedTimeRestore> (find ("attack"), replacements);
        releaseRestores[b] = std::make_unique<DelayedTimeRestore> (find ("release"), replacements);
    }

    for (size_t b = 0; b < kBandNum; ++b)
    {
        for (const auto* id : kIDs)
            parameters.addParameterListener (appendSuffix (id, b), this);
        parametersNA.addParameterListener (appendSuffix ("active", b), this);
    }

    // The engine starts from the parameters' defaults.
    const bool wasSkipping = std::exchange (skipManualRestore, true);
    // The replay runs with skipManualRestore set, so the default 0 of autoAttack and autoRelease
    // cancels a restore rather than scheduling one; the earlier value is put back afterwards.
    for (size_t b = 0; b < kBandNum; ++b)
        for (size_t k = 0; k < kIDs.size(); ++k)
            parameterChanged (appendSuffix (kIDs[k], b), kDefaultVs[k]);
    skipManualRestore = wasSkipping;

    for (size_t b = 0; b < kBandNum; ++b)
    {
        // Created after the replay, so the replay's dynamic link and Flux calls find null updaters
        // and write nothing to the host.
        sideFreqUpdaters[b] =
            std::make_unique<qvdsp::chore::ParaUpdater> (parameters, appendSuffix ("side_freq", b));
        sideQUpdaters[b] =
            std::make_unique<qvdsp::chore::ParaUpdater> (parameters, appendSuffix ("side_Q", b));
        kneeWidthUpdaters[b] = std::make_unique<qvdsp::chore::ParaUpdater> (
            parameters, appendSuffix ("knee_width", b));
        thresholdDeltaUpdaters[b] = std::make_unique<qvdsp::chore::ParaUpdater> (
            parameters, appendSuffix ("thresholdDelta", b));
        ratioUpdaters[b] =
            std::make_unique<qvdsp::chore::ParaUpdater> (parameters, appendSuffix ("ratio", b));
        // A preset or host state loaded meanwhile brought its own detection filter and flux
        // values.
        for (auto* updater :
             { sideFreqUpdaters[b].get(), sideQUpdaters[b].get(), kneeWidthUpdaters[b].get(),
               thresholdDeltaUpdaters[b].get(), ratioUpdaters[b].get() })
            updater->dropWhenCountMoves (presetManager.getTreeReplacementCount());
        // Made last; the "f_type" branch checks it for null, which it still is during the replay.
        dynamicOffFollowUps[b] = std::make_unique<DynamicOffFollowUp> (
            parameters.getParameter (appendSuffix ("dynamic_on", b)),
            parameters.getRawParameterValue (appendSuffix ("f_type", b)),
            presetManager.getTreeReplacementCount());
    }
}

template <typename FloatType>
FiltersAttach<FloatType>::~FiltersAttach()
{
    // Removes exactly the IDs the constructor added, from the same two trees.
    for (size_t b = 0; b < kBandNum; ++b)
    {
        for (const auto* id : kIDs)
            parameters.removeParameterListener (appendSuffix (id, b), this);
        parametersNA.removeParameterListener (appendSuffix ("active", b), this);
    }
}

template <typename FloatType>
bool FiltersAttach<FloatType>::followUpsHeld() const noexcept
{
    // Either state means the incoming document sets the values itself.
    return presetManager.isReplacingTrees() || presetManager.isLoading.load();
}

template <typename FloatType>
bool FiltersAttach<FloatType>::restoresHeld() const noexcept
{
    // Every replacement of the saved trees brings its own attack and release times.
    return skipManualRestore || followUpsHeld();
}

template <typename FloatType>
void FiltersAttach<FloatType>::linkRule (size_t b) noexcept
{
    // The side filter is retuned only while the band's single_dyn_link is on; the f_type, freq and
    // Q branches call this.
    if (singleDynLink[b].load() && !followUpsHeld())
        updateLinkedSide (b);
}

template <typename FloatType>
void FiltersAttach<FloatType>::parameterChanged (const juce::String& id, float v)
{
    // The band index comes from the ID's trailing number; anything outside 0 to kBandNum - 1 is
    // ignored.
    const int trailing = id.getTrailingIntValue();
    if (trailing < 0 || trailing >= int (kBandNum))
        return;
    const auto b = size_t (trailing);
    auto& c = controller;
    auto& band = c.bands[b];
    auto& mainFilter = band.mainFilter;
    auto& mirror = c.idealFilters[b];
    auto& plainMirror = c.plainIdealFilters[b];

    if (id.startsWith ("active"))
    {
        const bool on = v > 0.5f;
        // Switching a band on asks for its main filter to be reset before it is heard again.
        if (on)
            mainFilter.toReset.exchange (true);
        band.isActive.exchange (on);
        c.isBandActive[b].exchange (on);
        c.isLayoutChanged.exchange (true);
    }
    else if (id.startsWith ("bypass"))
    {
        c.bypasses[b].exchange (v > 0.5f);
        c.isBypassChanged.exchange (true);
    }
    else if (id.startsWith ("f_type"))
    {
        const int type = int (v);
        c.mainParams[b].filterType.exchange (type);
        mainFilter.toReset.exchange (true);
        mainFilter.pendingFilterType.exchange (type);
        mainFilter.toUpdateCoeffs.exchange (true);
        mirror.setFilterType (type);
        plainMirror.setFilterType (type);
        linkRule (b);
        // A type that cannot be dynamic asks the follow-up to switch dynamic_on off, except while
        // the trees are being replaced.
        if (DynamicOffFollowUp::cannotBeDynamic (type) && dynamicOffFollowUps[b] != nullptr
            && !followUpsHeld())
            dynamicOffFollowUps[b]->request();
    }
    else if (id.startsWith ("slope"))
    {
        // The choice value indexes kSlopeOrders; it is clamped, so a value past the end takes the
        // last order.
        const auto order =
            kSlopeOrders[juce::jlimit<size_t> (0, kSlopeOrders.size() - 1, size_t (v))];
        c.mainParams[b].order.exchange (order);
        mainFilter.order.exchange (order);
        mainFilter.toReset.exchange (true);
        mainFilter.toUpdateCoeffs.exchange (true);
        mirror.setOrder (order);
        plainMirror.setOrder (order);
    }
    else if (id.startsWith ("freq"))
    {
        c.mainParams[b].freq.exchange (double (v));
        mainFilter.freq.exchange (FloatType (v));
        mainFilter.toUpdatePara.exchange (true);
        mirror.setFreq (double (v));
        plainMirror.setFreq (double (v));
        linkRule (b);
        band.attackHandler.freq.exchange (v);
        band.releaseHandler.freq.exchange (v);
    }
    else if (id.startsWith ("gain"))
    {
        // The stored gain is the raw gain scaled by the global "scale" percentage read now, then
        // snapped into kGainRange: a gain of 12 with scale 50 gives 6.
        const float scaled = kGainRange.snapToLegalValue (v * scale->load() / 100.0f);
        c.mainParams[b].gain.exchange (double (scaled));
        mainFilter.gain.exchange (FloatType (scaled));
        mainFilter.toUpdatePara.exchange (true);
        mirror.setGainIfMoved (double (scaled));
        plainMirror.setGain (double (scaled));
    }
    else if (id.startsWith ("Q"))
    {
        c.mainParams[b].Q.exchange (double (v));
        mainFilter.q.exchange (FloatType (v));
        mainFilter.toUpdatePara.exchange (true);
        mirror.setQIfMoved (double (v));
        plainMirror.setQ (double (v));
        linkRule (b);

        // A narrower band reacts at a lower threshold.
        const auto& params = bandParameters[b];
        // Q maps to a threshold offset through the inverted Q curve: the Q's normalised position
        // picks the curve entry, and 1 minus that entry is the normalised offset, converted back
        // to a plain value; an entry of 0.2 gives 0.8.
        const float position = params.q->convertTo0to1 (v);
        const double delta =
            params.qThreshDelta->convertFrom0to1 (1.0f - qCurve[curveIndex (position)]);
        c.qThreshDeltas[b].exchange (delta);
        band.setQThreshDelta (delta);
    }
    else if (id.startsWith ("lr_type"))
    {
        c.lrTypes[b].exchange (int (v));
        c.isLayoutChanged.exchange (true);
    }
    else if (id.startsWith ("dynamic_on"))
        c.setDynamicOn (v > 0.5f, b);
    else if (id.startsWith ("ratio"))
        c.ratios[b].exchange (double (v));
    else if (id.startsWith ("dr_type"))
    {
        // Stored as 1.0 or 0.0, with isDrTypeChanged telling the engine to act on it.
        c.drTypes[b].exchange (v > 0.5f ? 1.0 : 0.0);
        c.isDrTypeChanged.exchange (true);
    }
    else if (id.startsWith ("autoAttack"))
        switchAutomaticTime (b, true, v);
    else if (id.startsWith ("autoRelease"))
        switchAutomaticTime (b, false, v);
    else if (id.startsWith ("thresholdDelta"))
    {
        // This test has to come before the "threshold" one, since startsWith ("threshold") also
        // matches every "thresholdDelta" ID.
        c.thresholdDeltas[b].exchange (double (v));
        band.setThresholdDelta (double (v));
    }
    else if (id.startsWith ("threshold"))
    {
        c.thresholds[b].exchange (double (v));
        band.setThreshold (double (v));
    }
    else if (id.startsWith ("knee_width"))
        band.setKneeWidthParameter (double (v));
    else if (id.startsWith ("side_freq"))
    {
        band.sideFilter.freq.exchange (FloatType (v));
        band.sideFilter.toUpdatePara.exchange (true);
    }
    else if (id.startsWith ("attack"))
        band.setAttack (double (v));
    else if (id.startsWith ("release"))
        band.setRelease (double (v));
    else if (id.startsWith ("side_Q"))
    {
        band.sideFilter.q.exchange (FloatType (v));
        band.sideFilter.toUpdatePara.exchange (true);
    }
    else if (id.startsWith ("single_dyn_link"))
    {
        // Switching the link on retunes the side filter at once; switching it off leaves side_freq
        // and side_Q where they are.
        singleDynLink[b].exchange (v > 0.5f);
        if (v > 0.5f && !followUpsHeld())
            updateLinkedSide (b);
    }
    else if (id.startsWith ("flux"))
    {
        // A loaded document holds the knee, offset and ratio that go with its flux, or others
        // set after it: either way they are its own.
        if (followUpsHeld())
            return;
        // Each write comes back into this listener and reaches the engine from there. A host
        // does not hear of a change made while it sets a parameter (here "flux"), so the values
        // go to it once more from the message thread, each within a gesture: the host, the
        // engine and every saved state then hold the same values.
        const auto k = curveIndex (v);
        const auto& params = bandParameters[b];
        // Each value is 1 minus the curve entry at the Flux position; Flux 0.5 reads entry 511 of
        // all three curves.
        const float knee = 1.0f - kneeCurve[k], threshold = 1.0f - thresholdCurve[k],
                    ratio = 1.0f - ratioCurve[k];
        params.kneeWidth->setValueNotifyingHost (knee);
        params.thresholdDelta->setValueNotifyingHost (threshold);
        params.ratio->setValueNotifyingHost (ratio);
        // The constructor's replay runs before the updaters exist.
        if (kneeWidthUpdaters[b] != nullptr)
        {
            kneeWidthUpdaters[b]->update (knee);
            thresholdDeltaUpdaters[b]->update (threshold);
            ratioUpdaters[b]->update (ratio);
        }
    }
}

template <typename FloatType>
void FiltersAttach<FloatType>::switchAutomaticTime (size_t b, bool isAttack, float v) noexcept
{
    auto& band = controller.bands[b];
    auto& restore = isAttack ? *attackRestores[b] : *releaseRestores[b];

    // Switching automatic time on, or switching it off while restores are held, withdraws any
    // pending restore. Switching it off otherwise schedules the band's stored manual time, which
    // is read before setAutoAttack or setAutoRelease changes the band.
    if (v > 0.0f || restoresHeld())
        restore.cancel();
    else
        restore.schedule ((isAttack ? band.manualAttack : band.manualRelease).load());

    // Switching on keeps the time in force as the manual time.
    if (isAttack)
        band.setAutoAttack (v != 0.0f);
    else
        band.setAutoRelease (v != 0.0f);
}

template <typename FloatType>
void FiltersAttach<FloatType>::updateLinkedSide (size_t b) noexcept
{
    // Returns while the updaters are null, which holds throughout the constructor's replay.
    if (sideFreqUpdaters[b] == nullptr || sideQUpdaters[b] == nullptr)
        return;
    const auto& params = controller.mainParams[b];
    const double f = params.freq.load();
    const double q = params.Q.load();
    const int type = params.filterType.load();
    const double fs = controller.delayRing.getHostSampleRate();

    // A peak band's side filter takes the band's own frequency and Q unchanged.
    double centre = f, sideQ = q;
    if (type != peak)
    {
        double octaves = 0.0;
        if (type == lowShelf || type == highPass)
        {
            // Low shelf and high pass: the side filter centres on the geometric mean of 1 Hz and f
            // and spans log2 (f) octaves; f = 1000 gives about 31.6 Hz and 9.97 octaves.
            centre = std::sqrt (f);
            octaves = 2.0 * std::log2 (centre);
        }
        else
        {
            // Any other type: the centre is the geometric mean of f and the Nyquist frequency,
            // spanning log2 (fs / 2 / f) octaves; fs = 48000 and f = 1000 give about 4899 Hz and
            // 4.58 octaves.
            centre = std::sqrt (fs / 2.0) * std::sqrt (f);
            octaves = 2.0 * std::log2 (centre / f);
        }
        // Turns a bandwidth of N octaves into Q = 1 / (2 sinh (ln 2 / 2 × N)): 4.58 octaves give
        // about 0.21, and 9.97 give about 0.032. The 0.01 floor keeps the sinh positive when f is
        // at or above the Nyquist frequency or below 1 Hz, so Q stays finite before the clamp.
        sideQ = 1.0 / (2.0 * std::sinh (kHalfLn2 * std::max (0.01, octaves)));
        sideQ = juce::jlimit (0.025, 25.0, sideQ);
        centre = juce::jlimit (10.0, 20000.0, centre);
    }

    // Both values are normalised through the side ranges and clamped to 0 to 1 before the updaters
    // pass them on to the parameters.
    sideFreqUpdaters[b]->update (
        juce::jlimit (0.0f, 1.0f, kSideFreqRange.convertTo0to1 (float (centre))));
    sideQUpdaters[b]->update (juce::jlimit (0.0f, 1.0f, kSideQRange.convertTo0to1 (float (sideQ))));
}

// Only the double instantiation is compiled here, matching the extern declaration in the header.
template class FiltersAttach<double>;
} // namespace qvp
