// The tooltip window, the tooltip look and the label look: box geometry, colours, and pictures of
// tooltips in every language (a sheet of them is written for a person to look at).
#include "UiState.h"

#include "gui/EmbeddedImages.h"
#include "gui/NameLookAndFeel.h"
#include "gui/TooltipLookAndFeel.h"
#include "gui/TooltipWindow.h"
#include "gui/multilingual/Labels.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

using guitext::UiState;
using qvgui::multilingual::Labels;
using qvgui::multilingual::Language;

namespace
{
constexpr std::array<Language, 7> kLanguages{
    Language::english, Language::chineseSimplified, Language::chineseTraditional,
    Language::italian, Language::japanese,          Language::german,
    Language::spanish
};

juce::String tip (Language language, Labels label)
{
    return juce::String::fromUTF8 (qvgui::multilingual::getLabel (language, label).c_str());
}

/** The curve display's area at the editor's design size. */
const juce::Rectangle<int> kParentArea{ 0, 0, 1000, 500 };

/** The tooltip drawn by the look at a scale, over the editor's background colour. */
juce::Image paintTooltip (qvgui::TooltipLookAndFeel& look, qvgui::UIBase& base,
                          const juce::String& text, float scale)
{
    const auto box = look.getTooltipBounds (text, {}, kParentArea);
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) box.getWidth() * scale),
                       juce::roundToInt ((float) box.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (base.getColourByIdx (qvgui::backgroundColour));
    g.addTransform (juce::AffineTransform::scale (scale));
    look.drawTooltip (g, text, box.getWidth(), box.getHeight());
    return image;
}

/** Pixels close to the colour (text drawn in it). */
int pixelsNear (const juce::Image& image, juce::Colour colour)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - colour.getRed()) < 24
                && std::abs (p.getGreen() - colour.getGreen()) < 24
                && std::abs (p.getBlue() - colour.getBlue()) < 24)
                ++n;
        }
    return n;
}

int opaquePixels (const juce::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return n;
}
} // namespace

TEST (TooltipLook, BoxAddsAQuarterOfTheFontSizeAndRoundsUp)
{
    EXPECT_EQ (qvgui::TooltipLookAndFeel::boxForLayout (100.0f, 20.0f, guitext::kDesignFontSize),
               juce::Rectangle<int> (0, 0, 104, 24));
    EXPECT_EQ (qvgui::TooltipLookAndFeel::boxForLayout (0.0f, 0.0f, 0.0f),
               juce::Rectangle<int> (0, 0, 0, 0));
}

TEST (TooltipLook, BoxSitsAtTheTopLeftWrapsAtTwoFifthsAndIsCutThere)
{
    UiState ui (Language::english);
    qvgui::TooltipLookAndFeel look (*ui.base);
    const int pad = 4; // ceiling of a quarter of the design font size

    const auto shortBox = look.getTooltipBounds ("Set the output gain.", { 700, 400 }, kParentArea);
    EXPECT_EQ (shortBox.getPosition(), juce::Point<int> (0, 0));
    EXPECT_GT (shortBox.getWidth(), pad);
    EXPECT_LT (shortBox.getWidth(), 400);
    EXPECT_LT (shortBox.getHeight(), 2 * 22 + pad); // one line of 1.5 x the font size

    juce::String longText;
    for (int i = 0; i < 60; ++i)
        longText << tip (Language::english, Labels::bandOn) << " ";
    const auto longBox = look.getTooltipBounds (longText, {}, kParentArea);
    EXPECT_LE (longBox.getWidth(), 400 + pad);
    EXPECT_GT (longBox.getWidth(), 300); // wrapped lines fill most of the width
    EXPECT_EQ (longBox.getHeight(), 200 + pad);
}

TEST (TooltipLook, EveryTipOfEveryLanguageWrapsInsideTwoFifthsOfTheWidth)
{
    // Chinese and Japanese have no spaces to wrap at: they wrap between characters.
    for (auto language : kLanguages)
    {
        UiState ui (language);
        qvgui::TooltipLookAndFeel look (*ui.base);
        for (int l = 0; l < qvgui::multilingual::kLabelNum; ++l)
        {
            const auto box =
                look.getTooltipBounds (tip (language, static_cast<Labels> (l)), {}, kParentArea);
            EXPECT_LE (box.getWidth(), 400 + 4) << "language " << (int) language << ", label " << l;
            EXPECT_GT (box.getHeight(), 4) << "language " << (int) language << ", label " << l;
        }
    }
}

TEST (TooltipLook, PaintsEveryLanguageAtScaleOneAndTwo)
{
    for (auto language : kLanguages)
    {
        UiState ui (language);
        qvgui::TooltipLookAndFeel look (*ui.base);
        const auto text = ui.base->getColourByIdx (qvgui::textColour);
        for (float scale : { 1.0f, 2.0f })
        {
            const auto image =
                paintTooltip (look, *ui.base, tip (language, Labels::filterType), scale);
            ASSERT_TRUE (image.isValid());
            EXPECT_GT (pixelsNear (image, text), 20) << "language " << (int) language;
        }
        // A box too small for its margins paints without fault.
        juce::Image tiny (juce::Image::ARGB, 10, 10, true);
        juce::Graphics g (tiny);
        look.drawTooltip (g, tip (language, Labels::gain), 10, 10);
    }
}

