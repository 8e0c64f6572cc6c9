/*
 * Implements the editor's compact choice box. CompactCombobox owns a juce::ComboBox that takes no
 * mouse clicks itself. The wrapper takes them, only while editable, and forwards them in its own
 * coordinates, which match because the box fills the wrapper. CompactComboboxLookAndFeel draws no
 * frame and draws the label text in an accent colour picked by colourMode and colourIdx. It also
 * draws pop-up menus over a stretched background image, with fixed item sizes.
 * FilterComboboxLookAndFeel, switched in by enableFilterLook, places the menu lower, stretches the
 * image over 60% of the menu's height and leaves inactive items blank.
 */
#include "gui/CompactCombobox.h"

#include "gui/EmbeddedImages.h"

namespace qvgui
{
namespace
{
/** A pop-up item that carries a tooltip (the framework's menu items have none) and draws itself
    through the menu's look like a plain item. */
class TooltipMenuItem : public juce::PopupMenu::CustomComponent, public juce::TooltipClient
{
public:
    // Passing true makes a click on this custom item trigger it like a plain item, so the choice
    // still reaches the combo box.
    TooltipMenuItem (const juce::String& itemText, const UIBase& base, multilingual::Labels tip)
        : juce::PopupMenu::CustomComponent (true)
        , text (itemText)
        , uiBase (base)
        , tooltipLabel (tip)
    {
    }

    /** In the language the settings hold when the tooltip shows. */
    juce::String getTooltip() override { return tooltipText (uiBase, tooltipLabel); }

    // Asks the menu's look for a plain item's size, so under the compact looks every item gets
    // itemWidth by itemHeight, whatever its text.
    void getIdealSize (int& idealWidth, int& idealHeight) override
    {
        getLookAndFeel().getIdealPopupMenuItemSize (text, false, -1, idealWidth, idealHeight);
    }

    void paint (juce::Graphics& g) override
    {
        // Before the item is attached to a menu there is no item, and it then draws as enabled and
        // not ticked.
        const auto* menuItem = getItem();
        const bool active = menuItem == nullptr || menuItem->isEnabled;
        const bool ticked = menuItem != nullptr && menuItem->isTicked;
        // Not a separator and no sub-menu, shortcut, icon or text colour, so it matches the plain
        // items drawn by drawPopupMenuItem.
        getLookAndFeel().drawPopupMenuItem (g, getLocalBounds(), false, active, isItemHighlighted(),
                                            ticked, false, text, {}, nullptr, nullptr);
    }

private:
    juce::String text;
    const UIBase& uiBase;
    multilingual::Labels tooltipLabel;
};
} // namespace

CompactComboboxLookAndFeel::CompactComboboxLookAndFeel (UIBase& base)
    : uiBase (base)
{
    applyBaseSettings();
}

CompactComboboxLookAndFeel::~CompactComboboxLookAndFeel() = default;

void CompactComboboxLookAndFeel::applyBaseSettings()
{
    // Alpha 0xcc leaves the menu colour slightly see-through where windows allow it;
    // fillOpaqueMenu covers the case where they do not.
    setColour (juce::PopupMenu::backgroundColourId,
               uiBase.getColourByIdx (backgroundColour).withAlpha (juce::uint8 (0xcc)));
    // one face for every box: making a typeface parses the whole font
    if (nunito->typeface != nullptr)
        setDefaultSansSerifTypeface (nunito->typeface);
}

juce::Colour CompactComboboxLookAndFeel::getAccentColour() const
{
    // Mode 0 follows colourIdx, which setColourIdx can change at any time; modes 1 and 2 ignore
    // it.
    switch (colourMode)
    {
        case 0:
            return getColourMapColour (uiBase.getColourMap1Idx(), colourIdx.load());
        case 1:
            return getColourMapColour (uiBase.getColourMap2Idx(), 0);
        default:
            return juce::Colours::lightgrey;
    }
}

// Deliberately empty: the box itself draws nothing, and only its label text (drawLabel) is seen.
void CompactComboboxLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int,
                                               juce::ComboBox&)
{
}

void CompactComboboxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label keeps the box's width but starts 4 pixels left, so centred text sits 4 pixels left
    // of the box's centre.
    label.setBounds (-4, 0, box.getWidth(), box.getHeight());
}

juce::PopupMenu::Options
CompactComboboxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // The menu is placed inside the top-level window's first child rather than in its own desktop
    // window; with no child, the parent stays null and the framework uses a separate window.
    juce::Component* parent = nullptr;
    if (auto* top = box.getTopLevelComponent(); top != nullptr && top->getNumChildComponents() > 0)
        parent = top->getChildComponent (0);
    // Keeps the current choice visible and highlighted, makes the menu at least as wide as the
    // box, uses one column and passes the label height as the standard item height, which
    // getIdealPopupMenuItemSize below does not use.
    return juce::PopupMenu::Options()
        .withParentComponent (parent)
        .withTargetComponent (&box)
        .withItemThatMustBeVisible (box.getSelectedId())
        .withInitiallySelectedItem (box.getSelectedId())
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (1)
        .withStandardItemHeight (label.getHeight());
}

void CompactComboboxLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // A box that is not editable shows its text in the plain text colour at half alpha instead of
    // the accent.
    g.setColour (editable.load()
                     ? getAccentColour()
                     : uiBase.getColourByIdx (textColour).withAlpha (juce::uint8 (0x80)));
    g.setFont (fontSize);
    // A text wider than a narrow box (a pop-up's slope) is set smaller rather than cut off; the
    // label reaches 4 pixels left of the box (positionComboBoxText), so 8 pixels are not seen.
    const auto area = label.getLocalBounds().toFloat();
    const float visible = area.getWidth() - 8.0f;
    const float textWidth = g.getCurrentFont().getStringWidthFloat (label.getText());
    // Example: fontSize 18, label 48 wide gives 40 visible pixels; a 50-pixel text is set at 18 *
    // 40 / 50 = 14.4. The visible > 0 test keeps a zero or negative font size out.
    if (textWidth > visible && visible > 0.0f)
        g.setFont (fontSize * visible / textWidth);
    g.drawText (label.getText(), area, label.getJustificationType(), true);
}

void CompactComboboxLookAndFeel::drawBackgroundImage (juce::Graphics& g, float width, float height)
{
    // No valid image leaves only the fill beneath it, so a menu still shows without its picture.
    const auto& image = backgroundImage.get();
    if (!image.isValid())
        return;
    juce::Graphics::ScopedSaveState saved (g);
    // At 0.97 opacity the colour filled beneath shows faintly through the picture.
    g.setOpacity (0.97f);
    g.drawImage (image, { 0.0f, 0.0f, width, height }, juce::RectanglePlacement::stretchToFit);
}

void CompactComboboxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    fillOpaqueMenu (g);
    drawBackgroundImage (g, float (width), float (height));
}

void CompactComboboxLookAndFeel::fillOpaqueMenu (juce::Graphics& g)
{
    // Where windows cannot be see-through (X without a compositing window manager) the menu's
    // window is opaque, and the framework fills it white first: it takes the editor's background
    // instead, under the picture and wherever the picture leaves it.
    if (!juce::Desktop::canUseSemiTransparentWindows())
        g.fillAll (uiBase.getColourByIdx (backgroundColour).withAlpha (1.0f));
}

void CompactComboboxLookAndFeel::drawPopupMenuItem (juce::Graphics& g,
                                                    const juce::Rectangle<int>& area, bool,
                                                    bool isActive, bool isHighlighted,
                                                    bool isTicked, bool, const juce::String& text,
                                                    const juce::String&, const juce::Drawable* icon,
                                                    const juce::Colour*)
{
    const auto dimmed = uiBase.getColourByIdx (textColour);
    // Accent only for an active item that is highlighted or ticked while the box is editable;
    // otherwise active items get half alpha and inactive ones alpha 0x20.
    if ((isHighlighted || isTicked) && isActive && editable.load())
        g.setColour (getAccentColour());
    else
        g.setColour (dimmed.withAlpha (juce::uint8 (isActive ? 0x80 : 0x20)));

    // A positive UI font size gives the fixed itemFontSize; otherwise 35% of the item height, e.g.
    // 7 for a 20-pixel item.
    g.setFont (uiBase.getFontSize() > 0.0f ? float (itemFontSize)
                                           : 0.35f * float (area.getHeight()));
    g.drawText (text, area, juce::Justification::centred, true);

    if (icon != nullptr)
    {
        const int w = area.getWidth(), h = area.getHeight();
        // The icon square is inset by a tenth of the width and height, with a side of 8/10 of the
        // height: a 100 by 20 item gives a 16-pixel square at (10, 2). The placement only ever
        // shrinks the icon.
        const juce::Rectangle<float> square (float (area.getX() + w / 10),
                                             float (area.getY() + h / 10), float (8 * h / 10),
                                             float (8 * h / 10));
        icon->drawWithin (
            g, square,
            juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
}

void CompactComboboxLookAndFeel::getIdealPopupMenuItemSize (const juce::String&, bool, int,
                                                            int& idealWidth, int& idealHeight)
{
    // Every item gets the same size; the float width is truncated.
    idealWidth = static_cast<int> (itemWidth);
    idealHeight = itemHeight;
}

int CompactComboboxLookAndFeel::getPopupMenuBorderSize()
{
    // The border is an eighth of the UI font size, rounded, e.g. 2 for 16.
    return juce::roundToInt (uiBase.getFontSize() * 0.125f);
}

FilterComboboxLookAndFeel::FilterComboboxLookAndFeel (UIBase& base)
    : CompactComboboxLookAndFeel (base)
{
    applyBaseSettings();
}

juce::PopupMenu::Options
FilterComboboxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // The menu is placed against the box's screen area moved down by two box heights rather than
    // against the box itself.
    return CompactComboboxLookAndFeel::getOptionsForComboBoxPopupMenu (box, label)
        .withTargetScreenArea (box.getScreenBounds().translated (0, 2 * box.getHeight()));
}

void FilterComboboxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    fillOpaqueMenu (g);
    // The picture is stretched over only the top 60% of the menu's height.
    drawBackgroundImage (g, float (width), 0.6f * float (height));
}

