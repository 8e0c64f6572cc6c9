// The dragger driven through its window's peer: positions and proportions at the rectangle's
// edges, fine and axis-locked drags, and its attachment writing two parameters, one gesture each.
#include "gui/Dragger.h"
#include "gui/DraggerParameterAttach.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::GestureCounter;
using testsupport::StateHolder;
using testsupport::TestWindow;

juce::AudioProcessorValueTreeState::ParameterLayout draggerLayout()
{
    auto layout = createStateParameterLayout();
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{ "freq", 1 }, "freq",
        juce::NormalisableRange<float> (20.0f, 20000.0f, 0.0f, 0.3f), 1000.0f));
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{ "gain", 1 }, "gain",
        juce::NormalisableRange<float> (-30.0f, 30.0f, 0.01f), 0.0f));
    return layout;
}

// A 300 x 200 dragger whose button centre moves in (50, 40, 200, 100); the button starts at the
// area's centre, (150, 90).
struct DraggerRig : public ::testing::Test
{
    void SetUp() override
    {
        OSTRIVO_REQUIRE_DISPLAY();
        ui = std::make_unique<qvgui::UIBase> (*state.tree);
        ui->setFontSize (14.287762f);
        ui->setDragFineSensitivity (0.25f);
        dragger = std::make_unique<qvgui::Dragger> (*ui);
        dragger->setButtonArea (area);
        window = std::make_unique<TestWindow> (*dragger, 300, 200);
        dragger->updateButton (centre);
    }

    void TearDown() override
    {
        window.reset();
        dragger.reset();
    }

    StateHolder state{ draggerLayout() };
    std::unique_ptr<qvgui::UIBase> ui;
    std::unique_ptr<qvgui::Dragger> dragger;
    std::unique_ptr<TestWindow> window;
    const juce::Rectangle<float> area{ 50.0f, 40.0f, 200.0f, 100.0f };
    const juce::Point<float> centre{ 150.0f, 90.0f };
};

TEST_F (DraggerRig, ButtonIsSizedFromTheFontAndParkedUntilPlaced)
{
    // a = round (14.29 x 1 x 0.8) = 11
    EXPECT_EQ (dragger->getButton().getBounds(), juce::Rectangle<int> (-11, -11, 22, 22));
    EXPECT_EQ (dragger->getButtonTranslation(), centre);
    dragger->setButtonArea (area);
    EXPECT_EQ (dragger->getButtonTranslation(), juce::Point<float> (-99999.0f, -99999.0f));
    dragger->updateButton (centre);
    EXPECT_EQ (dragger->getButtonTranslation(), centre);
    dragger->updateButton (centre + juce::Point<float> (0.05f, -0.05f));
    EXPECT_EQ (dragger->getButtonTranslation(), centre);
}

TEST_F (DraggerRig, DragsStopAtTheEdgesAsProportionsZeroAndOne)
{
    struct Case
    {
        juce::Point<float> to;
        float x, y;
    };
    // From the centre; the y proportion is 1 at the top.
    const Case cases[]{ { { 400.0f, -100.0f }, 1.0f, 1.0f },
                        { { -200.0f, 400.0f }, 0.0f, 0.0f },
                        { { 200.0f, 65.0f }, 0.75f, 0.75f },
                        { { 100.0f, 115.0f }, 0.25f, 0.25f } };
    for (const auto& c : cases)
    {
        dragger->updateButton (centre);
        window->drag (centre, c.to);
        EXPECT_NEAR (dragger->getXPortion(), c.x, 1e-4f);
        EXPECT_NEAR (dragger->getYPortion(), c.y, 1e-4f);
        const auto p = dragger->getButtonPosition();
        EXPECT_NEAR (p.x, area.getX() + c.x * area.getWidth(), 1e-3f);
        EXPECT_NEAR (p.y, area.getY() + (1.0f - c.y) * area.getHeight(), 1e-3f);
    }
}

