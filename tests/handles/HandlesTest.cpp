// The band handles on the curve: dragging the main, target and side handles, the wheel, the
// double-click bypass, the lasso, linked edits of lasso-selected bands, and a preset load while
// bands are lasso-selected (with the linked edit that follows it before the next frame).
#include "HandleRig.h"

namespace
{
using namespace handletest;

// The band is dynamic with its target 2 dB under its gain, so one drag of the main handle must
// move three parameters: frequency, gain and target gain.
TEST_F (HandleRig, PeakMainHandleMovesFrequencyGainAndTargetGainInOneGestureEach)
{
    useBand (1, 1000.0f, 0.0f, -2.0f, true);
    open (1);
    const auto start = mainHandle (1);
    ASSERT_GT (start.x, 0.0f);
    ASSERT_GT (start.y, 0.0f);

    // The counters are attached before the press so that they see every gesture begin and end the
    // drag sends, and every change made outside one.
    GestureCounter freq (param (id ("freq", 1))), gain (param (id ("gain", 1))),
        target (param (id ("target_gain", 1)));
    // The main handle's area is (0, fs, w', h - 2 fs): 24 dB over its height, so +3 dB is an
    // eighth of it; twice the frequency is ln 2 / ln 2000 of the usable width.
    const float areaHeight = float (kHeight) - 2.0f * kFontSize;
    // With kWidth 1000 this is about 988 pixels, the width the logarithmic frequency axis is
    // measured against here and in the side-handle and modifier tests.
    const float usable = float (kWidth) * (1.0f - 0.01238405704498291f);
    // About 90 pixels right (988 × ln 2 / ln 2000) and 71.5 pixels up (572 / 8), which should take
    // 1000 Hz to 2000 Hz and 0 dB to +3 dB.
    const juce::Point<float> delta (usable * std::log (2.0f) / std::log (2000.0f),
                                    -areaHeight / 8.0f);
    window->press (start);
    // The move is split into six steps, so the handle sees a run of drag events rather than a
    // single jump.
    window->dragTo (start + delta, 6);
    window->release();

    EXPECT_NEAR (raw (id ("gain", 1)), 3.0f, 0.05f);
    // The target gain starts at -2 dB and ends near +1 dB: the +3 dB the drag adds to the gain is
    // added to it too.
    EXPECT_NEAR (raw (id ("target_gain", 1)), 1.0f, 0.05f) << "keeps its distance to the gain";
    // The 20 Hz tolerance is 1% of the 2000 Hz expected.
    EXPECT_NEAR (raw (id ("freq", 1)), 2000.0f, 20.0f);
    EXPECT_TRUE (freq.oneGesture());
    EXPECT_TRUE (gain.oneGesture());
    EXPECT_TRUE (target.oneGesture());

    // The handle is placed from the curves on frames, so its new position can only be read once
    // settle has run them.
    settle();
    const auto end = mainHandle (1);
    EXPECT_NEAR (end.x, start.x + delta.x, 2.0f);
    EXPECT_LT (end.y, start.y - 10.0f) << "the handle follows the curve's peak upwards";
}

TEST_F (HandleRig, TargetGainStartsFromItsParameterNotFromTheTargetHandle)
{
    // Gain and target gain both start at 0 dB here, so any offset the drag keeps must come from
    // the parameter the host sets below.
    useBand (1, 1000.0f, 0.0f, 0.0f, true);
    open (1);
    // Moved by the host, not by the target handle.
    setRaw (id ("target_gain", 1), -6.0f);
    settle();
    const auto start = mainHandle (1);
    const float areaHeight = float (kHeight) - 2.0f * kFontSize;
    window->press (start);
    // A pure 3 dB rise: 572 / 8 = 71.5 pixels up with no horizontal move.
    window->dragTo (start.translated (0.0f, -areaHeight / 8.0f), 4);
    window->release();
    EXPECT_NEAR (raw (id ("gain", 1)), 3.0f, 0.05f);
    // -6 dB plus the 3 dB the gain gained: the offset is measured from the parameter's current
    // value, -6 dB, and not from where the target handle stood before the host moved it.
    EXPECT_NEAR (raw (id ("target_gain", 1)), -3.0f, 0.05f);
}

TEST_F (HandleRig, LowPassMainHandleMovesTheFrequencyOnly)
{
    // Band 2 as type 3, a low pass, with no dynamics.
    useBand (2, 1000.0f, 0.0f, 0.0f, false, 3);
    open (2);
    const auto start = mainHandle (2);
    // The handle must sit within 21 pixels (1.5 font sizes) of y = 300, whatever its gain.
    ASSERT_NEAR (start.y, float (kHeight) / 2.0f, 1.5f * kFontSize) << "a strip at mid height";
    const float q = raw (id ("Q", 2));
    window->press (start);
    // 80 pixels left lowers the frequency; the 150 pixels up would change the gain of a peak, and
    // the checks below show it changes nothing here.
    window->dragTo (start.translated (-80.0f, -150.0f), 4);
    window->release();
    EXPECT_LT (raw (id ("freq", 2)), 900.0f);
    EXPECT_EQ (raw (id ("gain", 2)), 0.0f);
    EXPECT_EQ (raw (id ("target_gain", 2)), 0.0f);
    // Exact comparisons: gain, target gain and Q must not move at all, not merely stay close.
    EXPECT_EQ (raw (id ("Q", 2)), q);
}

TEST_F (HandleRig, DoubleClickFlipsBypassEachTime)
{
    useBand (1, 1000.0f, 6.0f, 0.0f);
    open (1);
    GestureCounter bypass (param (id ("bypass", 1)));
    // The first double-click turns bypass on within a single gesture; the second, on the same
    // handle, turns it off again.
    window->doubleClick (mainHandle (1));
    EXPECT_EQ (raw (id ("bypass", 1)), 1.0f);
    EXPECT_TRUE (bypass.oneGesture());
    window->doubleClick (mainHandle (1));
    EXPECT_EQ (raw (id ("bypass", 1)), 0.0f);
}

TEST_F (HandleRig, ClickingAnotherBandsHandleSelectsIt)
{
    useBand (1, 200.0f, 6.0f, 0.0f);
    useBand (4, 5000.0f, -6.0f, 0.0f);
    open (1);
    // Band 1 is selected when the panel opens; one click on band 4's handle must write the
    // selection parameter at once, before any frame.
    window->click (mainHandle (4));
    EXPECT_EQ (raw ("selected_band_idx"), 4.0f);
    // The handles' toggle states are read only after settle has run frames.
    settle();
    EXPECT_TRUE (band (4).mainDragger.getButton().getToggleState());
    EXPECT_FALSE (band (1).mainDragger.getButton().getToggleState());
}

TEST_F (HandleRig, WheelChangesQWithFineAndReversedModes)
{
    useBand (1, 1000.0f, 6.0f, 0.0f);
    open (1);
    struct Case
    {
        bool shift, reverse;
        int direction; // of a positive wheel step on Q
    };
    // The plain case must come first: it records the coarse step the shift cases are compared
    // with.
    const Case cases[] = { { false, false, 1 }, { true, false, 1 }, { true, true, -1 } };
    float coarse = 0.0f;
    for (const auto& c : cases)
    {
        // Q is reset to 1 for each case, so every change below is measured from the same value.
        setRaw (id ("Q", 1), 1.0f);
        ui->setWheelShiftReverse (c.reverse);
        window->setModifiers (c.shift ? juce::ModifierKeys::shiftModifier : 0);
        // A positive wheel step of 0.1 over the main handle; the direction of Q's change and, with
        // shift, its size are checked.
        window->wheel (mainHandle (1), 0.1f);
        const float change = raw (id ("Q", 1)) - 1.0f;
        EXPECT_EQ (change > 0.0f ? 1 : -1, c.direction) << c.shift << c.reverse;
        if (!c.shift)
        {
            coarse = change;
            continue;
        }
        // With shift the step shrinks whether or not reverse is on: the reverse only flips its
        // sign.
        EXPECT_LT (std::abs (change), std::abs (coarse)) << "fine steps are smaller";
    }
}

TEST_F (HandleRig, WheelOverTheSideHandleEditsTheSideQOfItsOwnBand)
{
    useBand (1, 200.0f, 6.0f, 0.0f);
    useBand (3, 1000.0f, 6.0f, -3.0f, true);
    // Band 3 is selected and dynamic, so its side handle is shown; band 1 is a plain peak
    // elsewhere on the curve.
    open (3);
    auto& side = band (3).sideDragger;
    ASSERT_TRUE (side.isVisible());
    // Band 2's handle was hovered last: the wheel sliders were on band 2 until now.
    window->move (mainHandle (1));
    ASSERT_TRUE (pumpUntil ([this] { return band (1).buttonPopUp.isShowing(); }));
    window->move ({ 30.0f, 30.0f });
    const auto at = side.getButtonTranslation().translated (3.0f, 0.0f);
    const float q0 = raw (id ("Q", 0)), tq0 = raw (id ("target_Q", 0)), q1 = raw (id ("Q", 1)),
                tq1 = raw (id ("target_Q", 1)), sideQ1 = raw (id ("side_Q", 1)),
                sideQ = raw (id ("side_Q", 3));
    // The wheel lands on the side handle, 3 pixels right of its translation point.
    window->wheel (at, 0.2f);
    // Only band 3's side Q may change; every Q of bands 0 and 1, including band 1's side Q, must
    // stay exactly as it was.
    EXPECT_NE (raw (id ("side_Q", 3)), sideQ);
    EXPECT_EQ (raw (id ("Q", 0)), q0);
    EXPECT_EQ (raw (id ("target_Q", 0)), tq0);
    EXPECT_EQ (raw (id ("Q", 1)), q1);
    EXPECT_EQ (raw (id ("target_Q", 1)), tq1);
    EXPECT_EQ (raw (id ("side_Q", 1)), sideQ1);
    // Wheeling over the side handle also turns its button on.
    EXPECT_TRUE (side.getButton().getToggleState());
}

TEST_F (HandleRig, SideHandleMovesTheDetectionFilter)
{
    useBand (3, 1000.0f, 6.0f, -3.0f, true);
    open (3);
    auto& side = band (3).sideDragger;
    const auto at = side.getButtonTranslation().translated (3.0f, 0.0f);
    // The side-chain frequency before the drag is whatever the band holds by default; every
    // expectation below is derived from it.
    const float before = raw (id ("side_freq", 3));
    // It stands at the side-chain frequency on the handles' logarithmic axis.
    const float usable = float (kWidth) * (1.0f - 0.01238405704498291f);
    // The handle's x, without the 3 pixel offset, is usable × ln(f / 10) / ln 2000: at 1000 Hz
    // that would be about 988 × 4.61 / 7.60 ≈ 598 pixels.
    EXPECT_NEAR (at.x - 3.0f, usable * std::log (before / 10.0f) / std::log (2000.0f), 1.0f);
    GestureCounter sideFreq (param (id ("side_freq", 3)));
    window->press (at);
    window->dragTo (at.translated (100.0f, -50.0f), 4);
    window->release();
    // 100 pixels right multiplies the frequency by exp(100 / 988 × ln 2000) ≈ 2.16, within 3% of
    // the start; the 50 pixels up are not checked.
    EXPECT_NEAR (raw (id ("side_freq", 3)),
                 before * std::exp (100.0f / usable * std::log (2000.0f)), before * 0.03f);
    EXPECT_TRUE (sideFreq.oneGesture());
}

TEST_F (HandleRig, LassoSelectsTheVisibleHandlesInsideTheRectangle)
{
    useBand (0, 100.0f, 6.0f, 0.0f);
    useBand (1, 400.0f, -6.0f, 0.0f);
    useBand (2, 8000.0f, 3.0f, 0.0f);
    open (0);
    const auto a = mainHandle (0), b = mainHandle (1), c = mainHandle (2);
    // The lasso's right edge lies halfway between the 400 Hz and 8000 Hz handles, so it holds
    // bands 0 and 1 and leaves band 2 out.
    const float right = (b.x + c.x) / 2.0f;
    // Top-left corner to the bottom edge, 2 pixels in from each edge of the area.
    window->drag ({ 2.0f, 2.0f }, { right, float (kHeight) - 2.0f });
    ASSERT_TRUE (pumpUntil ([this] { return buttons().hasLassoSelection.load(); }));
    EXPECT_TRUE (ui->getIsBandSelected (0));
    EXPECT_TRUE (ui->getIsBandSelected (1));
    EXPECT_FALSE (ui->getIsBandSelected (2)) << c.x << " outside " << right;
    // Bands 3 and up were never put in use; any that are hidden must stay unselected although the
    // lasso covers their part of the area.
    for (size_t hidden = 3; hidden < qvp::kBandNum; ++hidden)
    {
        if (!band (hidden).isVisible())
        {
            EXPECT_FALSE (ui->getIsBandSelected (hidden)) << "hidden handles are never selected";
        }
    }
    EXPECT_TRUE (band (0).mainDragger.getIsLassoSelected());
    juce::ignoreUnused (a);

    // A lasso around nothing empties the selection.
    window->drag ({ 2.0f, 2.0f }, { 5.0f, 5.0f });
    ASSERT_TRUE (pumpUntil ([this] { return !buttons().hasLassoSelection.load(); }));
    EXPECT_FALSE (ui->getIsBandSelected (0));
}

struct LinkCase
{
    // The parameter stem each case edits; it is tried on bands 1, 5 and 6.
    const char* stem;
    // Band 1 goes from selectedFrom to selectedTo; bands 5 and 6 start at otherFrom, and band 5,
    // lasso-selected with band 1, should reach expected.
    float selectedFrom, selectedTo, otherFrom, expected;
    // Written into the panel's proportional flag: true scales the others by band 1's ratio, false
    // adds band 1's difference.
    bool proportional;
};

TEST_F (HandleRig, LinkedEditsFollowTheSelectedBandAgainstTheSnapshot)
{
    const LinkCase cases[] = {
        { "freq", 1000.0f, 2000.0f, 300.0f, 600.0f, true },
        { "gain", 3.0f, 6.0f, -2.0f, -4.0f, true },
        { "gain", 3.0f, 6.0f, -2.0f, 1.0f, false },
        { "gain", 3.0f, 12.0f, 8.0f, 12.0f, false },        // clamped to +12 dB
        { "target_gain", 3.0f, 9.0f, -5.0f, -12.0f, true }, // -15 clamped to -12 dB
        { "Q", 1.0f, 10.0f, 5.0f, 15.0f, true },            // snapped to the Q range
        { "target_Q", 1.0f, 10.0f, 5.0f, 25.0f, true },     // snapped to the target Q range
        { "gain", 0.05f, 6.0f, -2.0f, -2.0f, true },        // nothing proportional around 0 dB
    };
    useBand (1, 1000.0f, 0.0f, 0.0f);
    useBand (5, 1000.0f, 0.0f, 0.0f);
    useBand (6, 1000.0f, 0.0f, 0.0f);
    open (1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stem) + " " + juce::String (c.selectedTo));
        // Each case starts from an empty selection, confirmed by the atomic flag before any value
        // is written.
        buttons().selectedBands.deselectAll();
        ASSERT_TRUE (pumpUntil ([this] { return !buttons().hasLassoSelection.load(); }));
        setRaw (id (c.stem, 1), c.selectedFrom);
        setRaw (id (c.stem, 5), c.otherFrom);
        setRaw (id (c.stem, 6), c.otherFrom);
        // Bands 1 and 5 are selected; band 6 is left out so that it shows an edit is not carried
        // to every band.
        for (auto b : { size_t (1), size_t (5) })
            buttons().selectedBands.addToSelection (b);
        ASSERT_TRUE (pumpUntil ([this] { return ui->getIsBandSelected (5); }));
        // Taken after the start values are written, so each case is measured against its own
        // starting values and not the last case's.
        buttons().loadPreviousValues(); // the same selection again: no change message
        buttons().isProportionalGain.exchange (c.proportional);

