/*
 * Renders the frequency and level grid into one image and keeps the line and label geometry it
 * used. resized and lookAndFeelChanged call renderGrid, which rebuilds the line lists and label
 * areas from the current size and font size, then draws them into a fresh image. paint only
 * stretches that image over the bounds. The getters expose the last geometry and image, and
 * renderCount counts the renders that passed the size check.
 */
#include "panel/curve/GridPanel.h"

#include "dsp/response/FrequencyGrid.h"

namespace qvpanel
{
const std::array<float, GridPanel::kLabelNum> GridPanel::kMajorFreqs{
    20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f, 20000.0f
};
const std::array<const char*, GridPanel::kLabelNum> GridPanel::kLabels{ "20",  "50", "100", "200",
                                                                        "500", "1k", "2k",  "5k",
                                                                        "10k", "20k" };
const std::array<float, 18> GridPanel::kMinorFreqs{ 30.0f,   40.0f,   60.0f,   70.0f,   80.0f,
                                                    90.0f,   300.0f,  400.0f,  600.0f,  700.0f,
                                                    800.0f,  900.0f,  3000.0f, 4000.0f, 6000.0f,
                                                    7000.0f, 8000.0f, 9000.0f };

GridPanel::GridPanel (qvgui::UIBase& base)
    : uiBase (base)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    setInterceptsMouseClicks (false, false);
}

void GridPanel::paint (juce::Graphics& g)
{
    if (gridImage.isValid())
        g.drawImage (gridImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void GridPanel::resized()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    renderGrid();
}

void GridPanel::lookAndFeelChanged()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    // The panel never changes size while the editor scales it, so a colour change has to
    // redraw the image here or it would wait for the next editor.
    if (!getLocalBounds().isEmpty())
    {
        renderGrid();
        repaint();
    }
}

void GridPanel::renderGrid()
{
    const int width = getWidth(), height = getHeight();
    if (width <= 0 || height <= 0)
        return;
    // Counted only after the size check, so an empty panel never adds to the count.
    ++renderCount;

    const auto w = float (width), h = float (height);
    const float fontSize = uiBase.getFontSize();
    const float t = 0.1f * fontSize;

    // A fresh image, cleared to transparent, replaces the old one on every render, so lines from a
    // previous size or colour never remain.
    gridImage = juce::Image (juce::Image::ARGB, width, height, true);
    majorLines.clear();
    minorLines.clear();

    for (size_t i = 0; i < kLabelNum; ++i)
    {
        const auto p = float (frequencyToX (double (kMajorFreqs[i])));
        // Each vertical line is centred on its x with thickness t = 0.1 × font size. It stops 13
        // px above the bottom to leave room for the labels; with font size 20, t = 2 and the line
        // spans p·w−1 to p·w+1.
        majorLines.add (p * w - t / 2.0f, 0.0f, t, h - 13.0f);
        const juce::String text (kLabels[i]);
        const float shift =
            (text == "100" || text == "200" || text == "500" || text == "10k") ? 5.0f : 0.0f;
        // Each label box starts 35 px left of its line (30 px for the four shifted texts), is 3 ×
        // font size wide and is drawn right-justified.
        labelAreas[i] = { p * w - 35.0f + shift, h - 3.0f, 3.0f * fontSize, 5.0f };
    }
    for (const auto f : kMinorFreqs)
    {
        const auto p = float (frequencyToX (double (f)));
        minorLines.add (p * w - t / 2.0f, 0.0f, t, h - 13.0f);
    }
    // There are six horizontal lines, spaced a sixth of the band between fontSize and h−fontSize,
    // and the band's bottom edge is not drawn. With h = 300 and fontSize = 15 they sit at 15, 60,
    // 105, 150, 195 and 240.
    for (int k = 0; k < 6; ++k)
        majorLines.add (0.0f, fontSize + (float (k) / 6.0f) * (h - 2.0f * fontSize) - t / 2.0f, w,
                        t);

    juce::Graphics g (gridImage);
    g.setFont (16.0f);
    // The lines take the settings' grid colour, the unlabelled ones at a quarter of its opacity;
    // an opacity of (nearly) nothing switches the grid off, labels included.
    const auto lineColour = uiBase.getColourByIdx (qvgui::gridColour);
    // The geometry above is kept even when this returns, so the getters still report lines and
    // label areas while the image stays empty.
    if (lineColour.getFloatAlpha() <= 0.01f)
        return;

    g.setColour (lineColour.withMultipliedAlpha (0.25f));
    g.fillRectList (minorLines);
    // This is a radial gradient in full line colour at (w/1.75, h/2) that fades to transparent at
    // the distance of (−w/1.75, −h/2). It applies only to the major lines, which include the level
    // lines.
    g.setGradientFill (juce::ColourGradient (lineColour, w / 1.75f, h / 2.0f,
                                             juce::Colours::transparentBlack, -w / 1.75f, -h / 2.0f,
                                             true));
    g.fillRectList (majorLines);
    // Labels use the text colour at alpha 0x73 (115 of 255), whatever that colour's own alpha is.
    g.setColour (uiBase.getColourByIdx (qvgui::textColour).withAlpha (juce::uint8 (0x73)));
    for (size_t i = 0; i < kLabelNum; ++i)
        g.drawText (kLabels[i], labelAreas[i], juce::Justification::bottomRight, true);
}
} // namespace qvpanel
