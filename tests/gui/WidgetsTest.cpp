// Toggle buttons, combo boxes, attachment helpers and colour selectors driven through their
// window's peer.
#include "gui/AttachHelpers.h"
#include "gui/ColourSelectors.h"
#include "gui/CompactCombobox.h"
#include "gui/LeftRightCombobox.h"
#include "gui/ToggleButtons.h"
#include "panel/band/ButtonCusAttachment.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::GestureCounter;
using testsupport::StateHolder;
using testsupport::TestWindow;
using Tree = juce::AudioProcessorValueTreeState;
using qvgui::multilingual::Labels;

// Adds five parameters the widget tests bind to: a bool, an eight-choice band, and floats a, b and
// c on 0 to 10 in steps of 0.1 with defaults 1, 2 and 3, so each slider's starting value shows
// which parameter it got.
Tree::ParameterLayout widgetLayout()
{
    auto layout = createStateParameterLayout();
    layout.add (
        std::make_unique<juce::AudioParameterBool> (juce::ParameterID{ "on", 1 }, "on", false));
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID{ "band", 1 }, "band",
        juce::StringArray{ "1", "2", "3", "4", "5", "6", "7", "8" }, 0));
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{ "a", 1 }, "a", juce::NormalisableRange<float> (0.0f, 10.0f, 0.1f),
        1.0f));
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{ "b", 1 }, "b", juce::NormalisableRange<float> (0.0f, 10.0f, 0.1f),
        2.0f));
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{ "c", 1 }, "c", juce::NormalisableRange<float> (0.0f, 10.0f, 0.1f),
        3.0f));
    return layout;
}

// Each test gets a fresh state built from widgetLayout and a model over its tree; the font size is
// set because widget sizes are derived from it, as the picker width check shows.
struct WidgetRig : public ::testing::Test
{
    void SetUp() override
    {
        OSTRIVO_REQUIRE_DISPLAY();
        ui = std::make_unique<qvgui::UIBase> (*state.tree);
        // 14.287762 x 12 = 171.45, which is the 171-pixel picker width expected in the call-out
        // test.
        ui->setFontSize (14.287762f);
    }

    StateHolder state{ widgetLayout() };
    std::unique_ptr<qvgui::UIBase> ui;
};

TEST_F (WidgetRig, ToggleButtonClicksFlipTheBoundParameterOneGestureEach)
{
    qvgui::ImageToggleButton button (*ui, qvgui::ImageToggleButton::solo3, Labels::bandSolo);
    juce::OwnedArray<Tree::ButtonAttachment> attachments;
    qvgui::attachButtons ({ &button }, { "on" }, *state.tree, attachments);
    ASSERT_EQ (attachments.size(), 1);
    TestWindow window (button, 40, 40);
    // Attached after the button is bound, so only the two clicks are counted.
    GestureCounter counter (state.parameter ("on"));

    // The first click turns the toggle and the parameter on inside one gesture; the second turns
    // both off, bringing the totals to two begins and two ends.
    window.click ({ 20.0f, 20.0f });
    EXPECT_TRUE (button.getToggleState());
    EXPECT_FLOAT_EQ (state.raw ("on"), 1.0f);
    EXPECT_TRUE (counter.oneGesture());
    window.click ({ 20.0f, 20.0f });
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FLOAT_EQ (state.raw ("on"), 0.0f);
    EXPECT_EQ (counter.begins, 2);
    EXPECT_EQ (counter.ends, 2);

    // The tooltip is the UTF-8 label text for the model's current language.
    EXPECT_EQ (button.getTooltip(),
               juce::String::fromUTF8 (
                   qvgui::multilingual::getLabel (ui->getLanguage(), Labels::bandSolo).c_str()));
    EXPECT_EQ (button.getName(), "imageToggleButton");
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (WidgetRig, ToggleButtonPictures)
{
    using Set = qvgui::ImageToggleButton;
    struct Case
    {
        Set::ImageSet set;
        const char *off, *on;
    };
    // off and on hold the pair's first and second names as returned, whatever the file names say.
    const Case cases[]{ { Set::filterButton1, "filter_button_1.png", "filter_button_1_off.png" },
                        { Set::filterPower5, "filter_power_on_5.png", "filter_power_off.png" },
                        { Set::solo3, "solo off.png", "solo_on_3.png" },
                        { Set::solo8, "solo off.png", "solo_on_8.png" },
                        { Set::powerWide, "power_off_wide.png", "power_on_wide.png" },
                        { Set::power, "power_on.png", "power_off.png" },
                        { Set::collision, "collison_off.png", "collison_on.png" },
                        { Set::boom, "boom_off.png", "boom_on.png" } };
    for (const auto& c : cases)
    {
        const auto names = Set::getImageFileNames (c.set);
        EXPECT_EQ (names.first, c.off);
        EXPECT_EQ (names.second, c.on);
    }
    // A value outside the named sets gives an empty first name rather than failing.
    EXPECT_TRUE (Set::getImageFileNames (static_cast<Set::ImageSet> (33)).first.isEmpty());
    EXPECT_EQ (qvgui::SvgToggleButton::getSvgFileNames (qvgui::SvgToggleButton::settings).second,
               "close on.svg");

    // No tooltip for `none`; an unknown set still builds and toggles.
    qvgui::ImageToggleButton plain (*ui, static_cast<Set::ImageSet> (40), Labels::none);
    EXPECT_TRUE (plain.getTooltip().isEmpty());
    // JUCE delivers triggerClick through the message loop, so the test pumps until the toggle
    // state flips.
    plain.triggerClick();
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return plain.getToggleState(); }));
}

