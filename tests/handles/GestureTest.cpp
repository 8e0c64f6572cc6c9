// Mouse gestures on the handles beyond plain drags: the pop-up's delayed fade when the pointer
// leaves, the side solo on a control-right double-click, and fine and one-axis drags.
#include "HandleRig.h"

namespace
{
using namespace handletest;

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

TEST_F (HandleRig, LeavingAHandleFadesItsPopUpAfterAQuarterSecondInAboutOneHundredFiftyMs)
{
    useBand (1, 1000.0f, 6.0f, 0.0f);
    open (1);
    auto& popUp = band (1).buttonPopUp;
    window->move (mainHandle (1));
    ASSERT_TRUE (pumpUntil ([&] { return popUp.isShowing(); }));

    // The moment the pop-up is hidden, and whether a fade runs then, are noted by a listener: on
    // a loaded machine one turn of the message loop can hold the hiding and the whole fade.
    auto& animator = juce::Desktop::getInstance().getAnimator();
    struct HideWatch : juce::ComponentListener
    {
        juce::ComponentAnimator& animator;
        double hiddenAt = 0.0;
        bool fadingWhenHidden = false;
        explicit HideWatch (juce::ComponentAnimator& a)
            : animator (a)
        {
        }
        void componentVisibilityChanged (juce::Component& c) override
        {
            if (c.isVisible() || hiddenAt > 0.0)
                return;
            hiddenAt = nowMs();
            fadingWhenHidden = animator.isAnimating (&c);
        }
    } watch (animator);
    popUp.addComponentListener (&watch);

    // Off the handle and the pop-up, onto empty curve area.
    const double left = nowMs();
    window->move ({ 30.0f, 30.0f });
    ASSERT_TRUE (pumpUntil ([&] { return !popUp.isVisible(); }));
    popUp.removeComponentListener (&watch);
    ASSERT_GT (watch.hiddenAt, 0.0);
    // The framework's timers may fire a little early; far more than the 150 ms of the fade.
    EXPECT_GE (watch.hiddenAt - left, 200.0) << "the pop-up waits 250 ms before it fades";

    EXPECT_TRUE (watch.fadingWhenHidden) << "it fades out rather than vanishing";
    ASSERT_TRUE (pumpUntil ([&] { return !animator.isAnimating (&popUp); }));
    EXPECT_GE (nowMs() - watch.hiddenAt, 100.0) << "the fade takes 150 ms";
}

TEST_F (HandleRig, APopUpWaitsItsQuarterSecondAlsoAfterTheMessageThreadWasHeldUp)
{
    useBand (1, 1000.0f, 6.0f, 0.0f);
    open (1);
    auto& popUp = band (1).buttonPopUp;
    window->move (mainHandle (1));
    ASSERT_TRUE (pumpUntil ([&] { return popUp.isShowing(); }));

    // A timer falls due while the message thread is held up, as on a loaded machine: the
    // framework's timer thread waits for that callback and then counts the whole wait against
    // every timer, also one started in the meantime.
    struct Due : juce::Timer
    {
        void timerCallback() override { stopTimer(); }
    } due;
    due.startTimer (1);
    juce::Thread::sleep (200); // the message thread held up

    const double left = nowMs();
    window->move ({ 30.0f, 30.0f });
    ASSERT_TRUE (pumpUntil ([&] { return !popUp.isVisible(); }));
    EXPECT_GE (nowMs() - left, 250.0) << "the pop-up waits 250 ms before it fades";
}

TEST_F (HandleRig, PopUpStaysWhileThePointerRestsOnIt)
{
    useBand (1, 1000.0f, 6.0f, 0.0f);
    open (1);
    auto& popUp = band (1).buttonPopUp;
    window->move (mainHandle (1));
    ASSERT_TRUE (pumpUntil ([&] { return popUp.isShowing(); }));
    const auto onPopUp = panel->getLocalPoint (&popUp, juce::Point<int> (60, 90)).toFloat();
    window->move (onPopUp);
    EXPECT_FALSE (pumpUntil ([&] { return !popUp.isVisible(); }, 600));
}

TEST_F (HandleRig, APopUpStaysWhileOneOfItsValuesIsDraggedOutsideIt)
{
    useBand (1, 1000.0f, 6.0f, 0.0f);
    open (1);
    auto& popUp = band (1).buttonPopUp;
    window->move (mainHandle (1));
    ASSERT_TRUE (pumpUntil ([&] { return popUp.isShowing(); }));
    auto& label = popUp.getBackground().getQSlider().getValueLabel();
    const auto start = panel->getLocalPoint (&label, label.getLocalBounds().getCentre()).toFloat();
    window->move (start);
    window->press (start);
    window->dragTo (start.translated (0.0f, -120.0f));
    EXPECT_FALSE (pumpUntil ([&] { return !popUp.isVisible(); }, 600)) << "faded under the drag";
    window->release();
    EXPECT_TRUE (pumpUntil ([&] { return !popUp.isVisible(); })) << "released outside it";
}

TEST_F (HandleRig, ControlRightDoubleClickOnTheSideHandleTogglesSideSolo)
{
    useBand (3, 1000.0f, 6.0f, -3.0f, true);
    open (3);
    auto& side = band (3).sideDragger;
    ASSERT_TRUE (side.isVisible());
    struct Case
    {
        juce::ModifierKeys keys;
        juce::ModifierKeys::Flags button;
        float expected;
    };
    const Case cases[] = {
        { juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::rightButtonModifier, 1.0f },
        { {}, juce::ModifierKeys::rightButtonModifier, 1.0f }, // no control
        { juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::leftButtonModifier, 1.0f }, // left
        { juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::rightButtonModifier, 0.0f },
    };
    for (const auto& c : cases)
    {
        window->setModifiers (c.keys);
        window->doubleClick (side.getButtonTranslation().translated (3.0f, 0.0f), c.button);
        window->setModifiers ({});
        EXPECT_EQ (raw (id ("side_solo", 3)), c.expected)
            << c.keys.getRawFlags() << " " << int (c.button);
    }
}

TEST_F (HandleRig, ShiftDragsFineAndControlDragsAlongOneAxis)
{
    const float areaHeight = float (kHeight) - 2.0f * kFontSize;
    const float usable = float (kWidth) * (1.0f - 0.01238405704498291f);
    const float fine = ui->getDragFineSensitivity();
    ASSERT_GT (fine, 0.0f);
    auto octaves = [usable] (float pixels)
    { return 1000.0f * std::exp (pixels / usable * std::log (2000.0f)); };
    struct Case
    {
        juce::ModifierKeys keys;
        juce::ModifierKeys::Flags button;
        float freq, gain;
    };
    // Each drags 100 pixels right and an eighth of the area (3 dB) up.
    const Case cases[] = {
        { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::leftButtonModifier,
          octaves (100.0f * fine), 3.0f * fine },
        { juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::leftButtonModifier, 1000.0f, 3.0f },
        { juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::rightButtonModifier,
          octaves (100.0f), 0.0f },
    };
    useBand (1, 1000.0f, 0.0f, 0.0f);
    open (1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.keys.getRawFlags()) + " " + juce::String (int (c.button)));
        setRaw (id ("freq", 1), 1000.0f);
        setRaw (id ("gain", 1), 0.0f);
        settle();
        const auto start = mainHandle (1);
        window->setModifiers (c.keys);
        window->press (start, c.button);
        window->dragTo (start.translated (100.0f, -areaHeight / 8.0f), 5);
        window->release();
        window->setModifiers ({});
        EXPECT_NEAR (raw (id ("freq", 1)), c.freq, c.freq * 0.02f);
        EXPECT_NEAR (raw (id ("gain", 1)), c.gain, 0.05f);
    }
}
} // namespace