        GestureCounter other (param (id (c.stem, 5)));
        setRaw (id (c.stem, 1), c.selectedTo);
        // 1% of the expected value plus 0.011: about 6 Hz for 600 Hz, 0.051 dB for -4 dB.
        const float tolerance = 0.01f * std::abs (c.expected) + 0.011f;
        pumpUntil ([&] { return std::abs (raw (id (c.stem, 5)) - c.expected) <= tolerance; });
        EXPECT_NEAR (raw (id (c.stem, 5)), c.expected, tolerance);
        EXPECT_NEAR (raw (id (c.stem, 6)), c.otherFrom, 0.011f) << "not lasso-selected";
        // Every change carried over to band 5 must fall inside a gesture.
        EXPECT_EQ (other.changesOutsideGesture, 0);
    }
}

TEST_F (HandleRig, EditsOfABandOtherThanTheSelectedOneAreNotLinked)
{
    useBand (1, 1000.0f, 0.0f, 0.0f);
    useBand (5, 300.0f, 0.0f, 0.0f);
    useBand (6, 500.0f, 0.0f, 0.0f);
    // Band 6 is the selected band at first, and bands 1, 5 and 6 are lasso-selected below.
    open (6);
    for (auto b : { size_t (1), size_t (5), size_t (6) })
        buttons().selectedBands.addToSelection (b);
    ASSERT_TRUE (pumpUntil ([this] { return buttons().hasLassoSelection.load(); }));
    // Band 1 becomes the selected band; before any frame has run, automation of band 6 (the
    // band selected until now) arrives. It is not an edit of band 1.
    setRaw ("selected_band_idx", 1.0f);
    setRaw (id ("freq", 6), 2000.0f);
    // 100 ms of messages give any carried-over change time to reach band 5; its frequency must
    // stay at 300 Hz.
    testsupport::pumpMessagesFor (100);
    EXPECT_NEAR (raw (id ("freq", 5)), 300.0f, 1.0f);

    // An edit of band 1 itself is carried over.
    settle();
    setRaw (id ("freq", 1), 2000.0f);
    // After settle band 1's change counts as an edit of the selected band: 1000 to 2000 Hz doubles
    // band 5 from 300 to 600 Hz, within 1%.
    EXPECT_TRUE (pumpUntil ([this] { return std::abs (raw (id ("freq", 5)) - 600.0f) < 6.0f; }))
        << raw (id ("freq", 5));
}

