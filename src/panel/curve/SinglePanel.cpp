/*
 * Keeps one band's three response calculators (base, target and current) and its flags in step
 * with thirteen followed parameters. Each listener calls parameterChanged, which stores the value
 * in the right place and sets curve.toRebuild. Selection changes also trigger an async update, and
 * thickness and colour are redone on the message thread. setScale rescales the static and target
 * gains from the raw values kept in curve. paint strokes or fills the builder's path under a
 * try-lock.
 */
#include "panel/curve/SinglePanel.h"

#include "params/ParamDefs.h"

#include <cmath>

namespace qvpanel
{
namespace
{
// The 1e-6 tolerance stops float-to-double noise from rewriting a calculator.
bool differs (double a, double b) noexcept
{
    return std::abs (a - b) > 1e-6;
}
} // namespace

SinglePanel::SinglePanel (size_t bandIndex, const qvp::ParameterRefs& refs, qvgui::UIBase& base,
                          qvp::ControllerView<double> controllerToUse, IdealFilter& baseFilter,
                          IdealFilter& targetFilter, IdealFilter& currentFilter)
    : curve (baseFilter, targetFilter, currentFilter)
    , band (bandIndex)
    , uiBase (base)
    , controller (controllerToUse)
{
    // Applies the current value first, then listens; which picks the case in parameterChanged.
    const auto follow = [this] (const qvp::ParameterRef& ref, size_t which)
    {
        parameterChanged (which, ref.get());
        listeners.push_back (std::make_unique<qvp::ScopedParameterListener> (
            ref, [this, which] (float v) { parameterChanged (which, v); }));
    };
    const auto& bandRefs = refs.bands[band];
    follow (refs.na.selectedBandIdx, kSelected);
    follow (bandRefs.active, kActive);
    // kFollowed's order matches the enum from kBypass on, so index k is also the case value.
    for (size_t k = 0; k < kFollowed.size(); ++k)
        follow (bandRefs.*kFollowed[k], k);

    // The threshold's parameter and value are stored for the builder's threshold line.
    thresholdParameter = bandRefs.threshold.parameter;
    curve.threshold = bandRefs.threshold.value;

    setInterceptsMouseClicks (false, false);
    lookAndFeelChanged();
}

SinglePanel::~SinglePanel()
{
    listeners.clear();
    cancelPendingUpdate();
}

void SinglePanel::updateThickness()
{
    // The selected band draws twice as thick. Example: font size 12 with a thickness setting of 1
    // gives 1.8 px against 0.9 px.
    const float k = selected.load() ? 0.15f : 0.075f;
    curve.curveThickness.exchange (k * uiBase.getFontSize() * uiBase.getSingleCurveThickness());
    curve.toRebuild.exchange (true);
}

void SinglePanel::lookAndFeelChanged()
{
    curveColour = qvgui::getColourMapColour (uiBase.getColourMap1Idx(), band);
    updateThickness();
}

void SinglePanel::paint (juce::Graphics& g)
{
    // Nothing is drawn until the builder has made a first curve.
    if (curve.noCurveYet.load())
        return;
    g.setColour (curveColour.withMultipliedAlpha (isBypassed() ? 0.2f : 1.0f));

    // If the builder holds the path lock, this frame is skipped rather than making the message
    // thread wait.
    const juce::SpinLock::ScopedTryLockType holding (curve.pathLock);
    if (!holding.isLocked())
        return;
    // Hardware rendering strokes with the stored thickness; software rendering fills the path as
    // built, with no stroke width.
    if (uiBase.getIsRenderingHardware())
        g.strokePath (curve.displayCurvePath,
                      { curve.curveThickness.load(), juce::PathStrokeType::curved,
                        juce::PathStrokeType::rounded });
    else
        g.fillPath (curve.displayCurvePath);
    if (selected.load())
        g.strokePath (curve.displayThresholdPath,
                      { 1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt });
}

void SinglePanel::resized()
{
    const float fontSize = uiBase.getFontSize();
    // The curve area leaves one font size free at the top and one at the bottom. Example: height
    // 300 and font size 12 give y 12 and height 276.
    curve.curveArea.store (
        { 0.0f, fontSize, float (getWidth()), float (getHeight()) - 2.0f * fontSize });
    curve.toRebuild.exchange (true);
    updateThickness();
}

void SinglePanel::handleAsyncUpdate()
{
    // Selection changes can arrive on any thread, so the thickness, which reads uiBase, is redone
    // here.
    updateThickness();
}

void SinglePanel::setStaticGain (double rawGain, double s) noexcept
{
    // The gain is scaled before snapping. Example: raw 6 dB at scale 0.5 gives 3 dB, which is then
    // snapped to kGainRange's legal value.
    const double g = double (qvp::kGainRange.snapToLegalValue (float (rawGain * s)));
    if (differs (g, curve.baseFilter.getGain()))
        curve.baseFilter.setGain (g);
    // The drawn curve takes the band's own gain too: the summed curves' copy of the engine's
    // current gain leaves bypassed bands out.
    if (differs (curve.baseFilter.getGain(), curve.currentFilter.getGain()))
        curve.currentFilter.setGain (curve.baseFilter.getGain());
}

void SinglePanel::setScale (double s) noexcept
{
    // The scale is stored for later gain changes; both gains are recomputed from the raw values
    // kept in curve.
    scale.exchange (s);
    setStaticGain (curve.gainValue.load(), s);
    const double t =
        double (qvp::kTargetGainRange.snapToLegalValue (float (curve.targetGainValue.load() * s)));
    if (differs (t, curve.targetFilter.getGain()))
        curve.targetFilter.setGain (t);
    curve.toRebuild.exchange (true);
}

void SinglePanel::parameterChanged (size_t which, float value)
{
    auto forAll = [this] (auto&& set)
    {
        set (curve.baseFilter);
        set (curve.currentFilter);
        set (curve.targetFilter);
    };

    switch (which)
    {
        case kSelected:
        {
            // The band index arrives as a float and is compared after conversion. The async update
            // fires only when this band's selection state flips.
            const bool isThis = size_t (value) == band;
            if (isThis != selected.load())
            {
                selected.exchange (isThis);
                triggerAsyncUpdate();
            }
            break;
        }
        case kActive:
            curve.active.exchange (value > 0.5f);
            break;
        case kDynamicOn:
            dynamicOn.exchange (value > 0.5f);
            break;
        case kBypass:
            curve.bypassed.exchange (value > 0.5f);
            break;
        case kFType:
        {
            // Keeping pass types static is the engine's band listener's rule, editor or not.
            const int type = int (value);
            // Type, order and frequency go to all three calculators alike.
            forAll ([type] (IdealFilter& f) { f.setFilterType (type); });
            break;
        }
        case kSlope:
        {
            // A slope index past the table takes its last order.
            const auto index = std::min (size_t (value), qvp::kSlopeOrders.size() - 1);
            const auto order = qvp::kSlopeOrders[index];
            forAll ([order] (IdealFilter& f) { f.setOrder (order); });
            break;
        }
        case kFreq:
            forAll ([value] (IdealFilter& f) { f.setFreq (double (value)); });
            break;
        case kGain:
            // The raw gain is kept so that setScale can rescale it later.
            curve.gainValue.exchange (double (value));
            setStaticGain (double (value), scale.load());
            break;
        case kQ:
            // The band Q goes to base and current only; the target calculator takes targetQ.
            if (differs (double (value), curve.baseFilter.getQ()))
                curve.baseFilter.setQ (double (value));
            // As for the gain: the band's own Q, also while it is bypassed.
            if (differs (curve.baseFilter.getQ(), curve.currentFilter.getQ()))
                curve.currentFilter.setQ (curve.baseFilter.getQ());
            break;
        case kTargetGain:
        {
            curve.targetGainValue.exchange (double (value));
            const double t = double (
                qvp::kTargetGainRange.snapToLegalValue (float (double (value) * scale.load())));
            if (differs (t, curve.targetFilter.getGain()))
                curve.targetFilter.setGain (t);
            break;
        }
        case kTargetQ:
            if (differs (double (value), curve.targetFilter.getQ()))
                curve.targetFilter.setQ (double (value));
            break;
        default:
            break;
    }
    // Every case, including those that store nothing, ends by flagging a rebuild.
    curve.toRebuild.exchange (true);
}
} // namespace qvpanel
