// The editor window's logic without a window: the size constraint, the scale, the credits corner,
// the change flags with the identifiers they listen to, the pacing switch and the default face.
#include "editor/EditorGeometry.h"
#include "editor/EditorTypeface.h"
#include "editor/UIChangeFlags.h"
#include "editor/VBlankPacing.h"
#include "support/MessagePump.h"
#include "support/ParameterTrees.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
struct Resize
{
    int w, h;
    bool right, bottom;
    int expectedW, expectedH;
};

std::ostream& operator<< (std::ostream& os, const Resize& r)
{
    return os << r.w << "x" << r.h << (r.right ? " right" : "") << (r.bottom ? " bottom" : "");
}

// Expected sizes follow from w = round (h * 10/7) or h = round (w * 7/10), limited to 500 x 350.
const Resize kResizes[]{
    { 1200, 840, true, true, 1200, 840 },    { 500, 350, true, true, 500, 350 },
    { 400, 280, true, true, 500, 350 },      { 100, 50, true, true, 500, 350 },
    { 1200, 700, true, true, 1200, 840 },    { 1000, 1000, true, true, 1429, 1000 },
    { 700, 700, true, false, 700, 490 },     { 300, 700, true, false, 500, 350 },
    { 1000, 350, false, true, 500, 350 },    { 1000, 100, false, true, 500, 350 },
    { 1000, 1400, false, true, 2000, 1400 }, { 777, 555, true, true, 793, 555 },
};

class ConstrainedResize : public testing::TestWithParam<Resize>
{
};

TEST_P (ConstrainedResize, KeepsTenToSevenAndTheMinimum)
{
    const auto& r = GetParam();
    juce::ComponentBoundsConstrainer constrainer;
    qvpanel::configureEditorConstrainer (constrainer);
    EXPECT_EQ (constrainer.getFixedAspectRatio(), 1.4285714626312256);
    EXPECT_EQ (constrainer.getMinimumWidth(), 500);
    EXPECT_EQ (constrainer.getMinimumHeight(), 350);

    juce::Rectangle<int> bounds (0, 0, r.w, r.h);
    constrainer.checkBounds (bounds, { 0, 0, 1000, 700 }, {}, false, false, r.bottom, r.right);
    EXPECT_EQ (bounds.getWidth(), r.expectedW);
    EXPECT_EQ (bounds.getHeight(), r.expectedH);
}

INSTANTIATE_TEST_SUITE_P (Sizes, ConstrainedResize, testing::ValuesIn (kResizes));

TEST (EditorGeometry, DesignScalesWithTheWindowWidth)
{
    const std::pair<int, float> cases[]{
        { 1000, 1.0f }, { 500, 0.5f }, { 2000, 2.0f }, { 1200, 1.2f }, { 777, 0.777f }
    };
    for (const auto& [width, scale] : cases)
    {
        // The heights a 10:7 window has at these widths.
        const int height = juce::roundToInt (float (width) * 0.7f);
        EXPECT_FLOAT_EQ (qvpanel::editorScale (width, height), scale) << width;
        float x = 1000.0f, y = 700.0f;
        qvpanel::editorTransform (width, height).transformPoint (x, y);
        EXPECT_FLOAT_EQ (x, float (width)) << width;
        EXPECT_FLOAT_EQ (y, 0.7f * float (width)) << width;
        EXPECT_EQ (qvpanel::storedWindowSize (width, height), juce::Point<int> (width, height));
    }
}

TEST (EditorGeometry, AWindowOfAnotherShapeShowsAllOfTheDesignCentred)
{
    // Sizes a host hands over without asking the constrainer, as when its window's edge is dragged.
    struct Case
    {
        int w, h;
        float scale;
        juce::Rectangle<int> content; // the design's place in the window
        juce::Point<int> stored;
    };
    const Case cases[]{
        { 1300, 700, 1.0f, { 150, 0, 1000, 700 }, { 1000, 700 } },
        { 1500, 800, 800.0f / 700.0f, { 179, 0, 1143, 800 }, { 1143, 800 } },
        { 1000, 1000, 1.0f, { 0, 150, 1000, 700 }, { 1000, 700 } },
        { 600, 1200, 0.6f, { 0, 390, 600, 420 }, { 600, 420 } },
        { 2000, 700, 1.0f, { 500, 0, 1000, 700 }, { 1000, 700 } },
        { 400, 200, 200.0f / 700.0f, { 57, 0, 286, 200 }, { 500, 350 } }, // below the minimum
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (qvpanel::editorScale (c.w, c.h), c.scale) << c.w << "x" << c.h;
        const auto content = juce::Rectangle<float> (0.0f, 0.0f, 1000.0f, 700.0f)
                                 .transformedBy (qvpanel::editorTransform (c.w, c.h));
        EXPECT_EQ (content.toNearestInt(), c.content) << c.w << "x" << c.h;
        // Inside the window, but for the rounding of the single-precision scale.
        EXPECT_TRUE (
            juce::Rectangle<float> (-0.01f, -0.01f, float (c.w) + 0.02f, float (c.h) + 0.02f)
                .contains (content))
            << c.w << "x" << c.h;
        EXPECT_EQ (qvpanel::storedWindowSize (c.w, c.h), c.stored) << c.w << "x" << c.h;
    }
}

