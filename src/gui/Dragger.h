// A two-dimensional drag handle: a transparent component over an area of the curve display that
// holds one small button. A drag keeps the button's centre inside a rectangle and reports it as two
// proportions (x from the left, y from the bottom); the owner places the button from its model
// with updateButton. Message thread.
#pragma once

#include "gui/UIBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvgui
{
class DraggerLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit DraggerLookAndFeel (UIBase& base);
    ~DraggerLookAndFeel() override;

    void setHandleColour (juce::Colour x) { handleColour = x; }
    juce::Colour getHandleColour() const { return handleColour; }
    /** 0 circle, 1 rounded square, 2 up-and-down arrows; takes effect at the next button area. */
    void setShape (int x) { shape = x; }
    int getShape() const { return shape; }

    /** Rebuilds the two paths for a button of this size. */
    void updatePaths (float width, float height);
    const juce::Path& getOuterPath() const { return outerPath; }
    const juce::Path& getInnerPath() const { return innerPath; }

    /** A lasso-selected handle is drawn filled, as when it is on or hovered. */
    void setIsLassoSelected (bool x) { isLassoSelected = x; }
    bool getIsLassoSelected() const { return isLassoSelected; }

    /** A short text drawn on the handle (empty: none), in button coordinates. */
    void setLabel (const juce::String& text, juce::Justification justification, juce::Colour colour,
                   juce::Rectangle<int> area);
    const juce::String& getLabelText() const { return labelText; }
    juce::Justification getLabelJustification() const { return labelJustification; }
    juce::Colour getLabelColour() const { return labelColour; }
    juce::Rectangle<int> getLabelArea() const { return labelArea; }

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

private:
    juce::Colour handleColour;
    juce::Path outerPath, innerPath;
    int shape{ 0 };
    UIBase& uiBase;
    bool isLassoSelected{ false };
    juce::String labelText;
    juce::Justification labelJustification{ juce::Justification::centred };
    juce::Colour labelColour{ juce::Colours::white };
    juce::Rectangle<int> labelArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggerLookAndFeel)
};

class Dragger : public juce::Component, public juce::SettableTooltipClient
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void draggerValueChanged (Dragger*) {}
        virtual void dragStarted (Dragger*) {}
        virtual void dragEnded (Dragger*) {}
    };

    class DraggerButton : public juce::ToggleButton
    {
    public:
        bool hitTest (int x, int y) override;
        void resized() override;

    private:
        juce::Rectangle<int> localArea;
    };

    explicit Dragger (UIBase& base);
    ~Dragger() override;

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    DraggerButton& getButton() { return button; }
    DraggerLookAndFeel& getLAF() { return laf; }

    /** Size factor of the button; takes effect at the next setButtonArea. */
    void setScale (float x) { buttonScale = x; }
    /** The rectangle the button's centre may move in; sizes the button and parks it off screen. */
    void setButtonArea (juce::Rectangle<float> area);
    juce::Rectangle<float> getButtonArea() const { return buttonArea; }

    float getXPortion() const { return xPortion; }
    float getYPortion() const { return yPortion; }
    // The modifier keys and buttons of the press that started the current (or last) drag.
    juce::ModifierKeys getModifiersAtPress() const { return modifiersAtPress; }
    void setYPortion (float y);

    /** Moves the button's centre to this position unless it is within 0.1 pixel of it already. */
    void updateButton (juce::Point<float> position);
    /** Where the button's centre is shown (the translation last applied to it). */
    juce::Point<float> getButtonTranslation() const { return buttonTranslation; }
    /** Where the portions put the button's centre. */
    juce::Point<float> getButtonPosition() const { return buttonPosition; }

    void setIsLassoSelected (bool x) { laf.setIsLassoSelected (x); }
    bool getIsLassoSelected() const { return laf.getIsLassoSelected(); }

    /** How far a drag of delta pixels moves the button with these keys held: shift slows it by
        the fine drag sensitivity, the command key keeps it on one axis (the left button's
        vertical, another button's horizontal). */
    juce::Point<float> dragStep (juce::Point<float> delta, const juce::ModifierKeys& mods) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void visibilityChanged() override;

private:
    UIBase& uiBase;
    DraggerLookAndFeel laf;
    DraggerButton button;
    float xPortion{ 0.0f }, yPortion{ 0.0f };
    float buttonScale{ 1.0f };
    juce::Point<float> dragStartPosition, buttonPosition;
    juce::ModifierKeys modifiersAtPress;
    juce::Rectangle<float> buttonArea;
    juce::Point<float> buttonTranslation{ -100000.0f, -100000.0f };
    juce::ListenerList<Listener> listeners;

    void setTranslation (juce::Point<float> position);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dragger)
};
} // namespace qvgui
