// The constant tooltip tables, one per language, indexed by label value. A translated table has
// no text (nullptr) for the labels it does not translate. Read-only: any thread may read them.
#pragma once

#include "gui/multilingual/Labels.h"

#include <array>

namespace qvgui::multilingual
{
using LabelTable = std::array<const char*, static_cast<size_t> (kLabelNum)>;

extern const LabelTable kEnglishTexts;
extern const LabelTable kChineseSimplifiedTexts;
extern const LabelTable kChineseTraditionalTexts;
extern const LabelTable kItalianTexts;
extern const LabelTable kJapaneseTexts;
extern const LabelTable kGermanTexts;
extern const LabelTable kSpanishTexts;

/** The seven tables in the order of the languages english .. spanish. */
inline constexpr std::array<const LabelTable*, 7> kLabelTexts{
    &kEnglishTexts, &kChineseSimplifiedTexts, &kChineseTraditionalTexts,
    &kItalianTexts, &kJapaneseTexts,          &kGermanTexts,
    &kSpanishTexts
};
} // namespace qvgui::multilingual
