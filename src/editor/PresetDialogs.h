// The dialog windows of a preset save (name, refusal, overwrite confirmation, problem), their
// look, and the editor's implementation of the save flow's dialogs, which shows them
// asynchronously. Message thread only.
#pragma once

#include "processor/PresetSaving.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qvgui
{
/** The dialogs' look: a background and a button image stretched over their areas, larger type.
    Without the images it falls back to plain fills. */
class AlertWindowLookAndFeel : public juce::LookAndFeel_V4
{
public:
    AlertWindowLookAndFeel();

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background,
                               bool highlighted, bool down) override;

private:
    juce::Image background, buttonBackground;
};

/** The name dialog: "Save Preset" with the text field "PresetName", "Save" (1) and "Cancel" (0). */
class CreatePresetWindow : public juce::AlertWindow
{
public:
    CreatePresetWindow();
    ~CreatePresetWindow() override;

    static constexpr const char* kNameField = "PresetName";

private:
    /** Gives the name field the keyboard focus once, shortly after the window opens; it dies
        with the window, so nothing fires for a window that has gone. */
    struct FocusTimer : juce::Timer
    {
        explicit FocusTimer (CreatePresetWindow& w)
            : window (w)
        {
        }
        void timerCallback() override;
        CreatePresetWindow& window;
    };

    AlertWindowLookAndFeel laf;
    FocusTimer focusTimer{ *this };
};

/** Refuses a factory preset's name: "Can't overwrite factory preset", "OK" (1). */
class CantSaveAlertWindow : public juce::AlertWindow
{
public:
    CantSaveAlertWindow();
    ~CantSaveAlertWindow() override;

private:
    AlertWindowLookAndFeel laf;
};

/** Asks before an existing preset is replaced: "Confirm overwrite", "Save" (1), "Cancel" (0). */
class CreateAlertWindow : public juce::AlertWindow
{
public:
    CreateAlertWindow();
    ~CreateAlertWindow() override;

private:
    AlertWindowLookAndFeel laf;
};

/** Tells why nothing was saved (a refused name, a failed write), with "OK" (1); drawn like the
    refusal. */
class PresetProblemWindow : public juce::AlertWindow
{
public:
    PresetProblemWindow (const juce::String& title, const juce::String& message);
    ~PresetProblemWindow() override;

private:
    AlertWindowLookAndFeel laf;
};

/** Shows the save flow's dialogs as asynchronous modal windows. Its owner (the editor) destroys
    it with the editor: open dialogs are then dismissed, and no callback of theirs reaches the
    flow. */
class PresetSaveDialogWindows : public qvstate::PresetSaveDialogs
{
public:
    PresetSaveDialogWindows() = default;
    ~PresetSaveDialogWindows() override;

    void askForName (const juce::String& initialName,
                     std::function<void (bool, const juce::String&)> onClosed) override;
    void refuseFactoryName (std::function<void()> onClosed) override;
    void confirmOverwrite (std::function<void (bool)> onClosed) override;
    void showProblem (const juce::String& title, const juce::String& message,
                      std::function<void()> onClosed) override;
    void finished() override;

    /** The open name dialog and the open follow-up dialog, if any (for tests). */
    juce::AlertWindow* getNameWindow() const noexcept { return nameWindow.get(); }
    juce::AlertWindow* getFollowUpWindow() const noexcept { return followUp.get(); }

private:
    void showFollowUp (std::unique_ptr<juce::AlertWindow> window,
                       std::function<void (int)> onResult);
    void runModal (juce::AlertWindow& window, std::function<void (int)> onResult);

    std::unique_ptr<CreatePresetWindow> nameWindow;
    std::unique_ptr<juce::AlertWindow> followUp;
};
} // namespace qvgui