TEST_F (DraggerRig, ReferenceMovesWithTheBorderSoThePointerMustComeBack)
{
    // The border (x 250) is reached at pointer x 250; the pointer goes on to 350 and comes back:
    // at 300 the handle still sits on the border, at 200 it has left it by 50 px.
    window->press (centre);
    window->dragTo ({ 350.0f, 90.0f });
    EXPECT_FLOAT_EQ (dragger->getXPortion(), 1.0f);
    window->dragTo ({ 300.0f, 90.0f });
    EXPECT_FLOAT_EQ (dragger->getXPortion(), 1.0f);
    window->dragTo ({ 200.0f, 90.0f });
    window->release();
    EXPECT_NEAR (dragger->getXPortion(), 0.75f, 1e-4f);
}

TEST_F (DraggerRig, ShiftDragMovesByTheFineSensitivity)
{
    window->setModifiers (juce::ModifierKeys::shiftModifier);
    window->drag (centre, centre + juce::Point<float> (100.0f, 0.0f));
    window->setModifiers ({});
    // 100 px x 0.25 = 25 px of a 200 px wide area
    EXPECT_NEAR (dragger->getXPortion(), 0.625f, 1e-4f);
    EXPECT_NEAR (dragger->getYPortion(), 0.5f, 1e-4f);
}

TEST_F (DraggerRig, CtrlLeftDragChangesOnlyTheVerticalProportion)
{
    window->setModifiers (juce::ModifierKeys::ctrlModifier);
    window->drag (centre, centre + juce::Point<float> (60.0f, -20.0f));
    window->setModifiers ({});
    EXPECT_NEAR (dragger->getXPortion(), 0.5f, 1e-4f);
    EXPECT_NEAR (dragger->getYPortion(), 0.7f, 1e-4f);
}

TEST_F (DraggerRig, AttachmentWritesBothParametersInOneGestureEach)
{
    auto& freq = state.parameter ("freq");
    auto& gain = state.parameter ("gain");
    const juce::NormalisableRange<float> freqRange (20.0f, 20000.0f, 0.0f, 0.3f);
    const juce::NormalisableRange<float> gainRange (-12.0f, 12.0f, 0.01f);
    qvgui::DraggerParameterAttach attach (freq, freqRange, gain, gainRange, *dragger, nullptr);
    attach.sendInitialUpdate();
    GestureCounter freqGestures (freq), gainGestures (gain);

    window->drag (centre, { 400.0f, -100.0f });
    EXPECT_FLOAT_EQ (state.raw ("freq"), 20000.0f);
    EXPECT_FLOAT_EQ (state.raw ("gain"), 12.0f);
    EXPECT_TRUE (freqGestures.oneGesture());
    EXPECT_TRUE (gainGestures.oneGesture());
    EXPECT_GT (freqGestures.changes, 0);

    // Vertical writes switched off: a drag still opens and closes a gesture on the vertical
    // parameter but changes only the horizontal one.
    freqGestures.reset();
    gainGestures.reset();
    attach.enableY (false);
    dragger->updateButton ({ 250.0f, 40.0f });
    window->drag ({ 250.0f, 40.0f }, { 150.0f, 140.0f });
    EXPECT_NEAR (freqRange.convertTo0to1 (state.raw ("freq")), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ (state.raw ("gain"), 12.0f);
    EXPECT_TRUE (freqGestures.oneGesture());
    EXPECT_EQ (gainGestures.begins, 1);
    EXPECT_EQ (gainGestures.ends, 1);
    EXPECT_EQ (gainGestures.changes, 0);
}

TEST (DraggerAttachment, ApproximateEquality)
{
    EXPECT_TRUE (qvgui::approximatelyEqualFloat (0.5f, 0.5f + 1e-8f));
    EXPECT_FALSE (qvgui::approximatelyEqualFloat (0.5f, 0.5001f));
    EXPECT_TRUE (qvgui::approximatelyEqualFloat (0.0f, 1e-39f));
    EXPECT_FALSE (qvgui::approximatelyEqualFloat (std::numeric_limits<float>::quiet_NaN(), 0.0f));
}
} // namespace
