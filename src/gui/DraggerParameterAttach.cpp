/*
 * Carries the dragger's proportions into two parameters. Each drag event writes both enabled axes
 * through their ranges, and the drag's start and end bracket a gesture on both attachments.
 */
#include "gui/DraggerParameterAttach.h"

#include <cmath>
#include <limits>

namespace qvgui
{
bool approximatelyEqualFloat (float a, float b)
{
    // NaN never equals anything, and an infinity equals only one of its own sign.
    if (!(std::isfinite (a) && std::isfinite (b)))
        return a == b;
    const float diff = std::abs (a - b);
    // The first test covers values near zero; the second scales the tolerance, so values one float
    // step apart near 1 count as equal.
    return diff < std::numeric_limits<float>::min()
           || diff < std::max (std::abs (a), std::abs (b)) * std::numeric_limits<float>::epsilon();
}

// The attachments' callbacks do nothing, so parameter changes never reach the dragger; the
// attachments serve only for gestures and the initial update.
DraggerParameterAttach::DraggerParameterAttach (juce::RangedAudioParameter& xParam,
                                                juce::NormalisableRange<float> xR,
                                                juce::RangedAudioParameter& yParam,
                                                juce::NormalisableRange<float> yR, Dragger& d,
                                                juce::UndoManager*)
    : dragger (d)
    , xAttachment (
          xParam, [] (float) {}, nullptr)
    , yAttachment (
          yParam, [] (float) {}, nullptr)
    , xRange (std::move (xR))
    , yRange (std::move (yR))
    , xParameter (xParam)
    , yParameter (yParam)
{
    dragger.addListener (this);
}

DraggerParameterAttach::~DraggerParameterAttach()
{
    dragger.removeListener (this);
}

void DraggerParameterAttach::writeProportion (juce::RangedAudioParameter& parameter,
                                              const juce::NormalisableRange<float>& range,
                                              float proportion)
{
    // The proportion is clamped, mapped to a real value through this attach's range, then
    // normalised by the parameter's own range: with a linear 20 ... 20000 range, 0.5 gives 10010.
    const float p = juce::jlimit (0.0f, 1.0f, proportion);
    const float v = range.convertFrom0to1 (p);
    const float n = parameter.convertTo0to1 (v);
    // An unchanged value is not sent, so the host hears no redundant change.
    if (!approximatelyEqualFloat (n, parameter.getValue()))
        parameter.setValueNotifyingHost (n);
}

void DraggerParameterAttach::draggerValueChanged (Dragger* d)
{
    if (isXAttached.load())
        writeProportion (xParameter, xRange, d->getXPortion());
    if (isYAttached.load())
        writeProportion (yParameter, yRange, d->getYPortion());
}

void DraggerParameterAttach::dragStarted (Dragger*)
{
    // Gestures begin on both parameters even when an axis is disabled.
    xAttachment.beginGesture();
    yAttachment.beginGesture();
}

void DraggerParameterAttach::dragEnded (Dragger*)
{
    xAttachment.endGesture();
    yAttachment.endGesture();
}

void DraggerParameterAttach::sendInitialUpdate()
{
    xAttachment.sendInitialUpdate();
    yAttachment.sendInitialUpdate();
}
} // namespace qvgui
