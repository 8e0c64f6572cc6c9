// The frequency and level grid behind every curve: vertical lines at decade-based frequencies with
// labels along the bottom, and horizontal lines dividing the height into sixths, in the settings'
// grid colour. The whole grid is rendered into an image when the layer is resized or its look
// changes; paint only blits it.
// Message thread only.
#pragma once

#include "gui/UIBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace qvpanel
{
class GridPanel : public juce::Component
{
public:
    static constexpr size_t kLabelNum = 10;
    /** Labelled frequencies in Hz and their texts. */
    static const std::array<float, kLabelNum> kMajorFreqs;
    static const std::array<const char*, kLabelNum> kLabels;
    /** Unlabelled frequencies in Hz. */
    static const std::array<float, 18> kMinorFreqs;

    explicit GridPanel (qvgui::UIBase& base);

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** The UI colours may have changed; the image is drawn again with them. */
    void lookAndFeelChanged() override;

    const juce::Image& getGridImage() const noexcept { return gridImage; }
    const juce::RectangleList<float>& getMajorLines() const noexcept { return majorLines; }
    const juce::RectangleList<float>& getMinorLines() const noexcept { return minorLines; }
    const std::array<juce::Rectangle<float>, kLabelNum>& getLabelAreas() const noexcept
    {
        return labelAreas;
    }
    /** How often the image was rendered (for tests). */
    int getRenderCount() const noexcept { return renderCount; }

private:
    void renderGrid();

    qvgui::UIBase& uiBase;
    juce::RectangleList<float> majorLines, minorLines;
    std::array<juce::Rectangle<float>, kLabelNum> labelAreas;
    juce::Image gridImage;
    int renderCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridPanel)
};
} // namespace qvpanel
