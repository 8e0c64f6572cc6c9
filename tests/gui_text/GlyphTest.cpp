// The embedded CJK faces hold a glyph for every character of the Chinese and Japanese tooltips.
#include "gui/TooltipFonts.h"
#include "gui/multilingual/Labels.h"

#include <gtest/gtest.h>

using qvgui::multilingual::Labels;
using qvgui::multilingual::Language;

namespace
{
/** The glyph's outline as text; a character the face lacks gets the missing-glyph outline. */
juce::String outlineOf (juce::Typeface& face, juce::juce_wchar c)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
    juce::Path path;
    if (glyphs.size() == 1)
        face.getOutlineForGlyph (glyphs[0], path);
    return path.toString();
}

class CJKFace : public testing::TestWithParam<Language>
{
};
} // namespace

TEST_P (CJKFace, HasAGlyphForEveryCharacterOfTheTooltips)
{
    const auto language = GetParam();
    auto face = qvgui::makeTooltipTypeface (language);
    ASSERT_NE (face, nullptr) << qvgui::getTooltipFontFileName (language);

    // A private-use character is in no face: it shows what a missing glyph looks like.
    const auto missing = outlineOf (*face, 0xE000);
    ASSERT_TRUE (missing.isNotEmpty());

    int checked = 0;
    for (int l = 0; l < qvgui::multilingual::kLabelNum; ++l)
    {
        const auto text = juce::String::fromUTF8 (
            qvgui::multilingual::getLabel (language, static_cast<Labels> (l)).c_str());
        for (auto p = text.getCharPointer(); !p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            if (juce::CharacterFunctions::isWhitespace (c))
                continue;
            const auto outline = outlineOf (*face, c);
            EXPECT_TRUE (outline.isNotEmpty() && outline != missing)
                << "label " << l << ": no glyph for U+" << juce::String::toHexString ((int) c);
            ++checked;
        }
    }
    EXPECT_GT (checked, 1000);
}

TEST_P (CJKFace, LacksCharactersOutsideTheTooltips)
{
    // The face is a subset: a Hangul syllable is not in it (the check above can fail).
    auto face = qvgui::makeTooltipTypeface (GetParam());
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (outlineOf (*face, 0xD55C), outlineOf (*face, 0xE000));
}

INSTANTIATE_TEST_SUITE_P (Languages, CJKFace,
                          testing::Values (Language::chineseSimplified,
                                           Language::chineseTraditional, Language::japanese));

TEST (TooltipFaces, LatinLanguagesUseTheDefaultFace)
{
    for (auto language : { Language::system, Language::english, Language::italian, Language::german,
                           Language::spanish, static_cast<Language> (8) })
    {
        EXPECT_EQ (qvgui::getTooltipFontFileName (language), nullptr);
        EXPECT_EQ (qvgui::makeTooltipTypeface (language), nullptr);
    }
}
