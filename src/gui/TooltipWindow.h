// The editor's single tooltip window: the framework's tooltip window that shows nothing while
// tooltips are switched off. Message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvgui
{
class TooltipWindow : public juce::TooltipWindow
{
public:
    explicit TooltipWindow (juce::Component* parent = nullptr, int delayMs = 700);

    /** The component's tip while tips are enabled, else an empty text (no tip shows). */
    juce::String getTipFor (juce::Component& component) override;

    /** Tips show only while this is true; the owner writes it directly. */
    bool tipEnabled = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipWindow)
};
} // namespace qvgui
