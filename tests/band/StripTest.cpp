// The control strip, its pitch label and reset button, and the dynamics detail panel on a display:
// re-attachment to another band, typed values, availability by filter type, thread-safe updates,
// the dynamics half and its knob locks, and a picture of the editor.
#include "editor/PluginEditor.h"
#include "panel/band/ControlPanel.h"
#include "panel/band/PitchLabel.h"
#include "processor/PluginProcessor.h"
#include "support/EditorRig.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using testsupport::GestureCounter;
using testsupport::pumpUntil;
using testsupport::TestWindow;

// Only the component's own flag counts; the flag for its children is read and dropped.
bool takesClicks (juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self;
}

// Builds a band's parameter ID from a stem and a zero-based band index.
std::string id (const char* stem, size_t band)
{
    return qvp::appendSuffix (stem, band);
}

// Each test gets a fresh processor and UI base. The strip and its window are built only by
// openStrip, so a test that needs no strip can leave them empty.
struct StripRig : public ::testing::Test
{
    void SetUp() override
    {
        OSTRIVO_REQUIRE_DISPLAY();
        processor = std::make_unique<PluginProcessor>();
        ui = std::make_unique<qvgui::UIBase> (processor->state);
        ui->setFontSize (14.287762f);
    }

    // Torn down so each object goes before what it refers to: the window shows the strip, and the
    // strip was built on the processor and the UI base.
    void TearDown() override
    {
        window.reset();
        strip.reset();
        ui.reset();
        processor.reset();
    }

    juce::RangedAudioParameter& param (const std::string& pid)
    {
        return *processor->parameters.getParameter (pid);
    }
    float raw (const std::string& pid)
    {
        return processor->parameters.getRawParameterValue (pid)->load();
    }
    // Takes a value in the parameter's own units and converts it to 0..1 before notifying the
    // host, as a host write would.
    void setRaw (const std::string& pid, float v)
    {
        auto& p = param (pid);
        p.setValueNotifyingHost (p.convertTo0to1 (v));
    }
    // The selected band lives in parametersNA, a tree apart from the band parameters.
    void selectBand (size_t band)
    {
        auto* p = processor->parametersNA.getParameter ("selected_band_idx");
        p->setValueNotifyingHost (p->convertTo0to1 (float (band)));
    }

    /** The strip on a window, attached to band, with that band in use and dynamic. */
    void openStrip (size_t band)
    {
        // The first write of a band's automatic-time switch reaches its listener even when the
        // value stays, and switching automatic attack or release off brings the manual time back
        // some 20 ms later: on a loaded machine that write could land after a test began
        // counting. The set-up schedules none, as the preset box does around a load.
        processor->filtersAttach.skipManualRestore = true;
        // Band 0 is set up too, because the strip is first attached to band 0 and then moved. Both
        // ends of the reattachment thus start unbypassed, dynamic, on filter type 0 and with
        // manual times.
        for (auto b : { size_t (0), band })
        {
            setRaw (id ("bypass", b), 0.0f);
            setRaw (id ("dynamic_on", b), 1.0f);
            setRaw (id ("f_type", b), 0.0f);
            setRaw (id ("autoAttack", b), 0.0f);
            setRaw (id ("autoRelease", b), 0.0f);
        }
        processor->filtersAttach.skipManualRestore = false;
        // Starting on band 0 and switching only after the strip exists makes every test go through
        // a reattachment rather than a first attachment.
        selectBand (0);
        strip = std::make_unique<qvpanel::ControlPanel> (*processor, *ui);
        window = std::make_unique<TestWindow> (*strip, 1100, 135);
        // Waits until the left half hands out a bypass button before switching the band.
        EXPECT_TRUE (pumpUntil ([this] { return left().getBypassButton() != nullptr; }));
        selectBand (band);
        // Both halves must report the new band, and the dynamics half must have finished fading in
        // before any test clicks or reads alpha.
        EXPECT_TRUE (pumpUntil (
            [this, band]
            {
                return left().getBand() == band && right().getBand() == band && right().isVisible()
                       && right().getAlpha() > 0.999f;
            }));
    }

