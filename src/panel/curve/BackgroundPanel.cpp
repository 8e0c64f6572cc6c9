/*
 * Holds the grid as a click-through, image-cached child; resized keeps the grid covering the whole
 * panel.
 */
#include "panel/curve/BackgroundPanel.h"

namespace qvpanel
{
BackgroundPanel::BackgroundPanel (qvgui::UIBase& base)
    : uiBase (base)
    , grid (base)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    setInterceptsMouseClicks (false, true);
    setOpaque (false);
    // Made visible first, because addChildComponent does not change visibility.
    grid.setVisible (true);
    addChildComponent (grid);
    setBufferedToImage (true);
}

void BackgroundPanel::resized()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    grid.setBounds (0, 0, getWidth(), getHeight());
}
} // namespace qvpanel
