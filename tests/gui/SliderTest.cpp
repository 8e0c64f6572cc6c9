// The knob and the compact linear slider driven through their window's peer: drags, the wheel,
// double-clicks and typed values end at the expected parameter value inside gestures.
#include "gui/CompactLinearSlider.h"
#include "gui/TwoValueRotarySlider.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::GestureCounter;
using testsupport::StateHolder;
using testsupport::TestWindow;
using Tree = juce::AudioProcessorValueTreeState;

// The state's own parameters plus three floats. "x" is 0..100 with step 0.01 and default 50.
// "freq" is 0..20000 with step 1 and default 1000. "span" is 10..30 with step 0.01 and default 15.
Tree::ParameterLayout sliderLayout()
{
    auto layout = createStateParameterLayout();
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{ "x", 1 }, "x", juce::NormalisableRange<float> (0.0f, 100.0f, 0.01f),
        50.0f));
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{ "freq", 1 }, "freq",
        juce::NormalisableRange<float> (0.0f, 20000.0f, 1.0f), 1000.0f));
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{ "span", 1 }, "span",
        juce::NormalisableRange<float> (10.0f, 30.0f, 0.01f), 15.0f));
    return layout;
}

struct SliderRig : public ::testing::Test
{
    void SetUp() override
    {
        OSTRIVO_REQUIRE_DISPLAY();
        ui = std::make_unique<qvgui::UIBase> (*state.tree);
        ui->setFontSize (14.287762f);
    }

    // Built before ui, which takes its tree, and destroyed after it.
    StateHolder state{ sliderLayout() };
    std::unique_ptr<qvgui::UIBase> ui;
};

// --- Compact linear slider: a 200 x 40 horizontal one has its label in x 0..60 and its track in
// x 76..185 (the slider's 16 and 15 pixel margins), so x = 76 + 109 p is the position p.
struct CompactSlider : public SliderRig
{
    void SetUp() override
    {
        SliderRig::SetUp();
        // A skipped rig has no display, so no widget or window is built.
        if (IsSkipped())
            return;
        slider = std::make_unique<qvgui::CompactLinearSlider> (
            "Knee", *ui, 0, qvgui::multilingual::Labels::kneeWidth);
        attachment =
            std::make_unique<Tree::SliderAttachment> (*state.tree, id, slider->getSlider());
        window = std::make_unique<TestWindow> (*slider, 200, 40);
        counter = std::make_unique<GestureCounter> (state.parameter (id));
    }

    // Objects are destroyed in the reverse of creation order. The counter watching the parameter
    // goes first and the slider goes last, since the window and the attachment both refer to it.
    void TearDown() override
    {
        counter.reset();
        window.reset();
        attachment.reset();
        slider.reset();
    }

    static juce::Point<float> at (float proportion)
    {
        // p = 0.5 gives x 130.5 and p = 0.8 gives x 163.2. p = 1.3 gives x 217.7, past the
        // 200-pixel window. y 20 is the vertical middle.
        return { 76.0f + 109.0f * proportion, 20.0f };
    }

    juce::TextEditor* openEditor()
    {
        // Double-click-to-edit must be on, or a double-click resets the value (see
        // DoubleClickReturnsToTheDefault). x 30 lies inside the label's 0..60.
        ui->setSliderDoubleClickFunc (true);
        window->doubleClick ({ 30.0f, 20.0f });
        return slider->getValueLabel().getCurrentTextEditor();
    }

    /** Types into the open editor and presses a key; waits until the editor has closed. */
    void typeAndPress (juce::TextEditor& editor, const juce::String& text, int key)
    {
        // The counter is cleared first, so only the gestures caused by the key are counted.
        // selectAll makes the typed text replace the shown value.
        counter->reset();
        editor.selectAll();
        editor.insertTextAtCaret (text);
        editor.keyPressed (juce::KeyPress (key));
        EXPECT_TRUE (testsupport::pumpUntil (
            [this] { return slider->getValueLabel().getCurrentTextEditor() == nullptr; }));
    }

