/*
 * Builds the save flow's dialog windows and shows them as asynchronous modal windows for qvstate's
 * save flow. PresetSaveDialogWindows holds at most one name window and one follow-up window
 * (refusal, overwrite question or problem) in unique_ptrs. Showing a dialog replaces whatever is
 * in the same slot, and askForName first clears both slots through finished(). Every window goes
 * through runModal, whose callback holds a SafePointer, so a result reaches the flow only while
 * its window still exists. Each window owns its AlertWindowLookAndFeel and detaches it from itself
 * or its buttons in its destructor, before that member is destroyed.
 */
#include "editor/PresetDialogs.h"

#include "gui/EmbeddedImages.h"

namespace qvgui
{
namespace
{
void setWindowColours (juce::AlertWindow& window, juce::Colour text)
{
    // drawAlertBox uses the background colour only when the background image did not load; the
    // text colour is chosen per dialog.
    window.setColour (juce::AlertWindow::backgroundColourId, juce::Colours::black);
    window.setColour (juce::AlertWindow::outlineColourId, juce::Colours::white);
    window.setColour (juce::AlertWindow::textColourId, text);
}

/** The window's buttons, in the order they were added. */
juce::Array<juce::TextButton*> buttonsOf (juce::AlertWindow& window)
{
    juce::Array<juce::TextButton*> buttons;
    // Non-button children such as the name field are skipped, so index 0 is the first TextButton
    // among the children.
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons.add (button);
    return buttons;
}

void setButtonsLookAndFeel (juce::AlertWindow& window, juce::LookAndFeel* laf)
{
    // Only the buttons get the look here; windows that also call setLookAndFeel on themselves get
    // the image background as well.
    for (auto* button : buttonsOf (window))
        button->setLookAndFeel (laf);
}

/** Keeps the top-left corner that the window's own layout chose. */
void resizeKeepingCorner (juce::AlertWindow& window, int width, int height)
{
    // Each constructor calls this after its addButton and addTextEditor calls, which lay the
    // window out again.
    window.setBounds (window.getX(), window.getY(), width, height);
}
} // namespace

// Either image may come back invalid; drawAlertBox and drawButtonBackground check isValid and fall
// back to plain drawing.
AlertWindowLookAndFeel::AlertWindowLookAndFeel()
    : background (loadEmbeddedImage ("preset popup background.png"))
    , buttonBackground (loadEmbeddedImage ("preset popup button background.png"))
{
}

void AlertWindowLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                           const juce::Rectangle<int>& textArea,
                                           juce::TextLayout& textLayout)
{
    const auto bounds = alert.getLocalBounds();
    // The image is stretched over the whole window, so its proportions follow the window's size.
    if (background.isValid())
        g.drawImage (background, bounds.toFloat(), juce::RectanglePlacement::stretchToFit);
    else
        g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));
    // Drawn after the background so the text stays on top.
    textLayout.draw (g, textArea.toFloat());
}

juce::Font AlertWindowLookAndFeel::getAlertWindowTitleFont()
{
    return juce::Font (28.0f, juce::Font::plain);
}

juce::Font AlertWindowLookAndFeel::getAlertWindowMessageFont()
{
    return juce::Font (22.0f, juce::Font::plain);
}

juce::Font AlertWindowLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (22.0f, juce::Font::plain);
}

void AlertWindowLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                   const juce::Colour& colour, bool highlighted,
                                                   bool down)
{
    // Without the image the stock V4 drawing with its colour and hover states is used; with it,
    // highlighted and pressed buttons look the same.
    if (!buttonBackground.isValid())
        return juce::LookAndFeel_V4::drawButtonBackground (g, button, colour, highlighted, down);
    g.drawImage (buttonBackground, button.getLocalBounds().toFloat(),
                 juce::RectanglePlacement::stretchToFit);
}

CreatePresetWindow::CreatePresetWindow()
    : juce::AlertWindow ("Save Preset", {}, juce::MessageBoxIconType::NoIcon)
{
    // Like every window here, it must be built on the message thread.
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    // Empty text and no label; askForName fills in the text after construction.
    addTextEditor (kNameField, {}, {});
    // These return values are what the modal callback receives; askForName treats 1 as Save and
    // anything else as Cancel.
    addButton ("Save", 1);
    addButton ("Cancel", 0);
    setWindowColours (*this, juce::Colours::white);
    setLookAndFeel (&laf);
    resizeKeepingCorner (*this, 350, 210);

    if (auto* field = getTextEditor (kNameField))
    {
        // A fixed place inside the 350 × 210 window: x 45 to 295, y 75 to 105.
        field->setBounds (45, 75, 250, 30);
        field->setFont (juce::Font (22.0f, juce::Font::plain));
        field->setColour (juce::TextEditor::textColourId, juce::Colours::white);
        field->setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
        field->setColour (juce::TextEditor::highlightColourId, juce::Colour (0x33ffff00));
        field->setColour (juce::CaretComponent::caretColourId, juce::Colour (0xff808080));
        // Return presses the first button, Save, so it ends the dialog with result 1 just as a
        // click on Save does.
        field->onReturnKey = [this]
        {
            if (auto* save = buttonsOf (*this)[0])
                save->triggerClick();
        };
    }

    // The focus is requested 100 ms later rather than here, where the window is not yet on screen.
    focusTimer.startTimer (100);
}

