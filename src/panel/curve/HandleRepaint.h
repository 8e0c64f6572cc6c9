// The band handles' part of the curve panel's per-frame tick: applies a change of the selected
// band, places the handles at the curve's handle points, and shows, hides and re-attaches them as
// their parameter listeners flagged. Message thread only.
#pragma once

#include "panel/band/ButtonPanel.h"
#include "panel/curve/SinglePanel.h"

#include <array>
#include <memory>

namespace qvpanel
{
using SinglePanels = std::array<std::unique_ptr<SinglePanel>, kCurveBands>;

/** One tick. previousBandIdx: the band the last tick treated as selected (9 before the first). */
void updateHandles (ButtonPanel& buttonPanel, const SinglePanels& singlePanels,
                    size_t& previousBandIdx);

/** The main handle's attachment for the band's current type and gain span. */
void attachMainHandle (FilterButtonPanel& panel);
} // namespace qvpanel
