/*
 * Lets the user pick the curve span and the spectrum floor with two combo boxes attached to the NA
 * parameters maximumDB and minimumFFTDB. Any change in either box runs refreshScale, which maps
 * the selected indices through value tables into the atomics maxDB and minFFTDB and repaints.
 * paint then turns those two values into five rows of labels, placed at fixed fractions of the
 * height.
 */
#include "panel/curve/ScalePanel.h"

#include "dsp/response/FrequencyGrid.h"
#include "gui/AttachHelpers.h"
#include "params/ParamDefs.h"

namespace qvpanel
{
namespace
{
// The five inner level lines as fractions from the top; the same fractions place the labels and
// scale their values.
constexpr std::array<float, 5> kRowFractions{ 1.0f / 6.0f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f,
                                              5.0f / 6.0f };
}

ScalePanel::ScalePanel (const qvp::NAParameterRefs& refs, qvgui::UIBase& base)
    : uiBase (base)
    , maxDBBox (qvstate::kMaximumDBChoices, base, qvgui::multilingual::Labels::none, {})
    , minFFTBox (qvstate::kMinimumFFTDBChoices, base, qvgui::multilingual::Labels::none, {})
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    maxDBBox.getBoxLookAndFeel().setColourMode (1);
    maxDBBox.getBoxLookAndFeel().setItemSize (60.0f, 20);
    maxDBBox.getBox().setJustificationType (juce::Justification::centred);
    maxDBBox.getBox().onChange = [this] { refreshScale(); };
    minFFTBox.getBoxLookAndFeel().setColourMode (2);
    minFFTBox.getBoxLookAndFeel().setItemSize (75.0f, 20);
    minFFTBox.getBox().setJustificationType (juce::Justification::centred);
    minFFTBox.getBox().onChange = [this] { refreshScale(); };

    // onChange is set before attaching, so the values the attachments put into the boxes already
    // pass through refreshScale.
    qvgui::attachBoxes ({ &maxDBBox.getBox(), &minFFTBox.getBox() },
                        { &refs.maximumDB, &refs.minimumFFTDB }, boxAttachments);

    addAndMakeVisible (maxDBBox);
    addAndMakeVisible (minFFTBox);
    // Runs once more after both attachments exist, so both atomics match the boxes.
    refreshScale();
    lookAndFeelChanged();
    // The strip is cached as an image and redrawn only when repaint is called, as refreshScale
    // does.
    setBufferedToImage (true);
}

ScalePanel::~ScalePanel()
{
    // The attachments go before the boxes they point at. Cancelling the pending update keeps
    // handleAsyncUpdate from running on a destroyed panel.
    boxAttachments.clear();
    cancelPendingUpdate();
}

void ScalePanel::refreshScale()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    // While the first attachment is made the other box has no selection yet (index -1).
    const int i = maxDBBox.getBox().getSelectedItemIndex();
    if (i >= 0 && size_t (i) < qvstate::kMaximumDBValues.size())
        maxDB.store (qvstate::kMaximumDBValues[size_t (i)]);
    const int j = minFFTBox.getBox().getSelectedItemIndex();
    if (j >= 0 && size_t (j) < kMinimumFFTDBValues.size())
        minFFTDB.store (kMinimumFFTDBValues[size_t (j)]);
    repaint();
}

juce::String ScalePanel::getLeftLabel (int row) const
{
    const float h = kRowFractions[size_t (row)];
    // The curve span runs from +maxDB to −maxDB. With maxDB 12, the rows read 8, 4, 0, −4, −8.
    return juce::String (juce::roundToInt (maxDB.load() * (1.0f - 2.0f * h)));
}

juce::String ScalePanel::getRightLabel (int row) const
{
    // The spectrum runs from 0 down to the floor. With −72 the rows read −12, −24, −36, −48, −60.
    // With a floor of −150, row 4 would give −125 and stay blank.
    const int v = juce::roundToInt (kRowFractions[size_t (row)] * minFFTDB.load());
    return v < -100 ? juce::String() : juce::String (v);
}

void ScalePanel::paint (juce::Graphics& g)
{
    const auto w = float (getWidth()), h = float (getHeight());
    const float fontSize = uiBase.getFontSize();
    // Example: height 300 and font size 12 give an area of 276, so row 2 sits at y = 276 × 0.5 ×
    // 1.02 − 1 = 139.76.
    const float area = h - 2.0f * fontSize;
    g.setFont (fontSize);
    for (int row = 0; row < 5; ++row)
    {
        const float y = area * kRowFractions[size_t (row)] * 1.02f - 1.0f;
        g.setColour (qvgui::getColourMapColour (uiBase.getColourMap2Idx(), 0));
        g.drawText (getLeftLabel (row), juce::Rectangle<float> (0.0f, y, 0.4f * w, 1.5f * fontSize),
                    juce::Justification::centredRight, false);
        const auto right = getRightLabel (row);
        // A blank right label skips only the right text; the left one is already drawn.
        if (right.isEmpty())
            continue;
        g.setColour (juce::Colour (0xFFD3D3D3u));
        g.drawText (right, juce::Rectangle<float> (0.4f * w, y, 0.5f * w, 1.5f * fontSize),
                    juce::Justification::centredRight, false);
    }
}

void ScalePanel::lookAndFeelChanged()
{
    qvgui::applyTooltip (*this, uiBase, qvgui::multilingual::Labels::dbScale);
}

void ScalePanel::resized()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    // One box sits at the top and one at the bottom, each at most 18 px high.
    const int boxHeight = std::min (getHeight(), 18);
    maxDBBox.setBounds (0, 0, getWidth(), boxHeight);
    minFFTBox.setBounds (0, getHeight() - boxHeight, getWidth(), boxHeight);
}
} // namespace qvpanel
