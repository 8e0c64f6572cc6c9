// The plug-in's editor window: holds the UI settings model and the main panel, keeps its size in
// the UI-state tree at a fixed 10:7 down to 500 x 350, scales the 1000 x 700 design into the
// window (whole and centred in a window of another shape, which some hosts give it), answers
// every change of a UI setting other than the size by reloading the settings model and refreshing
// the look of every view, and paces the display from the vertical blank while it is showing.
// Created by the processor on the message thread; the listeners of the UI settings run on
// whatever thread writes one (note and post only).
#pragma once

#include "editor/MainPanel.h"
#include "editor/PresetDialogs.h"
#include "editor/UIChangeFlags.h"
#include "editor/VBlankPacing.h"
#include "gui/ImagePreload.h"
#include "gui/UIBase.h"
#include "params/ScopedParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class PluginProcessor;

class PluginEditor : public juce::AudioProcessorEditor,
                     public juce::Timer,
                     public juce::AsyncUpdater,
                     private juce::FocusChangeListener
{
public:
    explicit PluginEditor (PluginProcessor& processorToEdit);
    ~PluginEditor() override;

    void visibilityChanged() override;
    void minimisationStateChanged (bool) override;
    void parentHierarchyChanged() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;
    void handleAsyncUpdate() override;
    /** A key that reached the editor: for the open text box when it has not got the keyboard
        focus itself (a host that keeps the focus forwards keys to the window); any other key is
        not used, so that the host may have it. */
    bool keyPressed (const juce::KeyPress& key) override;
    /** Every click in the editor (it listens to all its children): one may have opened or closed
        a text box. */
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** Starts or stops the vertical-blank pacing (and the analyzers' feed) when the showing
        state changed: showing means on the display, not only showing to the framework. */
    void updateIsShowing();

    qvpanel::MainPanel& getMainPanel() noexcept { return mainPanel; }
    /** The settings this editor works with (for tests). */
    const qvgui::UIBase& getUIBase() const noexcept { return uiBase; }
    bool isPacing() const noexcept { return pacing.isRunning(); }
    /** The dialogs of a preset save started from this editor; they close with it. */
    qvgui::PresetSaveDialogWindows& getPresetSaveDialogs() noexcept { return presetSaveDialogs; }

    /** The vertical-blank frame: paces the curve display, then takes back the preset manager's
        loaded flag. */
    void frame (double timestampSeconds);

    /** How many look refreshes the editor has sent (for tests). */
    int getLookRefreshCount() const noexcept { return lookRefreshes; }

    /** The text box open in the editor (a label's), or null. */
    juce::TextEditor* getOpenTextBox() const;

private:
    void globalFocusChanged (juce::Component*) override;
    /** Takes the keyboard from the host while a text box is open and gives it back after; an
        open box gets the framework's focus back when another component took it. */
    void updateKeyboardFocus();
    bool holdsKeyboard = false;

    PluginProcessor& processorRef;
    // Before everything else: decodes the pictures of the first paint while the rest is built.
    std::unique_ptr<qvgui::ImagePreload> imagePreload;
    qvpanel::UIChangeFlags changeFlags;
    qvgui::UIBase uiBase;
    qvpanel::MainPanel mainPanel;
    juce::ComponentBoundsConstrainer constrainer;
    qvpanel::VBlankPacing pacing;
    juce::Value windowW, windowH;
    qvgui::PresetSaveDialogWindows presetSaveDialogs;
    int lookRefreshes = 0;
    /** One per listened UI setting: notes the change and posts. */
    std::vector<std::unique_ptr<qvp::ScopedParameterListener>> uiListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