void FilterComboboxLookAndFeel::drawPopupMenuItem (
    juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
    bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
    const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Inactive items still take their row, because their size does not depend on being active, but
    // show as blank space.
    if (!isActive)
        return;
    CompactComboboxLookAndFeel::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted,
                                                   isTicked, hasSubMenu, text, shortcutKeyText,
                                                   icon, textColour);
}

CompactCombobox::CompactCombobox (const juce::StringArray& choices, UIBase& base,
                                  multilingual::Labels tipLabel,
                                  const std::vector<multilingual::Labels>& itemTips)
    : uiBase (base)
    , boxLookAndFeel (base)
    , filterLookAndFeel (base)
    , tip (tipLabel)
{
    auto* menu = comboBox.getRootMenu();
    // Item tooltips need at least one label per choice; extra labels are ignored, and fewer give
    // plain items with no tooltips.
    const bool withItemTips = itemTips.size() >= static_cast<size_t> (choices.size());
    for (int i = 0; i < choices.size(); ++i)
    {
        if (withItemTips)
        {
            juce::PopupMenu::Item item (choices[i]);
            // Ids start at 1 because a combo box uses 0 for no selection.
            item.setID (i + 1);
            item.setEnabled (true);
            item.setTicked (false);
            // The menu item keeps the new component through its reference count.
            item.setCustomComponent (
                new TooltipMenuItem (choices[i], uiBase, itemTips[static_cast<size_t> (i)]));
            menu->addItem (std::move (item));
        }
        else
        {
            menu->addItem (i + 1, choices[i], true, false);
        }
    }

    // With the wheel off, scrolling over the box cannot change the choice.
    comboBox.setScrollWheelEnabled (false);
    // The inner box never gets clicks directly. The wrapper receives them and forwards them, so
    // setEditable(false), which stops the wrapper taking clicks, also keeps the menu from opening.
    comboBox.setInterceptsMouseClicks (false, false);
    comboBox.setLookAndFeel (&boxLookAndFeel);
    comboBox.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (comboBox);

    // Turns on both the accent drawing and click handling.
    setEditable (true);
    applyTooltip (*this, uiBase, tip);
}

void CompactCombobox::lookAndFeelChanged()
{
    // Recomputes the tooltip whenever the look changes, so it follows the current language.
    applyTooltip (*this, uiBase, tip);
}

CompactCombobox::~CompactCombobox()
{
    // Detaches the box from the look this object owns before the members go.
    comboBox.setLookAndFeel (nullptr);
}

void CompactCombobox::setEditable (bool x)
{
    boxLookAndFeel.setEditable (x);
    setInterceptsMouseClicks (x, false);
}

void CompactCombobox::setColourIdx (size_t x)
{
    // Both looks get the index, so the accent colour stays the same after enableFilterLook
    // switches looks.
    boxLookAndFeel.setColourIdx (x);
    filterLookAndFeel.setColourIdx (x);
}

void CompactCombobox::enableFilterLook()
{
    comboBox.setEnabled (true);
    comboBox.setLookAndFeel (&filterLookAndFeel);
    // Sets the tooltip text once, in the language current at this call.
    setTooltip (tooltipText (uiBase, tip));
}

void CompactCombobox::mouseEnter (const juce::MouseEvent&)
{
    comboBox.repaint();
}

void CompactCombobox::mouseExit (const juce::MouseEvent&)
{
    comboBox.repaint();
}

// The wrapper's coordinates match the box's because resized makes the box fill the wrapper.
void CompactCombobox::mouseDown (const juce::MouseEvent& e)
{
    comboBox.mouseDown (e);
}

void CompactCombobox::mouseDrag (const juce::MouseEvent& e)
{
    comboBox.mouseDrag (e);
}

void CompactCombobox::mouseUp (const juce::MouseEvent& e)
{
    comboBox.mouseUp (e);
}

void CompactCombobox::resized()
{
    comboBox.setBounds (getLocalBounds());
}
} // namespace qvgui
