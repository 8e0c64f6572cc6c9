// Where tooltip texts may wrap: between Chinese and Japanese characters (with the punctuation that
// must not start or end a line kept with its neighbour), and at spaces.
#include "gui/multilingual/LineBreaks.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct BreakCase
{
    const char* text;
    std::vector<const char*> pieces;
};

void PrintTo (const BreakCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class LineBreaks : public testing::TestWithParam<BreakCase>
{
};
} // namespace

TEST_P (LineBreaks, SplitsWhereALineMayBreak)
{
    const auto& c = GetParam();
    juce::StringArray expected;
    for (auto* p : c.pieces)
        expected.add (juce::String::fromUTF8 (p));
    const auto pieces = qvgui::multilingual::splitAtLineBreaks (juce::String::fromUTF8 (c.text));
    EXPECT_EQ (pieces.joinIntoString ("|"), expected.joinIntoString ("|"));
}

INSTANTIATE_TEST_SUITE_P (
    Texts, LineBreaks,
    testing::Values (
        BreakCase{ "", {} }, BreakCase{ "Set the gain.", { "Set", " ", "the", " ", "gain." } },
        BreakCase{ "按下：打开所选频段。", { "按", "下：", "打", "开", "所", "选", "频", "段。" } },
        BreakCase{ "Low Shelf（低架）、High", { "Low", " ", "Shelf", "（低", "架）、", "High" } },
        BreakCase{ "アタックタイム", { "ア", "タッ", "ク", "タ", "イ", "ム" } },
        BreakCase{ "このバンドのQ値", { "こ", "の", "バ", "ン", "ド", "の", "Q", "値" } },
        BreakCase{ "1. 选择曲线\n2. 学习",
                   { "1.", " ", "选", "择", "曲", "线", "\n", "2.", " ", "学", "习" } }));
