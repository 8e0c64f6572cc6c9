#include "gui/multilingual/LabelTables.h"

namespace qvgui::multilingual
{
const LabelTable kItalianTexts{};
} // namespace qvgui::multilingual
