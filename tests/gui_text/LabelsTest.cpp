// Tooltip texts: the table lookup per language, the fallbacks, and the tables' coverage.
#include "gui/multilingual/Labels.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>

using qvgui::multilingual::getLabel;
using qvgui::multilingual::Labels;
using qvgui::multilingual::Language;

namespace
{
Language lang (int value)
{
    return static_cast<Language> (value);
}
Labels label (int value)
{
    return static_cast<Labels> (value);
}

/** The labels that the six translated tables do not cover. */
constexpr std::array<int, 17> kUntranslated{ 7,  9,  32, 65, 66, 67, 68, 69, 70,
                                             71, 72, 73, 74, 75, 76, 77, 78 };

// Returns true when l is absent from kUntranslated, by a linear search of its 17 entries. For
// example, 24 gives true and 65 gives false.
bool isTranslated (int l)
{
    return std::find (kUntranslated.begin(), kUntranslated.end(), l) == kUntranslated.end();
}

// Language and label are kept as raw ints rather than enums so that the table can list values
// outside both ranges (0, 8, -1, 79, 1000, -100). The lang and label helpers then cast them
// unchecked.
struct LookupCase
{
    int language;
    int label;
    const char* text;
};

// GoogleTest calls this to name a failing case. Only the two numbers are printed, so the expected
// text never clutters the test name.
void PrintTo (const LookupCase& c, std::ostream* os)
{
    *os << "language " << c.language << ", label " << c.label;
}

class LabelLookup : public testing::TestWithParam<LookupCase>
{
};
} // namespace

TEST_P (LabelLookup, GivesTheTextOfThatLabelInThatLanguage)
{
    const auto& c = GetParam();
    // The returned string is compared by content with the expected C string, so an empty
    // expectation means getLabel returned an empty string.
    EXPECT_EQ (getLabel (lang (c.language), label (c.label)), c.text);
}

// For labels 0, 24 and 64, each of languages 2 to 7 is checked against its own table. Other cases
// cover the English fallback, untranslated labels, and labels outside the table.
INSTANTIATE_TEST_SUITE_P (
    Table, LabelLookup,
    testing::Values (
        LookupCase{ 1, 0, "Enable or bypass the selected band." },
        LookupCase{ 1, 19,
                    "Adjust the knee width for dynamic processing. Actual width is value \xc3\x97 "
                    "60 dB." },
        LookupCase{ 1, 64, "Double-click to open UI Settings." },
        LookupCase{ 1, 78, "Enable auto release." }, LookupCase{ 2, 0, "按下：打开所选频段。" },
        LookupCase{ 3, 0, "按下：開啟所選頻段。" },
        LookupCase{ 4, 0, "Premi: attiva la banda selezionata." },
        LookupCase{ 5, 0, "押す：選択したバンドをオンにします。" },
        LookupCase{ 6, 0, "Drücken: Schalte das ausgewählte Band ein." },
        LookupCase{ 7, 0, "Presiona: activa la banda seleccionada." },
        LookupCase{ 2, 24, "按下：使用外部侧链。" }, LookupCase{ 3, 24, "按下：使用外部側鏈。" },
        LookupCase{ 4, 24, "Premi: utilizza la side-chain esterna." },
        LookupCase{ 5, 24, "押す：外部サイドチェーンを使用します。" },
        LookupCase{ 6, 24, "Drücken: Verwenden Sie die externe Side-Chain." },
        LookupCase{ 7, 24, "Presiona: utiliza la side-chain externa." },
        LookupCase{ 2, 64, "双击：打开用户界面设置。" },
        LookupCase{ 3, 64, "雙擊：打開用戶界面設置" },
        LookupCase{ 4, 64,
                    "Doppio clic: apri le impostazioni dell'interfaccia utente (UI Settings)." },
        LookupCase{ 5, 64, "ダブルクリック：UI設定を開きます。" },
        LookupCase{ 6, 64, "Doppelklick: Öffnen Sie die UI-Einstellungen." },
        LookupCase{ 7, 64,
                    "Doble clic: abre la Configuración de la Interfaz de Usuario (UI Settings)." },
        LookupCase{ 4, 5, "Regola la frequenza centrale della banda di frequenza selezionata." },
        // Languages outside 1..7 (the stored "System" choice among them) read English.
        LookupCase{ 0, 5, "Set the center frequency for this band." },
        LookupCase{ 8, 24, "Enable external side-chain input." },
        LookupCase{ -1, 78, "Enable auto release." },
        // Labels without a translation read English in every language.
        LookupCase{ 2, 7, "Set the dynamic gain for this band." },
        LookupCase{ 5, 32, "Set global mix." }, LookupCase{ 6, 65, "Global Dynamic Settings" },
        LookupCase{ 7, 78, "Enable auto release." },
        // No label, or a value outside the labels: no text (never a read past a table).
        LookupCase{ 1, 79, "" }, LookupCase{ 3, 79, "" }, LookupCase{ 1, 80, "" },
        LookupCase{ 5, 1000, "" }, LookupCase{ 2, -1, "" }, LookupCase{ 0, -100, "" }));

TEST (LabelTables, EveryTextOfEveryLanguageIsValidUtf8AndNotEmpty)
{
    // Language 1 through 7 and every label below kLabelNum must give non-empty text, so no table
    // may have a gap. The size is passed to isValidString so that the whole string is checked.
    for (int l = 1; l <= 7; ++l)
        for (int i = 0; i < qvgui::multilingual::kLabelNum; ++i)
        {
            const auto text = getLabel (lang (l), label (i));
            EXPECT_FALSE (text.empty()) << "language " << l << ", label " << i;
            EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text.c_str(),
                                                                static_cast<int> (text.size())))
                << "language " << l << ", label " << i;
        }
}

TEST (LabelTables, EachTranslatedLanguageTranslatesExactlyTheMarkedLabels)
{
    for (int l = 2; l <= 7; ++l)
        for (int i = 0; i < qvgui::multilingual::kLabelNum; ++i)
        {
            // A label counts as translated only when its text differs from the English text. A
            // translation that happened to match English word for word would therefore fail
            // against kUntranslated.
            const bool translated =
                getLabel (lang (l), label (i)) != getLabel (Language::english, label (i));
            // A mismatch in either direction fails: an untranslated label that got a text, or a
            // translated one that fell back to English.
            EXPECT_EQ (translated, isTranslated (i)) << "language " << l << ", label " << i;
        }
}

TEST (LabelTables, NamedLabelsKeepTheirValues)
{
    // These assertions pin the numeric values that the lookup table above writes as raw ints.
    // Label 79 is none, one past autoRelease at 78, which is why looking up 79 gives empty text.
    EXPECT_EQ (static_cast<int> (Labels::bandOn), 0);
    EXPECT_EQ (static_cast<int> (Labels::sideChain), 24);
    EXPECT_EQ (static_cast<int> (Labels::uiSettings), 64);
    EXPECT_EQ (static_cast<int> (Labels::autoRelease), 78);
    EXPECT_EQ (static_cast<int> (Labels::none), 79);
    EXPECT_EQ (getLabel (Language::english, Labels::collision),
               "Show or hide Collision Detection.");
}