TEST (EditorGeometry, CreditsCornerIsTheTopRightSquare)
{
    struct Case
    {
        int x, y, w, h;
        bool inside;
    };
    const Case cases[]{
        { 950, 50, 1000, 700, true },   { 899, 50, 1000, 700, false },
        { 900, 0, 1000, 700, true },    { 999, 99, 1000, 700, true },
        { 1000, 50, 1000, 700, false }, { 950, 100, 1000, 700, false },
        { 950, -1, 1000, 700, false },  { 0, 10, 60, 40, true },
        { 59, 39, 60, 40, true },       { 30, 40, 60, 40, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (qvpanel::isInCreditsCorner ({ c.x, c.y }, c.w, c.h), c.inside)
            << c.x << "," << c.y << " in " << c.w << "x" << c.h;
}

TEST (EditorGeometry, RendererChoiceFollowsThePeersEngines)
{
    const juce::StringArray engines{ "Software Renderer", "Direct2D" };
    struct Case
    {
        int stored, engine, storedAfter;
        bool hardware;
    };
    const Case cases[]{ { 0, -1, 0, false },
                        { 1, 0, 1, false },
                        { 2, 1, 2, true },
                        { 5, 1, 2, true },
                        { -3, -1, -3, false } };
    for (const auto& c : cases)
    {
        const auto choice = qvpanel::chooseRenderer (engines, c.stored);
        EXPECT_EQ (choice.engine, c.engine) << c.stored;
        EXPECT_EQ (choice.stored, c.storedAfter) << c.stored;
        EXPECT_EQ (choice.hardware, c.hardware) << c.stored;
    }
    EXPECT_EQ (qvpanel::chooseRenderer ({}, 1).engine, -1);
}

TEST (UIChangeFlags, SizeChangesNeverHideALookChange)
{
    // Each change: of the window size (true) or of another setting (false).
    struct Case
    {
        std::vector<bool> sizeChanges;
        bool refresh;
    };
    const Case cases[]{
        { {}, false },
        { { false }, true },
        { { true }, false },
        { { true, true }, false },
        { { false, true }, true }, // a colour change, then a resize before the update
        { { true, false }, true },
        { { false, true, true }, true },
    };
    for (const auto& c : cases)
    {
        qvpanel::UIChangeFlags flags;
        for (const bool isSize : c.sizeChanges)
            flags.note (isSize);
        EXPECT_EQ (flags.takeLookRefresh(), c.refresh) << c.sizeChanges.size();
        EXPECT_FALSE (flags.takeLookRefresh());
        EXPECT_FALSE (flags.isSizeChange);
    }
}

// Every setting reaches the open editor, the ones no view redrew from at first included (the tag
// colour, the opacities of the plain colours, the drag settings, the analyzer's size, the
// renderer, the tooltips and their language).
TEST (UIChangeFlags, ListensToEveryUIStateSetting)
{
    testsupport::ParameterTrees trees;
    const auto& refs = trees.refs;
    std::set<juce::String> listened;
    const auto listenedRefs = qvpanel::editorListenedRefs (refs.state);
    for (const auto* ref : listenedRefs)
    {
        const auto& id = ref->id;
        EXPECT_EQ (ref->tree, &trees.state) << id;
        EXPECT_NE (trees.state.getParameter (id), nullptr) << id;
        listened.insert (id);
    }
    EXPECT_EQ (listened.size(), listenedRefs.size()) << "each once";

    std::set<juce::String> all;
    for (auto* p : trees.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (trees.state.getParameter (ranged->getParameterID()) == ranged)
                all.insert (ranged->getParameterID());
    EXPECT_EQ (listened, all);
    EXPECT_EQ (listened.size(), 67u);
    for (const auto* ref : listenedRefs)
        EXPECT_EQ (qvpanel::isWindowSize (refs.state, *ref),
                   ref->id == "window_w" || ref->id == "window_h")
            << ref->id;
}

TEST (VBlankPacing, RunsExactlyWhileShowing)
{
    juce::Component panel;
    int frames = 0;
    qvpanel::VBlankPacing pacing (
        panel, [&] (double) { ++frames; }, [] { return 17; });
    bool lastShowing = false;

    const std::pair<bool, bool> steps[]{ // showing now, changed
                                         { false, false }, { true, true },   { true, false },
                                         { false, true },  { false, false }, { true, true }
    };
    for (const auto& [showing, changed] : steps)
    {
        EXPECT_EQ (pacing.update (lastShowing, showing), changed);
        EXPECT_EQ (lastShowing, showing);
        EXPECT_EQ (pacing.isRunning(), showing);
    }
    EXPECT_EQ (frames, 0);
}

TEST (VBlankPacing, FrameCarriesTheTimeInSeconds)
{
    juce::Component panel;
    double seen = 0.0;
    qvpanel::VBlankPacing pacing (
        panel, [&] (double t) { seen = t; }, [] { return 17; });
    const double before = juce::Time::getMillisecondCounterHiRes() * 0.001;
    pacing.frame();
    const double after = juce::Time::getMillisecondCounterHiRes() * 0.001;
    EXPECT_GE (seen, before);
    EXPECT_LE (seen, after);
}

// Frame sources at given times: 'b' a display blank, 't' a timer tick, with whether the tick makes
// a frame and whether the timer makes the frames afterwards.
struct SourceStep
{
    char event;
    double time;
    bool frame;
    bool timerPacing;
};

TEST (FrameSource, TheTimerTakesOverWithoutBlanksAndGivesWayWhenTheyCome)
{
    const SourceStep steps[]{
        // Started at 10 s: no blank yet, but not for long.
        { 't', 10.1, false, false },
        { 't', 10.2, false, false },
        // A quarter second without blanks (a display that sends none): the timer paces.
        { 't', 10.25, true, true },
        { 't', 10.267, true, true },
        { 't', 10.284, true, true },
        // The blanks come (the window moved to a display that sends them): the timer stops.
        { 'b', 10.29, false, false },
        { 't', 10.3, false, false },
        { 'b', 10.306, false, false },
        { 't', 10.4, false, false },
        { 'b', 10.5, false, false },
        { 't', 10.6, false, false },
        { 'b', 10.7, false, false },
        { 't', 10.8, false, false },
        // They stop again: the timer takes over again after the same while.
        { 't', 10.9, false, false },
        { 't', 10.95, true, true },
        { 't', 11.0, true, true },
    };
    qvpanel::FrameSource source;
    source.start (10.0);
    EXPECT_FALSE (source.isTimerPacing());
    for (const auto& s : steps)
    {
        if (s.event == 'b')
            source.blank (s.time);
        else
            EXPECT_EQ (source.timerTick (s.time), s.frame) << s.time;
        EXPECT_EQ (source.isTimerPacing(), s.timerPacing) << s.time;
        // The timer ticks at the frame interval only while it makes the frames.
        EXPECT_EQ (source.timerIntervalMs (17), s.timerPacing ? 17 : qvpanel::kBlankWatchMs)
            << s.time;
    }
    // Starting again (the editor shown again) counts the silence afresh.
    source.start (20.0);
    EXPECT_FALSE (source.isTimerPacing());
    EXPECT_FALSE (source.timerTick (20.1));
}

TEST (VBlankPacing, FramesComeFromTheTimerWhenTheDisplaySendsNoBlanks)
{
    // A component on no display gets no blanks: after a short while the timer makes the frames,
    // at the interval asked for; a blank hands the frames back to the display.
    juce::Component panel;
    int frames = 0;
    int asked = 0;
    qvpanel::VBlankPacing pacing (
        panel, [&] (double) { ++frames; },
        [&]
        {
            ++asked;
            return 17;
        });
    bool lastShowing = false;
    ASSERT_TRUE (pacing.update (lastShowing, true));
    EXPECT_FALSE (pacing.isTimerPacing());
    EXPECT_TRUE (testsupport::pumpMessagesUntil ([&] { return frames >= 5; }, 20000)) << frames;
    EXPECT_TRUE (pacing.isTimerPacing());
    EXPECT_GT (asked, 0);

    const int before = frames;
    pacing.blank();
    EXPECT_FALSE (pacing.isTimerPacing());
    EXPECT_EQ (frames, before + 1) << "the blank's own frame";

    // Hidden: no frames from either source.
    ASSERT_TRUE (pacing.update (lastShowing, false));
    EXPECT_FALSE (pacing.isRunning());
    const int hidden = frames;
    testsupport::pumpMessagesFor (400);
    EXPECT_EQ (frames, hidden);
}

TEST (EditorTypeface, NunitoBecomesTheDefaultSansSerifFace)
{
    ASSERT_NE (qvpanel::installDefaultTypeface(), nullptr);
    auto face = juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (juce::Font (14.0f));
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), "Nunito");
}
} // namespace
