/*
 * Fills the filter-type menu, where only the first three entries can be picked, and locks or
 * unlocks the boxes.
 */
#include "panel/band/FilterTypeItems.h"

#include "gui/EmbeddedImages.h"
#include "params/ParamDefs.h"

namespace qvpanel
{
void setFilterTypeItems (qvgui::CompactCombobox& box)
{
    auto* menu = box.getBox().getRootMenu();
    menu->clear();
    for (int i = 0; i < qvp::kFTypeChoices.size(); ++i)
    {
        juce::PopupMenu::Item item (qvp::kFTypeChoices[i]);
        // Ids start at 1 because a combo box id of 0 means no selection.
        item.setID (i + 1);
        item.setEnabled (i < 3);
        if (static_cast<size_t> (i) < kFilterTypeIcons.size())
            item.setImage (qvgui::loadEmbeddedDrawable (kFilterTypeIcons[static_cast<size_t> (i)]));
        menu->addItem (std::move (item));
    }
}

void makeEditable (qvgui::CompactCombobox& box)
{
    box.enableFilterLook();
}

void setTypeLocked (qvgui::CompactCombobox& box, bool locked)
{
    if (!locked)
    {
        makeEditable (box);
        return;
    }
    box.getBox().setEnabled (false);
    box.getBox().setLookAndFeel (&box.getBoxLookAndFeel());
    box.setTooltip ("Current filter type (not changeable)");
}
} // namespace qvpanel
