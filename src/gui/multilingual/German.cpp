#include "gui/multilingual/LabelTables.h"

namespace qvgui::multilingual
{
const LabelTable kGermanTexts{};
} // namespace qvgui::multilingual