    qvpanel::LeftControlPanel& left() { return strip->getLeftControlPanel(); }
    qvpanel::RightControlPanel& right() { return strip->getRightControlPanel(); }

    // Converts a child's centre into strip coordinates, the form the window's mouse helpers are
    // given here.
    juce::Point<float> centreOf (juce::Component& c)
    {
        return strip->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }
    /** An upward drag over a knob. */
    void dragKnob (juce::Component& knob)
    {
        // Starts 10 px above the centre and moves 40 px further up.
        const auto c = centreOf (knob).translated (0.0f, -10.0f);
        window->drag (c, c.translated (0.0f, -40.0f));
    }
    void typeKeys (const juce::String& text)
    {
        for (auto ch : text)
            window->peer().handleKeyPress (juce::KeyPress (int (ch), {}, ch));
    }
    void pressKey (int code) { window->peer().handleKeyPress (juce::KeyPress (code)); }
    /** Double-click a knob, type into its value editor and commit with Return. */
    void typeIntoKnob (qvgui::TwoValueRotarySlider& knob, const juce::String& text)
    {
        // The double-click opens the value label's text editor. Selecting all makes the typed text
        // replace the shown value instead of adding to it.
        window->doubleClick (centreOf (knob));
        ASSERT_TRUE (
            pumpUntil ([&] { return knob.getValueLabel().getCurrentTextEditor() != nullptr; }));
        knob.getValueLabel().getCurrentTextEditor()->selectAll();
        typeKeys (text);
        pressKey (juce::KeyPress::returnKey);
    }

    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<qvgui::UIBase> ui;
    std::unique_ptr<qvpanel::ControlPanel> strip;
    std::unique_ptr<TestWindow> window;
};

// Index 4 is band five in one-based naming. Every control is driven once: each band 4 parameter
// must see exactly one gesture, and band 0 nothing but its solo write.
TEST_F (StripRig, ReattachedToBandFiveEveryControlMovesBandFiveOnlyOneGestureEach)
{
    openStrip (4);

    const char* stems[]{ "bypass",      "solo",      "f_type", "slope",   "lr_type",
                         "freq",        "Q",         "gain",   "dr_type", "autoAttack",
                         "autoRelease", "threshold", "flux",   "attack",  "release" };
    // Counters sit on both band 4 and band 0, index-aligned with stems, so writes that leak into
    // the previously attached band show up.
    std::vector<std::unique_ptr<GestureCounter>> five, one;
    for (auto* s : stems)
    {
        five.push_back (std::make_unique<GestureCounter> (param (id (s, 4))));
        one.push_back (std::make_unique<GestureCounter> (param (id (s, 0))));
    }
    // Looks a stem up among band 4's counters; an unknown stem throws, so a misspelt stem fails
    // the test.
    const auto counter = [&] (const char* stem) -> GestureCounter&
    {
        for (size_t i = 0; i < std::size (stems); ++i)
            if (juce::String (stems[i]) == stem)
                return *five[i];
        throw std::runtime_error (stem);
    };

    // Recoloured with band 5's colour.
    const auto bandColour = qvgui::getColourMapColour (ui->getColourMap1Idx(), 4);
    // The colour check means something only if the two bands' colours differ.
    ASSERT_NE (bandColour, qvgui::getColourMapColour (ui->getColourMap1Idx(), 0));
    for (auto* label :
         { &left().getFreqSlider().getNameLabel(), &right().getAttackSlider().getNameLabel(),
           &left().getPitchLabel().getLabel() })
    {
        auto* look = dynamic_cast<qvgui::NameLookAndFeel*> (&label->getLookAndFeel());
        ASSERT_NE (look, nullptr);
        EXPECT_EQ (look->getTextColour(), bandColour);
    }

    // The knobs first, while nothing is bypassed or automatic.
    for (auto* knob : { &left().getFreqSlider(), &left().getQSlider(), &left().getGainSlider(),
                        &right().getThresholdSlider(), &right().getRatioSlider(),
                        &right().getAttackSlider(), &right().getReleaseSlider() })
        dragKnob (*knob);
    window->click (centreOf (*left().getSoloButton()));
    window->click (centreOf (right().getBoomButton()));
    left().getSlopeBox().getBox().setSelectedId (3, juce::sendNotificationSync);
    left().getLRTypeBox().getBox().setSelectedId (2, juce::sendNotificationSync);
    left().getFTypeBox().getBox().setSelectedId (2, juce::sendNotificationSync);
    window->click (centreOf (right().getAutoAttackButton()));
    window->click (centreOf (right().getAutoReleaseButton()));
    // Bypass comes last because a bypassed band disables its other controls, as the dynamics test
    // below checks.
    window->click (centreOf (*left().getBypassButton()));
    // Waits 200 ms on a condition that never holds, letting queued updates land before the counts
    // are read.
    pumpUntil ([] { return false; }, 200);

    for (auto* s : { "bypass", "solo", "f_type", "slope", "lr_type", "freq", "Q", "gain", "dr_type",
                     "autoAttack", "autoRelease", "threshold", "flux" })
        EXPECT_TRUE (counter (s).oneGesture()) << s << " begins " << counter (s).begins;
    // Attack and release: the drag is one gesture; the automatic switches then write them too.
    EXPECT_GE (counter ("attack").begins, 1);
    EXPECT_GE (counter ("release").begins, 1);
    // Soloing a band clears the other bands' solo switches (the engine's solo listener): band 1's
    // solo is written, but keeps its value.
    for (size_t i = 0; i < one.size(); ++i)
        if (juce::String (stems[i]) != "solo")
        {
            // Every band 0 parameter other than solo saw neither a change nor a gesture.
            EXPECT_EQ (one[i]->changes + one[i]->begins, 0) << stems[i];
        }
    EXPECT_EQ (raw (id ("solo", 0)), 0.0f);
}

