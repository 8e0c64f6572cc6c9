// The handles in the whole editor, used by mouse alone: a dynamic EQ set up from nothing (bands
// added on the band row, their three handles dragged, two bands lassoed and edited together,
// the pop-up's controls), the editor's frame after a preset load, and pictures of the editor at
// both sizes with three lasso-selected bands and a pop-up.
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "support/EditorRig.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{
using testsupport::GestureCounter;
using testsupport::pumpUntil;
using testsupport::TestWindow;

struct EditorHandleRig : testsupport::EditorRig
{
    void SetUp() override
    {
        EditorRig::SetUp();
        if (IsSkipped())
            return;
        editor.reset (dynamic_cast<PluginEditor*> (processor->createEditor()));
        window = std::make_unique<TestWindow> (*editor, 1000, 700);
        ASSERT_TRUE (pumpUntil ([this] { return editor->isShowing(); }));
    }
    void TearDown() override
    {
        window.reset();
        EditorRig::TearDown();
    }

    juce::RangedAudioParameter& param (const std::string& pid)
    {
        if (auto* p = processor->parameters.getParameter (pid))
            return *p;
        return *processor->parametersNA.getParameter (pid);
    }
    float raw (const std::string& stem, size_t b)
    {
        auto& p = param (qvp::appendSuffix (stem, b));
        return p.convertFrom0to1 (p.getValue());
    }
    qvpanel::ButtonPanel& layer() { return editor->getMainPanel().getCurvePanel().buttonPanel; }
    qvpanel::FilterButtonPanel& band (size_t b) { return *layer().filterButtonPanels[b]; }

    /** A point of a component, in the window's coordinates. */
    juce::Point<float> at (juce::Component& c, juce::Point<float> local)
    {
        return editor->getLocalPoint (&c, local);
    }
    juce::Point<float> centreOf (juce::Component& c)
    {
        return at (c, c.getLocalBounds().getCentre().toFloat());
    }
    juce::Point<float> handle (qvgui::Dragger& d) { return at (d, d.getButtonTranslation()); }

    /** Frames until band b's main and target handles stand where the curve puts them for the
        parameters as they are now: a pass of the curve builder that began after this call has
        ended (or the builder rests with nothing to do), and a frame has placed the handles at
        its points. (The builder runs at low
        priority and may lag far behind on a loaded machine: a handle that stood still for a
        while may still be waiting for its new place.) */
    void settle (size_t b)
    {
        auto& curves = editor->getMainPanel().getCurvePanel();
        const auto& curve = curves.singlePanels[b]->curve;
        const int passes = curves.repaintTracker.getCompletedPasses();
        const auto placed = [] (const qvgui::Dragger& d, const auto& point)
        {
            return !d.isVisible()
                   || d.getButtonTranslation().getDistanceFrom ({ point.x.load(), point.y.load() })
                          < 0.2f;
        };
        ASSERT_TRUE (pumpUntil (
            [&]
            {
                return (curves.repaintTracker.getCompletedPasses() >= passes + 2
                        || !curves.hasBuilderWork())
                       && placed (band (b).mainDragger, curve.mainHandlePoint)
                       && placed (band (b).targetDragger, curve.targetHandlePoint);
            },
            30000))
            << "band " << b;
    }

    /** The pointer goes to an empty corner of the curve, and every pop-up fades away. */
    void leaveHandles()
    {
        auto& curve = editor->getMainPanel().getCurvePanel();
        window->move (at (curve, { 4.0f, 4.0f }));
        pumpUntil (
            [this]
            {
                for (auto& f : layer().filterButtonPanels)
                    if (f->buttonPopUp.isVisible())
                        return false;
                return true;
            });
    }

    /** A band added on the band row: a press selects it, a double-click switches it on. */
    void addBand (size_t b)
    {
        auto& row = editor->getMainPanel().getBandButtonPanel();
        auto& button = row.getBandButton (b);
        window->doubleClick (centreOf (button));
        ASSERT_EQ (
            param ("selected_band_idx").convertFrom0to1 (param ("selected_band_idx").getValue()),
            float (b));
        ASSERT_TRUE (pumpUntil ([this, b] { return band (b).mainDragger.isShowing(); }));
        settle (b);
    }

    std::unique_ptr<TestWindow> window;
};

