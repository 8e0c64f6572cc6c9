// What the curve panel takes from the band handles: the band curves restack when a handle is
// hovered, and the solo and side-chain overlays centre on the handles as they are shown.
#include "HandleRig.h"

namespace
{
using namespace handletest;

/** The bands of the band curve layers from back to front. */
std::vector<size_t> curveOrder (qvpanel::CurvePanel& panel)
{
    std::vector<size_t> order;
    for (auto* child : panel.singlePanelHolder.getChildren())
        for (size_t b = 0; b < qvp::kBandNum; ++b)
            if (child == panel.singlePanels[b].get())
                order.push_back (b);
    return order;
}

TEST_F (HandleRig, HoverMessagesRestackTheBandCurvesAroundTheSelectedOne)
{
    open (2);
    struct Case
    {
        const char* message;
        std::vector<size_t> order;
    };
    const Case cases[] = {
        { "-1", { 2, 0, 1, 3, 4, 5, 6, 7 } }, // all but the selected band, in band order
        { "5", { 2, 0, 1, 3, 4, 5, 6, 7 } },
        { "2", { 0, 1, 2, 3, 4, 5, 6, 7 } }, // the selected band hovered: all eight
    };
    for (const auto& c : cases)
    {
        panel->singlePanels[2]->toFront (false);
        panel->actionListenerCallback (c.message);
        EXPECT_EQ (curveOrder (*panel), c.order) << c.message;
    }
}

TEST_F (HandleRig, HoveringAHandleRestacksTheCurvesUntilTheNextFrame)
{
    useBand (2, 300.0f, 6.0f, 0.0f);
    useBand (5, 4000.0f, -6.0f, 0.0f);
    open (2);
    ASSERT_EQ (curveOrder (*panel).back(), 2u) << "the selected band's curve is on top";
    window->move (mainHandle (5));
    EXPECT_TRUE (pumpUntil ([this] { return curveOrder (*panel).front() == 2u; }))
        << "the handle layer's messages reach the curve panel";
    settle();
    EXPECT_EQ (curveOrder (*panel).back(), 2u) << "the next frame puts the selected band on top";
}

TEST_F (HandleRig, SideBarCentresOnTheSideHandleAsShown)
{
    useBand (3, 1000.0f, 6.0f, -3.0f, true);
    open (3);
    auto& bar = *panel->sidePanels[3];
    ASSERT_TRUE (bar.isVisible());
    ASSERT_GT (bar.halfWidth, 0.0f);
    auto& side = band (3).sideDragger;
    // The handle stands somewhere its frequency does not put it (as between a drag and the
    // frame that follows it): the bar goes with the handle.
    const auto at = side.getButtonTranslation().translated (120.0f, 0.0f);
    side.updateButton (at);
    const auto strips = bar.barStrips();
    EXPECT_EQ (strips.second.getX(), int (at.x + 9.0f));
    EXPECT_EQ (strips.first.getX(), int (at.x - bar.halfWidth));
}

TEST_F (HandleRig, SoloShadingCentresOnTheMainHandleAsShown)
{
    useBand (1, 1000.0f, 6.0f, 0.0f);
    open (1);
    setRaw (id ("solo", 1), 1.0f);
    auto& handle = band (1).mainDragger;
    const auto at = handle.getButtonTranslation().translated (150.0f, 0.0f);
    handle.updateButton (at);

    auto& solo = panel->soloPanel;
    solo.setVisible (true);
    const auto image = solo.createComponentSnapshot (solo.getLocalBounds(), false, 1.0f);
    const int row = image.getHeight() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt (x, row).getAlpha() == 0)
        {
            if (first < 0)
                first = x;
            last = x;
        }
    ASSERT_GT (first, 0) << "shaded on the left";
    ASSERT_LT (last, image.getWidth() - 1) << "shaded on the right";
    EXPECT_NEAR (0.5f * float (first + last), at.x, 2.0f);
}
} // namespace