TEST_F (WidgetRig, AttachingSlidersAppendsInOrderAndShowsTheValues)
{
    juce::Slider s1, s2, s3;
    juce::OwnedArray<qvgui::SliderAttachment> attachments;
    // Empty lists add nothing; the next call appends the three attachments to the same array in
    // order.
    qvgui::attachSliders ({}, {}, *state.tree, attachments);
    EXPECT_EQ (attachments.size(), 0);
    qvgui::attachSliders ({ &s1, &s2, &s3 }, { "a", "b", "c" }, *state.tree, attachments);
    EXPECT_EQ (attachments.size(), 3);
    EXPECT_DOUBLE_EQ (s1.getValue(), 1.0);
    EXPECT_DOUBLE_EQ (s2.getValue(), 2.0);
    EXPECT_DOUBLE_EQ (s3.getValue(), 3.0);
}

TEST_F (WidgetRig, ControlsAttachedThroughReferencesFollowAndWriteTheirParameters)
{
    auto& tree = *state.tree;
    // Builds a ParameterRef from the tree, the ID, the parameter and its raw value pointer, for
    // the reference-based attach overloads.
    const auto refOf = [&] (const char* id) {
        return qvp::ParameterRef{ &tree, id, tree.getParameter (id),
                                  tree.getRawParameterValue (id) };
    };
    const auto a = refOf ("a"), c = refOf ("c"), on = refOf ("on"), band = refOf ("band");
    juce::Slider s1, s2;
    juce::ToggleButton toggle;
    juce::ComboBox box;
    for (int i = 1; i <= 8; ++i)
        box.addItem (juce::String (i), i);
    juce::OwnedArray<qvgui::SliderAttachment> sliders;
    juce::OwnedArray<Tree::ButtonAttachment> buttons;
    juce::OwnedArray<Tree::ComboBoxAttachment> boxes;
    // s1 binds to c and s2 to a, so their starting values 3 and 1 prove the positional pairing.
    qvgui::attachSliders ({ &s1, &s2 }, { &c, &a }, sliders);
    qvgui::attachButtons ({ &toggle }, { &on }, buttons);
    qvgui::attachBoxes ({ &box }, { &band }, boxes);
    ASSERT_EQ (sliders.size(), 2);
    ASSERT_EQ (buttons.size(), 1);
    ASSERT_EQ (boxes.size(), 1);
    EXPECT_DOUBLE_EQ (s1.getValue(), 3.0);
    EXPECT_DOUBLE_EQ (s2.getValue(), 1.0);
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (box.getSelectedItemIndex(), 0);

    // With synchronous notification each control writes through its attachment before the call
    // returns, so the references read the new value at once; item index 5 becomes band choice 5.
    s2.setValue (4.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (a.get(), 4.0f);
    toggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (on.get(), 1.0f);
    box.setSelectedItemIndex (5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (band.get(), 5.0f);

    juce::TextButton button;
    button.setClickingTogglesState (true);
    // The custom attachment takes on's current value 1 when built, so the button starts toggled;
    // its click runs through the message loop, hence the pump until on drops below 0.5.
    qvgui::ButtonCusAttachment<false> custom (on, button);
    EXPECT_TRUE (button.getToggleState());
    button.triggerClick();
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return on.get() < 0.5f; }));
}