TEST_F (HandleRig, TheMouseButtonOfAHandleDragChoosesRatioOrOffsetForLinkedGains)
{
    struct Case
    {
        juce::ModifierKeys::Flags button;
        float expected; // band 6 from -2 dB while band 2 goes from 3 to 6 dB
    };
    const Case cases[] = { { juce::ModifierKeys::leftButtonModifier, -4.0f },
                           { juce::ModifierKeys::rightButtonModifier, 1.0f } };
    // Gain and target gain are equal in both bands, so only the mouse button used for the drag can
    // make the two cases differ.
    useBand (1, 1000.0f, 3.0f, 3.0f);
    useBand (5, 4000.0f, -2.0f, -2.0f);
    open (1);
    // An eighth of the main handle's area is 3 dB.
    const float up = -(float (kHeight) - 2.0f * kFontSize) / 8.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (int (c.button));
        for (auto [b, gain] : { std::pair (size_t (1), 3.0f), std::pair (size_t (5), -2.0f) })
        {
            setRaw (id ("gain", b), gain);
            setRaw (id ("target_gain", b), gain);
        }
        settle();
        const auto a = mainHandle (1), b = mainHandle (5);
        // From 40 pixels left of band 1's handle at the top to 40 pixels right of band 5's at the
        // bottom, a lasso around both handles.
        window->drag ({ a.x - 40.0f, 3.0f }, { b.x + 40.0f, float (kHeight) - 3.0f });
        ASSERT_TRUE (pumpUntil ([this] { return ui->getIsBandSelected (5); }));
        ASSERT_TRUE (ui->getIsBandSelected (1));

        window->press (a, c.button);
        // 71.5 pixels up takes band 1 from 3 to 6 dB: a ratio of 2, which makes -4 dB of band 5's
        // -2 dB, or a difference of 3 dB, which makes +1 dB.
        window->dragTo (a.translated (0.0f, up), 4);
        window->release();
        EXPECT_NEAR (raw (id ("gain", 1)), 6.0f, 0.05f);
        pumpUntil ([&] { return std::abs (raw (id ("gain", 5)) - c.expected) < 0.06f; });
        EXPECT_NEAR (raw (id ("gain", 5)), c.expected, 0.06f);
        EXPECT_TRUE (buttons().hasLassoSelection.load()) << "a handle drag keeps the lasso";
        // The drag keeps the lasso selection, but the lasso rectangle itself is not shown.
        EXPECT_FALSE (buttons().lassoComponent.isVisible());
    }
}

