// The settings model: every value read from a UI-state tree with non-default values, written back
// by saveToAPVTS within one gesture per key, and table indices that stay inside their tables.
#include "gui/UIBase.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::StateHolder;

// Non-default raw values for every key the model reads (legal values of each range).
const std::vector<std::pair<const char*, float>> kNonDefaults{
    { "wheel_sensitivity", 0.4f },
    { "wheel_fine_sensitivity", 0.3f },
    { "drag_sensitivity", 0.7f },
    { "drag_fine_sensitivity", 0.5f },
    { "wheel_shift_reverse", 1.0f },
    { "rotary_style", 2.0f },
    { "rotary_drag_sensitivity", 20.5f },
    { "slider_double_click_func", 0.0f },
    { "refresh_rate", 4.0f },
    { "fft_extra_tilt", -2.25f },
    { "fft_extra_speed", 1.5f },
    { "single_curve_thickness", 2.5f },
    { "sum_curve_thickness", 3.25f },
    { "default_pass_filter_slope", 5.0f },
    { "colour_map_1_idx", 3.0f },
    { "colour_map_2_idx", 0.0f },
    { "fft_order", 2.0f },
    { "global_dyn_link", 0.0f },
    { "renderer", 1.0f },
    { "tool_tip_on", 0.0f },
    { "tool_tip_lang", 6.0f },
};

// Every test here calls this before constructing the model, so the values are already in the tree
// when UIBase reads it; the colour keys are set apart because each colour is a set of channel and
// opacity keys rather than one value.
void setNonDefaults (StateHolder& s)
{
    for (const auto& [key, value] : kNonDefaults)
        s.setRaw (key, value);
    // One colour with an opacity that survives the byte conversion, one with a rounding one.
    s.setRaw ("grid_r", 10.0f);
    s.setRaw ("grid_g", 200.0f);
    s.setRaw ("grid_b", 33.0f);
    // Opacity 0.5 is 127.5 on the byte scale and is expected below as alpha 128, so the conversion
    // rounds that half up.
    s.setRaw ("grid_o", 0.5f);
    s.setRaw ("side_o", 0.33f);
}

// Each expectation is the raw value written by setNonDefaults, so a getter that ignored the tree
// and returned its default would fail here.
TEST (UIBase, ReadsEveryValueFromTheTree)
{
    StateHolder s;
    setNonDefaults (s);
    qvgui::UIBase ui (*s.tree);

    EXPECT_FLOAT_EQ (ui.getWheelSensitivity(), 0.4f);
    EXPECT_FLOAT_EQ (ui.getWheelFineSensitivity(), 0.3f);
    EXPECT_FLOAT_EQ (ui.getDragSensitivity(), 0.7f);
    EXPECT_FLOAT_EQ (ui.getDragFineSensitivity(), 0.5f);
    EXPECT_TRUE (ui.getWheelShiftReverse());
    EXPECT_EQ (ui.getRotaryStyle(), 2u);
    EXPECT_FLOAT_EQ (ui.getRotaryDragSensitivity(), 20.5f);
    EXPECT_FALSE (ui.getSliderDoubleClickFunc());
    EXPECT_EQ (ui.getRefreshRateIdx(), 4u);
    EXPECT_FLOAT_EQ (ui.getFFTExtraTilt(), -2.25f);
    EXPECT_FLOAT_EQ (ui.getFFTExtraSpeed(), 1.5f);
    EXPECT_FLOAT_EQ (ui.getSingleCurveThickness(), 2.5f);
    EXPECT_FLOAT_EQ (ui.getSumCurveThickness(), 3.25f);
    EXPECT_EQ (ui.getDefaultPassFilterSlope(), 5);
    EXPECT_EQ (ui.getColourMap1Idx(), 3u);
    EXPECT_EQ (ui.getColourMap2Idx(), 0u);
    EXPECT_EQ (ui.getFFTOrderIdx(), 2);
    EXPECT_FALSE (ui.getGlobalDynLink());
    EXPECT_EQ (ui.getRendererIdx(), 1);
    EXPECT_FALSE (ui.getTooltipOn());
    EXPECT_EQ (ui.getTooltipLangIdx(), 6);
    // getLanguage turns the stored index into a Language: index 6 gives german here, and index 2
    // gives chineseSimplified in the round-trip test below.
    EXPECT_EQ (ui.getLanguage(), qvgui::multilingual::Language::german);

    EXPECT_EQ (ui.getColourByIdx (qvgui::gridColour), juce::Colour::fromRGBA (10, 200, 33, 128));
    // 0.33 x 255 = 84.15 -> 84; the defaults: text opaque off-white, pre at 0.1 -> 26.
    EXPECT_EQ (ui.getColourByIdx (qvgui::sideColour).getAlpha(), 84);
    EXPECT_EQ (ui.getColourByIdx (qvgui::textColour), juce::Colour (247, 246, 244));
    EXPECT_EQ (ui.getColourByIdx (qvgui::preColour).getAlpha(), 26);

    // Never read from the tree.
    EXPECT_EQ (ui.getFontSize(), 0.0f);
    EXPECT_FALSE (ui.getIsEditorShowing());
    EXPECT_TRUE (ui.getIsRenderingHardware());
    for (size_t b = 0; b < 8; ++b)
        EXPECT_FALSE (ui.getIsBandSelected (b));
    // The model exposes its two settings subtrees by type, ui_setting and box_setting.
    EXPECT_EQ (ui.getUISettingTree().getType().toString(), "ui_setting");
    EXPECT_EQ (ui.getBoxSettingTree().getType().toString(), "box_setting");
}

