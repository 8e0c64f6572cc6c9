// The tooltip language and the mapping of a platform display-language tag onto it. Pure
// functions without state: any thread may call them.
#pragma once

#include <string_view>

namespace qvgui::multilingual
{
/** Tooltip language; the values equal the choice indices of the "tool_tip_lang" setting.
    `system` is only a stored choice ("follow the display language"), never an effective one. */
enum class Language : int
{
    system = 0,
    english = 1,
    chineseSimplified = 2,
    chineseTraditional = 3,
    italian = 4,
    japanese = 5,
    german = 6,
    spanish = 7
};

/** The language for a display-language tag as the platform reports it ("en-US", "zh-Hant-TW",
    "ita"...), compared case-sensitively. Chinese is traditional for "zh-Hant…"/"zh-hant…" and for
    the regions that write it ("zh-TW", "zh-HK", "zh-MO"), simplified otherwise; anything not
    recognised (an empty tag too) is English. Never returns `system`. */
Language languageForDisplayTag (std::string_view tag) noexcept;
} // namespace qvgui::multilingual
