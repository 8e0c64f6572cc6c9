/*
 * Defines the traditional Chinese label table from empty braces.
 */
#include "gui/multilingual/LabelTables.h"

namespace qvgui::multilingual
{
// Its braces list no texts.
const LabelTable kChineseTraditionalTexts{};
} // namespace qvgui::multilingual