// A knob drag that outlives a reattachment must end with the old band's attachment, and the rest
// of it must write nothing, to the old band or the new.
TEST_F (StripRig, ReattachedDuringAKnobDragClosesTheOldGestureAndTheRestWritesNothing)
{
    openStrip (4);
    // Each knob held while the selected band changes under it (a host restore, a preset load).
    const std::pair<qvgui::TwoValueRotarySlider*, const char*> knobs[]{
        { &left().getFreqSlider(), "freq" },        { &left().getQSlider(), "Q" },
        { &left().getGainSlider(), "gain" },        { &right().getThresholdSlider(), "threshold" },
        { &right().getRatioSlider(), "flux" },      { &right().getAttackSlider(), "attack" },
        { &right().getReleaseSlider(), "release" },
    };
    for (const auto& [knob, stem] : knobs)
    {
        // Mid-range, so that the drag moves the value either way.
        param (id (stem, 4)).setValueNotifyingHost (0.5f);
        // Counters are made after the mid-range write, so only the drag is counted.
        GestureCounter held (param (id (stem, 4))), other (param (id (stem, 0)));
        const float otherValue = raw (id (stem, 0));
        const auto at = centreOf (*knob).translated (0.0f, -10.0f);
        window->press (at);
        window->dragTo (at.translated (0.0f, -20.0f));
        ASSERT_EQ (held.begins, 1) << stem;
        EXPECT_GT (held.changes, 0) << stem;

        // Reattaches to band 0 while the mouse is still held on the knob.
        selectBand (0);
        ASSERT_TRUE (pumpUntil ([this] { return left().getBand() == 0 && right().getBand() == 0; }))
            << stem;
        EXPECT_EQ (held.ends, 1) << stem << ": the old band's gesture ends with its attachment";

        // Dragging further and releasing must neither start a second gesture on band 4 nor touch
        // band 0.
        window->dragTo (at.translated (0.0f, -60.0f));
        window->release();
        EXPECT_TRUE (held.oneGesture()) << stem;
        EXPECT_EQ (other.begins + other.ends + other.changes, 0) << stem;
        EXPECT_EQ (raw (id (stem, 0)), otherValue) << stem;
        EXPECT_FLOAT_EQ (float (knob->getSlider().getValue()), otherValue)
            << stem << ": the knob shows its new band again";

        // Back to band 4, so the next knob starts attached as openStrip left it.
        selectBand (4);
        ASSERT_TRUE (
            pumpUntil ([this] { return left().getBand() == 4 && right().getBand() == 4; }));
    }
}