/** The same trees brought in as a preset and as the host's saved state: reference loads the
    preset, and each load brings it into the rig's processor one way. */
std::vector<std::pair<const char*, std::function<void()>>>
presetAndHostStateLoads (HandleRig& rig, PluginProcessor& reference)
{
    // The reference processor loads the preset once; its parameters are what both loads in the rig
    // must end with.
    reference.presetManager.loadPreset ("4 Peak Cut Ducker");
    // The state lives in a shared block, so the host-state lambda keeps it after this function
    // returns; the preset lambda needs only the rig.
    auto saved = std::make_shared<juce::MemoryBlock>();
    reference.getStateInformation (*saved);
    return { { "preset",
               [&rig] { rig.processor->presetManager.loadPreset ("4 Peak Cut Ducker"); } },
             { "host state", [&rig, saved] {
                  rig.processor->setStateInformation (saved->getData(), int (saved->getSize()));
              } } };
}

TEST_F (HandleRig, PresetLoadWithLassoSelectedBandsLeavesThePresetsValues)
{
    PluginProcessor reference;
    const auto loads = presetAndHostStateLoads (*this, reference);
    // Bands 0 to 2 at 200, 400 and 600 Hz with gains of 4, 5 and 6 dB, differing from what the
    // load writes.
    for (size_t b = 0; b < 3; ++b)
        useBand (b, 200.0f * float (b + 1), 4.0f + float (b), -3.0f);
    open (0);
    for (const auto& [name, load] : loads)
    {
        SCOPED_TRACE (name);
        buttons().selectedBands.deselectAll();
        ASSERT_TRUE (pumpUntil ([this] { return !buttons().hasLassoSelection.load(); }));
        setRaw ("selected_band_idx", 0.0f);
        for (size_t b = 0; b < 3; ++b)
            useBand (b, 200.0f * float (b + 1), 4.0f + float (b), -3.0f);
        // Each load gets the same start: values reset, frames run, then bands 0 to 2
        // lasso-selected.
        settle();
        for (size_t b = 0; b < 3; ++b)
            buttons().selectedBands.addToSelection (b);
        ASSERT_TRUE (pumpUntil ([this] { return ui->getIsBandSelected (2); }));

        // Both pumps and the settle between them give a linked edit, had the load set one off, its
        // chance to land before the comparison.
        load();
        testsupport::pumpMessagesFor (100);
        settle();
        testsupport::pumpMessagesFor (100);

        for (size_t b = 0; b < qvp::kBandNum; ++b)
            for (const auto* stem : { "freq", "gain", "Q", "target_gain", "target_Q" })
            {
                auto* expected = reference.parameters.getParameter (id (stem, b));
                // Normalised values are compared, so every parameter of every band must match the
                // reference, including bands that were lasso-selected.
                EXPECT_FLOAT_EQ (param (id (stem, b)).getValue(), expected->getValue())
                    << id (stem, b);
            }

        // Afterwards linked edits work again, against the loaded values.
        if (ui->getIsBandSelected (0) && ui->getIsBandSelected (1))
        {
            const float f1 = raw (id ("freq", 1)), f0 = raw (id ("freq", 0));
            setRaw ("selected_band_idx", 0.0f);
            settle();
            setRaw (id ("freq", 0), f0 * 1.5f);
            // 1.5 times band 1's loaded frequency, capped at 20000 Hz.
            const float linked = std::min (20000.0f, f1 * 1.5f);
            pumpUntil ([&] { return std::abs (raw (id ("freq", 1)) - linked) <= f1 * 0.02f; });
            EXPECT_NEAR (raw (id ("freq", 1)), linked, f1 * 0.02f);
        }
    }
}

