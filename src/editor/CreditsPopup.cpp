/*
 * Builds the credits window around an embedded picture at half its pixel size, and toggles it. A
 * press while one is open goes through its close handler, which deletes it, so the caller's
 * SafePointer reads null afterwards; otherwise a new window is made and centred on the given
 * component.
 */
#include "editor/CreditsPopup.h"

#include "gui/EmbeddedImages.h"

namespace qvpanel
{
CreditsPopup::CreditsPopup()
    : juce::DocumentWindow ("TESSMAR", juce::Colours::black, juce::DocumentWindow::closeButton,
                            true)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    const auto image = qvgui::loadEmbeddedImage ("credits.png");
    imageComponent.setImage (image, juce::RectanglePlacement::centred);
    // The window takes its content's size: the content has the picture's size before it goes in.
    if (image.isValid())
        imageComponent.setSize (image.getWidth() / 2, image.getHeight() / 2);
    setContentNonOwned (&imageComponent, true);
    if (image.isValid())
        setSize (image.getWidth() / 2, image.getHeight() / 2);
}

CreditsPopup::~CreditsPopup()
{
    // The picture component is a member that the window does not own, so it is detached before
    // members are destroyed.
    clearContentComponent();
}

void CreditsPopup::closeButtonPressed()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    delete this;
}

void toggleCreditsPopup (juce::Component::SafePointer<CreditsPopup>& popup,
                         juce::Component& centreOn)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    if (popup != nullptr)
    {
        popup->closeButtonPressed();
        return;
    }
    // The window owns itself from here; the SafePointer only watches it and turns null when the
    // close handler deletes it.
    popup = new CreditsPopup();
    popup->setResizable (false, false);
    popup->setUsingNativeTitleBar (true);
    popup->centreAroundComponent (&centreOn, popup->getWidth(), popup->getHeight());
    popup->setVisible (true);
}
} // namespace qvpanel
