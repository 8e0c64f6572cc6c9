#include "gui/multilingual/LabelTables.h"

namespace qvgui::multilingual
{
const LabelTable kSpanishTexts{};
} // namespace qvgui::multilingual
