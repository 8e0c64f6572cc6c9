/*
 * Lays out and runs the settings overlay: three tab labels choose which of three pages the
 * viewport shows, and the save and reset buttons act only on the shown page. The constructor loads
 * every page, and open() reloads them before showing. resized() places everything from the font
 * size and the panel's width, and paint() draws a rounded frame whose glow and shadow fall only
 * outside it.
 */
#include "editor/UISettingPanel.h"

#include "gui/EmbeddedImages.h"

namespace qvpanel
{
UISettingPanel::UISettingPanel (PluginProcessor& processor, qvgui::UIBase& base)
    : processorRef (processor)
    , uiBase (base)
    , colourPage (processor, base, *this)
    , controlPage (processor, base)
    , otherPage (processor, base)
    , saveDrawable (qvgui::loadEmbeddedDrawable ("save-line.svg"))
    , closeDrawable (qvgui::loadEmbeddedDrawable ("xmark.svg"))
    , resetDrawable (qvgui::loadEmbeddedDrawable ("loop-left-line.svg"))
    , saveButton (base, saveDrawable.get())
    , closeButton (base, closeDrawable.get())
    , resetButton (base, resetDrawable.get())
    , tabLAF (base)
    , versionLAF (base)
{
    tabLAF.setFontSize (kSettingsTextHeight);
    setOpaque (true);
    addAndMakeVisible (saveButton);
    addAndMakeVisible (closeButton);
    addAndMakeVisible (resetButton);

    // A vertical bar always, and neither a horizontal bar nor horizontal scrolling: the pages are
    // exactly as wide as the view.
    viewport.setScrollBarsShown (true, false, true, false);
    lookAndFeelChanged();
    showPage (currentPanelIdx);
    addAndMakeVisible (viewport);

    saveButton.getButton().onClick = [this]
    {
        switch (currentPanelIdx)
        {
            case 0:
                colourPage.saveSetting();
                break;
            case 1:
                controlPage.saveSetting();
                break;
            case 2:
                otherPage.saveSetting();
                break;
            default:
                break;
        }
    };
    resetButton.getButton().onClick = [this]
    {
        if (currentPanelIdx == 0)
            colourPage.resetSetting();
    };
    closeButton.getButton().onClick = [this]
    {
        setVisible (false);
        if (onClose)
            onClose();
    };

    colourTab.setText ("Colour", juce::dontSendNotification);
    controlTab.setText ("Control", juce::dontSendNotification);
    otherTab.setText ("Other", juce::dontSendNotification);
    for (auto* tab : { &colourTab, &controlTab, &otherTab })
    {
        tab->setInterceptsMouseClicks (true, false);
        // The labels take the clicks but pass them on to this panel's mouseDown, which tells the
        // tabs apart by the event's original component.
        tab->addMouseListener (this, false);
        tab->setJustificationType (juce::Justification::centred);
        tab->setLookAndFeel (&tabLAF);
        addAndMakeVisible (*tab);
    }

    versionLAF.setAlpha (0.5f);
    versionLabel.setText ("0.0.0 2612130", juce::dontSendNotification);
    versionLabel.setJustificationType (juce::Justification::bottomLeft);
    versionLabel.setLookAndFeel (&versionLAF);
    addAndMakeVisible (versionLabel);

    // Every page holds the saved settings from the start: nothing can save an unloaded page.
    loadAll();
}

UISettingPanel::~UISettingPanel()
{
    // versionLAF is destroyed before the labels, so every label drops its look-and-feel pointer
    // here first.
    for (auto* label : { &colourTab, &controlTab, &otherTab, &versionLabel })
        label->setLookAndFeel (nullptr);
}

void UISettingPanel::lookAndFeelChanged()
{
    auto& bar = viewport.getVerticalScrollBar();
    bar.setColour (juce::ScrollBar::thumbColourId,
                   uiBase.getColourByIdx (qvgui::textColour).withAlpha (0.35f));
    bar.setColour (juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
}

void UISettingPanel::loadAll()
{
    colourPage.loadSetting();
    controlPage.loadSetting();
    otherPage.loadSetting();
}

void UISettingPanel::open()
{
    loadAll();
    setVisible (true);
    toFront (false);
}

void UISettingPanel::showPage (int idx)
{
    currentPanelIdx = idx;
    juce::Component* pages[]{ &colourPage, &controlPage, &otherPage };
    // idx indexes the array unchecked, so it must be 0, 1 or 2; false leaves the page owned by
    // this panel.
    viewport.setViewedComponent (pages[idx], false);
}

void UISettingPanel::mouseDown (const juce::MouseEvent& e)
{
    if (e.originalComponent == &colourTab)
        showPage (0);
    else if (e.originalComponent == &controlTab)
        showPage (1);
    else if (e.originalComponent == &otherTab)
        showPage (2);
}

void UISettingPanel::resized()
{
    const auto w = float (getWidth()), h = float (getHeight());
    const auto fs = uiBase.getFontSize();
    auto place = [] (juce::Component& c, juce::Rectangle<float> r)
    {
        c.setBounds (juce::roundToInt (r.getX()), juce::roundToInt (r.getY()),
                     juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()));
    };

    // With w 800, h 600 and font size 10: the band is 600 wide from x 100, the tabs are 30 high
    // and 200 wide each, the view is 0.9125 × 570 = 520.125 high, and the buttons' row takes the
    // remaining 49.875.
    auto band = juce::Rectangle<float> (0.125f * w, 0.0f, 0.75f * w, h);
    auto tabs = band.removeFromTop (std::min (h, 3.0f * fs));
    const auto rest = h - 3.0f * fs;
    auto view = band.removeFromTop (0.9125f * rest);
    auto buttons = band;

    const auto third = tabs.getWidth() / 3.0f;
    place (colourTab, tabs.removeFromLeft (third));
    place (controlTab, tabs.removeFromLeft (third));
    place (otherTab, tabs);
    place (viewport, view);

    const auto buttonThird = buttons.getWidth() / 3.0f;
    for (auto* button : { &saveButton, &resetButton, &closeButton })
    {
        // Each button is a square of two font sizes, centred in its third of the row: save, reset
        // and close from left to right.
        const auto cell = buttons.removeFromLeft (buttonThird);
        place (*button,
               juce::Rectangle<float> (2.0f * fs, 2.0f * fs).withCentre (cell.getCentre()));
    }

    // Each page is as wide as the view and a fixed number of font sizes high; when that is taller
    // than the view, the viewport scrolls.
    colourPage.setBounds (0, 0, juce::roundToInt (0.75f * w), juce::roundToInt (57.0f * fs));
    controlPage.setBounds (0, 0, juce::roundToInt (0.75f * w), juce::roundToInt (21.0f * fs));
    otherPage.setBounds (0, 0, juce::roundToInt (0.75f * w), juce::roundToInt (29.0f * fs));

    place (versionLabel, { 0.25f * fs, h - 2.0f * fs, 0.125f * w - 0.25f * fs, 1.9375f * fs });
}

void UISettingPanel::paint (juce::Graphics& g)
{
    const auto w = float (getWidth()), h = float (getHeight());
    const auto fs = uiBase.getFontSize();
    g.fillAll (uiBase.getColourByIdx (qvgui::backgroundColour));

    const auto c = 0.5f * fs;
    const auto s = 0.25f * fs;
    // r is never below 1, since a rounded 0 or 1 both become 1. With font size 10, s is 2.5, r
    // rounds 3.75 to 4, and d is 2.
    int r = juce::roundToInt (1.5f * s);
    if (r < 2)
        r = 1;
    const int d = static_cast<int> (s);

    // With w 800, h 600 and font size 10, the box is about 589 by 739, so its top and bottom lie
    // outside the panel.
    const auto box = juce::Rectangle<float> (0.75f * w - float (r) - 1.42f * c,
                                             1.25f * h - float (r) - 1.42f * c)
                         .withCentre ({ 0.5f * w, 0.5f * h });
    juce::Path boxPath;
    boxPath.addRoundedRectangle (box, c);

    juce::Path ring;
    ring.addRectangle (
        box.withSizeKeepingCentre (box.getWidth() + 3.0f * c, box.getHeight() + 3.0f * c));
    ring.addRoundedRectangle (box, c);
    // Even-odd winding makes the ring only the area between the box and a slightly larger
    // rectangle, so the clip keeps the glow and shadow off the box's inside.
    ring.setUsingNonZeroWinding (false);

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (ring);
    juce::DropShadow (uiBase.getColourByIdx (qvgui::glowColour), r, { -d, -d })
        .drawForPath (g, boxPath);
    juce::DropShadow (uiBase.getColourByIdx (qvgui::shadowColour), r, { d, d })
        .drawForPath (g, boxPath);
}
} // namespace qvpanel
