#include "panel/band/GainDraggerParameterAttach.h"

namespace qvgui
{
GestureDraggerAttach::~GestureDraggerAttach()
{
    if (dragging)
    {
        xAttachment.endGesture();
        yAttachment.endGesture();
    }
}

void GestureDraggerAttach::draggerValueChanged (Dragger* d)
{
    // A move without a start: this attachment replaced another in the middle of the drag.
    if (!dragging)
        dragStarted (d);
    DraggerParameterAttach::draggerValueChanged (d);
}

void GestureDraggerAttach::dragStarted (Dragger* d)
{
    if (dragging)
        return;
    DraggerParameterAttach::dragStarted (d);
    dragging = true;
}

void GestureDraggerAttach::dragEnded (Dragger* d)
{
    if (!dragging)
        return;
    DraggerParameterAttach::dragEnded (d);
    dragging = false;
}

GainDraggerParameterAttach::GainDraggerParameterAttach (juce::RangedAudioParameter& xParam,
                                                        juce::NormalisableRange<float> xR,
                                                        juce::RangedAudioParameter& yParam,
                                                        juce::NormalisableRange<float> yR,
                                                        juce::RangedAudioParameter& zParam,
                                                        juce::NormalisableRange<float> zR,
                                                        Dragger& d, juce::UndoManager* undoManager)
    : GestureDraggerAttach (xParam, std::move (xR), yParam, std::move (yR), d, undoManager)
    , zParameter (zParam)
    , zAttachment (
          zParam, [] (float) {}, nullptr)
    , zRange (std::move (zR))
{
}

GainDraggerParameterAttach::~GainDraggerParameterAttach()
{
    if (zGestureOpen)
        zAttachment.endGesture();
}

void GainDraggerParameterAttach::draggerValueChanged (Dragger* d)
{
    GestureDraggerAttach::draggerValueChanged (d);
    if (isZEnabled.load() && !zHeldThisDrag)
        writeProportion (zParameter, zRange, d->getYPortion() - yAtDragStart + zAtDragStart);
}

void GainDraggerParameterAttach::dragStarted (Dragger* d)
{
    if (dragging)
        return;
    GestureDraggerAttach::dragStarted (d);
    zAttachment.beginGesture();
    zGestureOpen = true;
    zHeldThisDrag = d->getModifiersAtPress().isAltDown();
    // The dragger's stored proportion is only brought up to date by its own drags; where the
    // handle stands now (the curve placed it) is what the drag starts from.
    const auto area = d->getButtonArea();
    yAtDragStart = area.getHeight() > 0.0f
                       ? 1.0f - (d->getButtonPosition().y - area.getY()) / area.getHeight()
                       : d->getYPortion();
    // The target gain starts where its parameter stands now, whatever moved it last (a preset,
    // the host, a linked edit), not where the target handle was last dragged to.
    const float z = zParameter.convertFrom0to1 (zParameter.getValue());
    zAtDragStart = juce::jlimit (0.0f, 1.0f, zRange.convertTo0to1 (zRange.snapToLegalValue (z)));
}

void GainDraggerParameterAttach::dragEnded (Dragger* d)
{
    GestureDraggerAttach::dragEnded (d);
    if (zGestureOpen)
    {
        zAttachment.endGesture();
        zGestureOpen = false;
    }
}

void GainDraggerParameterAttach::sendInitialUpdate()
{
    DraggerParameterAttach::sendInitialUpdate();
    zAttachment.sendInitialUpdate();
}
} // namespace qvgui