TEST_F (HandleRig, TheFirstLinkedEditAfterALoadIsCarriedOverBeforeAnyFrame)
{
    PluginProcessor reference;
    const auto loads = presetAndHostStateLoads (*this, reference);
    // A band's frequency as the reference holds it after the load, in hertz.
    auto loaded = [&] (size_t b)
    {
        auto* p = reference.parameters.getParameter (id ("freq", b));
        return p->convertFrom0to1 (p->getValue());
    };
    for (size_t b = 0; b < 3; ++b)
        useBand (b, 200.0f * float (b + 1), 3.0f, 0.0f);
    open (0);
    for (const auto& [name, load] : loads)
    {
        SCOPED_TRACE (name);
        buttons().selectedBands.deselectAll();
        ASSERT_TRUE (pumpUntil ([this] { return !buttons().hasLassoSelection.load(); }));
        setRaw ("selected_band_idx", 0.0f);
        for (size_t b = 0; b < 3; ++b)
            useBand (b, 200.0f * float (b + 1), 3.0f, 0.0f);
        settle();
        for (size_t b = 0; b < 3; ++b)
            buttons().selectedBands.addToSelection (b);
        ASSERT_TRUE (pumpUntil ([this] { return ui->getIsBandSelected (2); }));

        // The host loads and at once automates the selected band, before the next frame.
        load();
        // The host's edit of band 0 below counts as an edit of the selected band only if the panel
        // still has band 0 as selected.
        ASSERT_EQ (buttons().selectedBandIdx.load(), 0u);
        // Written straight after the load, with no frame run in between.
        setRaw (id ("freq", 0), loaded (0) * 1.5f);
        for (size_t b = 1; b < 3; ++b)
        {
            // 1.5 times the loaded value, not the 400 or 600 Hz the bands held before the load.
            const float linked = loaded (b) * 1.5f;
            EXPECT_TRUE (pumpUntil (
                [&] { return std::abs (raw (id ("freq", b)) - linked) <= linked * 0.01f; }))
                << "band " << b << " at " << raw (id ("freq", b)) << " Hz, not " << linked;
        }
    }
}