namespace
{
using namespace handletest;

TEST_F (HandleRig, SensitivitiesOfZeroLeaveTheValuesWhereTheyWere)
{
    // Set before the pop-up is built, which takes its drag distance from it.
    ui->setDragSensitivity (0.0f);
    ui->setDragFineSensitivity (0.0f);
    useBand (1, 1000.0f, 0.0f, 0.0f);
    open (1);
    window->move (mainHandle (1));
    ASSERT_TRUE (pumpUntil ([this] { return band (1).buttonPopUp.isShowing(); }));
    auto& value = band (1).buttonPopUp.getBackground().getFreqSlider().getValueLabel();
    const auto label = panel->getLocalPoint (&value, value.getLocalBounds().getCentre()).toFloat();
    struct Case
    {
        const char* what;
        juce::Point<float> from;
        juce::ModifierKeys keys;
    };
    const Case cases[] = {
        { "a fine drag of the main handle", mainHandle (1), juce::ModifierKeys::shiftModifier },
        { "a drag of the pop-up's frequency", label, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        window->setModifiers (c.keys);
        window->press (c.from);
        window->dragTo (c.from.translated (60.0f, -60.0f), 6);
        window->release();
        window->setModifiers ({});
        EXPECT_NEAR (raw (id ("freq", 1)), 1000.0f, 10.0f);
        EXPECT_NEAR (raw (id ("gain", 1)), 0.0f, 0.05f);
    }
}
} // namespace

namespace
{
using namespace handletest;

TEST_F (HandleRig, AClickedMainOrTargetHandleComesOverTheOther)
{
    // A low band whose target gain is 1 dB under its gain: the two handles overlap by a few
    // pixels, and the pop-up of the hovered handle stands above it.
    useBand (1, 1000.0f, -8.0f, -9.0f, true);
    open (1);
    auto& f = band (1);
    ASSERT_TRUE (f.targetDragger.isVisible());
    const float half = 0.5f * float (f.mainDragger.getButton().getHeight());
    struct Case
    {
        const char* clicked;
        bool gainMoves; // a drag where the handles overlap moves the main handle
    };
    const Case cases[] = { { "target", false }, { "main", true }, { "target", false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.clicked);
        setRaw (id ("gain", 1), -8.0f);
        setRaw (id ("target_gain", 1), -9.0f);
        settle();
        const auto main = mainHandle (1), target = f.targetDragger.getButtonTranslation();
        ASSERT_GT (target.y - main.y, 4.0f);
        ASSERT_LT (target.y - main.y, 2.0f * half - 4.0f) << "the handles overlap";
        // A point of the clicked handle alone, on its far side from the other.
        const bool onTarget = juce::String (c.clicked) == "target";
        // Off the handles until the pop-up has gone: it comes back by the handle hovered next.
        window->move ({ 30.0f, 30.0f });
        ASSERT_TRUE (pumpUntil ([&] { return !f.buttonPopUp.isVisible(); }));
        window->click (onTarget ? target.translated (0.0f, half - 4.0f)
                                : main.translated (0.0f, 4.0f - half));
        const float gain = raw (id ("gain", 1)), targetGain = raw (id ("target_gain", 1));
        const juce::Point<float> overlap (main.x, 0.5f * (main.y + target.y));
        window->drag (overlap, overlap.translated (0.0f, -30.0f));
        EXPECT_GT (raw (id ("target_gain", 1)), targetGain + 0.5f);
        EXPECT_EQ (raw (id ("gain", 1)) > gain + 0.5f, c.gainMoves);
    }
}
} // namespace

namespace
{
using namespace handletest;

TEST_F (HandleRig, TheWheelEditsWhatLiesUnderThePointer)
{
    useBand (1, 1000.0f, 6.0f, -6.0f, true);
    open (1);
    auto& f = band (1);
    ASSERT_TRUE (f.targetDragger.isVisible());
    struct Case
    {
        const char* over;
        juce::Point<float> at;
        bool q, targetQ;
    };
    const Case cases[] = {
        { "main handle", mainHandle (1), true, false },
        { "target handle", f.targetDragger.getButtonTranslation(), false, true },
        { "empty curve area", { 30.0f, 30.0f }, true, true }, // the band hovered last
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.over);
        const float q = raw (id ("Q", 1)), targetQ = raw (id ("target_Q", 1)),
                    sideQ = raw (id ("side_Q", 1));
        window->wheel (c.at, 0.2f);
        EXPECT_EQ (raw (id ("Q", 1)) > q, c.q);
        EXPECT_EQ (raw (id ("target_Q", 1)) > targetQ, c.targetQ);
        EXPECT_EQ (raw (id ("side_Q", 1)), sideQ);
    }
}

TEST_F (HandleRig, PressingTheSideHandleOnUnlinksTheSideChainFilter)
{
    useBand (3, 1000.0f, 6.0f, -3.0f, true);
    setRaw (id ("single_dyn_link", 3), 1.0f);
    open (3);
    auto& side = band (3).sideDragger;
    ASSERT_FALSE (side.getButton().getToggleState());
    GestureCounter link (param (id ("single_dyn_link", 3)));
    window->click (side.getButtonTranslation().translated (3.0f, 0.0f));
    EXPECT_TRUE (side.getButton().getToggleState());
    EXPECT_EQ (raw (id ("single_dyn_link", 3)), 0.0f);
    EXPECT_TRUE (link.oneGesture());
    EXPECT_FALSE (band (3).mainDragger.getButton().getToggleState()) << "the side handle is on";
}
} // namespace