TEST_F (WidgetRig, LeftRightArrowsStepAndWrapOneGestureEach)
{
    qvgui::LeftRightCombobox box (qvstate::kBandIdxChoices, *ui, Labels::bandSwitch);
    juce::OwnedArray<Tree::ComboBoxAttachment> attachments;
    qvgui::attachBoxes ({ &box.getBox() }, { "band" }, *state.tree, attachments);
    TestWindow window (box, 200, 40);
    GestureCounter counter (state.parameter ("band"));
    // In a 200 x 40 window each 20-pixel arrow sits 5 pixels in from its side and (40 - 20) / 2 =
    // 10 from the top, so the left one spans x 5 to 25 and the right one x 175 to 195.
    EXPECT_EQ (box.getLeftButton().getBounds(), juce::Rectangle<int> (5, 10, 20, 20));
    EXPECT_EQ (box.getRightButton().getBounds(), juce::Rectangle<int> (175, 10, 20, 20));

    // The step finishes on the message loop, so the test waits for the gesture end before reading
    // the value; band index 0 goes back to 7.
    window.click ({ 15.0f, 20.0f }); // back from band 1 wraps to band 8
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return counter.ends == 1; }));
    EXPECT_FLOAT_EQ (state.raw ("band"), 7.0f);
    window.click ({ 185.0f, 20.0f }); // forward from band 8 wraps to band 1
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return counter.ends == 2; }));
    EXPECT_FLOAT_EQ (state.raw ("band"), 0.0f);
    EXPECT_EQ (counter.changesOutsideGesture, 0);

    // After pumping messages the value and the begin count are unchanged, so neither the click on
    // the text nor the wheel touches the parameter.
    window.click ({ 100.0f, 20.0f }); // the text itself does nothing
    window.wheel ({ 100.0f, 20.0f }, 1.0f);
    testsupport::pumpMessagesFor (50);
    EXPECT_FLOAT_EQ (state.raw ("band"), 0.0f);
    EXPECT_EQ (counter.begins, 2);

    using LR = qvgui::LeftRightCombobox;
    // IDs run from 1 to the item count: 0, no selection, steps forward to 1 and back to the count;
    // with one item both directions stay on 1, and with none forward gives 1 and back gives 0.
    EXPECT_EQ (LR::nextId (0, 8), 1);
    EXPECT_EQ (LR::previousId (0, 8), 8);
    EXPECT_EQ (LR::nextId (1, 1), 1);
    EXPECT_EQ (LR::previousId (1, 1), 1);
    EXPECT_EQ (LR::nextId (0, 0), 1);
    EXPECT_EQ (LR::previousId (0, 0), 0);
}