TEST_F (HandleRig, AfterAPresetLoadOnlyTheSelectedDynamicBandShowsItsTargetHandle)
{
    open (0);
    // Only the processor loads the preset here; nothing runs the panel's handle part of the preset
    // step until raiseHandleFlags is called below.
    processor->presetManager.loadPreset ("4 Peak Cut Ducker");
    // The editor's frame runs the main panel's preset step; here, its handle part.
    panel->raiseHandleFlags();
    settle();
    // Taken from the loaded preset.
    const auto s = size_t (raw ("selected_band_idx"));
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        auto& f = band (b);
        // A target handle counts as shown only if the band, its target handle and a target
        // attachment are all there.
        const bool shown =
            f.isVisible() && f.targetDragger.isVisible() && f.targetAttachment != nullptr;
        // Bands that are not selected must have no target attachment at all, visible or not.
        if (b != s && f.targetAttachment != nullptr)
            ADD_FAILURE() << "band " << b << " has a live target handle";
        if (b == s)
        {
            EXPECT_EQ (shown, raw (id ("dynamic_on", s)) > 0.5f) << "the selected band";
        }
    }
}

TEST_F (HandleRig, ReplacingTheMainAttachmentMidDragClosesItsGestures)
{
    useBand (1, 1000.0f, 0.0f, 0.0f, true);
    open (1);
    GestureCounter freq (param (id ("freq", 1))), target (param (id ("target_gain", 1)));
    const auto start = mainHandle (1);
    window->press (start);
    window->dragTo (start.translated (20.0f, -20.0f), 2);
    // Type 1, a low shelf, set while the button is still held down.
    setRaw (id ("f_type", 1), 1.0f); // low shelf: a new attachment at the next tick
    settle();
    // After the frames, no gesture on frequency or target gain may be left open.
    EXPECT_FALSE (freq.inGesture());
    EXPECT_FALSE (target.inGesture());
    // The drag goes on through the new attachment, within a gesture of its own.
    window->dragTo (start.translated (40.0f, -40.0f), 2);
    window->release();
    EXPECT_FALSE (freq.inGesture());
    EXPECT_EQ (freq.begins, freq.ends);
    EXPECT_EQ (target.begins, target.ends);
    EXPECT_EQ (freq.changesOutsideGesture, 0);
    EXPECT_EQ (target.changesOutsideGesture, 0);
}

TEST_F (HandleRig, ReplacingTheTargetAndSideAttachmentsMidDragClosesTheirGestures)
{
    struct Case
    {
        const char* handle;
        std::vector<const char*> stems; // the parameters the handle's drag holds in a gesture
    };
    const Case cases[] = { { "target", { "freq", "target_gain" } }, { "side", { "side_freq" } } };
    useBand (1, 1000.0f, 6.0f, -3.0f, true);
    open (1);
    // Flips between 1 and 2 on each case (3 - 1 = 2, 3 - 2 = 1), so each case changes the span and
    // rebuilds both attachments.
    float span = 1.0f; // "maximum_db": a new gain span rebuilds both attachments at the next tick
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.handle);
        auto& dragger =
            juce::String (c.handle) == "side" ? band (1).sideDragger : band (1).targetDragger;
        ASSERT_TRUE (dragger.isVisible());
        std::vector<std::unique_ptr<GestureCounter>> counters;
        for (const auto* stem : c.stems)
            counters.push_back (std::make_unique<GestureCounter> (param (id (stem, 1))));
        // 3 pixels below and right of the handle's translation point, so the press lands on it.
        const auto start = dragger.getButtonTranslation().translated (3.0f, 3.0f);
        window->press (start);
        window->dragTo (start.translated (20.0f, 20.0f), 2);
        span = 3.0f - span;
        setNA ("maximum_db", span);
        settle();
        for (const auto& counter : counters)
            EXPECT_FALSE (counter->inGesture());
        // The drag goes on through the new attachment, within a gesture of its own.
        window->dragTo (start.translated (40.0f, 40.0f), 2);
        window->release();
        for (const auto& counter : counters)
        {
            // Every begin must be matched by an end.
            EXPECT_EQ (counter->begins, counter->ends);
            EXPECT_EQ (counter->changesOutsideGesture, 0);
        }
    }
}
} // namespace

