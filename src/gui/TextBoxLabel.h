// A label whose double-click text box takes whole values in any host: typing never closes the
// box, only Return, Escape, a click elsewhere or the keyboard focus leaving it do. The framework's
// label closes its box on any text change while the label lacks the keyboard focus, which a host
// that keeps the keyboard (or hands it back to another component) makes happen on the first key.
// A box opened on a disabled label (the handle pop-up opens one on a bypassed band's value) takes
// keys too: the label is enabled while its box is open. Message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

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

    void editorShown (juce::TextEditor* box) override
    {
        // (Before the box takes the keyboard focus, which a disabled one cannot.)
        if (!isEnabled())
        {
            setOwnEnablement (true);
            enabledForBox = true;
        }
        juce::Label::editorShown (box);
    }

    void editorAboutToBeHidden (juce::TextEditor* box) override
    {
        if (std::exchange (enabledForBox, false))
            setOwnEnablement (false);
        juce::Label::editorAboutToBeHidden (box);
    }

    /** The owner enabling or disabling the label meanwhile has the last word. */
    void enablementChanged() override
    {
        if (!settingOwnEnablement)
            enabledForBox = false;
        juce::Label::enablementChanged();
    }

private:
    void setOwnEnablement (bool on)
    {
        settingOwnEnablement = true;
        setEnabled (on);
        settingOwnEnablement = false;
    }

    bool enabledForBox = false, settingOwnEnablement = false;
};
} // namespace qvgui
