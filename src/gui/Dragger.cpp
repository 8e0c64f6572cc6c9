/*
 * Draws and moves a two-dimensional drag handle. The look builds an outer and an inner path for
 * the chosen shape and fills them according to hover, press, toggle and lasso state. Dragger hears
 * its own button's mouse events. A press records the start point and notifies listeners, each drag
 * moves the clamped centre and recomputes both proportions, and a release ends the drag.
 * setButtonArea and visibilityChanged park the button far off screen until the owner calls
 * updateButton.
 */
#include "gui/Dragger.h"

namespace qvgui
{
namespace
{
// Skips transform updates smaller than 0.1 pixel on both axes.
bool differs (juce::Point<float> a, juce::Point<float> b)
{
    return std::abs (a.x - b.x) > 0.1f || std::abs (a.y - b.y) > 0.1f;
}

juce::Rectangle<float> centredSquare (float side, float width, float height)
{
    return { (width - side) / 2.0f, (height - side) / 2.0f, side, side };
}

// Two triangles across the middle third: one points up to the top edge and one points down to the
// bottom edge.
void addArrowPair (juce::Path& p, juce::Rectangle<float> r)
{
    const float x = r.getX(), y = r.getY(), rw = r.getWidth(), rh = r.getHeight();
    p.addTriangle (x + 0.33f * rw, y + 0.33f * rh, x + 0.5f * rw, y, x + 0.66f * rw,
                   y + 0.33f * rh);
    p.addTriangle (x + 0.33f * rw, y + 0.66f * rh, x + 0.5f * rw, y + rh, x + 0.66f * rw,
                   y + 0.66f * rh);
}
} // namespace

DraggerLookAndFeel::DraggerLookAndFeel (UIBase& base)
    : uiBase (base)
{
    // The handle colour is the second entry of the first colour map, or its only entry; an empty
    // map leaves the default colour.
    const auto& map = getColourMap (uiBase.getColourMap1Idx());
    if (!map.empty())
        handleColour = map.size() > 1 ? map[1] : map[0];
}

DraggerLookAndFeel::~DraggerLookAndFeel() = default;

void DraggerLookAndFeel::setLabel (const juce::String& text, juce::Justification justification,
                                   juce::Colour colour, juce::Rectangle<int> area)
{
    labelText = text;
    labelJustification = justification;
    labelColour = colour;
    labelArea = area;
}

void DraggerLookAndFeel::updatePaths (float w, float h)
{
    outerPath.clear();
    innerPath.clear();
    switch (shape)
    {
        case 1:
        {
            // Sizes follow the width only: a 24-pixel button gets a 10.8-pixel square holding a
            // 9.18-pixel one.
            const float e = 0.45f * w;
            outerPath.addRoundedRectangle (centredSquare (e, w, h), 5.0f);
            innerPath.addRoundedRectangle (centredSquare (0.85f * e, w, h), 3.0f);
            break;
        }
        case 2:
        {
            const juce::Rectangle<float> r (w / 4.0f, h / 4.0f, w / 2.0f, h / 2.0f);
            addArrowPair (outerPath, r);
            addArrowPair (innerPath, r);
            break;
        }
        case 0:
        case 3:
        case 4:
        {
            const float e = 0.35f * w;
            outerPath.addEllipse (centredSquare (e, w, h));
            innerPath.addEllipse (centredSquare (0.75f * e, w, h));
            break;
        }
        // Other shapes leave both paths empty, so only the label is drawn.
        default:
            break;
    }
}

void DraggerLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                           bool shouldDrawButtonAsHighlighted,
                                           bool shouldDrawButtonAsDown)
{
    if (g.isClipEmpty())
        return;

    // Arrows fill only their outer path, in translucent white under the pointer or while dragged.
    if (shape == 2)
    {
        if (!outerPath.isEmpty())
        {
            g.setColour (button.isMouseOverOrDragging()
                             ? juce::Colours::white.withAlpha (juce::uint8 (153))
                             : handleColour);
            g.fillPath (outerPath);
        }
    }
    else
    {
        // Other shapes fill the outer path in the text colour around the inner one, but only when
        // pressed, hovered, toggled on or lasso-selected.
        const bool filled = shouldDrawButtonAsDown || shouldDrawButtonAsHighlighted
                            || button.getToggleState() || isLassoSelected;
        if (filled && !outerPath.isEmpty())
        {
            g.setColour (uiBase.getColourByIdx (textColour));
            g.fillPath (outerPath);
        }
        if (!innerPath.isEmpty())
        {
            g.setColour (handleColour);
            g.fillPath (innerPath);
        }
    }

    if (labelText.isNotEmpty() && !labelArea.isEmpty())
    {
        g.setColour (labelColour);
        g.setFont (std::max (1.0f, 0.5f * static_cast<float> (button.getHeight())));
        g.drawText (labelText, labelArea, labelJustification, false);
    }
}