TEST (UIBase, SavingWritesEveryKeyOnceWithinAGestureAndKeepsTheValues)
{
    StateHolder s;
    setNonDefaults (s);
    qvgui::UIBase ui (*s.tree);

    // Counters are attached after the model is built, so they count only what saveToAPVTS does;
    // before keeps each parameter's normalised value to compare with afterwards.
    std::vector<std::unique_ptr<testsupport::GestureCounter>> counters;
    std::map<juce::String, float> before;
    for (auto* p : s.processor().getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        before[ranged->getParameterID()] = ranged->getValue();
        counters.push_back (std::make_unique<testsupport::GestureCounter> (*p));
    }

    ui.saveToAPVTS();

    int written = 0;
    // Index i of counters matches index i of getParameters because both come from one pass over
    // the same array.
    for (size_t i = 0; i < counters.size(); ++i)
    {
        auto* ranged =
            dynamic_cast<juce::RangedAudioParameter*> (s.processor().getParameters()[int (i)]);
        const auto id = ranged->getParameterID();
        // The two window size keys are not written by the save, so they must see no gesture at
        // all.
        if (id == "window_w" || id == "window_h")
        {
            EXPECT_EQ (counters[i]->begins, 0) << id;
            continue;
        }
        // Every other key gets exactly one begin and one end with no change notified outside them,
        // and its value must come back within 1e-6 of what was read, since the model saves what it
        // loaded.
        EXPECT_EQ (counters[i]->begins, 1) << id;
        EXPECT_EQ (counters[i]->ends, 1) << id;
        EXPECT_EQ (counters[i]->changesOutsideGesture, 0) << id;
        EXPECT_NEAR (ranged->getValue(), before[id], 1e-6f) << id;
        ++written;
    }
    // 65 is the number of saved keys, every parameter except the two window sizes; adding or
    // removing a saved key changes it.
    EXPECT_EQ (written, 65);
}

