/*
 * Looks up a tooltip text in the chosen language's table. It falls back to the English table for
 * an unknown language, such as system, or for a null entry, and gives an empty string for none or
 * an out-of-range label.
 */
#include "gui/multilingual/Labels.h"

#include "gui/multilingual/LabelTables.h"

namespace qvgui::multilingual
{
std::string getLabel (Language language, Labels label)
{
    const auto labelIdx = static_cast<int> (label);
    if (labelIdx < 0 || labelIdx >= kLabelNum)
        return {};

    const auto langIdx = static_cast<int> (language);
    // kLabelTexts begins at english, hence the -1: japanese (5) picks entry 4.
    const auto& table = langIdx >= static_cast<int> (Language::english)
                                && langIdx <= static_cast<int> (Language::spanish)
                            ? *kLabelTexts[static_cast<size_t> (langIdx - 1)]
                            : kEnglishTexts;
    const char* text = table[static_cast<size_t> (labelIdx)];
    if (text == nullptr)
        text = kEnglishTexts[static_cast<size_t> (labelIdx)];
    return text;
}
} // namespace qvgui::multilingual