TEST_F (WidgetRig, CompactComboboxItemsTooltipsAndWheel)
{
    const juce::StringArray choices{ "A", "B", "C", "D", "E" };
    // Items get IDs 1 to 5 in choice order, and nothing is selected until the box is attached.
    qvgui::CompactCombobox plain (choices, *ui, Labels::filterStructure, {});
    ASSERT_EQ (plain.getBox().getNumItems(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (plain.getBox().getItemId (i), i + 1);
    EXPECT_EQ (plain.getBox().getSelectedId(), 0);

    const std::vector<Labels> tips{ Labels::structureEqualizer, Labels::structureCrossover,
                                    Labels::structureParallel, Labels::structureMinimumPhase,
                                    Labels::structureZeroPhase };
    // With one tip per choice, each menu item carries a custom component that is a TooltipClient
    // with non-empty text.
    qvgui::CompactCombobox tipped (choices, *ui, Labels::filterStructure, tips);
    int withTip = 0;
    for (juce::PopupMenu::MenuItemIterator it (*tipped.getBox().getRootMenu()); it.next();)
        if (auto* client = dynamic_cast<juce::TooltipClient*> (it.getItem().customComponent.get()))
            withTip += client->getTooltip().isNotEmpty() ? 1 : 0;
    EXPECT_EQ (withTip, 5);
    EXPECT_EQ (tipped.getBox().getItemText (2), "C");

    // A tip list shorter than the choices gives no item tooltips at all.
    qvgui::CompactCombobox shortTips (choices, *ui, Labels::none, { Labels::freq });
    for (juce::PopupMenu::MenuItemIterator it (*shortTips.getBox().getRootMenu()); it.next();)
        EXPECT_EQ (it.getItem().customComponent, nullptr);
    EXPECT_TRUE (shortTips.getTooltip().isEmpty());

    juce::OwnedArray<Tree::ComboBoxAttachment> attachments;
    // The attachment selects band index 0, which is ID 1, and the wheel leaves ID 1 selected.
    qvgui::attachBoxes ({ &plain.getBox() }, { "band" }, *state.tree, attachments);
    TestWindow window (plain, 120, 30);
    window.wheel ({ 60.0f, 15.0f }, 1.0f);
    testsupport::pumpMessagesFor (50);
    EXPECT_EQ (plain.getBox().getSelectedId(), 1);

    // A click opens the pop-up.
    window.click ({ 60.0f, 15.0f });
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return plain.getBox().isPopupActive(); }));
    juce::PopupMenu::dismissAllActiveMenus();
    testsupport::pumpUntil ([&] { return !plain.getBox().isPopupActive(); });
}

TEST_F (WidgetRig, AccentColoursComeFromTheColourMaps)
{
    qvgui::CompactComboboxLookAndFeel look (*ui);
    // In mode 0 colour index 16 wraps by the size of the map chosen by getColourMap1Idx; mode 1
    // takes entry 0 of the map chosen by getColourMap2Idx whatever the index, and mode 2 is light
    // grey.
    look.setColourIdx (16);
    EXPECT_EQ (look.getAccentColour(),
               qvstate::kColourMaps[ui->getColourMap1Idx()]
                                   [16 % qvstate::kColourMaps[ui->getColourMap1Idx()].size()]);
    look.setColourMode (1);
    EXPECT_EQ (look.getAccentColour(), qvstate::kColourMaps[ui->getColourMap2Idx()][0]);
    look.setColourMode (2);
    EXPECT_EQ (look.getAccentColour(), juce::Colours::lightgrey);
}

TEST_F (WidgetRig, OpacitySliderSetsTheSwatchAlpha)
{
    juce::Component parent;
    qvgui::ColourOpacitySelector selector (*ui, parent, true);
    // Alpha 0x40 is 64 / 255 = 0.251 on the slider, inside the 0.006 tolerance around 0.25; the
    // slider is updated on the message loop, hence the pump.
    selector.setColourValue (juce::Colour::fromRGBA (10, 20, 30, 0x40));
    EXPECT_TRUE (testsupport::pumpUntil (
        [&]
        { return std::abs (selector.getOpacitySlider().getSlider().getValue() - 0.25) < 0.006; }));
    // 0.5 on the slider is 127.5 on the byte scale, read back as alpha 128 with the colour
    // channels unchanged.
    selector.getOpacitySlider().getSlider().setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (selector.getColourValue(), juce::Colour::fromRGBA (10, 20, 30, 128));

    // Built without opacity, the selector keeps alpha 200 even when its slider is moved.
    qvgui::ColourOpacitySelector noOpacity (*ui, parent, false);
    noOpacity.setColourValue (juce::Colour::fromRGBA (1, 2, 3, 200));
    noOpacity.getOpacitySlider().getSlider().setValue (0.1, juce::sendNotificationSync);
    testsupport::pumpMessagesFor (20);
    EXPECT_EQ (noOpacity.getColourValue().getAlpha(), 200);
}