TEST (TooltipLook, SheetOfAllLanguages)
{
    // Each language's tooltip of the filter type (a list of choices) and of the match panel
    // (several lines), at twice the design size, one under the other.
    const float scale = 2.0f;
    int nunitoSize = 0;
    const char* nunito = qvgui::getEmbeddedData ("Nunito-Regular.ttf", nunitoSize);
    ASSERT_NE (nunito, nullptr);
    // The face the editor installs as the default for Latin text.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (
        juce::Typeface::createSystemTypefaceFor (nunito, static_cast<size_t> (nunitoSize)));

    std::vector<juce::Image> tips;
    for (auto language : kLanguages)
    {
        UiState ui (language);
        qvgui::TooltipLookAndFeel look (*ui.base);
        for (auto label : { Labels::filterType, Labels::match })
            tips.push_back (paintTooltip (look, *ui.base, tip (language, label), scale));
    }

    int width = 0, height = 0;
    for (const auto& t : tips)
    {
        width = std::max (width, t.getWidth());
        height += t.getHeight() + 8;
    }
    juce::Image sheet (juce::Image::RGB, width + 16, height + 8, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff303030));
    int y = 8;
    for (const auto& t : tips)
    {
        g.drawImageAt (t, 8, y);
        y += t.getHeight() + 8;
    }

    const auto file = testsupport::writeScreenshot (sheet, "tooltips.png");
    EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
}

TEST (TooltipWindow, ShowsTipsOnlyWhileEnabled)
{
    juce::Component parent;
    qvgui::TooltipWindow window (&parent);
    juce::Label control;
    control.setTooltip ("Set the output gain.");

    // While enabled the window asks the framework as usual (which shows tips only to a process in
    // the foreground); while disabled it never has a tip.
    EXPECT_TRUE (window.tipEnabled);
    EXPECT_EQ (window.getTipFor (control), window.juce::TooltipWindow::getTipFor (control));
    window.tipEnabled = false;
    EXPECT_EQ (window.getTipFor (control), "");
}

namespace
{
struct LabelColourCase
{
    size_t colourMap;
    bool editable;
    size_t colourIdx;
    float alpha;
    juce::Colour expected; // with the colour maps and text colour of a new instance
};

void PrintTo (const LabelColourCase& c, std::ostream* os)
{
    *os << "map " << c.colourMap << (c.editable ? " editable" : " fixed") << ", entry "
        << c.colourIdx << ", alpha " << c.alpha;
}

class LabelColour : public testing::TestWithParam<LabelColourCase>
{
};

const juce::Colour kText (247, 246, 244); // the text colour's default, fully opaque
} // namespace

TEST_P (LabelColour, FollowsTheColourMapOrTheDimmedTextColour)
{
    const auto& c = GetParam();
    UiState ui (Language::english);
    ui.base->setColourMap1Idx (c.colourMap);
    qvgui::NameLookAndFeel look (*ui.base);
    look.setEditable (c.editable);
    look.setColourIdx (c.colourIdx);
    look.setAlpha (c.alpha);
    EXPECT_EQ (look.getTextColour().getARGB(), c.expected.getARGB())
        << look.getTextColour().toDisplayString (true);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, LabelColour,
    testing::Values (LabelColourCase{ 1, true, 0, 1.0f, juce::Colour (0xFF39B726) },
                     LabelColourCase{ 1, true, 0, 0.0f, juce::Colour (0x0039B726) },
                     LabelColourCase{ 1, true, 0, 0.5f,
                                      juce::Colour (0x8039B726) }, // 127.5 to even 128
                     LabelColourCase{ 1, true, 3, 1.0f, juce::Colour (0xFFEC5A5A) },
                     // Map 0 has ten colours: entry 16 is entry 6.
                     LabelColourCase{ 0, true, 16, 1.0f, juce::Colour (0xFFE377C2) },
                     // A map index outside the six maps reads a map of the table, never past it.
                     LabelColourCase{ 99, true, 0, 1.0f, juce::Colour (0xFFFFC000) },
                     LabelColourCase{ 1, false, 0, 1.0f, kText.withAlpha ((juce::uint8) 128) },
                     LabelColourCase{ 1, false, 0, 0.5f, kText.withAlpha ((juce::uint8) 64) },
                     LabelColourCase{ 1, false, 5, 0.0f, kText.withAlpha ((juce::uint8) 0) },
                     LabelColourCase{ 1, false, 0, 3.0f, kText.withAlpha ((juce::uint8) 255) }));

TEST (NameLook, DrawsTheLabelTextButNotWhileItIsEdited)
{
    OSTRIVO_REQUIRE_DISPLAY();
    UiState ui (Language::english);
    qvgui::NameLookAndFeel look (*ui.base);
    look.setFontSize (20.0f);
    juce::Label label ("name", "1.5 kHz");
    label.setEditable (true);
    // The editor takes the keyboard focus, which a label gets only on the screen.
    testsupport::TestWindow window (label, 120, 30);

    auto paint = [&]
    {
        juce::Image image (juce::Image::ARGB, 120, 30, true);
        juce::Graphics g (image);
        look.drawLabel (g, label);
        return image;
    };

    EXPECT_GT (opaquePixels (paint()), 40);
    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());
    EXPECT_EQ (opaquePixels (paint()), 0);
}