    juce::String id{ "x" };
    std::unique_ptr<qvgui::CompactLinearSlider> slider;
    std::unique_ptr<Tree::SliderAttachment> attachment;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<GestureCounter> counter;
};

TEST_F (CompactSlider, DragMovesTheParameterInOneGesture)
{
    window->drag (at (0.5f), at (0.8f));
    // 0.8 of the 0..100 range is 80, within half a unit.
    EXPECT_NEAR (state.raw ("x"), 80.0f, 0.5f);
    EXPECT_TRUE (counter->oneGesture());

    counter->reset();
    // The pointer ends outside the window at 1.3 of the track.
    window->drag (at (0.8f), at (1.3f)); // past the end: clamped
    EXPECT_FLOAT_EQ (state.raw ("x"), 100.0f);
    EXPECT_TRUE (counter->oneGesture());
}

TEST_F (CompactSlider, WheelStepsFollowTheSensitivitiesAndTheReversal)
{
    // A wheel step of d moves 0.15 d of the range (the framework's step) times the sensitivities.
    struct Case
    {
        bool shift, reverse;
        float expected;
    };
    // With d = 0.5 the base step is 0.15 × 0.5 = 7.5 % of the range, so 50 → 57.5. Shift
    // multiplies by 0.08, giving +0.6 → 50.6, and the reversal makes that 49.4. The reversal only
    // matters with Shift: without Shift it is again 57.5.
    const Case cases[]{ { false, false, 57.5f },
                        { true, false, 50.6f },
                        { true, true, 49.4f },
                        { false, true, 57.5f } };
    ui->setWheelSensitivity (1.0f);
    ui->setWheelFineSensitivity (0.08f);
    for (const auto& c : cases)
    {
        // Each case starts from 50 and waits until the slider shows it. Otherwise the wheel step
        // would start from the previous case's value.
        state.setRaw ("x", 50.0f);
        testsupport::pumpUntil (
            [&] { return std::abs (slider->getSlider().getValue() - 50.0) < 1e-6; });
        counter->reset();
        ui->setWheelShiftReverse (c.reverse);
        window->setModifiers (c.shift ? juce::ModifierKeys::shiftModifier : 0);
        window->wheel (at (0.5f), 0.5f);
        // Modifiers are cleared so the next case's reset and any later events are not seen as
        // shifted.
        window->setModifiers ({});
        // The tolerance is just over the 0.01 step of "x".
        EXPECT_NEAR (state.raw ("x"), c.expected, 0.011f) << c.shift << c.reverse;
        EXPECT_TRUE (counter->oneGesture()) << c.shift << c.reverse;
    }
}

TEST_F (CompactSlider, DoubleClickReturnsToTheDefault)
{
    state.setRaw ("x", 20.0f);
    testsupport::pumpUntil ([&]
                            { return std::abs (slider->getSlider().getValue() - 20.0) < 1e-6; });
    counter->reset();
    // With double-click-to-edit off, a double-click on the track returns to the default 50. This
    // happens inside a gesture and opens no editor.
    ui->setSliderDoubleClickFunc (false);
    window->doubleClick (at (0.9f));
    EXPECT_FLOAT_EQ (state.raw ("x"), 50.0f);
    EXPECT_EQ (counter->changesOutsideGesture, 0);
    EXPECT_EQ (slider->getValueLabel().getCurrentTextEditor(), nullptr);
}

// A double-click on the label opens the editor; its first press must not reach the slider, which
// would jump to a pointer left of its track, i.e. to the minimum.
TEST_F (CompactSlider, PressOnTheLabelLeavesTheValue)
{
    // The double-click lands on the label at x 30. Its presses must leave the value at 50 and
    // begin no gesture.
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_FLOAT_EQ (state.raw ("x"), 50.0f);
    EXPECT_EQ (counter->changes, 0);
    EXPECT_EQ (counter->begins, 0);

    counter->reset();
    // A plain click on the label while the editor is open must not move the value either.
    window->click ({ 30.0f, 20.0f });
    EXPECT_EQ (counter->changes, 0);
}