TEST_F (WidgetRig, SwatchPaintsInsideItsMargins)
{
    juce::Component parent;
    qvgui::ColourSelector swatch (*ui, parent);
    swatch.setSelectedColour (juce::Colours::blue);
    swatch.setSize (40, 20);
    // At scale 1 on a 40 x 20 swatch, blue covers x 7 to 32 and reaches y 2, while x 6 and 33 lie
    // outside it; the 10 x 10 snapshot below only has to paint without failing.
    const auto image = testsupport::snapshot (swatch, 1.0f);
    EXPECT_EQ (image.getPixelAt (7, 2), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (32, 7), juce::Colours::blue);
    EXPECT_NE (image.getPixelAt (33, 7), juce::Colours::blue);
    EXPECT_NE (image.getPixelAt (6, 2), juce::Colours::blue);
    swatch.setSize (10, 10);
    testsupport::snapshot (swatch, 1.0f);
}

// The swatch must stop listening to its picker when it goes while the call-out is open.
TEST_F (WidgetRig, ClosingTheSwatchWithItsPickerOpenIsSafe)
{
    juce::Component parent;
    auto selector = std::make_unique<qvgui::ColourOpacitySelector> (*ui, parent, true);
    parent.addAndMakeVisible (*selector);
    selector->setBounds (10, 10, 200, 30);
    selector->setColourValue (juce::Colours::green);
    TestWindow window (parent, 400, 300);

    // The selector sits at 10, 10 in the window, so this click lands at 15, 10 inside it, on the
    // swatch, which opens the picker call-out once messages run.
    window.click ({ 25.0f, 20.0f });
    ASSERT_TRUE (testsupport::pumpUntil (
        [&] { return selector->getColourSelector().getSelectorBox() != nullptr; }));
    // SafePointers become null when their components are deleted, so the box and call-out can
    // still be checked after the selector is gone.
    juce::Component::SafePointer<qvgui::SelectorBox> box (
        selector->getColourSelector().getSelectorBox());
    juce::Component::SafePointer<juce::CallOutBox> callOut (
        selector->getColourSelector().getCallOutBox());
    ASSERT_NE (callOut.getComponent(), nullptr);
    // The picker box is twelve times the font size: 14.287762 x 12 rounds to 171.
    EXPECT_EQ (box->getWidth(), juce::roundToInt (14.287762f * 12.0f));

    // Picking keeps the swatch's alpha.
    box->getPicker().setCurrentColour (juce::Colours::red);
    EXPECT_TRUE (
        testsupport::pumpUntil ([&] { return selector->getColourValue().getRed() == 255; }));
    EXPECT_EQ (selector->getColourValue().getAlpha(), 255);

    // Without the swatch unregistering, this message reaches freed memory (the sanitized build
    // reports it).
    selector.reset();
    // The box may have been deleted with the selector; the change message is sent only if it still
    // exists.
    if (box != nullptr)
        box->getPicker().sendSynchronousChangeMessage();
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return callOut == nullptr; }));
}

TEST_F (WidgetRig, ColourMapPreviewShowsTheChosenMapAndNothingWithoutAChoice)
{
    qvgui::ColourMapSelector selector (*ui);
    selector.setSize (300, 40);
    EXPECT_EQ (selector.getBox().getBox().getSelectedId(), 0);
    auto image = testsupport::snapshot (selector, 1.0f); // no selection: the bar alone
    // With ID 0 the preview paints only the bar, whose red channel is within 2 of the text
    // colour's and whose alpha is 0xDF.
    const auto bar = ui->getColourByIdx (qvgui::textColour);
    EXPECT_NEAR (image.getPixelAt (170, 20).getRed(), bar.getRed(), 2);
    EXPECT_EQ (image.getPixelAt (170, 20).getAlpha(), 0xDF);

    // ID 2 selects colour map 1, the ID minus one, with entry 0 at x 170 and entry 16 at x 296.
    selector.getBox().getBox().setSelectedId (2, juce::sendNotificationSync);
    image = testsupport::snapshot (selector, 1.0f);
    EXPECT_EQ (image.getPixelAt (170, 20), qvstate::kColourMaps[1][0]);
    EXPECT_EQ (image.getPixelAt (296, 20), qvstate::kColourMaps[1][16]);
}
} // namespace
