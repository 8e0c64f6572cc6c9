/*
 * Japanese tooltip table with every entry null, so getLabel shows English.
 */
#include "gui/multilingual/LabelTables.h"

namespace qvgui::multilingual
{
const LabelTable kJapaneseTexts{};
} // namespace qvgui::multilingual
