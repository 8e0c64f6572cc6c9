/*
 * Defines the simplified Chinese label table from empty braces.
 */
#include "gui/multilingual/LabelTables.h"

namespace qvgui::multilingual
{
// Its braces list no texts.
const LabelTable kChineseSimplifiedTexts{};
} // namespace qvgui::multilingual
