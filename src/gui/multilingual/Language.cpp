#include "gui/multilingual/Language.h"

#include <array>

namespace qvgui::multilingual
{
namespace
{
bool startsWith (std::string_view text, std::string_view prefix) noexcept
{
    return text.substr (0, prefix.size()) == prefix;
}

/** True when the tag equals one of the codes or starts with one of them followed by '-'. */
template <size_t N>
bool matchesCode (std::string_view tag, const std::array<std::string_view, N>& codes) noexcept
{
    for (auto code : codes)
        if (tag == code
            || (startsWith (tag, code) && tag.size() > code.size() && tag[code.size()] == '-'))
            return true;
    return false;
}

/** Chinese tags name traditional script explicitly ("zh-Hant…") or by the region that writes it:
    Taiwan, Hong Kong and Macao ("zh-TW", "zh-HK", "zh-MO"), unless a script subtag follows "zh-".
 */
bool isTraditionalChinese (std::string_view tag) noexcept
{
    if (startsWith (tag, "zh-Hant") || startsWith (tag, "zh-hant"))
        return true;
    if (!startsWith (tag, "zh-"))
        return false;

    auto subtag = tag.substr (3);
    subtag = subtag.substr (0, subtag.find ('-'));
    static constexpr std::array<std::string_view, 6> regions{ "TW", "HK", "MO", "tw", "hk", "mo" };
    for (auto region : regions)
        if (subtag == region)
            return true;
    return false;
}
} // namespace

Language languageForDisplayTag (std::string_view tag) noexcept
{
    using namespace std::string_view_literals;

    if (tag == "zh"sv || tag == "chi"sv || tag == "zho"sv || startsWith (tag, "zh-"))
        return isTraditionalChinese (tag) ? Language::chineseTraditional
                                          : Language::chineseSimplified;
    if (matchesCode (tag, std::array{ "it"sv, "ita"sv }))
        return Language::italian;
    if (matchesCode (tag, std::array{ "ja"sv, "jpn"sv }))
        return Language::japanese;
    if (matchesCode (tag, std::array{ "de"sv, "deu"sv, "ger"sv }))
        return Language::german;
    if (matchesCode (tag, std::array{ "es"sv, "spa"sv }))
        return Language::spanish;
    return Language::english;
}
} // namespace qvgui::multilingual