// Typed text goes through the knob's value editor. Note names and k suffixes give frequencies,
// values above the range clamp to 20 kHz, and a typed 25 on the ratio knob sets flux to 0.25.
TEST_F (StripRig, TypedValuesNotesKiloAndPercentAndClamping)
{
    openStrip (4);
    typeIntoKnob (left().getFreqSlider(), "A4");
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (raw (id ("freq", 4)) - 440.0f) < 2.0f; }))
        << raw (id ("freq", 4));
    typeIntoKnob (left().getFreqSlider(), "1.5k");
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (raw (id ("freq", 4)) - 1500.0f) < 5.0f; }))
        << raw (id ("freq", 4));
    typeIntoKnob (left().getFreqSlider(), "99999");
    EXPECT_TRUE (pumpUntil ([&] { return raw (id ("freq", 4)) == 20000.0f; }))
        << raw (id ("freq", 4));
    // Text that is no number keeps the value.
    typeIntoKnob (left().getFreqSlider(), "1e999");
    // A fixed 100 ms wait, since nothing is expected to change.
    pumpUntil ([] { return false; }, 100);
    EXPECT_EQ (raw (id ("freq", 4)), 20000.0f);

    // Half the attack knob's range position, to a whole millisecond.
    typeIntoKnob (right().getAttackSlider(), "50");
    EXPECT_TRUE (pumpUntil ([&] { return raw (id ("attack", 4)) == 405.0f; }))
        << raw (id ("attack", 4));
    typeIntoKnob (right().getRatioSlider(), "25");
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (raw (id ("flux", 4)) - 0.25f) < 1e-4f; }))
        << raw (id ("flux", 4));
}

// The pitch label takes note names and plain numbers, commits on Return and cancels on Escape.
TEST_F (StripRig, PitchLabelTypesNotesRefusesJunkAndEscapeWritesNothing)
{
    openStrip (4);
    auto& pitch = left().getPitchLabel();
    auto& freq = param (id ("freq", 4));
    const auto type = [&] (const juce::String& text, int finalKey)
    {
        window->doubleClick (centreOf (pitch));
        ASSERT_TRUE (
            pumpUntil ([&] { return pitch.getLabel().getCurrentTextEditor() != nullptr; }));
        pitch.getLabel().getCurrentTextEditor()->selectAll();
        typeKeys (text);
        pressKey (finalKey);
        pumpUntil ([] { return false; }, 50);
    };

    GestureCounter counter (freq);
    // Return commits one gesture to about 138.59 Hz, and the label keeps the name as typed.
    type ("C#3", juce::KeyPress::returnKey);
    EXPECT_TRUE (counter.oneGesture());
    EXPECT_NEAR (raw (id ("freq", 4)), 138.59f, 0.5f);
    EXPECT_EQ (pitch.getLabel().getText(), "C#3");

    counter.reset();
    // Escape cancels, so nothing is written and the frequency stays at C#3.
    type ("A4", juce::KeyPress::escapeKey);
    EXPECT_EQ (counter.changes + counter.begins, 0);
    EXPECT_NEAR (raw (id ("freq", 4)), 138.59f, 0.5f);

    // The parse tables refuse these texts too; here they change nothing, and the label keeps its
    // last name.
    for (auto* junk : { "A2000", "#", "." })
    {
        counter.reset();
        type (junk, juce::KeyPress::returnKey);
        EXPECT_EQ (counter.changes, 0) << junk;
        EXPECT_EQ (pitch.getLabel().getText(), "C#3") << junk;
    }

    // Above the range: the parameter holds its end, and the label names what it holds.
    type ("30000", juce::KeyPress::returnKey);
    EXPECT_EQ (raw (id ("freq", 4)), 20000.0f);
    // 20000 Hz names D#10, as in the format table.
    EXPECT_EQ (pitch.getLabel().getText(), "D#10");
}

