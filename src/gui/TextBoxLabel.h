// A label whose double-click text box takes whole values in any host: typing never closes the
// box, only Return, Escape, a click elsewhere or the keyboard focus leaving it do. The framework's
// label closes its box on any text change while the label lacks the keyboard focus, which a host
// that keeps the keyboard (or hands it back to another component) makes happen on the first key.
// Message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvgui
{
class TextBoxLabel : public juce::Label
{
public:
    using juce::Label::Label;

    void textEditorTextChanged (juce::TextEditor&) override {}

    /** As the framework's label: the box closes (keeping its text) when the focus left it. */
    void textEditorFocusLost (juce::TextEditor& box) override
    {
        juce::Label::textEditorTextChanged (box);
    }
};
} // namespace qvgui