namespace
{
struct PlaceCase
{
    // The band type written to f_type: 3 low pass, 0 peak, 1 shelf.
    int type;
    float handleY; // centre of the handle in a 600 pixel high parent
    float handleX;
    // -1 for a pop-up above the handle, 1 for one below.
    float expectedDirection;
};

TEST_F (HandleRig, PopUpPlacementFollowsTypeAndHeightWithHysteresis)
{
    useBand (1, 1000.0f, 0.0f, 0.0f);
    open (1);
    auto& popUp = band (1).buttonPopUp;
    juce::Component handleParent, handle;
    handleParent.setSize (kWidth, kHeight);
    handleParent.addAndMakeVisible (handle);
    // r = 2 dy / (600 - 14): dy = 0.4 * 293 = 117.2 is beyond 0.35; 0.3 * 293 = 87.9 within.
    const PlaceCase cases[] = {
        { 3, 100.0f, 500.0f, -1.0f }, // low pass: always above
        { 3, 500.0f, 500.0f, -1.0f },
        { 0, 300.0f - 87.9f, 500.0f, -1.0f }, // peak, raised within the hysteresis: stays above
        { 0, 300.0f - 117.2f, 500.0f, 1.0f }, // raised beyond it: below
        { 0, 300.0f + 87.9f, 500.0f, 1.0f },  // lowered within: stays below
        { 0, 300.0f + 117.2f, 500.0f, -1.0f },
        { 1, 300.0f + 50.0f, 500.0f, -1.0f }, // shelf: r = 0.17 within 0.2
        { 1, 300.0f + 70.0f, 500.0f, 1.0f },  // r = 0.24: follows the handle below
        { 1, 300.0f - 50.0f, 500.0f, 1.0f },
        { 1, 300.0f - 70.0f, 500.0f, -1.0f },
        { 1, 300.0f - 70.0f, 10.0f, -1.0f },  // held at the left edge
        { 1, 300.0f - 70.0f, 995.0f, -1.0f }, // and at the right edge
    };
    // The cases run in order on one pop-up: the direction that holds within the hysteresis is the
    // one left by the case before.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + " " + juce::String (c.handleY) + " "
                      + juce::String (c.handleX));
        setRaw (id ("f_type", 1), float (c.type));
        // A 20 by 20 handle centred on the case's point.
        handle.setBounds (juce::roundToInt (c.handleX) - 10, juce::roundToInt (c.handleY) - 10, 20,
                          20);
        popUp.updateBounds (handle);
        EXPECT_EQ (popUp.getDirection(), c.expectedDirection);
        const auto r = popUp.getPopUpBounds();
        EXPECT_EQ (r.getWidth(), 296);
        EXPECT_EQ (r.getHeight(), 106);
        // The centre sits 0.65 × 106 ≈ 68.9 pixels above or below the handle's rounded centre: for
        // y 182.8, below, 183 + 68.9 gives a top of about 198.9.
        const float cy = (float (juce::roundToInt (c.handleY)) - 300.0f) + 300.0f
                         + c.expectedDirection * 106.0f * 0.65f;
        EXPECT_NEAR (float (r.getY()), cy - 53.0f, 0.51f);
        // The centre is held between 148 and 852, half the pop-up's 296 pixel width from each
        // edge: x 10 gives a left edge of 0.
        const float cx =
            juce::jlimit (148.0f, float (kWidth) - 148.0f, float (juce::roundToInt (c.handleX)));
        EXPECT_NEAR (float (r.getX()), cx - 148.0f, 0.51f);
    }
}

TEST_F (HandleRig, TheFrameThatSeesANewSelectionPlacesThatBandsPopUpByItsOwnHandle)
{
    useBand (1, 100.0f, 6.0f, 0.0f);
    useBand (5, 5000.0f, -6.0f, 0.0f);
    open (1);
    // Band 5 has never been selected, so its pop-up has not been placed.
    ASSERT_TRUE (band (5).buttonPopUp.getPopUpBounds().isEmpty()) << "never placed so far";
    setRaw ("selected_band_idx", 5.0f);
    clock += 0.1;
    // A single frame, without settle: the one that sees the new selection must already place the
    // pop-up.
    panel->repaintCallBack (clock);
    const auto r = band (5).buttonPopUp.getPopUpBounds();
    // Band 5's handle x, held half a pop-up width from each edge.
    const float x = juce::jlimit (148.0f, float (kWidth) - 148.0f, mainHandle (5).x);
    EXPECT_NEAR (float (r.getCentreX()), x, 1.0f);
}

TEST_F (HandleRig, PopUpShownDuringItsFadeOutStaysShown)
{
    useBand (1, 1000.0f, 6.0f, 0.0f);
    open (1);
    auto& popUp = band (1).buttonPopUp;
    // The pointer rests on the handle, so the pop-up has no leave timer of its own that could hide
    // it during the check.
    window->move (mainHandle (1)); // the mouse stays on the handle: no fade of its own
    popUp.updateBounds (band (1).mainDragger.getButton());
    popUp.show();
    const auto placed = popUp.getBounds();
    // A 150 ms fade to alpha 0, as when the pointer leaves; the pop-up is then hidden and shown
    // again while the fade runs.
    juce::Desktop::getInstance().getAnimator().animateComponent (&popUp, popUp.getBounds(), 0.0f,
                                                                 150, true, 1.0, 1.0);
    popUp.setVisible (false);
    popUp.show();
    // 400 ms outlasts the 150 ms fade.
    testsupport::pumpMessagesFor (400);
    EXPECT_TRUE (popUp.isVisible());
    EXPECT_EQ (popUp.getBounds(), placed);
}

TEST_F (HandleRig, PopUpControlsMoveTheirBandsParameters)
{
    useBand (1, 1000.0f, 6.0f, 0.0f);
    useBand (2, 3000.0f, 6.0f, 0.0f);
    open (2);
    // Band 2 is selected at first; clicking band 1's handle selects band 1 and brings its pop-up
    // up.
    window->click (mainHandle (1));
    ASSERT_EQ (raw ("selected_band_idx"), 1.0f);
    auto& popUp = band (1).buttonPopUp;
    settle();
    ASSERT_TRUE (popUp.isShowing());
    auto& content = popUp.getBackground();
    auto at = [&] (juce::Component& c)
    { return panel->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat(); };

    GestureCounter freq (param (id ("freq", 1)));
    const auto label = at (content.getFreqSlider().getValueLabel());
    // Dragging the frequency value label up by 60 pixels must raise band 1's frequency in one
    // gesture and leave band 2's at 3000 Hz.
    window->drag (label, label.translated (0.0f, -60.0f));
    EXPECT_GT (raw (id ("freq", 1)), 1000.0f);
    EXPECT_TRUE (freq.oneGesture());
    EXPECT_EQ (raw (id ("freq", 2)), 3000.0f);

    // Solo and bypass are clicked at their centres and must land on band 1 only.
    window->click (at (content.getSoloButton()));
    EXPECT_EQ (raw (id ("solo", 1)), 1.0f);
    window->click (at (content.getBypassButton()));
    EXPECT_EQ (raw (id ("bypass", 1)), 1.0f);
    EXPECT_EQ (raw (id ("bypass", 2)), 0.0f);
}