bool Dragger::DraggerButton::hitTest (int x, int y)
{
    // Before the first resize the area is empty and no point hits.
    return x >= localArea.getX() && y >= localArea.getY() && x < localArea.getRight()
           && y < localArea.getBottom();
}

void Dragger::DraggerButton::resized()
{
    localArea = getLocalBounds();
}

Dragger::Dragger (UIBase& base)
    : uiBase (base)
    , laf (base)
{
    // Clicks beside the button fall through. The Dragger ignores them itself and listens to the
    // button's mouse events, which trigger on the press.
    button.setClickingTogglesState (false);
    button.setTriggeredOnMouseDown (true);
    button.setLookAndFeel (&laf);
    addAndMakeVisible (button);
    button.addMouseListener (this, false);
    setInterceptsMouseClicks (false, true);
    button.setTransform (juce::AffineTransform::translation (buttonTranslation));
}

Dragger::~Dragger()
{
    button.removeMouseListener (this);
    button.setLookAndFeel (nullptr);
}

void Dragger::setTranslation (juce::Point<float> position)
{
    buttonTranslation = position;
    button.setTransform (juce::AffineTransform::translation (position));
}

void Dragger::setButtonArea (juce::Rectangle<float> area)
{
    buttonArea = area;
    // The button is a square of side 2a centred on its origin, so its translation places its
    // centre; font size 15 at scale 1 gives a = 12.
    const int a = static_cast<int> (std::lround (uiBase.getFontSize() * buttonScale * 0.8f));
    button.setBounds (-a, -a, 2 * a, 2 * a);

    const juce::Point<float> parked (-99999.0f, -99999.0f);
    if (differs (buttonTranslation, parked))
        setTranslation (parked);

    laf.updatePaths (static_cast<float> (button.getWidth()),
                     static_cast<float> (button.getHeight()));
    // y counts up from the bottom: proportions 0.25 and 0.25 in a 100 by 200 area at the origin
    // give (25, 150).
    buttonPosition = { area.getX() + xPortion * area.getWidth(),
                       area.getY() + (1.0f - yPortion) * area.getHeight() };
}

void Dragger::setYPortion (float y)
{
    yPortion = y;
    buttonPosition.y = buttonArea.getY() + (1.0f - y) * buttonArea.getHeight();
}

void Dragger::updateButton (juce::Point<float> position)
{
    if (differs (position, buttonTranslation))
        setTranslation (position);
}

void Dragger::mouseDown (const juce::MouseEvent& e)
{
    // The drag starts from where the button is shown, not from where the proportions put it.
    buttonPosition = buttonTranslation;
    dragStartPosition = e.position + buttonTranslation;
    modifiersAtPress = e.mods;
    button.setToggleState (true, juce::sendNotificationSync);
    // The checker stops notifying if a listener deletes this component.
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.dragStarted (this); });
}

juce::Point<float> Dragger::dragStep (juce::Point<float> delta,
                                      const juce::ModifierKeys& mods) const
{
    auto step = delta;
    if (mods.isShiftDown())
        step *= uiBase.getDragFineSensitivity();
    if (mods.isCommandDown())
    {
        if (mods.isLeftButtonDown())
            step.x = 0.0f;
        else
            step.y = 0.0f;
    }
    return step;
}

void Dragger::mouseDrag (const juce::MouseEvent& e)
{
    const auto delta = e.position + buttonTranslation - dragStartPosition;
    const auto step = dragStep (delta, e.mods);

    const auto old = buttonPosition;
    juce::Point<float> p (juce::jlimit (buttonArea.getX(), buttonArea.getRight(), old.x + step.x),
                          juce::jlimit (buttonArea.getY(), buttonArea.getBottom(), old.y + step.y));
    buttonPosition = p;

    // The start advances by the share of delta that was applied, so only new movement counts and
    // movement lost at the clamp is kept. At x 95 with the edge at 100, a step of 10 applies 5,
    // and the pointer must come back 5 pixels before the button leaves the edge. An axis locked by
    // the command key keeps its whole delta.
    if (std::abs (step.x) > 1e-10f)
        dragStartPosition.x += (p.x - old.x) / step.x * delta.x;
    if (std::abs (step.y) > 1e-10f)
        dragStartPosition.y += (p.y - old.y) / step.y * delta.y;

    // An empty area leaves its proportion where it was rather than dividing by zero.
    if (buttonArea.getWidth() > 0.0f)
        xPortion = (p.x - buttonArea.getX()) / buttonArea.getWidth();
    if (buttonArea.getHeight() > 0.0f)
        yPortion = 1.0f - (p.y - buttonArea.getY()) / buttonArea.getHeight();

    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.draggerValueChanged (this); });
}

void Dragger::mouseUp (const juce::MouseEvent&)
{
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.dragEnded (this); });
}

void Dragger::visibilityChanged()
{
    // Showing or hiding parks the button off screen until updateButton places it again.
    const juce::Point<float> parked (-100000.0f, -100000.0f);
    if (differs (buttonTranslation, parked))
        setTranslation (parked);
}
} // namespace qvgui