// A drag whose press was filtered out (Ctrl, the second press of a double-click) must not reach
// the slider either: it would move it from the reference of the slider's last press, outside any
// gesture.
TEST_F (CompactSlider, DragAfterAFilteredPressDoesNothing)
{
    // 0.5 of the track is 50, the current value, so this click changes nothing. It only gives the
    // slider a last press position.
    window->click (at (0.5f));
    counter->reset();
    window->setModifiers (juce::ModifierKeys::ctrlModifier);
    window->drag (at (0.5f), at (0.9f));
    window->setModifiers ({});
    EXPECT_FLOAT_EQ (state.raw ("x"), 50.0f);
    EXPECT_EQ (counter->changes, 0);
    EXPECT_EQ (counter->begins, 0);

    // The second press of a double-click, dragged.
    ui->setSliderDoubleClickFunc (true);
    window->press (at (0.5f));
    window->release();
    // The second quick press makes a double-click. Dragging it to 0.9 would give 90 if it reached
    // the slider.
    window->press (at (0.5f));
    window->dragTo (at (0.9f));
    window->release();
    EXPECT_FLOAT_EQ (state.raw ("x"), 50.0f);
    EXPECT_EQ (counter->changesOutsideGesture, 0);
}

TEST_F (CompactSlider, TypedValuesAreAppliedClampedInOneGesture)
{
    struct Case
    {
        juce::String typed;
        float expected;
    };
    // "0.02k" is 0.02 × 1000 = 20. "-7" clamps to the minimum 0. "1.5k" is 1500, which clamps to
    // 100.
    const Case cases[]{
        { "12.5", 12.5f }, { "50 %", 50.0f }, { "0.02k", 20.0f }, { "-7", 0.0f }, { "1.5k", 100.0f }
    };
    for (const auto& c : cases)
    {
        // Each case starts at 33, a value none of the expected results equal, and waits until the
        // slider shows it.
        state.setRaw ("x", 33.0f);
        testsupport::pumpUntil (
            [&] { return std::abs (slider->getSlider().getValue() - 33.0) < 1e-6; });
        auto* editor = openEditor();
        ASSERT_NE (editor, nullptr) << c.typed;
        typeAndPress (*editor, c.typed, juce::KeyPress::returnKey);
        // The gesture ends asynchronously after the editor closes, so the test waits for it before
        // checking the value.
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return counter->ends > 0; })) << c.typed;
        EXPECT_NEAR (state.raw ("x"), c.expected, 1e-4f) << c.typed;
        EXPECT_TRUE (counter->oneGesture()) << c.typed;
    }
}

// The editor opens on the rounded text ("12.3K" for 12345): Escape, or Return on that text, must
// not apply it.
TEST_F (CompactSlider, EscapeAndAnUnchangedReturnApplyNothing)
{
    // Assigning a new attachment destroys the one bound to "x". The slider then follows "freq",
    // and the counter is replaced to match.
    attachment =
        std::make_unique<Tree::SliderAttachment> (*state.tree, "freq", slider->getSlider());
    counter = std::make_unique<GestureCounter> (state.parameter ("freq"));
    state.setRaw ("freq", 12345.0f);
    testsupport::pumpUntil ([&] { return slider->getSlider().getValue() > 12344.0; });
    EXPECT_EQ (qvgui::CompactLinearSlider::getDisplayValue (slider->getSlider(), 0), "12.3K");
    counter->reset();

    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    // Escape must discard the typed "7".
    typeAndPress (*editor, "7", juce::KeyPress::escapeKey);
    editor = openEditor();
    ASSERT_NE (editor, nullptr);
    // Returning the editor's own text ("12.3K") must not set the parameter to 12300.
    typeAndPress (*editor, editor->getText(), juce::KeyPress::returnKey);
    // Pumping gives any late asynchronous change a chance to arrive before the value is checked.
    testsupport::pumpMessagesFor (100);
    EXPECT_FLOAT_EQ (state.raw ("freq"), 12345.0f);
    EXPECT_EQ (counter->changes, 0);
}