// Only a picture for a person to look at (the sanitizer build leaves it out).
using PicturesOfTheHandles = HandleRig;

TEST_F (PicturesOfTheHandles, ThreeLassoSelectedBandsWithThePopUp)
{
    useBand (0, 120.0f, 6.0f, 0.0f, false, 1);
    useBand (1, 900.0f, -5.0f, 3.0f, true);
    useBand (2, 6000.0f, 4.0f, 0.0f);
    // Every band but 0, 1 and 2 is made inactive.
    for (size_t b = 3; b < qvp::kBandNum; ++b)
        setRaw (id ("active", b), 0.0f); // only the three bands in the picture
    open (1);
    // A lasso over the whole area, 2 pixels in from each edge, selects every handle shown.
    window->drag ({ 2.0f, 2.0f }, { float (kWidth) - 2.0f, float (kHeight) - 2.0f });
    ASSERT_TRUE (pumpUntil ([this] { return buttons().hasLassoSelection.load(); }));
    window->click (mainHandle (0));
    // Band 1 is clicked last, so its pop-up is the one shown in the picture.
    window->click (mainHandle (1));
    settle();
    ASSERT_TRUE (band (1).buttonPopUp.isShowing());
    // Over the editor's background, as the layers are seen; also as a 500 by 350 editor shows it.
    auto onBackground = [this] (float scale)
    {
        const auto layers = testsupport::snapshot (*panel, scale);
        juce::Image picture (juce::Image::ARGB, layers.getWidth(), layers.getHeight(), true);
        juce::Graphics g (picture);
        // The background colour at full alpha under the layers, so the picture has no transparent
        // parts.
        g.fillAll (ui->getColourByIdx (qvgui::backgroundColour).withAlpha (1.0f));
        g.drawImageAt (layers, 0, 0);
        return picture;
    };
    testsupport::writeScreenshot (onBackground (1.0f), "handles-lasso-popup.png");
    // The same picture at half scale, matching a 500 by 350 editor.
    testsupport::writeScreenshot (onBackground (0.5f), "handles-lasso-popup-half.png");
}
} // namespace

namespace
{
TEST_F (HandleRig, LinkButtonShowsOnlyForTheSelectedDynamicBand)
{
    useBand (1, 1000.0f, 6.0f, -3.0f, true);
    useBand (2, 3000.0f, 6.0f, -3.0f, true);
    // Band 3 has dynamics off, so it has no link button to show even when selected.
    useBand (3, 5000.0f, 6.0f, 0.0f, false);
    open (1);
    // Visibility of a band's link button panel.
    auto shown = [this] (size_t b) { return buttons().linkButtonPanels[b]->isVisible(); };
    EXPECT_TRUE (shown (1));
    EXPECT_FALSE (shown (2));
    setRaw ("selected_band_idx", 3.0f);
    settle();
    EXPECT_FALSE (shown (1));
    EXPECT_FALSE (shown (3)) << "its dynamics are off";
    setRaw ("selected_band_idx", 2.0f);
    settle();
    ASSERT_TRUE (shown (2));

    // A click writes "single_dyn_link" once, as a complete gesture.
    auto& button = buttons().linkButtonPanels[2]->linkButton;
    GestureCounter link (param (id ("single_dyn_link", 2)));
    const float before = raw (id ("single_dyn_link", 2));
    // Clicked at the button's centre in panel coordinates.
    window->click (panel->getLocalPoint (&button, button.getLocalBounds().getCentre()).toFloat());
    EXPECT_NE (raw (id ("single_dyn_link", 2)), before);
    EXPECT_TRUE (link.oneGesture());
}
} // namespace

namespace
{
TEST_F (HandleRig, PopUpPitchLabelFollowsTheFrequencyWhileHeldAtTheEdge)
{
    useBand (1, 440.0f, 0.0f, 0.0f);
    open (1);
    auto& popUp = band (1).buttonPopUp;
    juce::Component handleParent, handle;
    handleParent.setSize (kWidth, kHeight);
    handleParent.addAndMakeVisible (handle);
    // The handle's centre at x 10 is clamped to 148, so the pop-up is held at the left edge.
    handle.setBounds (0, 290, 20, 20); // at the left edge: the pop-up is held there
    popUp.updateBounds (handle);
    const auto placed = popUp.getPopUpBounds();
    const auto before = popUp.getBackground().getPitchLabel().getLabel().getText();
    setRaw (id ("freq", 1), 880.0f);
    // Centre x 12 is still held at 148, so the pop-up's bounds must not change while the frequency
    // goes from 440 Hz to 880 Hz.
    handle.setBounds (2, 290, 20, 20);
    popUp.updateBounds (handle);
    EXPECT_EQ (popUp.getPopUpBounds(), placed);
    // The pitch label follows the frequency although the pop-up did not move.
    EXPECT_NE (popUp.getBackground().getPitchLabel().getLabel().getText(), before);
}
} // namespace
