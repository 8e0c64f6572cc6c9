// Shared by the filter-type boxes of the band controls: the menu of filter types with their icons
// (only the types with a gain can be picked) and the box's normal, changeable state. Message
// thread.
#pragma once

#include "gui/CompactCombobox.h"

#include <array>

namespace qvpanel
{
/** Per filter type 0 ... 8: whether the type has a gain (peak and the shelves do). */
inline constexpr std::array<bool, 9> kHasGain{ true,  true,  true, false, false,
                                               false, false, true, true };

/** The icon file of each filter type 0 ... 7. */
inline constexpr std::array<const char*, 8> kFilterTypeIcons{ "peak.svg",      "lowshelf.svg",
                                                              "highshelf.svg", "lowpass.svg",
                                                              "highpass.svg",  "notch.svg",
                                                              "bandpass.svg",  "tiltshelf.svg" };

/** Fills the box's menu with the five filter types (ids 1 to 5) and their icons; low pass and
    high pass are listed but cannot be picked. */
void setFilterTypeItems (qvgui::CompactCombobox& box);

/** Returns a filter-type box to its changeable state: enabled, the filter look, its own tooltip. */
void makeEditable (qvgui::CompactCombobox& box);

/** Locks a filter-type box (a low or high pass, whose type cannot change: disabled, the plain
    look, a tooltip that says so) or makes it changeable again. */
void setTypeLocked (qvgui::CompactCombobox& box, bool locked);
} // namespace qvpanel