TEST_F (EditorHandleRig, ADynamicEqSetUpByMouseAlone)
{
    for (auto b : { size_t (3), size_t (5) })
        ASSERT_FALSE (band (b).isVisible()) << "band " << b << " starts switched off";

    // Band 4 (index 3): switched on from the band row; its dynamics are on by default.
    addBand (3);
    auto& f = band (3);
    EXPECT_EQ (raw ("bypass", 3), 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return f.targetDragger.isShowing(); }));
    ASSERT_TRUE (f.sideDragger.isShowing());
    EXPECT_TRUE (layer().linkButtonPanels[3]->isVisible());

    // Main handle up and right: frequency, gain and target gain in one gesture each.
    {
        GestureCounter gain (param ("gain03")), freq (param ("freq03")),
            target (param ("target_gain03"));
        const float f0 = raw ("freq", 3), g0 = raw ("gain", 3), t0 = raw ("target_gain", 3);
        const auto start = handle (f.mainDragger);
        window->drag (start, start.translated (60.0f, -50.0f));
        EXPECT_GT (raw ("freq", 3), f0 * 1.2f);
        const float dGain = raw ("gain", 3) - g0;
        EXPECT_GT (dGain, 1.0f);
        EXPECT_NEAR (raw ("target_gain", 3) - t0, dGain, 0.1f) << "keeps its distance";
        EXPECT_TRUE (gain.oneGesture());
        EXPECT_TRUE (freq.oneGesture());
        EXPECT_TRUE (target.oneGesture());
    }
    settle (3);
    leaveHandles();

    // While the target gain equals the gain the target handle lies under the main handle. An
    // Alt-drag of the main handle moves the gain alone and draws the target handle out.
    {
        GestureCounter gain (param ("gain03")), target (param ("target_gain03"));
        const float g = raw ("gain", 3), t = raw ("target_gain", 3);
        ASSERT_NEAR (g, t, 0.01f);
        const auto start = handle (f.mainDragger);
        window->setModifiers (juce::ModifierKeys (juce::ModifierKeys::altModifier));
        window->drag (start, start.translated (0.0f, -40.0f));
        window->setModifiers ({});
        EXPECT_GT (raw ("gain", 3), g + 1.0f);
        EXPECT_EQ (raw ("target_gain", 3), t) << "the target gain stays where it was";
        EXPECT_TRUE (gain.oneGesture());
        EXPECT_TRUE (target.oneGesture()) << "the gesture still opens and closes on it";
    }
    settle (3);
    leaveHandles();

    // Target handle down, now that it shows: the dynamic range, the gain stays.
    {
        const float g = raw ("gain", 3), t = raw ("target_gain", 3);
        const auto start = handle (f.targetDragger);
        window->drag (start, start.translated (0.0f, 80.0f));
        EXPECT_LT (raw ("target_gain", 3), t - 2.0f);
        EXPECT_EQ (raw ("gain", 3), g);
    }
    leaveHandles();

    // Side handle to the right: the detection filter's frequency.
    {
        const float side = raw ("side_freq", 3);
        const auto start = handle (f.sideDragger);
        window->drag (start, start.translated (70.0f, 0.0f));
        EXPECT_GT (raw ("side_freq", 3), side * 1.2f);
    }
    leaveHandles();

    // A second band, dragged somewhere else.
    addBand (5);
    auto& g = band (5);
    {
        const auto start = handle (g.mainDragger);
        window->drag (start, start.translated (200.0f, 40.0f));
    }
    settle (5);
    leaveHandles();

    // Lasso around both main handles, from empty curve area.
    {
        const auto a = handle (f.mainDragger), b = handle (g.mainDragger);
        auto& curve = editor->getMainPanel().getCurvePanel();
        const auto top = at (curve, { 0.0f, 3.0f }).y;
        const auto bottom = at (curve, { 0.0f, float (curve.getHeight()) - 3.0f }).y;
        window->drag ({ std::min (a.x, b.x) - 25.0f, top },
                      { std::max (a.x, b.x) + 25.0f, bottom });
        ASSERT_TRUE (pumpUntil ([this] { return layer().hasLassoSelection.load(); }));
        EXPECT_TRUE (g.mainDragger.getIsLassoSelected());
        EXPECT_TRUE (f.mainDragger.getIsLassoSelected());
    }

    // Dragging the selected band (6) to the left moves band 4 by the same frequency ratio.
    {
        const float f3 = raw ("freq", 3), f5 = raw ("freq", 5);
        const auto start = handle (g.mainDragger);
        window->drag (start, start.translated (-60.0f, 0.0f));
        const float ratio = raw ("freq", 5) / f5;
        ASSERT_LT (ratio, 0.9f);
        EXPECT_TRUE (
            pumpUntil ([&] { return std::abs (raw ("freq", 3) / f3 - ratio) < 0.01f * ratio; }))
            << raw ("freq", 3) / f3 << " " << ratio;
    }
    settle (5);

    // The pop-up of the hovered handle: its Q value dragged (band 4 follows), solo clicked.
    window->move (handle (g.mainDragger));
    ASSERT_TRUE (pumpUntil ([&] { return g.buttonPopUp.isShowing(); }));
    auto& content = g.buttonPopUp.getBackground();
    {
        const float q3 = raw ("Q", 3), q5 = raw ("Q", 5);
        const auto label = centreOf (content.getQSlider().getValueLabel());
        window->drag (label, label.translated (0.0f, -90.0f));
        const float ratio = raw ("Q", 5) / q5;
        EXPECT_GT (ratio, 1.05f);
        EXPECT_TRUE (
            pumpUntil ([&] { return std::abs (raw ("Q", 3) / q3 - ratio) < 0.02f * ratio; }))
            << raw ("Q", 3) / q3 << " " << ratio;
    }
    // The drag ended outside the pop-up, which may have faded meanwhile: hover the handle again.
    window->move (handle (g.mainDragger));
    ASSERT_TRUE (pumpUntil ([&] { return g.buttonPopUp.isShowing(); }));
    window->click (centreOf (content.getSoloButton()));
    EXPECT_EQ (raw ("solo", 5), 1.0f);
    EXPECT_EQ (raw ("solo", 3), 0.0f);

    // The wheel over the handle: its band's Q.
    {
        const float q = raw ("Q", 5);
        window->wheel (handle (g.mainDragger), 0.2f);
        EXPECT_GT (raw ("Q", 5), q);
    }
}