TEST (UIBase, ChangedFieldsReachTheNextModel)
{
    StateHolder s;
    {
        qvgui::UIBase ui (*s.tree);
        ui.setColourByIdx (juce::Colour::fromRGBA (1, 2, 3, 64), qvgui::tagColour);
        ui.setWheelSensitivity (0.25f);
        ui.setRotaryStyle (0);
        ui.setRefreshRateIdx (3);
        ui.setFFTExtraTilt (4.5f);
        ui.setWheelShiftReverse (true);
        ui.setSliderDoubleClickFunc (false);
        ui.setDefaultPassFilterSlope (6);
        ui.setGlobalDynLink (false);
        ui.setRendererIdx (1);
        ui.setColourMap1Idx (5);
        ui.setFFTOrderIdx (0);
        ui.setTooltipOn (false);
        ui.setTooltipLangIdx (2);
        ui.saveToAPVTS();
    }
    EXPECT_FLOAT_EQ (s.raw ("tag_o"), 0.25f); // 64 / 255 snapped to the 0.01 grid
    EXPECT_FLOAT_EQ (s.raw ("tool_tip_lang"), 2.0f);

    qvgui::UIBase next (*s.tree);
    // The stored 0.25 reads back as 0.25 x 255 = 63.75, which rounds to 64, so the colour survives
    // the round trip exactly.
    EXPECT_EQ (next.getColourByIdx (qvgui::tagColour), juce::Colour::fromRGBA (1, 2, 3, 64));
    EXPECT_FLOAT_EQ (next.getWheelSensitivity(), 0.25f);
    EXPECT_EQ (next.getRotaryStyle(), 0u);
    EXPECT_EQ (next.getRefreshRateIdx(), 3u);
    EXPECT_FLOAT_EQ (next.getFFTExtraTilt(), 4.5f);
    EXPECT_TRUE (next.getWheelShiftReverse());
    EXPECT_FALSE (next.getSliderDoubleClickFunc());
    EXPECT_EQ (next.getDefaultPassFilterSlope(), 6);
    EXPECT_FALSE (next.getGlobalDynLink());
    EXPECT_EQ (next.getColourMap1Idx(), 5u);
    EXPECT_EQ (next.getFFTOrderIdx(), 0);
    EXPECT_FALSE (next.getTooltipOn());
    EXPECT_EQ (next.getLanguage(), qvgui::multilingual::Language::chineseSimplified);
}

TEST (UIBase, SystemLanguageFollowsTheDisplayLanguageTag)
{
    StateHolder s;
    // Index 0 makes getLanguage follow the platform's display-language tag, so the result is
    // whatever languageForDisplayTag maps it to and never Language::system itself.
    s.setRaw ("tool_tip_lang", 0.0f);
    qvgui::UIBase ui (*s.tree);
    EXPECT_EQ (ui.getTooltipLangIdx(), 0);
    EXPECT_EQ (ui.getLanguage(), qvgui::multilingual::languageForDisplayTag (
                                     juce::SystemStats::getDisplayLanguage().toStdString()));
    EXPECT_NE (ui.getLanguage(), qvgui::multilingual::Language::system);
}

// A settings page stores "selected id - 1": with no selection that is -1, which as an index
// must still read a valid table entry.
TEST (UIBase, TableIndicesOutsideTheirTablesReadTheLastEntry)
{
    StateHolder s;
    qvgui::UIBase ui (*s.tree);
    // Casting -1 to size_t gives the largest size_t, which is what a stored -1 becomes as an
    // index.
    ui.setRotaryStyle (static_cast<size_t> (-1));
    ui.setRefreshRateIdx (17);
    ui.setColourMap1Idx (static_cast<size_t> (-1));
    ui.setColourMap2Idx (6);
    // The last entries are index 3 for rotary styles, 4 for refresh rates and 5 for colour maps;
    // 17 and 6 read them just as the huge value does.
    EXPECT_EQ (ui.getRotaryStyle(), 3u);
    EXPECT_EQ (ui.getRefreshRateIdx(), 4u);
    EXPECT_EQ (ui.getColourMap1Idx(), 5u);
    EXPECT_EQ (ui.getColourMap2Idx(), 5u);

    // The free functions also accept indices past their tables: map 99 yields as many colours as
    // kColourMaps[0], and colour 16 of map 0 reads its entry 6.
    EXPECT_EQ (qvgui::getColourMap (99).size(), qvstate::kColourMaps[0].size());
    EXPECT_EQ (qvgui::getColourMapColour (0, 16), qvstate::kColourMaps[0][6]);
}
} // namespace
