/*
 * Binds each band parameter to an engine handler through the kBindings table, which both the
 * listeners and parameterChanged search by member pointer. The constructor runs these steps in
 * order: it loads four link curves, makes the time restores, registers the listeners and pushes
 * every start-time binding into the engine. Only after that does it create the updaters and
 * dynamic-off follow-ups, so handlers in that first pass find them null and skip their follow-ups.
 * Every follow-up is suppressed while the preset manager replaces trees or has isLoading set.
 */
#include "processor/attach/FiltersAttach.h"

#include <cmath>

namespace qvp
{
namespace
{
// Half of ln 2, used in the standard octave-bandwidth-to-Q conversion in updateLinkedSide.
constexpr double kHalfLn2 = 0.34657359027997264;

/** The link-curve entry for a normalised control position. */
size_t curveIndex (float normalised) noexcept
{
    // Clamps, then truncates onto indices 0 to 1023: 0.5 gives 511, 1.0 gives 1023 and -0.2 gives
    // 0.
    return size_t (juce::jlimit (0.0f, 1.0f, normalised) * 1023.0f);
}
} // namespace

// Each of the 22 parameters appears once, so a change runs one handler; the constructor walks the
// table in this order for each band.
template <typename FloatType>
const std::array<typename FiltersAttach<FloatType>::Binding, 22>
    FiltersAttach<FloatType>::kBindings{ {
        { &BandParameterRefs::bypass,
          &FiltersAttach::template forwardSwitch<&Controller<FloatType>::setBypass>, true },
        { &BandParameterRefs::fType, &FiltersAttach::setFilterType, true },
        { &BandParameterRefs::slope, &FiltersAttach::setSlope, true },
        { &BandParameterRefs::freq, &FiltersAttach::setFreq, true },
        { &BandParameterRefs::gain, &FiltersAttach::setGain, true },
        { &BandParameterRefs::q, &FiltersAttach::setQ, true },
        { &BandParameterRefs::lrType, &FiltersAttach::setLRType, true },
        { &BandParameterRefs::dynamicOn, &FiltersAttach::setDynamicOn, true },
        { &BandParameterRefs::threshold,
          &FiltersAttach::template forward<&Controller<FloatType>::setThreshold>, true },
        { &BandParameterRefs::thresholdDelta,
          &FiltersAttach::template forward<&Controller<FloatType>::setThresholdDelta>, true },
        { &BandParameterRefs::kneeWidth,
          &FiltersAttach::template forward<&Controller<FloatType>::setKneeWidth>, true },
        { &BandParameterRefs::ratio,
          &FiltersAttach::template forward<&Controller<FloatType>::setRatio>, true },
        { &BandParameterRefs::sideFreq,
          &FiltersAttach::template forward<&Controller<FloatType>::setSideFreq>, true },
        { &BandParameterRefs::attack,
          &FiltersAttach::template forward<&Controller<FloatType>::setAttack>, true },
        { &BandParameterRefs::release,
          &FiltersAttach::template forward<&Controller<FloatType>::setRelease>, true },
        { &BandParameterRefs::sideQ,
          &FiltersAttach::template forward<&Controller<FloatType>::setSideQ>, true },
        { &BandParameterRefs::singleDynLink, &FiltersAttach::setSingleDynLink, true },
        { &BandParameterRefs::drType, &FiltersAttach::setDRType, true },
        // Flux sets the knee width, the threshold offset and the ratio: it comes after them.
        { &BandParameterRefs::flux, &FiltersAttach::setFlux, true },
        { &BandParameterRefs::autoAttack, &FiltersAttach::setAutoAttack, true },
        { &BandParameterRefs::autoRelease, &FiltersAttach::setAutoRelease, true },
        // A band starts inactive, as the engine does.
        { &BandParameterRefs::active,
          &FiltersAttach::template forwardSwitch<&Controller<FloatType>::setBandActive>, false },
    } };

template <typename FloatType>
FiltersAttach<FloatType>::FiltersAttach (const ParameterRefs& refsToUse,
                                         Controller<FloatType>& controllerToUse,
                                         qvstate::PresetManager& presetManagerToUse)
    : refs (refsToUse)
    , controller (controllerToUse)
    , presetManager (presetManagerToUse)
{
    // Ties each resource file to the member table its curve fills; the reference makes the
    // assignment below write into that member.
    struct Curve
    {
        const char* file;
        std::array<float, LinkCurveDesigner::kTableSize>& table;
    };
    LinkCurveDesigner designer;
    for (const auto& curve :
         { Curve{ "Knee_12.xml", kneeCurve }, Curve{ "Ratio_12.xml", ratioCurve },
           Curve{ "Thresh_12.xml", thresholdCurve }, Curve{ "Q_12.xml", qCurve } })
    {
        designer.loadLinkCurve (presetManager.findResourceText (curve.file));
        // Copied after each load, so one designer serves all four curves.
        curve.table = designer.getTable();
    }

    const auto& replacements = presetManager.getTreeReplacementCount();
    for (size_t b = 0; b < kBandNum; ++b)
    {
        // Made before the listeners and the first engine pass, since switchAutomaticTime
        // dereferences them without a null check.
        attackRestores[b] =
            std::make_unique<DelayedTimeRestore> (refs.bands[b].attack.parameter, replacements);
        releaseRestores[b] =
            std::make_unique<DelayedTimeRestore> (refs.bands[b].release.parameter, replacements);
    }

    listenToEachBand (refs, kBindings, *this, listeners);

    // The engine starts from the parameters' values.
    const bool wasSkipping = std::exchange (skipManualRestore, true);
    // Bindings run in table order per band, so flux overwrites the knee, offset and ratio sent
    // just before it; updaters and follow-ups are still null here.
    for (size_t b = 0; b < kBandNum; ++b)
        for (const auto& binding : kBindings)
            if (binding.setsEngineAtStart)
                (this->*binding.apply) (b, (refs.bands[b].*binding.parameter).get());
    // Puts back the caller's setting; while forced true, the auto attack and release bindings
    // cancelled rather than scheduled restores.
    skipManualRestore = wasSkipping;

    for (size_t b = 0; b < kBandNum; ++b)
    {
        const auto& band = refs.bands[b];
        auto updaterOf = [this] (const ParameterRef& parameter)
        {
            auto updater = std::make_unique<qvdsp::chore::ParaUpdater> (*parameter.tree,
                                                                        parameter.id.toStdString());
            // A preset or host state loaded meanwhile brought its own detection filter and flux
            // values.
            updater->dropWhenCountMoves (presetManager.getTreeReplacementCount());
            return updater;
        };
        // Created only after the first engine pass; until then updateLinkedSide and setFlux find
        // these null and skip.
        sideFreqUpdaters[b] = updaterOf (band.sideFreq);
        sideQUpdaters[b] = updaterOf (band.sideQ);
        kneeWidthUpdaters[b] = updaterOf (band.kneeWidth);
        thresholdDeltaUpdaters[b] = updaterOf (band.thresholdDelta);
        ratioUpdaters[b] = updaterOf (band.ratio);
        // Given the raw "f_type" value, so the follow-up checks the type current when its handler
        // runs, not the one at request time.
        dynamicOffFollowUps[b] = std::make_unique<DynamicOffFollowUp> (
            band.dynamicOn.parameter, band.fType.value, presetManager.getTreeReplacementCount());
    }
}

template <typename FloatType>
FiltersAttach<FloatType>::~FiltersAttach()
{
    // The handlers use everything else: the listeners go first.
    listeners.clear();
}

template <typename FloatType>
void FiltersAttach<FloatType>::parameterChanged (size_t b,
                                                 ParameterRef BandParameterRefs::*parameter,
                                                 float v) noexcept
{
    // Linear search by member pointer; with one entry per parameter, exactly one handler runs.
    for (const auto& binding : kBindings)
        if (binding.parameter == parameter)
            (this->*binding.apply) (b, v);
}

template <typename FloatType>
bool FiltersAttach<FloatType>::followUpsHeld() const noexcept
{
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
    // The side filter follows only while the band's link flag is set and no replacement or load is
    // under way.
    if (singleDynLink[b].load() && !followUpsHeld())
        updateLinkedSide (b);
}

template <typename FloatType>
void FiltersAttach<FloatType>::setFilterType (size_t b, float v) noexcept
{
    const int type = int (v);
    controller.setFilterType (b, type);
    // The engine takes the new type first, because updateLinkedSide reads the type back from the
    // band settings.
    linkRule (b);
    // The null check covers the constructor's first pass, which runs before the follow-ups exist.
    if (DynamicOffFollowUp::cannotBeDynamic (type) && dynamicOffFollowUps[b] != nullptr
        && !followUpsHeld())
        dynamicOffFollowUps[b]->request();
}

template <typename FloatType>
void FiltersAttach<FloatType>::setSlope (size_t b, float v) noexcept
{
    // The plain value is truncated to an index and clamped to the last kSlopeOrders entry.
    controller.setOrder (
        b, kSlopeOrders[juce::jlimit<size_t> (0, kSlopeOrders.size() - 1, size_t (v))]);
}

template <typename FloatType>
void FiltersAttach<FloatType>::setFreq (size_t b, float v) noexcept
{
    controller.setFreq (b, double (v));
    linkRule (b);
}

template <typename FloatType>
void FiltersAttach<FloatType>::setGain (size_t b, float v) noexcept
{
    // Gain scaled by the global scale percentage, then snapped into kGainRange: a gain of 12 at
    // scale 50 gives 6, at scale 200 gives 24 before snapping.
    const float scaled = kGainRange.snapToLegalValue (v * refs.globals.scale.get() / 100.0f);
    controller.setGain (b, double (scaled));
}

template <typename FloatType>
void FiltersAttach<FloatType>::setQ (size_t b, float v) noexcept
{
    // The Q and the threshold shift that goes with it reach the audio together.
    const auto change = controller.holdChanges();
    controller.setQ (b, double (v));
    linkRule (b);

    // A narrower band reacts at a lower threshold.
    const auto& band = refs.bands[b];
    // The normalised Q position indexes the Q curve, and 1 minus that entry is mapped through the
    // qThreshDelta range: position 0.5 reads entry 511, and an entry of 0.3 maps 0.7.
    const float position = band.q.parameter->convertTo0to1 (v);
    const double delta =
        band.qThreshDelta.parameter->convertFrom0to1 (1.0f - qCurve[curveIndex (position)]);
    controller.setQThreshDelta (b, delta);
}

template <typename FloatType>
void FiltersAttach<FloatType>::setLRType (size_t b, float v) noexcept
{
    controller.setLRType (b, int (v));
}

template <typename FloatType>
void FiltersAttach<FloatType>::setDynamicOn (size_t b, float v) noexcept
{
    controller.setDynamicOn (v > 0.5f, b);
}

template <typename FloatType>
void FiltersAttach<FloatType>::setSingleDynLink (size_t b, float v) noexcept
{
    // Stored before the update so later linkRule calls see it; switching the link on aligns the
    // side filter at once, switching it off leaves it where it is.
    singleDynLink[b].exchange (v > 0.5f);
    if (v > 0.5f && !followUpsHeld())
        updateLinkedSide (b);
}

template <typename FloatType>
void FiltersAttach<FloatType>::setDRType (size_t b, float v) noexcept
{
    controller.setDRType (b, v > 0.5f);
}

template <typename FloatType>
void FiltersAttach<FloatType>::setFlux (size_t b, float v) noexcept
{
    // A loaded document holds the knee, offset and ratio that go with its flux, or others set
    // after it: either way they are its own.
    if (followUpsHeld())
        return;
    // Each write comes back into its binding and reaches the engine from there. A host does not
    // hear of a change made while it sets a parameter (here "flux"), so the values go to it once
    // more from the message thread, each within a gesture: the host, the engine and every saved
    // state then hold the same values.
    const auto k = curveIndex (v);
    const auto& band = refs.bands[b];
    // One index serves all three curves, and each parameter takes 1 minus its entry as a
    // normalised value: at flux 0.5 all three read entry 511.
    const float knee = 1.0f - kneeCurve[k], threshold = 1.0f - thresholdCurve[k],
                ratio = 1.0f - ratioCurve[k];
    band.kneeWidth.parameter->setValueNotifyingHost (knee);
    band.thresholdDelta.parameter->setValueNotifyingHost (threshold);
    band.ratio.parameter->setValueNotifyingHost (ratio);
    // The constructor's first setting of the engine runs before the updaters exist.
    if (kneeWidthUpdaters[b] != nullptr)
    {
        // All three are created together in the constructor, so checking one covers the others.
        kneeWidthUpdaters[b]->update (knee);
        thresholdDeltaUpdaters[b]->update (threshold);
        ratioUpdaters[b]->update (ratio);
    }
}

template <typename FloatType>
void FiltersAttach<FloatType>::setAutoAttack (size_t b, float v) noexcept
{
    switchAutomaticTime (b, true, v);
}

template <typename FloatType>
void FiltersAttach<FloatType>::setAutoRelease (size_t b, float v) noexcept
{
    switchAutomaticTime (b, false, v);
}

template <typename FloatType>
void FiltersAttach<FloatType>::switchAutomaticTime (size_t b, bool isAttack, float v) noexcept
{
    // Switching off schedules the manual time the engine holds at that moment; the restore writes
    // it to the parameter about 20 ms later.
    auto& restore = isAttack ? *attackRestores[b] : *releaseRestores[b];

    // A positive value means automatic is on, so a pending restore is withdrawn; while restores
    // are held it is withdrawn too, leaving the times the loaded document brought.
    if (v > 0.0f || restoresHeld())
        restore.cancel();
    else
        restore.schedule (isAttack ? controller.getManualAttack (b)
                                   : controller.getManualRelease (b));

    // Switching on keeps the time in force as the manual time.
    if (isAttack)
        controller.setAutoAttack (b, v != 0.0f);
    else
        controller.setAutoRelease (b, v != 0.0f);
}

template <typename FloatType>
void FiltersAttach<FloatType>::updateLinkedSide (size_t b) noexcept
{
    // Null during the constructor's first pass, before the updaters exist.
    if (sideFreqUpdaters[b] == nullptr || sideQUpdaters[b] == nullptr)
        return;
    // Reads the engine's stored frequency, Q and type, so callers set the engine before calling
    // this.
    const auto& params = controller.getBandSettings (b);
    const double f = params.freq.load();
    const double q = params.Q.load();
    const int type = params.filterType.load();
    const double fs = controller.getHostSampleRate();

    // A peak band's side filter takes the band's own frequency and Q unchanged.
    double centre = f, sideQ = q;
    if (type != peak)
    {
        double octaves = 0.0;
        if (type == lowShelf || type == highPass)
        {
            // Low shelf and high pass: the side band spans 1 Hz to f, centred at the geometric
            // mean; f = 400 gives centre 20 and about 8.64 octaves.
            centre = std::sqrt (f);
            octaves = 2.0 * std::log2 (centre);
        }
        else
        {
            // Every other type: the side band spans f to half the sample rate; at 48000 Hz and f =
            // 6000, centre is 12000 and octaves is 2.
            centre = std::sqrt (fs / 2.0) * std::sqrt (f);
            octaves = 2.0 * std::log2 (centre / f);
        }
        // Octave width to Q: 2 octaves give 1/(2·sinh(0.693)) = 1/1.5 ≈ 0.667, and 8.64 octaves
        // about 0.05. A width below 0.01, as for f above half the sample rate, is raised to 0.01,
        // whose Q of about 144 the clamp cuts to 25.
        sideQ = 1.0 / (2.0 * std::sinh (kHalfLn2 * std::max (0.01, octaves)));
        sideQ = juce::jlimit (0.025, 25.0, sideQ);
        centre = juce::jlimit (10.0, 20000.0, centre);
    }

    // Both go out as normalised values of the side ranges, clamped to 0 to 1.
    sideFreqUpdaters[b]->update (
        juce::jlimit (0.0f, 1.0f, kSideFreqRange.convertTo0to1 (float (centre))));
    sideQUpdaters[b]->update (juce::jlimit (0.0f, 1.0f, kSideQRange.convertTo0to1 (float (sideQ))));
}

template class FiltersAttach<double>;
} // namespace qvp
