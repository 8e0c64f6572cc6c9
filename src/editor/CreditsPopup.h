// The credits view: a separate desktop window with the embedded credits picture at half its
// pixel size, opened and closed by a press into the main panel's top-right corner or closed by
// its own close button. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvpanel
{
class CreditsPopup : public juce::DocumentWindow
{
public:
    CreditsPopup();
    ~CreditsPopup() override;

    /** Deletes the window; holders see it through their SafePointer. */
    void closeButtonPressed() override;

private:
    juce::ImageComponent imageComponent;

    JUCE_DECLARE_NON_COPYABLE (CreditsPopup)
};

/** The corner press: closes the open view, or opens a new one centred on the given component,
    not resizable, with the system's title bar. */
void toggleCreditsPopup (juce::Component::SafePointer<CreditsPopup>& popup,
                         juce::Component& centreOn);
} // namespace qvpanel