// A pitch label built without a parameter still opens its editor and closes it on Return, with
// nothing it could write.
TEST_F (StripRig, PitchLabelWithoutParameterWritesNothing)
{
    qvpanel::PitchLabel pitch (*ui, nullptr);
    TestWindow w (pitch, 60, 22);
    w.doubleClick ({ 30.0f, 11.0f });
    ASSERT_TRUE (pumpUntil ([&] { return pitch.getLabel().getCurrentTextEditor() != nullptr; }));
    for (auto ch : juce::String ("A4"))
        w.peer().handleKeyPress (juce::KeyPress (int (ch), {}, ch));
    w.peer().handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (pumpUntil ([&] { return pitch.getLabel().getCurrentTextEditor() == nullptr; }));
}

// Filter type 3 is written from another thread. The widgets may change only once the message
// thread runs, and the gain knob must then become uneditable.
TEST_F (StripRig, PassFiltersMakeGainUneditableAlsoWhenAutomatedFromAnotherThread)
{
    openStrip (4);
    EXPECT_TRUE (left().getFTypeBox().getBox().isEnabled());

    std::thread host ([this] { setRaw (id ("f_type", 4), 3.0f); });
    host.join();
    // Nothing on the writing thread touched a component.
    EXPECT_TRUE (left().getFTypeBox().getBox().isEnabled());
    ASSERT_TRUE (pumpUntil ([&] { return !left().getFTypeBox().getBox().isEnabled(); }));
    EXPECT_FALSE (left().getHasGain());
    EXPECT_FALSE (takesClicks (left().getGainSlider()));
    EXPECT_EQ (left().getFTypeBox().getTooltip(), "Current filter type (not changeable)");
    // The disabled box is drawn at alpha 128/255, the same level the locked attack knob uses
    // below.
    EXPECT_NEAR (left().getFTypeBox().getAlpha(), 128.0f / 255.0f, 1e-3f);

    GestureCounter gain (param (id ("gain", 4)));
    // A drag on the locked gain knob must write nothing.
    dragKnob (left().getGainSlider());
    EXPECT_EQ (gain.changes, 0);

    // Filter type 0 gives back the box, the gain knob's clicks and the editable tooltip.
    std::thread back ([this] { setRaw (id ("f_type", 4), 0.0f); });
    back.join();
    ASSERT_TRUE (pumpUntil ([&] { return left().getFTypeBox().getBox().isEnabled(); }));
    EXPECT_TRUE (takesClicks (left().getGainSlider()));
    EXPECT_EQ (left().getFTypeBox().getTooltip(), "Select the filter type for this band.");
}

// The dynamics half shows only while this band's dynamic switch is on, and fades in when it comes
// back. Bypass dims and disables both halves except the bypass button.
TEST_F (StripRig, DynamicsHalfFollowsTheDynamicSwitchAndBypass)
{
    openStrip (4);
    setRaw (id ("dynamic_on", 4), 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return !right().isVisible(); }));
    setRaw (id ("dynamic_on", 4), 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return right().isVisible(); }));
    EXPECT_LT (right().getAlpha(), 1.0f); // fading in
    ASSERT_TRUE (pumpUntil ([&] { return right().getAlpha() > 0.999f; }));

    // Another band's switch changes nothing here.
    setRaw (id ("dynamic_on", 0), 0.0f);
    pumpUntil ([] { return false; }, 100);
    EXPECT_TRUE (right().isVisible());

    setRaw (id ("bypass", 4), 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return !right().getThresholdSlider().isEnabled(); }));
    EXPECT_NEAR (right().getThresholdSlider().getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE (right().getBoomButton().isEnabled());
    EXPECT_FALSE (left().getFreqSlider().isEnabled());
    // The bypass button stays enabled so the band can be switched back on.
    EXPECT_TRUE (left().getBypassButton()->isEnabled());
    setRaw (id ("bypass", 4), 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return right().getThresholdSlider().isEnabled(); }));
    EXPECT_FLOAT_EQ (right().getThresholdSlider().getAlpha(), 1.0f);
}

// Each automatic switch locks only its own knob; turning automatic attack off again leaves release
// locked.
TEST_F (StripRig, AutomaticTimesLockTheirKnobs)
{
    openStrip (4);
    auto& attack = right().getAttackSlider().getSlider();
    auto& release = right().getReleaseSlider().getSlider();
    EXPECT_TRUE (attack.isEnabled());
    setRaw (id ("autoAttack", 4), 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return !attack.isEnabled(); }));
    EXPECT_NEAR (attack.getAlpha(), 128.0f / 255.0f, 1e-3f);
    EXPECT_TRUE (release.isEnabled());
    setRaw (id ("autoRelease", 4), 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return !release.isEnabled(); }));
    setRaw (id ("autoAttack", 4), 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return attack.isEnabled(); }));
    EXPECT_FALSE (release.isEnabled());
}

