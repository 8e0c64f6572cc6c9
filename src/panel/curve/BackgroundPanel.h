// The lowest layer of the curve area: holds the grid as its only child, lets clicks through and is
// cached as an image, so the grid is composited, not redrawn, on every curve repaint.
// Message thread only.
#pragma once

#include "panel/curve/GridPanel.h"

namespace qvpanel
{
class BackgroundPanel : public juce::Component
{
public:
    explicit BackgroundPanel (qvgui::UIBase& base);

    void resized() override;

    qvgui::UIBase& uiBase;
    GridPanel grid;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackgroundPanel)
};
} // namespace qvpanel
