/*
 * Draws the preset combo box and its popup menu. The box paints nothing of its own: its label is
 * stretched over the whole box with centred text, and both the label and the menu items show each
 * entry through displayName rather than the raw item text. When the popup opens,
 * getOptionsForComboBoxPopupMenu records the selected id and builds the menu options from the
 * stored menuOptions, menuParent and minimumMenuWidth, with items as tall as the label. Fonts are
 * fixed pixel sizes and the colours are file-local constants.
 */
#include "editor/PresetBox.h"

#include "gui/EmbeddedImages.h"

namespace qvgui
{
namespace
{
const juce::Colour kMenuBackground = juce::Colour::fromString ("FF2D2D2D");
const juce::Colour kOutline{ 0xff000000 };
const juce::Colour kPlain{ 0xffd3d3d3 };
const juce::Colour kBright{ 0xffffffff };
const juce::Colour kDefaultItem{ 0xffffa500 };
} // namespace

PresetBox::PresetBoxLookAndFeel::PresetBoxLookAndFeel() {}

// Menu items and the label both draw through this, so what a preset shows is whatever
// qvstate::presetNameOf returns for the item text, not the text itself.
juce::String PresetBox::PresetBoxLookAndFeel::displayName (const juce::String& text)
{
    return qvstate::presetNameOf (text);
}

void PresetBox::PresetBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width,
                                                               int height)
{
    // The menu paints in its own coordinates, hence the origin at 0,0; the 1-pixel outline must
    // come after the fill or the fill would cover it.
    const juce::Rectangle<int> area (0, 0, width, height);
    g.setColour (kMenuBackground);
    g.fillRect (area);
    g.setColour (kOutline);
    g.drawRect (area, 1);
}

void PresetBox::PresetBoxLookAndFeel::drawPopupMenuItem (
    juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
    bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
    const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        g.setColour (kPlain);
        // A 1-pixel line across the full width at y = height / 2, e.g. y 12 for a 25-pixel item.
        g.drawRect (juce::Rectangle<int> (area.getX(), area.getHeight() / 2, area.getWidth(), 1),
                    1);
        return;
    }

    // Hovered or ticked entries are drawn larger, bold and bright, but only while active; an
    // inactive item stays plain even when it is ticked.
    if (isActive && (isHighlighted || isTicked))
    {
        g.setFont (juce::Font (20.0f).boldened());
        g.setColour (kBright);
    }
    else
    {
        g.setFont (juce::Font (18.0f));
        g.setColour (kPlain);
    }
    // An item named "Default", in any case, overrides the colour chosen above: its own accent
    // colour normally, bright when highlighted. The font chosen above is kept.
    if (text.equalsIgnoreCase ("Default"))
        g.setColour (isHighlighted ? kBright : kDefaultItem);

    // One line with a minimum horizontal scale of 1.0, so a name too long for the area is
    // shortened rather than squeezed.
    g.drawFittedText (displayName (text), area, juce::Justification::centred, 1, 1.0f);

    if (hasSubMenu)
    {
        // The arrow sits in a square at the right edge whose side is the smaller of the item's
        // width and height, e.g. 25 for a 150 × 25 item.
        const int s = juce::jmin (area.getWidth(), area.getHeight());
        g.drawText (">",
                    juce::Rectangle<int> (area.getRight() - s, area.getY(), s, area.getHeight()),
                    juce::Justification::left, false);
    }
}

void PresetBox::PresetBoxLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g,
                                                                  const juce::Rectangle<int>& area,
                                                                  const juce::String& sectionName)
{
    g.setColour (kBright);
    g.setFont (juce::Font (20.0f));
    g.drawText (sectionName, area, juce::Justification::centred, true);
}

void PresetBox::PresetBoxLookAndFeel::getIdealPopupMenuItemSize (const juce::String&, bool, int,
                                                                 int& idealWidth, int& idealHeight)
{
    // The same size for every item whatever its text; the menu is also held to at least
    // minimumMenuWidth by the options built when it opens.
    idealWidth = 150;
    idealHeight = 25;
}

int PresetBox::PresetBoxLookAndFeel::getPopupMenuBorderSize()
{
    return 5;
}

// Left empty so that only the label, which positionComboBoxText stretches over the whole box, is
// visible.
void PresetBox::PresetBoxLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int,
                                                    int, juce::ComboBox&)
{
}

void PresetBox::PresetBoxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
    // Justification is changed only when it differs, so a repaint is not requested on every layout
    // pass.
    if (label.getJustificationType() != juce::Justification::centred)
    {
        label.setJustificationType (juce::Justification::centred);
        label.repaint();
    }
}

juce::PopupMenu::Options
PresetBox::PresetBoxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box,
                                                                 juce::Label& label)
{
    // Recorded every time the menu opens, before any choice in the menu can change the selection.
    idWhenMenuOpened = box.getSelectedId();
    // The parent is named, not looked up: inside a host's wrapper the top-level component's first
    // child is the editor, which is not the scaled panel.
    return menuOptions.withParentComponent (menuParent.getComponent())
        .withTargetComponent (&box)
        .withItemThatMustBeVisible (box.getSelectedId())
        .withInitiallySelectedItem (box.getSelectedId())
        .withMinimumWidth (minimumMenuWidth)
        .withMaximumNumColumns (1)
        .withStandardItemHeight (label.getHeight());
}

void PresetBox::PresetBoxLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // fontHeight is a member, so the label's type size is set apart from the menu's fixed 18 and
    // 20 pixels.
    g.setFont (juce::Font (fontHeight));
    g.setColour (kBright);
    g.drawText (displayName (label.getText()), label.getLocalBounds().toFloat(),
                label.getJustificationType(), true);
}
} // namespace qvgui