// Several writes land from another thread before the message thread runs, and the widgets must end
// in the state of the last values. Bypass on then off leaves attack locked by automatic attack.
// Filter type 0 with bypass on leaves the frequency knob disabled and the pitch label dimmed.
TEST_F (StripRig, CoalescedUpdatesActOnTheParametersNotOnStaleWidgets)
{
    openStrip (4);
    // From a host thread: the panels' updates are queued before the widgets' refreshes.
    std::thread host (
        [this]
        {
            setRaw (id ("f_type", 4), 1.0f);
            setRaw (id ("bypass", 4), 1.0f);
            setRaw (id ("bypass", 4), 0.0f);
            setRaw (id ("autoAttack", 4), 1.0f);
        });
    host.join();
    // Waits 200 ms so that every queued update has been handled.
    pumpUntil ([] { return false; }, 200);
    EXPECT_FALSE (right().getAttackSlider().getSlider().isEnabled());

    std::thread again (
        [this]
        {
            setRaw (id ("f_type", 4), 0.0f);
            setRaw (id ("bypass", 4), 1.0f);
        });
    again.join();
    pumpUntil ([] { return false; }, 200);
    EXPECT_FALSE (left().getFreqSlider().isEnabled());
    EXPECT_NEAR (left().getPitchLabel().getAlpha(), 0.5f, 0.01f);
}

// Sensitivity 0 maps to the longest drag, 50000 px, and 2 to 250 px. The look-and-feel change is
// sent so that the knobs pick up the new setting.
TEST_F (StripRig, DragSensitivityZeroGivesTheLongestDrag)
{
    openStrip (4);
    ui->setDragSensitivity (0.0f);
    left().sendLookAndFeelChange();
    EXPECT_EQ (left().getFreqSlider().getSlider().getMouseDragSensitivity(), 50000);
    ui->setDragSensitivity (2.0f);
    left().sendLookAndFeelChange();
    EXPECT_EQ (left().getFreqSlider().getSlider().getMouseDragSensitivity(), 250);
}

// Reset switches the band's active flag in parametersNA off with one gesture. With a lasso
// selection it does the same for each selected band and for no other.
TEST_F (StripRig, ResetSwitchesOffTheBandAndItsLassoSelectionOneGestureEach)
{
    openStrip (4);
    std::vector<std::unique_ptr<GestureCounter>> active;
    for (size_t b = 0; b < qvp::kBandNum; ++b)
        active.push_back (std::make_unique<GestureCounter> (
            *processor->parametersNA.getParameter (id ("active", b))));

    auto& reset = left().getResetComponent();
    ASSERT_FALSE (reset.getBounds().isEmpty());
    // Only band 4 sees a gesture, and its active value drops below 0.5.
    window->click (centreOf (reset));
    for (size_t b = 0; b < qvp::kBandNum; ++b)
        EXPECT_EQ (active[b]->oneGesture(), b == 4) << b;
    EXPECT_LT (processor->parametersNA.getRawParameterValue (id ("active", 4))->load(), 0.5f);

    for (auto& c : active)
        c->reset();
    // Band 4 is already off but still gets its gesture as part of the selection.
    for (auto b : { 1, 4, 6 })
        ui->setIsBandSelected (size_t (b), true);
    window->click (centreOf (reset));
    for (size_t b = 0; b < qvp::kBandNum; ++b)
        EXPECT_EQ (active[b]->oneGesture(), b == 1 || b == 4 || b == 6) << b;
}