// Examples: 12345 shows as "12.3K"; 20000 and 10000 show without a decimal; 0.00005 shows as "0".
// Unit 3 drops the decimals of 12.7 ("12%"), while unit 4 keeps one ("12.7%").
TEST (CompactSliderText, DisplayValues)
{
    StateHolder state;
    qvgui::UIBase ui (*state.tree);
    qvgui::SnappingSlider s (ui, "s");
    // A step of 0.01 makes the slider round every value to two decimals before it is formatted.
    s.setRange (-100000.0, 100000.0, 0.01);
    struct Case
    {
        double value;
        int unit;
        const char* text;
    };
    const Case cases[]{ { 12345.0, 0, "12.3K" },  { 20000.0, 0, "20K" }, { 10000.0, 0, "10K" },
                        { -12.5, 2, "-12.5 dB" }, { 250.0, 0, "250" },   { 0.00005, 0, "0" },
                        { 12.7, 3, "12%" },       { 12.7, 4, "12.7%" },  { 440.0, 1, "440 Hz" } };
    for (const auto& c : cases)
    {
        s.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (qvgui::CompactLinearSlider::getDisplayValue (s, c.unit), juce::String (c.text))
            << c.value;
    }
}

// --- The knob: a 60 x 80 big knob with the slider in the top 60 x 60.
struct Knob : public SliderRig
{
    void SetUp() override
    {
        SliderRig::SetUp();
        if (IsSkipped())
            return;
        knob = std::make_unique<qvgui::TwoValueRotarySlider> (0, "FREQ", *ui,
                                                              qvgui::multilingual::Labels::freq);
        // The window is 60 x 80: the slider in the top 60 x 60 and the rest below it.
        attachment = std::make_unique<Tree::SliderAttachment> (*state.tree, "x", knob->getSlider());
        window = std::make_unique<TestWindow> (*knob, 60, 80);
        counter = std::make_unique<GestureCounter> (state.parameter ("x"));
    }

    void TearDown() override
    {
        counter.reset();
        window.reset();
        attachment.reset();
        knob.reset();
    }

    juce::TextEditor* openEditor()
    {
        // (30, 30) is the centre of the knob. Unlike the compact slider, the knob needs no
        // double-click setting to open its editor.
        window->doubleClick ({ 30.0f, 30.0f });
        return knob->getValueLabel().getCurrentTextEditor();
    }

    /** Opens the editor, types, presses a key and waits until the editor has closed. */
    void type (const juce::String& text, int key = juce::KeyPress::returnKey)
    {
        auto* editor = openEditor();
        // Inside this void helper, a failed ASSERT_NE only returns from the helper. The calling
        // test goes on running.
        ASSERT_NE (editor, nullptr);
        // The counter is cleared after the editor opens, so only the applied value's gesture is
        // counted.
        counter->reset();
        editor->selectAll();
        editor->insertTextAtCaret (text);
        editor->keyPressed (juce::KeyPress (key));
        EXPECT_TRUE (testsupport::pumpUntil (
            [this] { return knob->getValueLabel().getCurrentTextEditor() == nullptr; }));
    }

    std::unique_ptr<qvgui::TwoValueRotarySlider> knob;
    std::unique_ptr<Tree::SliderAttachment> attachment;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<GestureCounter> counter;
};

