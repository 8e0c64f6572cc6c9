// An image button of the preset box (save, previous, next, delete): one picture while up, another
// while held down, triggered on mouse-down. Message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvgui
{
class TriggerButton : public juce::DrawableButton
{
public:
    enum Kind
    {
        save = 0,
        previous = 1,
        next = 2,
        remove = 3
    };

    explicit TriggerButton (Kind kind);

    void paint (juce::Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriggerButton)
};
} // namespace qvgui