// After a reset, every parameter listed in kBandResetIDs must return to its table value with
// exactly one gesture.
TEST_F (StripRig, ResetReturnsTheBandToTheResetTableOneGestureEach)
{
    openStrip (4);
    // The processor's band reset does the rest once the band is switched off.
    std::vector<std::unique_ptr<GestureCounter>> counters;
    for (const auto& stem : qvp::kBandResetIDs)
    {
        auto& p = param (id (stem.c_str(), 4));
        // Away from the table's value: the other end of the range.
        const float away = qvp::kBandResetValues[counters.size()] < 0.5f ? 1.0f : 0.0f;
        // The table holds normalised values, since they are compared with getValue below. Writing
        // the opposite end makes sure the reset has something to change.
        p.setValueNotifyingHost (away);
        counters.push_back (std::make_unique<GestureCounter> (p));
    }
    // Lets the set-up writes settle and then clears their counts, so only the reset's writes are
    // counted.
    testsupport::pumpMessagesFor (50);
    for (auto& c : counters)
        c->reset();

    window->click (centreOf (left().getResetComponent()));
    ASSERT_TRUE (pumpUntil (
        [this]
        {
            for (size_t k = 0; k < qvp::kBandResetIDs.size(); ++k)
                if (std::abs (param (id (qvp::kBandResetIDs[k].c_str(), 4)).getValue()
                              - qvp::kBandResetValues[k])
                    > 1e-4f)
                    return false;
            return true;
        }));
    for (size_t k = 0; k < counters.size(); ++k)
        EXPECT_TRUE (counters[k]->oneGesture()) << qvp::kBandResetIDs[k];
}

// The shared editor rig, with a way to reach the strip inside the editor's main panel.
struct EditorRig : testsupport::EditorRig
{
    qvpanel::ControlPanel& strip() { return editor->getMainPanel().getControlPanel(); }
};

// A loaded preset, flagged by hasLoaded, is acted on at the next frame. The flag is cleared, open
// value labels are hidden, and the automatic attack mode is signalled again and later handled.
TEST_F (EditorRig, PresetLoadReturnsKnobsToIdleAndReappliesTheAutomaticState)
{
    open();
    auto& dynamics = strip().getRightControlPanel();
    ASSERT_TRUE (pumpUntil ([&] { return dynamics.getBand() == 2; }));
    pumpUntil ([] { return false; }, 100);
    // Value labels are shown by hand so that the frame has something to hide.
    dynamics.getAttackSlider().getValueLabel().setVisible (true);
    strip().getLeftControlPanel().getFreqSlider().getValueLabel().setVisible (true);
    // Cleared first, so that a raised flag after the frame can only come from the preset handling.
    dynamics.attackModeChanged.exchange (false);

    processor->presetManager.hasLoaded.exchange (true);
    editor->frame (0.0);
    EXPECT_FALSE (processor->presetManager.hasLoaded.load());
    EXPECT_FALSE (dynamics.getAttackSlider().getValueLabel().isVisible());
    EXPECT_FALSE (strip().getLeftControlPanel().getFreqSlider().getValueLabel().isVisible());
    EXPECT_TRUE (dynamics.attackModeChanged.load());
    EXPECT_TRUE (pumpUntil ([&] { return !dynamics.attackModeChanged.load(); }));
}

// Band index 2 is selected, made dynamic and unbypassed before the editor opens. Pictures are then
// written at 1000×700 and 500×350.
TEST_F (EditorRig, PictureWithBandThreeSelectedAndDynamic)
{
    auto* sel = processor->parametersNA.getParameter ("selected_band_idx");
    sel->setValueNotifyingHost (sel->convertTo0to1 (2.0f));
    for (const auto& [stem, v] : { std::pair ("dynamic_on", 1.0f), std::pair ("bypass", 0.0f) })
    {
        auto* p = processor->parameters.getParameter (id (stem, 2));
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }
    open();
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            auto& r = strip().getRightControlPanel();
            return r.getBand() == 2 && r.isVisible() && r.getAlpha() > 0.999f;
        }));
    for (const auto& [w, h] : { std::pair (1000, 700), std::pair (500, 350) })
    {
        editor->setBoundsConstrained ({ 0, 0, w, h });
        pumpUntil ([] { return false; }, 100);
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        const auto file = testsupport::writeScreenshot (
            image, "editor-strip-band3-" + juce::String (w) + "x" + juce::String (h) + ".png");
        EXPECT_TRUE (file.existsAsFile());
    }
}
} // namespace
