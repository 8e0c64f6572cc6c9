// Handle attachments of the band handles. GestureDraggerAttach is the two-parameter dragger
// attachment that never leaves a gesture open: when it is replaced in the middle of a drag (a type
// change, a new gain span, a preset load), its destructor ends the gestures its drag began, and the
// attachment that replaces it opens its own at the drag's next move.
// GainDraggerParameterAttach ties a band's main handle to frequency, gain and, during a drag, the
// target gain, which follows the vertical movement from its value at the drag's start. A drag
// begun with Alt held moves the gain alone, so that a target handle lying under the main handle
// (a new band's target gain equals its gain) can be drawn out from under it.
// Message thread. The draggers must outlive the attachments.
#pragma once

#include "gui/DraggerParameterAttach.h"

namespace qvgui
{
class GestureDraggerAttach : public DraggerParameterAttach
{
public:
    using DraggerParameterAttach::DraggerParameterAttach;
    ~GestureDraggerAttach() override;

    void draggerValueChanged (Dragger* d) override;
    void dragStarted (Dragger* d) override;
    void dragEnded (Dragger* d) override;

    bool isDragging() const { return dragging; }

protected:
    bool dragging = false;
};

class GainDraggerParameterAttach : public GestureDraggerAttach
{
public:
    GainDraggerParameterAttach (juce::RangedAudioParameter& xParameter,
                                juce::NormalisableRange<float> xRange,
                                juce::RangedAudioParameter& yParameter,
                                juce::NormalisableRange<float> yRange,
                                juce::RangedAudioParameter& zParameter,
                                juce::NormalisableRange<float> zRange, Dragger& dragger,
                                juce::UndoManager* undoManager);
    ~GainDraggerParameterAttach() override;

    void draggerValueChanged (Dragger* d) override;
    void dragStarted (Dragger* d) override;
    void dragEnded (Dragger* d) override;
    void sendInitialUpdate() override;

    void enableZ (bool x) { isZEnabled.exchange (x); }
    void setZDragger (Dragger* d) { zDragger = d; }

private:
    juce::RangedAudioParameter& zParameter;
    juce::ParameterAttachment zAttachment;
    juce::NormalisableRange<float> zRange;
    std::atomic<bool> isZEnabled{ true };
    Dragger* zDragger = nullptr;
    float yAtDragStart = 0.0f, zAtDragStart = 0.0f;
    bool zGestureOpen = false;
    bool zHeldThisDrag = false;

    JUCE_DECLARE_NON_COPYABLE (GainDraggerParameterAttach)
};
} // namespace qvgui