void CreatePresetWindow::FocusTimer::timerCallback()
{
    // Stopped first so the focus is grabbed only once.
    stopTimer();
    if (auto* field = window.getTextEditor (kNameField))
        field->grabKeyboardFocus();
}

CreatePresetWindow::~CreatePresetWindow()
{
    focusTimer.stopTimer();
    // The window's look must be cleared before its laf member is destroyed after this body.
    setLookAndFeel (nullptr);
}

CantSaveAlertWindow::CantSaveAlertWindow()
    : juce::AlertWindow ("Can't overwrite factory preset", {}, juce::MessageBoxIconType::NoIcon)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    addButton ("OK", 1);
    setWindowColours (*this, juce::Colour (0xff9682e6));
    // Only the buttons get the look, so this window's box is drawn with the default look and the
    // colours set above.
    setButtonsLookAndFeel (*this, &laf);
    resizeKeepingCorner (*this, 350, 210);
}

CantSaveAlertWindow::~CantSaveAlertWindow()
{
    setButtonsLookAndFeel (*this, nullptr);
}

CreateAlertWindow::CreateAlertWindow()
    : juce::AlertWindow ("Confirm overwrite", {}, juce::MessageBoxIconType::NoIcon)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    addButton ("Save", 1);
    addButton ("Cancel", 0);
    setWindowColours (*this, juce::Colours::white);
    setButtonsLookAndFeel (*this, &laf);
    // Unlike the refusal, the whole window uses the look too, so its background image is drawn.
    setLookAndFeel (&laf);
    resizeKeepingCorner (*this, 350, 150);
}

CreateAlertWindow::~CreateAlertWindow()
{
    setButtonsLookAndFeel (*this, nullptr);
    setLookAndFeel (nullptr);
}

// No size is forced here, so the window keeps the size its layout chose for the given title and
// message.
PresetProblemWindow::PresetProblemWindow (const juce::String& title, const juce::String& message)
    : juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    addButton ("OK", 1);
    setWindowColours (*this, juce::Colours::white);
    setButtonsLookAndFeel (*this, &laf);
}

PresetProblemWindow::~PresetProblemWindow()
{
    setButtonsLookAndFeel (*this, nullptr);
}

PresetSaveDialogWindows::~PresetSaveDialogWindows()
{
    // Dismissing the windows makes the framework call their callbacks later; those find their
    // window gone and do nothing.
    followUp.reset();
    nameWindow.reset();
}

void PresetSaveDialogWindows::runModal (juce::AlertWindow& window,
                                        std::function<void (int)> onResult)
{
    // The last argument, false, keeps ownership here: a dismissed window is not deleted, so it
    // lives until its unique_ptr is reset.
    window.enterModalState (
        true,
        juce::ModalCallbackFunction::create (
            [safeWindow = juce::Component::SafePointer<juce::AlertWindow> (&window),
             onResult = std::move (onResult)] (int result)
            {
                // The window lives exactly as long as this object holds it: a window that is
                // gone means a dismissed dialog, or an editor that has closed.
                if (safeWindow != nullptr)
                    onResult (result);
            }),
        false);
}

void PresetSaveDialogWindows::askForName (const juce::String& initialName,
                                          std::function<void (bool, const juce::String&)> onClosed)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    // Closes any dialogs left from an earlier save before the new name window takes the slot.
    finished();
    nameWindow = std::make_unique<CreatePresetWindow>();
    if (auto* field = nameWindow->getTextEditor (CreatePresetWindow::kNameField))
        field->setText (initialName, false);
    runModal (*nameWindow,
              [this, onClosed = std::move (onClosed)] (int result)
              {
                  // nameWindow is still set here, because the callback runs only while runModal's
                  // SafePointer finds the window alive, and only this object resets it. The name
                  // is read for Cancel too; onClosed then gets false with it.
                  const auto name =
                      nameWindow->getTextEditorContents (CreatePresetWindow::kNameField);
                  onClosed (result == 1, name);
              });
}

void PresetSaveDialogWindows::showFollowUp (std::unique_ptr<juce::AlertWindow> window,
                                            std::function<void (int)> onResult)
{
    // Assigning destroys any earlier follow-up window first; its pending callback then finds it
    // gone and is dropped, so only the new dialog can answer.
    followUp = std::move (window);
    runModal (*followUp, std::move (onResult));
}

void PresetSaveDialogWindows::refuseFactoryName (std::function<void()> onClosed)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    // Any result ends the refusal the same way.
    showFollowUp (std::make_unique<CantSaveAlertWindow>(),
                  [onClosed = std::move (onClosed)] (int) { onClosed(); });
}

void PresetSaveDialogWindows::confirmOverwrite (std::function<void (bool)> onClosed)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    // Only result 1, Save, confirms; Cancel gives false.
    showFollowUp (std::make_unique<CreateAlertWindow>(),
                  [onClosed = std::move (onClosed)] (int result) { onClosed (result == 1); });
}

void PresetSaveDialogWindows::showProblem (const juce::String& title, const juce::String& message,
                                           std::function<void()> onClosed)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    showFollowUp (std::make_unique<PresetProblemWindow> (title, message),
                  [onClosed = std::move (onClosed)] (int) { onClosed(); });
}

void PresetSaveDialogWindows::finished()
{
    // Follow-up first, then the name window, in the same order as the destructor.
    followUp.reset();
    nameWindow.reset();
}
} // namespace qvgui
