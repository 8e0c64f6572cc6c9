// The tooltip language that follows the platform's display-language tag.
#include "gui/multilingual/Language.h"

#include <gtest/gtest.h>

using qvgui::multilingual::Language;
using qvgui::multilingual::languageForDisplayTag;

namespace
{
// One case: a display-language tag and the Language it must map to.
struct TagCase
{
    const char* tag;
    Language expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing case by its
// quoted tag instead of raw bytes.
void PrintTo (const TagCase& c, std::ostream* os)
{
    *os << '"' << c.tag << '"';
}

// Holds no state; each case is one call to languageForDisplayTag.
class DisplayLanguage : public testing::TestWithParam<TagCase>
{
};
} // namespace

TEST_P (DisplayLanguage, TagGivesLanguage)
{
    EXPECT_EQ (languageForDisplayTag (GetParam().tag), GetParam().expected);
}

// The cases fix the rules: the zh primary subtag must be lower case while Hant matches in lower or
// title case; underscores are not separators; a Hans script beats a traditional region;
// three-letter codes such as zho, chi, ger and deu count; whole names, unlisted languages, the
// empty tag and near misses give english.
INSTANTIATE_TEST_SUITE_P (
    Tags, DisplayLanguage,
    testing::Values (TagCase{ "zh-Hant-TW", Language::chineseTraditional },
                     TagCase{ "zh-hant", Language::chineseTraditional },
                     TagCase{ "zh-Hant", Language::chineseTraditional },
                     // The regions that write traditional characters report no script subtag.
                     TagCase{ "zh-TW", Language::chineseTraditional },
                     TagCase{ "zh-HK", Language::chineseTraditional },
                     TagCase{ "zh-MO", Language::chineseTraditional },
                     TagCase{ "zh-CN", Language::chineseSimplified },
                     TagCase{ "zh-SG", Language::chineseSimplified },
                     TagCase{ "zh-Hans-HK", Language::chineseSimplified },
                     TagCase{ "zh", Language::chineseSimplified },
                     TagCase{ "zho", Language::chineseSimplified },
                     TagCase{ "chi", Language::chineseSimplified },
                     TagCase{ "ZH", Language::english }, TagCase{ "zh_CN", Language::english },
                     TagCase{ "zh_TW", Language::english }, TagCase{ "it-IT", Language::italian },
                     TagCase{ "ita", Language::italian }, TagCase{ "it", Language::italian },
                     TagCase{ "italian", Language::english },
                     TagCase{ "jpn-JP", Language::japanese }, TagCase{ "ja", Language::japanese },
                     TagCase{ "ja-JP", Language::japanese }, TagCase{ "ger", Language::german },
                     TagCase{ "de-AT", Language::german }, TagCase{ "deu", Language::german },
                     TagCase{ "es-419", Language::spanish }, TagCase{ "spa", Language::spanish },
                     TagCase{ "en-GB", Language::english }, TagCase{ "pt-BR", Language::english },
                     TagCase{ "en", Language::english }, TagCase{ "", Language::english },
                     TagCase{ "d", Language::english }, TagCase{ "des", Language::english }));
