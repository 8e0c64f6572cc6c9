// The settings overlay: tabs "Colour", "Control" and "Other" over a scrolling view of one page,
// save, reset and close buttons below it, and the version in a corner; the colour page's pickers
// open over the overlay itself, so that the view does not cut them. The main panel opens it with
// open(), which loads every page from the settings model first. Message thread.
#pragma once

#include "editor/ClickButton.h"
#include "editor/ColourSettingPanel.h"
#include "editor/ControlSettingPanel.h"
#include "editor/OtherUISettingPanel.h"
#include "gui/NameLookAndFeel.h"
#include "gui/UIBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class PluginProcessor;

namespace qvpanel
{
class UISettingPanel : public juce::Component
{
public:
    UISettingPanel (PluginProcessor& processor, qvgui::UIBase& base);
    ~UISettingPanel() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    /** The scroll bar follows the settings' text colour. */
    void lookAndFeelChanged() override;
    void resized() override;

    /** Loads the three pages from the settings model and shows the overlay. */
    void open();
    /** Loads the three pages from the settings model. */
    void loadAll();

    /** Runs after the close button hid the overlay. */
    std::function<void()> onClose;

    ColourSettingPanel& getColourPage() { return colourPage; }
    ControlSettingPanel& getControlPage() { return controlPage; }
    OtherUISettingPanel& getOtherPage() { return otherPage; }
    juce::Viewport& getViewport() { return viewport; }
    int getCurrentPanelIdx() const { return currentPanelIdx; }
    juce::Label& getTab (int i) { return i == 0 ? colourTab : (i == 1 ? controlTab : otherTab); }
    juce::DrawableButton& getSaveButton() { return saveButton.getButton(); }
    juce::DrawableButton& getResetButton() { return resetButton.getButton(); }
    juce::DrawableButton& getCloseButton() { return closeButton.getButton(); }

private:
    PluginProcessor& processorRef;
    qvgui::UIBase& uiBase;
    juce::Viewport viewport;
    ColourSettingPanel colourPage;
    ControlSettingPanel controlPage;
    OtherUISettingPanel otherPage;
    std::unique_ptr<juce::Drawable> saveDrawable, closeDrawable, resetDrawable;
    qvgui::ClickButton saveButton, closeButton, resetButton;
    qvgui::NameLookAndFeel tabLAF;
    juce::Label colourTab, controlTab, otherTab, versionLabel;
    qvgui::NameLookAndFeel versionLAF;
    int currentPanelIdx = 0;

    void showPage (int idx);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UISettingPanel)
};
} // namespace qvpanel
