/*
 * Builds a choice box without a pop-up. A combo box that ignores mouse clicks shows the current
 * choice as centred text over a stretched background picture. Two arrow buttons drawn by their own
 * look and feel step the selection back and forth with wraparound. Each button reports the change
 * to the box's listeners asynchronously.
 */
#include "gui/LeftRightCombobox.h"

#include "gui/EmbeddedImages.h"

namespace qvgui
{
LeftRightButtonLookAndFeel::LeftRightButtonLookAndFeel (UIBase& base)
    : uiBase (base)
{
}

void LeftRightButtonLookAndFeel::drawDrawableButton (juce::Graphics& g,
                                                     juce::DrawableButton& button, bool,
                                                     bool shouldDrawButtonAsDown)
{
    const auto text = uiBase.getColourByIdx (textColour);
    // Full text colour while pressed, half alpha otherwise.
    g.setColour (shouldDrawButtonAsDown ? text : text.withAlpha (juce::uint8 (128)));

    const auto w = static_cast<float> (button.getWidth());
    const auto h = static_cast<float> (button.getHeight());
    juce::Path arrow;
    // The first triangle's tip is at the right edge (right arrow); the second's is at the left
    // edge (left arrow). Any other direction draws nothing.
    if (arrowDirection < 0.1f)
        arrow.addTriangle (0.0f, 0.0f, 0.0f, h, w, h / 2.0f);
    else if (arrowDirection > 0.45f && arrowDirection < 0.55f)
        arrow.addTriangle (w, 0.0f, w, h, 0.0f, h / 2.0f);
    else
        return;

    // Shrinks the arrow to 70% and shifts it by (2, 1.5): on a 20 by 20 button it spans x 2 to 16
    // and y 1.5 to 15.5.
    arrow.applyTransform (juce::AffineTransform (0.7f, 0.0f, 2.0f, 0.0f, 0.7f, 1.5f));
    g.fillPath (arrow);
}

LeftRightComboboxLookAndFeel::LeftRightComboboxLookAndFeel (UIBase& base)
    : uiBase (base)
    , backgroundImage (loadEmbeddedImage ("LR BG.png"))
{
}

LeftRightComboboxLookAndFeel::~LeftRightComboboxLookAndFeel()
{
    backgroundImage = juce::Image();
}

void LeftRightComboboxLookAndFeel::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int,
                                                 int, juce::ComboBox& box)
{
    // Only the background is drawn here; the label draws the text.
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, box.getLocalBounds().toFloat(),
                     juce::RectanglePlacement::stretchToFit);
}

void LeftRightComboboxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label covers the whole box, so its centred text sits in the middle of the box.
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
}

void LeftRightComboboxLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The colour index is read atomically each time the label is drawn.
    g.setColour (getColourMapColour (uiBase.getColourMap1Idx(), colourIdx.load()));
    g.setFont (18.0f);
    g.drawText (label.getText(), label.getLocalBounds().toFloat(), juce::Justification::centred,
                true);
}

int LeftRightCombobox::nextId (int selectedId, int n)
{
    // Wraps from the last id to the first: with n = 3, 3 gives 1 and 2 gives 3. With nothing
    // selected (id 0), it gives 1.
    return selectedId == n ? 1 : selectedId + 1;
}

int LeftRightCombobox::previousId (int selectedId, int n)
{
    // Wraps from the first id to the last; with nothing selected (id 0), it gives n.
    return selectedId > 1 ? selectedId - 1 : n;
}

LeftRightCombobox::LeftRightCombobox (const juce::StringArray& choices, UIBase& base,
                                      multilingual::Labels tip)
    : uiBase (base)
    , tooltipLabel (tip)
    , leftLookAndFeel (base)
    , rightLookAndFeel (base)
    , boxLookAndFeel (base)
{
    for (int i = 0; i < choices.size(); ++i)
        box.addItem (choices[i], i + 1);

    box.setScrollWheelEnabled (false);
    box.setLookAndFeel (&boxLookAndFeel);
    // The box ignores clicks, so no pop-up opens; only the arrow buttons change the choice.
    box.setInterceptsMouseClicks (false, false);

    // The left button gets a left-pointing arrow (0.5) and the right button a right-pointing one
    // (0.0).
    leftLookAndFeel.setArrowDirection (0.5f);
    rightLookAndFeel.setArrowDirection (0.0f);
    leftButton.setLookAndFeel (&leftLookAndFeel);
    rightButton.setLookAndFeel (&rightLookAndFeel);

    leftButton.onClick = [this]
    {
        box.setSelectedId (previousId (box.getSelectedId(), box.getNumItems()),
                           juce::sendNotificationAsync);
    };
    rightButton.onClick = [this]
    {
        box.setSelectedId (nextId (box.getSelectedId(), box.getNumItems()),
                           juce::sendNotificationAsync);
    };
    leftButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    rightButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    addAndMakeVisible (box);
    addAndMakeVisible (leftButton);
    addAndMakeVisible (rightButton);

    applyTooltip (*this, uiBase, tooltipLabel);
}

void LeftRightCombobox::lookAndFeelChanged()
{
    applyTooltip (*this, uiBase, tooltipLabel);
}

LeftRightCombobox::~LeftRightCombobox()
{
    // The box's look and feel is a member destroyed before the box, so each component lets go of
    // its look and feel first.
    box.setLookAndFeel (nullptr);
    leftButton.setLookAndFeel (nullptr);
    rightButton.setLookAndFeel (nullptr);
}

void LeftRightCombobox::resized()
{
    const int w = getWidth(), h = getHeight();
    box.setBounds (0, 0, w, h);
    // With h = 40 and w = 200, q is 10: the left button is at (5, 10) and the right at (175, 10),
    // each 20 by 20.
    const int q = h / 4;
    leftButton.setBounds (h / 8, q, 2 * q, 2 * q);
    rightButton.setBounds (static_cast<int> (w - 2.5 * q), q, 2 * q, 2 * q);
}
} // namespace qvgui