TEST_F (EditorHandleRig, APresetLoadLeavesOnlyTheSelectedDynamicBandWithALiveTargetHandle)
{
    processor->presetManager.loadPreset ("4 Peak Cut Ducker");
    const auto s = size_t (
        param ("selected_band_idx").convertFrom0to1 (param ("selected_band_idx").getValue()));
    ASSERT_EQ (raw ("dynamic_on", s), 1.0f);
    // The editor's frames take the load back and apply its handle step.
    ASSERT_TRUE (pumpUntil ([this] { return !processor->presetManager.hasLoaded.load(); }));
    testsupport::pumpMessagesFor (300);
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        auto& f = band (b);
        ASSERT_EQ (raw ("dynamic_on", b), 1.0f);
        const bool live = f.targetAttachment != nullptr && f.targetDragger.isVisible();
        EXPECT_EQ (live, b == s) << "band " << b;
    }
}

// Only a picture for a person to look at (the sanitizer build leaves it out).
using PicturesOfTheEditorHandles = EditorHandleRig;

TEST_F (PicturesOfTheEditorHandles, ThreeLassoSelectedBandsAndThePopUp)
{
    const struct
    {
        int type;
        float freq, gain, target;
        bool dynamic;
    } bands[] = { { 1, 120.0f, 6.0f, 6.0f, false },
                  { 0, 900.0f, -5.0f, 3.0f, true },
                  { 0, 6000.0f, 4.0f, 4.0f, false } };
    for (size_t b = 0; b < 3; ++b)
    {
        auto set = [&] (const char* stem, float v)
        {
            auto& p = param (qvp::appendSuffix (stem, b));
            p.setValueNotifyingHost (p.convertTo0to1 (v));
        };
        set ("f_type", float (bands[b].type));
        set ("freq", bands[b].freq);
        set ("gain", bands[b].gain);
        set ("target_gain", bands[b].target);
        set ("dynamic_on", bands[b].dynamic ? 1.0f : 0.0f);
        set ("bypass", 0.0f);
    }
    for (size_t b = 3; b < qvp::kBandNum; ++b)
    {
        auto& active = param (qvp::appendSuffix ("active", b));
        active.setValueNotifyingHost (0.0f);
    }
    for (const auto& [width, height, file] :
         { std::tuple (1000, 700, "handles-editor-lasso-popup.png"),
           std::tuple (500, 350, "handles-editor-lasso-popup-half.png") })
    {
        editor->setSize (width, height);
        auto& sel = param ("selected_band_idx");
        sel.setValueNotifyingHost (sel.convertTo0to1 (1.0f));
        for (size_t b = 0; b < 3; ++b)
            ASSERT_TRUE (pumpUntil ([this, b] { return band (b).mainDragger.isShowing(); }));
        for (size_t b = 0; b < 3; ++b)
            settle (b);
        auto& curve = editor->getMainPanel().getCurvePanel();
        const float right = handle (band (2).mainDragger).x + 30.0f;
        window->drag (at (curve, { 2.0f, 2.0f }),
                      { right, at (curve, { 0.0f, float (curve.getHeight()) - 2.0f }).y });
        ASSERT_TRUE (pumpUntil (
            [this] {
                return layer().hasLassoSelection.load()
                       && band (2).mainDragger.getIsLassoSelected();
            }));
        window->move (handle (band (1).mainDragger));
        ASSERT_TRUE (pumpUntil ([this] { return band (1).buttonPopUp.isShowing(); }));
        testsupport::pumpMessagesFor (200);
        const auto picture = testsupport::snapshot (*editor, 1.0f);
        EXPECT_EQ (picture.getWidth(), width);
        testsupport::writeScreenshot (picture, file);
        leaveHandles();
    }
}
} // namespace