// Horizontal plus vertical drag style: right and up add, over the full-drag distance.
TEST_F (Knob, DragDistanceFollowsTheDragSensitivity)
{
    struct Case
    {
        float sensitivity, expected;
    };
    // 500 px at sensitivity 1 -> 100 px is 20 % of the range; 0.5 -> 1000 px; 0 -> the floor.
    const Case cases[]{ { 1.0f, 70.0f }, { 0.5f, 60.0f }, { 0.0f, 50.2f } };
    for (const auto& c : cases)
    {
        state.setRaw ("x", 50.0f);
        testsupport::pumpUntil ([&]
                                { return std::abs (knob->getSlider().getValue() - 50.0) < 1e-6; });
        counter->reset();
        ui->setDragSensitivity (c.sensitivity);
        // The look change is sent after changing the sensitivity and before the drag distance is
        // set.
        knob->sendLookAndFeelChange();
        knob->setMouseDragSensitivity (500);
        window->drag ({ 20.0f, 30.0f }, { 70.0f, -20.0f }, 10);
        EXPECT_NEAR (state.raw ("x"), c.expected, 0.05f) << c.sensitivity;
        EXPECT_TRUE (counter->oneGesture()) << c.sensitivity;
    }
    EXPECT_EQ (qvgui::scaledDragDistance (500, 0.0f), 50000);
    // Zero sensitivity multiplies the distance by 100. NaN leaves it as it is. A distance of 1
    // stays 1 even at sensitivity 1000.
    EXPECT_EQ (qvgui::scaledDragDistance (500, std::numeric_limits<float>::quiet_NaN()), 500);
    EXPECT_EQ (qvgui::scaledDragDistance (1, 1000.0f), 1);
}

TEST_F (Knob, WheelDoesNotTurnTheKnob)
{
    // At the knob's centre, a wheel step that moves the compact slider must leave the knob's
    // parameter untouched.
    window->wheel ({ 30.0f, 30.0f }, 0.5f);
    EXPECT_FLOAT_EQ (state.raw ("x"), 50.0f);
    EXPECT_EQ (counter->changes, 0);
}

TEST_F (Knob, DoubleClickOpensTheEditorAndNeverResets)
{
    state.setRaw ("x", 20.0f);
    testsupport::pumpUntil ([&] { return std::abs (knob->getSlider().getValue() - 20.0) < 1e-6; });
    counter->reset();
    EXPECT_NE (openEditor(), nullptr);
    EXPECT_FLOAT_EQ (state.raw ("x"), 20.0f);
    EXPECT_EQ (counter->changes, 0);
}

TEST_F (Knob, TypedValues)
{
    struct Case
    {
        juce::String typed;
        bool percent;
        float expected;
    };
    // "50 %" types as "50" (the editor takes digits, ".", "-" and "k" only).
    const Case cases[]{ { "1.5k", false, 100.0f },
                        { "0.0125k", false, 12.5f },
                        { "50 %", true, 50.0f },
                        { "250", true, 100.0f },
                        { "-3", false, 0.0f } };
    for (const auto& c : cases)
    {
        state.setRaw ("x", 33.0f);
        testsupport::pumpUntil ([&]
                                { return std::abs (knob->getSlider().getValue() - 33.0) < 1e-6; });
        knob->setPercentEntry (c.percent);
        type (c.typed);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return counter->ends > 0; })) << c.typed;
        EXPECT_NEAR (state.raw ("x"), c.expected, 1e-4f) << c.typed;
        EXPECT_TRUE (counter->oneGesture()) << c.typed;
    }
}

TEST_F (Knob, PercentEntryMapsOntoTheRange)
{
    // A percentage maps onto the 10..30 range: 50 % gives 10 + 0.5 × 20 = 20.
    attachment = std::make_unique<Tree::SliderAttachment> (*state.tree, "span", knob->getSlider());
    counter = std::make_unique<GestureCounter> (state.parameter ("span"));
    knob->setPercentEntry (true);
    type ("50");
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return counter->ends > 0; }));
    EXPECT_NEAR (state.raw ("span"), 20.0f, 1e-4f);
    EXPECT_TRUE (counter->oneGesture());
}

TEST_F (Knob, EscapeAndAnUnchangedReturnApplyNothing)
{
    attachment = std::make_unique<Tree::SliderAttachment> (*state.tree, "freq", knob->getSlider());
    counter = std::make_unique<GestureCounter> (state.parameter ("freq"));
    // Unit 1 adds " Hz", so the editor opens on "12.3K Hz" rather than the exact 12345.
    knob->setUnitIdx (1);
    state.setRaw ("freq", 12345.0f);
    testsupport::pumpUntil ([&] { return knob->getSlider().getValue() > 12344.0; });
    type ("99", juce::KeyPress::escapeKey);
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "12.3K Hz");
    counter->reset();
    // Return on the unchanged rounded text must not apply 12300.
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (testsupport::pumpUntil (
        [this] { return knob->getValueLabel().getCurrentTextEditor() == nullptr; }));
    testsupport::pumpMessagesFor (100);
    EXPECT_FLOAT_EQ (state.raw ("freq"), 12345.0f);
    EXPECT_EQ (counter->changes, 0);
}

// Ctrl presses and the second press of a double-click are not the slider's; neither are the
// drags and releases that follow them.
TEST_F (Knob, DragAfterAFilteredPressDoesNothing)
{
    // With a 100-pixel full drag, +10 pixels is 10 % of the range, taking 50 to 60.
    knob->setMouseDragSensitivity (100);
    window->drag ({ 20.0f, 30.0f }, { 30.0f, 30.0f }); // +10 px of 100
    EXPECT_NEAR (state.raw ("x"), 60.0f, 0.05f);
    counter->reset();
    window->setModifiers (juce::ModifierKeys::ctrlModifier);
    // Had the Ctrl drag reached the knob, its 100 pixels right and up would have moved the value
    // by the whole range, clamping it at 100.
    window->drag ({ 20.0f, 30.0f }, { 70.0f, -20.0f });
    window->setModifiers ({});
    EXPECT_NEAR (state.raw ("x"), 60.0f, 0.05f);
    EXPECT_EQ (counter->changes, 0);
}

TEST (KnobText, DisplayValues)
{
    StateHolder state;
    qvgui::UIBase ui (*state.tree);
    qvgui::SnappingSlider s (ui, "s");
    // A step of 0 turns off snapping, so each value reaches formatValue exactly.
    s.setRange (-100000.0, 100000.0, 0.0);
    struct Case
    {
        double value;
        int unit;
        const char* text;
    };
    // Frequencies drop their decimals rather than round them: 62.9 gives "62 Hz" and 19999 gives
    // "19.9K Hz". -3.45 gives "-3.4 dB". 19.9999999 shows as "20", and 63.9 with unit 3 as "63%".
    const Case cases[]{ { 62.9, 1, "62 Hz" },       { 9999.9, 1, "9999 Hz" },
                        { 10000.0, 1, "10K Hz" },   { 12345.0, 1, "12.3K Hz" },
                        { 19999.0, 1, "19.9K Hz" }, { -3.45, 2, "-3.4 dB" },
                        { 0.00005, 2, "0 dB" },     { 1.239, 0, "1.23" },
                        { 19.9999999, 0, "20" },    { 63.9, 3, "63%" } };
    for (const auto& c : cases)
    {
        s.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (qvgui::TwoValueRotarySlider::formatValue (s, c.unit), juce::String (c.text))
            << c.value;
    }
    s.setRange (0.0, 1.0, 0.0);
    s.setValue (0.505, juce::dontSendNotification);
    // Unit 4 on a 0..1 range shows the value as a percentage: 0.505 gives "51%".
    EXPECT_EQ (qvgui::TwoValueRotarySlider::formatValue (s, 4), "51%");
}
} // namespace
