// The editor on a display (Xvfb): size, scale and the size parameters, pacing while showing, look
// refreshes, the global controls and band buttons under the mouse, the credits corner, the
// tooltip switch, the collision switch, the preset dialogs closing with the editor, and pictures.
#include "dsp/ControllerView.h"
#include "editor/EditorGeometry.h"
#include "editor/PluginEditor.h"
#include "gui/EmbeddedImages.h"
#include "params/ParamDefs.h"
#include "processor/PluginProcessor.h"
#include "support/EditorRig.h"
#include "support/GuiFixture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::pumpUntil;

/** One finished change gesture that carried at least one change, and no change outside it. */
bool one (const testsupport::GestureCounter& g)
{
    return g.oneGesture() && g.changes >= 1;
}

struct EditorFixture : testsupport::EditorRig
{
    juce::int64 clock = juce::Time::currentTimeMillis();

    float raw (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
    {
        return tree.getRawParameterValue (id)->load();
    }

    static void setRaw (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float v)
    {
        auto* p = tree.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }

    /** A mouse event at a point of the window (the editor's own coordinates). */
    void send (juce::Point<float> p, juce::ModifierKeys mods)
    {
        clock += 30;
        editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p,
                                             mods, juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation, clock);
    }
    void move (juce::Point<float> p) { send (p, {}); }
    void click (juce::Point<float> p)
    {
        move (p);
        send (p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send (p, {});
        clock += 600; // the next press starts a new click
    }
    void doubleClick (juce::Point<float> p)
    {
        move (p);
        send (p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send (p, {});
        send (p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send (p, {});
        clock += 600;
    }
    /** The centre of a main-panel child in window coordinates. */
    juce::Point<float> centreOf (juce::Component& c)
    {
        return editor->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }
};

TEST_F (EditorFixture, OpensAtTheStoredSizeResizesAtTenToSevenAndKeepsTheSize)
{
    auto& e = open();
    EXPECT_EQ (e.getWidth(), 1000);
    EXPECT_EQ (e.getHeight(), 700);
    ASSERT_NE (e.getConstrainer(), nullptr);
    EXPECT_EQ (e.getConstrainer()->getFixedAspectRatio(), 1.4285714626312256);
    EXPECT_TRUE (e.getMainPanel().getTransform().isIdentity());
    EXPECT_EQ (e.getMainPanel().getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));

    e.setBoundsConstrained ({ 0, 0, 400, 300 });
    EXPECT_EQ (e.getWidth(), 500);
    EXPECT_EQ (e.getHeight(), 350);
    EXPECT_EQ (e.getMainPanel().getTransform().mat00, 0.5f);
    EXPECT_EQ (e.getMainPanel().getTransform().mat11, 0.5f);
    EXPECT_EQ (raw (processor->state, "window_w"), 500.0f);
    EXPECT_EQ (raw (processor->state, "window_h"), 350.0f);

    e.setBoundsConstrained ({ 0, 0, 1200, 800 });
    EXPECT_EQ (e.getWidth(), 1200);
    EXPECT_EQ (e.getHeight(), 840);
    EXPECT_FLOAT_EQ (e.getMainPanel().getTransform().mat00, 1.2f);
    EXPECT_EQ (e.getMainPanel().getWidth(), 1000); // the design size; the transform scales it

    // The next editor of this processor opens where the last one left off; a new processor not.
    editor.reset();
    auto& second = open();
    EXPECT_EQ (second.getWidth(), 1200);
    EXPECT_EQ (second.getHeight(), 840);
    editor.reset();
    processor = std::make_unique<PluginProcessor>();
    EXPECT_EQ (open().getWidth(), 1000);
}

TEST_F (EditorFixture, TakingTheEditorOffTheDesktopKeepsTheSizeItWasLeftAt)
{
    auto& e = open();
    e.setBoundsConstrained ({ 0, 0, 1200, 800 });
    ASSERT_EQ (e.getWidth(), 1200);

    // The host hides the window and takes it off the desktop; whatever size the editor is
    // squeezed to on the way out is not the user's.
    e.setVisible (false);
    e.removeFromDesktop();
    e.setBoundsConstrained ({ 0, 0, 0, 0 });
    EXPECT_EQ (raw (processor->state, "window_w"), 1200.0f);
    EXPECT_EQ (raw (processor->state, "window_h"), 840.0f);

    editor.reset();
    auto& second = open();
    EXPECT_EQ (second.getWidth(), 1200);
    EXPECT_EQ (second.getHeight(), 840);
}

TEST_F (EditorFixture, ASizeOfAnotherShapeFromTheHostShowsAllOfTheEditor)
{
    // A host that never asks the constrainer sets the size as it is (the plug-in wrapper passes
    // the host's size straight on): all of the design stays in the window, centred, and the size
    // kept for the next editor is the 10:7 one the design fills.
    auto& e = open();
    struct Case
    {
        int w, h, storedW, storedH;
    };
    const Case cases[]{ { 1300, 700, 1000, 700 },
                        { 1500, 800, 1143, 800 },
                        { 1000, 1000, 1000, 700 },
                        { 700, 900, 700, 490 },
                        { 1200, 840, 1200, 840 } };
    for (const auto& c : cases)
    {
        e.setSize (c.w, c.h);
        // (Within the single-precision rounding of the scale.)
        const auto content = e.getMainPanel()
                                 .getLocalBounds()
                                 .toFloat()
                                 .transformedBy (e.getMainPanel().getTransform())
                                 .toNearestInt();
        EXPECT_TRUE (e.getLocalBounds().contains (content))
            << c.w << "x" << c.h << ": " << content.toString();
        // Centred: the margins either side differ by a pixel at most.
        EXPECT_LE (std::abs (content.getX() - (c.w - content.getRight())), 1) << c.w << "x" << c.h;
        EXPECT_LE (std::abs (content.getY() - (c.h - content.getBottom())), 1) << c.w << "x" << c.h;
        // It fills the window one way.
        EXPECT_TRUE (content.getWidth() >= c.w - 1 || content.getHeight() >= c.h - 1)
            << c.w << "x" << c.h;
        EXPECT_EQ (raw (processor->state, "window_w"), float (c.storedW)) << c.w << "x" << c.h;
        EXPECT_EQ (raw (processor->state, "window_h"), float (c.storedH)) << c.w << "x" << c.h;
    }

    // The margin is the settings' background colour (by default 20, 16, 9).
    e.setSize (1500, 800);
    testsupport::pumpMessagesFor (300);
    const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
    for (const auto x : { 5, 1495 })
        EXPECT_EQ (image.getPixelAt (x, 400).getARGB(), juce::Colour (20, 16, 9).getARGB()) << x;
    EXPECT_TRUE (testsupport::writeScreenshot (image, "editor-1500x800.png").existsAsFile());

    // The next editor opens at the kept size.
    editor.reset();
    auto& second = open();
    EXPECT_EQ (second.getWidth(), 1143);
    EXPECT_EQ (second.getHeight(), 800);
    // The large background this size decoded is not left for the tests after this one.
    editor.reset();
    juce::ImageCache::releaseUnusedImages();
}

TEST_F (EditorFixture, ATypedFrequencySetsAnActiveBandAndABypassedBandsKnobOpensNoBox)
{
    auto& e = open();
    const auto band = size_t (raw (processor->parametersNA, "selected_band_idx"));
    const auto id = [band] (const char* name)
    { return juce::String (qvp::appendSuffix (name, band)); };
    auto& knob = e.getMainPanel().getControlPanel().getLeftControlPanel().getFreqSlider();

    // A bypassed band's knobs are disabled: a double click opens no box that would refuse keys.
    setRaw (processor->parameters, id ("bypass"), 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return !knob.isEnabled(); }));
    doubleClick (centreOf (knob));
    EXPECT_EQ (knob.getValueLabel().getCurrentTextEditor(), nullptr);

    // An active band's box opens and takes the typed frequency.
    setRaw (processor->parameters, id ("bypass"), 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return knob.isEnabled(); }));
    doubleClick (centreOf (knob));
    ASSERT_NE (knob.getValueLabel().getCurrentTextEditor(), nullptr);
    for (const auto c : juce::String ("250"))
        e.getPeer()->handleKeyPress (juce::KeyPress (int (c), {}, c));
    e.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (pumpUntil (
        [&] { return std::abs (raw (processor->parameters, id ("freq")) - 250.0f) < 1.0f; }));
    EXPECT_EQ (knob.getValueLabel().getCurrentTextEditor(), nullptr);
}

TEST_F (EditorFixture, NunitoIsTheDefaultFaceOnceAnEditorExists)
{
    open();
    auto face = juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (juce::Font (14.0f));
    EXPECT_EQ (face->getName(), "Nunito");
}

TEST_F (EditorFixture, PacingRunsOnlyWhileShowingAndStopsWithinTheRecheck)
{
    // The editor inside a host's window: hiding a part of that window tells the editor nothing.
    juce::Component hostWindow, frame;
    hostWindow.setSize (1000, 700);
    frame.setSize (1000, 700);
    editor.reset (dynamic_cast<PluginEditor*> (processor->createEditor()));
    EXPECT_FALSE (editor->isPacing());
    frame.addAndMakeVisible (*editor);
    hostWindow.addAndMakeVisible (frame);
    hostWindow.addToDesktop (0);
    hostWindow.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return editor->isPacing(); }));

    frame.setVisible (false);
    EXPECT_TRUE (editor->isPacing()); // no callback told it
    EXPECT_TRUE (pumpUntil ([&] { return !editor->isPacing(); }));

    frame.setVisible (true);
    EXPECT_TRUE (pumpUntil ([&] { return editor->isPacing(); }));
    frame.removeChildComponent (editor.get());
    EXPECT_FALSE (editor->isPacing()); // a parent change re-checks at once
}

TEST_F (EditorFixture, AnEditorInAHiddenHostWindowCostsNothingUntilItShowsAgain)
{
    // The host embeds the editor's window in one of its own and hides that instead of deleting
    // the editor: the editor's window stays visible to the framework, but nothing of it can be
    // seen. No frames, no builder passes, no analyzer feed until it is on the display again.
    juce::Component hostWindow;
    hostWindow.setSize (1000, 700);
    hostWindow.addToDesktop (0);
    hostWindow.setVisible (true);
    editor.reset (dynamic_cast<PluginEditor*> (processor->createEditor()));
    editor->addToDesktop (0, hostWindow.getWindowHandle());
    editor->setVisible (true);
    auto& curves = editor->getMainPanel().getCurvePanel();
    // Something on the display keeps moving (the spectrum floor, set at every look): the builder
    // rests only while nothing does.
    auto* floor = processor->parametersNA.getParameter ("minimum_fft_db");
    int moves = 0;
    const auto move = [&]
    {
        floor->setValueNotifyingHost (floor->convertTo0to1 (float (++moves % 2)));
        return false;
    };
    const auto passesGoOn = [&]
    {
        const int start = curves.getBuilderPasses();
        return pumpUntil (
            [&]
            {
                move();
                return curves.getBuilderPasses() >= start + 3;
            });
    };
    ASSERT_TRUE (pumpUntil ([&] { return editor->isPacing(); }));
    ASSERT_TRUE (passesGoOn());
    EXPECT_TRUE (processor->controller.isEditorShown());

    hostWindow.setVisible (false);
    ASSERT_TRUE (editor->isShowing()); // as far as the framework knows
    ASSERT_TRUE (pumpUntil ([&] { return !editor->isPacing(); }));
    EXPECT_FALSE (processor->controller.isEditorShown());
    // What was under way when the frames stopped may still end in a pass or two (a repaint
    // requested, a wake not yet taken), but nothing more comes.
    const int paused = curves.getBuilderPasses();
    pumpUntil (move, 1000);
    EXPECT_LE (curves.getBuilderPasses(), paused + 2);

    hostWindow.setVisible (true);
    EXPECT_TRUE (pumpUntil ([&] { return editor->isPacing(); }));
    EXPECT_TRUE (passesGoOn());
    EXPECT_TRUE (processor->controller.isEditorShown());
    editor.reset(); // before the window it lives in
}

TEST_F (EditorFixture, LookRefreshesForSettingsButNotForTheSize)
{
    auto& e = open();
    testsupport::pumpMessagesFor (100);
    const int before = e.getLookRefreshCount();

    // Every setting refreshes the look, one refresh each.
    int expected = before;
    for (const char* id : { "text_r", "fft_order", "tag_g", "tool_tip_lang" })
    {
        setRaw (processor->state, id, 2.0f);
        ++expected;
        ASSERT_TRUE (pumpUntil ([&] { return e.getLookRefreshCount() == expected; })) << id;
    }

    e.setBoundsConstrained ({ 0, 0, 700, 490 });
    testsupport::pumpMessagesFor (200);
    EXPECT_EQ (e.getLookRefreshCount(), expected);

    // A colour change and then a resize before the update: the refresh still comes.
    setRaw (processor->state, "grid_o", 0.5f);
    e.setBoundsConstrained ({ 0, 0, 1000, 700 });
    ASSERT_TRUE (pumpUntil ([&] { return e.getLookRefreshCount() == expected + 1; }));
}

TEST_F (EditorFixture, GlobalSwitchesMoveTheirParametersInOneGesture)
{
    setRaw (processor->parameters, "side_chain", 0.0f);
    auto& e = open();
    auto& panel = e.getMainPanel();

    {
        testsupport::GestureCounter g (*processor->parameters.getParameter ("effect_on"));
        const float before = raw (processor->parameters, "effect_on");
        click (centreOf (panel.getBypassButton()));
        EXPECT_EQ (raw (processor->parameters, "effect_on"), 1.0f - before);
        EXPECT_TRUE (one (g));
    }
    {
        testsupport::GestureCounter side (*processor->parameters.getParameter ("side_chain"));
        testsupport::GestureCounter fft (*processor->parametersNA.getParameter ("fft_side_on"));
        click (centreOf (panel.getSideChainButton()));
        EXPECT_EQ (raw (processor->parameters, "side_chain"), 1.0f);
        EXPECT_EQ (raw (processor->parametersNA, "fft_side_on"), 1.0f); // "ON"
        EXPECT_TRUE (one (side));
        EXPECT_TRUE (one (fft));
        ASSERT_TRUE (pumpUntil ([&] { return panel.getCollisionButton().isVisible(); }));
        EXPECT_EQ (raw (processor->parametersNA, "conflict_on"), 1.0f);
    }
    {
        testsupport::GestureCounter g (*processor->parametersNA.getParameter ("conflict_on"));
        click (centreOf (panel.getCollisionButton()));
        EXPECT_EQ (raw (processor->parametersNA, "conflict_on"), 0.0f);
        EXPECT_TRUE (one (g));
        EXPECT_FALSE (processor->controller.view().conflictAnalyzer().isON.load());
    }
    click (centreOf (panel.getSideChainButton()));
    EXPECT_EQ (raw (processor->parametersNA, "fft_side_on"), 0.0f); // "OFF"
    EXPECT_TRUE (pumpUntil ([&] { return !panel.getCollisionButton().isVisible(); }));
}

TEST_F (EditorFixture, GlobalSlidersMoveTheirParametersInOneGesture)
{
    auto& e = open();
    auto& panel = e.getMainPanel();
    struct Case
    {
        juce::Component* control;
        const char* id;
        juce::Point<float> drag; // from the control's centre
        int direction;           // +1: the value grows, -1: it falls
    };
    // Knobs turn with vertical drags; the mix starts at its top, so it is pulled down.
    const Case cases[]{ { &panel.getOutGainSlider(), "output_gain", { 0.0f, -40.0f }, 1 },
                        { &panel.getMixSlider(), "globalMix", { 0.0f, 40.0f }, -1 },
                        { &panel.getLookaheadSlider(), "dyn_lookahead", { 40.0f, 0.0f }, 1 },
                        { &panel.getRmsSlider(), "dyn_rms", { -40.0f, 0.0f }, -1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        ASSERT_FALSE (c.control->getBounds().isEmpty());
        testsupport::GestureCounter g (*processor->parameters.getParameter (c.id));
        const float before = raw (processor->parameters, c.id);
        const auto from = centreOf (*c.control);
        move (from);
        send (from, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        for (int step = 1; step <= 4; ++step)
            send (from + c.drag * (float (step) / 4.0f),
                  juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send (from + c.drag, {});
        clock += 600;
        testsupport::pumpMessagesFor (50);
        const float after = raw (processor->parameters, c.id);
        EXPECT_GT ((after - before) * float (c.direction), 0.0f) << before << " -> " << after;
        EXPECT_TRUE (one (g));
    }

    // The gain scale is bound though it has no place on the panel.
    setRaw (processor->parameters, "scale", 50.0f);
    EXPECT_TRUE (pumpUntil ([&] { return panel.getScaleSlider().getSlider().getValue() == 50.0; }));
}

TEST_F (EditorFixture, CollisionSwitchKeepsItsSavedStateAndHoverResetsNothing)
{
    setRaw (processor->parameters, "side_chain", 1.0f);
    setRaw (processor->parametersNA, "conflict_on", 0.0f);
    auto& e = open();
    auto& panel = e.getMainPanel();
    ASSERT_TRUE (pumpUntil ([&] { return panel.getCollisionButton().isVisible(); }));
    EXPECT_EQ (raw (processor->parametersNA, "conflict_on"), 0.0f); // opening keeps it

    auto& analyzer = processor->controller.view().conflictAnalyzer();
    analyzer.toResetConflict = false;
    click (centreOf (panel.getBandButtonPanel().getBandButton (4)));
    testsupport::pumpMessagesFor (100);
    EXPECT_EQ (raw (processor->parametersNA, "conflict_on"), 0.0f); // a band click keeps it
    EXPECT_FALSE (analyzer.toResetConflict.load());

    move (centreOf (panel.getCollisionButton()));
    move (centreOf (panel.getCollisionButton()) + juce::Point<float> (3.0f, 1.0f));
    move ({ 500.0f, 300.0f });
    testsupport::pumpMessagesFor (50);
    EXPECT_FALSE (analyzer.toResetConflict.load()); // hovering collected conflicts survive
}

TEST_F (EditorFixture, BandButtonsSelectAndToggleBypass)
{
    auto& e = open();
    auto& row = e.getMainPanel().getBandButtonPanel();
    for (size_t b = 0; b < qvp::kBandNum; ++b)
        EXPECT_EQ (row.getBandButton (b).getBounds(),
                   juce::Rectangle<int> (47 * int (b), 0, 40, 25));

    click (centreOf (row.getBandButton (3)));
    EXPECT_EQ (raw (processor->parametersNA, "selected_band_idx"), 3.0f);

    const float bypass = raw (processor->parameters, "bypass05");
    testsupport::GestureCounter g (*processor->parameters.getParameter ("bypass05"));
    doubleClick (centreOf (row.getBandButton (5)));
    EXPECT_EQ (raw (processor->parametersNA, "selected_band_idx"), 5.0f);
    EXPECT_TRUE (pumpUntil ([&] { return raw (processor->parameters, "bypass05") != bypass; }));
    EXPECT_TRUE (one (g));

    EXPECT_EQ (BandButton::iconForFilterType (3.0f), 3);
    EXPECT_EQ (BandButton::iconForFilterType (4.0f), 4);
    EXPECT_EQ (BandButton::iconForFilterType (5.0f), -1);
}

TEST_F (EditorFixture, CornerClickOpensAndClosesTheCredits)
{
    auto& e = open();
    auto& panel = e.getMainPanel();
    click ({ 899.0f, 50.0f });
    EXPECT_EQ (panel.getCreditsPopup(), nullptr);
    click ({ 950.0f, 50.0f });
    ASSERT_NE (panel.getCreditsPopup(), nullptr);
    EXPECT_TRUE (panel.getCreditsPopup()->isOnDesktop());
    EXPECT_FALSE (panel.getCreditsPopup()->isResizable());
    click ({ 950.0f, 50.0f });
    EXPECT_EQ (panel.getCreditsPopup(), nullptr);

    click ({ 950.0f, 50.0f });
    ASSERT_NE (panel.getCreditsPopup(), nullptr);
    panel.getCreditsPopup()->closeButtonPressed();
    EXPECT_EQ (panel.getCreditsPopup(), nullptr);
    click ({ 950.0f, 50.0f });
    EXPECT_NE (panel.getCreditsPopup(), nullptr); // left open: the editor closes it
}

TEST_F (EditorFixture, TooltipSwitchHasOneSourceOfTruth)
{
    processor->settings->userSettings->setValue ("tip", "1");
    auto& e = open();
    auto& panel = e.getMainPanel();
    EXPECT_TRUE (panel.getInfoButton().getToggleState());
    EXPECT_TRUE (panel.getTooltipWindow().tipEnabled);

    click (centreOf (panel.getInfoButton()));
    EXPECT_EQ (processor->settings->userSettings->getValue ("tip"), "0");
    EXPECT_FALSE (panel.getInfoButton().getToggleState());
    EXPECT_FALSE (panel.getTooltipWindow().tipEnabled);

    // A look refresh (any colour change) must not switch tooltips back on behind the button.
    const int refreshes = e.getLookRefreshCount();
    setRaw (processor->state, "text_g", 40.0f);
    ASSERT_TRUE (pumpUntil ([&] { return e.getLookRefreshCount() > refreshes; }));
    EXPECT_FALSE (panel.getTooltipWindow().tipEnabled);
    EXPECT_FALSE (panel.getInfoButton().getToggleState());
}

TEST_F (EditorFixture, ClosingTheEditorDismissesAnOpenSaveDialog)
{
    auto& e = open();
    bool finished = false;
    processor->presetManager.savePreset (e.getPresetSaveDialogs(),
                                         [&] (qvstate::PresetSaveOutcome) { finished = true; });
    auto* nameWindow = e.getPresetSaveDialogs().getNameWindow();
    ASSERT_NE (nameWindow, nullptr);
    EXPECT_TRUE (nameWindow->isCurrentlyModal());
    EXPECT_EQ (nameWindow->getTextEditorContents ("PresetName"), "Default");
    nameWindow->getTextEditor ("PresetName")->setText ("closing");

    editor.reset(); // the host closes the window under the dialog
    testsupport::pumpMessagesFor (300);
    EXPECT_FALSE (finished);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_FALSE (processor->settings->presetFolder.getChildFile ("closing.preset").exists());
}

TEST_F (EditorFixture, SaveDialogsWriteThePresetAndAskBeforeReplacing)
{
    auto& e = open();
    auto& dialogs = e.getPresetSaveDialogs();
    std::vector<qvstate::PresetSaveOutcome> outcomes;
    auto save = [&]
    { processor->presetManager.savePreset (dialogs, [&] (auto o) { outcomes.push_back (o); }); };

    save();
    dialogs.getNameWindow()->getTextEditor ("PresetName")->setText ("mine");
    dialogs.getNameWindow()->triggerButtonClick ("Save");
    ASSERT_TRUE (pumpUntil ([&] { return outcomes.size() == 1; }));
    EXPECT_EQ (outcomes[0], qvstate::PresetSaveOutcome::saved);
    EXPECT_TRUE (processor->settings->presetFolder.getChildFile ("mine.preset").existsAsFile());
    EXPECT_EQ (dialogs.getNameWindow(), nullptr);

    save();
    dialogs.getNameWindow()->triggerButtonClick ("Save"); // "mine" again
    ASSERT_TRUE (pumpUntil ([&] { return dialogs.getFollowUpWindow() != nullptr; }));
    EXPECT_EQ (dialogs.getFollowUpWindow()->getName(), "Confirm overwrite");
    dialogs.getFollowUpWindow()->triggerButtonClick ("Cancel");
    ASSERT_TRUE (pumpUntil ([&] { return outcomes.size() == 2; }));
    EXPECT_EQ (outcomes[1], qvstate::PresetSaveOutcome::declinedOverwrite);

    save();
    dialogs.getNameWindow()->getTextEditor ("PresetName")->setText ("../escape");
    dialogs.getNameWindow()->triggerButtonClick ("Save");
    ASSERT_TRUE (pumpUntil ([&] { return dialogs.getFollowUpWindow() != nullptr; }));
    EXPECT_EQ (dialogs.getFollowUpWindow()->getName(), "Invalid preset name");
    dialogs.getFollowUpWindow()->triggerButtonClick ("OK");
    ASSERT_TRUE (pumpUntil ([&] { return outcomes.size() == 3; }));
    EXPECT_EQ (outcomes[2], qvstate::PresetSaveOutcome::refusedName);
}

TEST_F (EditorFixture, DecodesOnlyThePicturesItShowsAndTheBackgroundAtThePixelsItNeeds)
{
    const auto decoded = [] (const char* name)
    {
        int size = 0;
        const char* data = qvgui::getEmbeddedData (name, size);
        return juce::ImageCache::getFromHashCode (qvgui::embeddedImageHashCode (data)).isValid();
    };
    setRaw (processor->parametersNA, "selected_band_idx", 3.0f); // a band with dynamics
    auto& e = open();
    e.setBoundsConstrained ({ 0, 0, 1000, 700 });
    const auto design = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (decoded ("background_small.png"));
    EXPECT_FALSE (decoded ("background.png"));
    // Pictures that only a handle's pop-up, a menu or nothing on screen draws wait until asked.
    for (const char* hidden :
         { "button_popup_background.png", "popup background.png", "preset_bg.png" })
        EXPECT_FALSE (decoded (hidden)) << hidden;

    // Twice the pixels (a display at scale 2): the large one, drawn at the same place.
    const auto twice = e.createComponentSnapshot (e.getLocalBounds(), true, 2.0f);
    EXPECT_TRUE (decoded ("background.png"));
    EXPECT_FALSE (decoded ("no_dynamic_background.png"));
    EXPECT_FALSE (decoded ("no_dynamic_background_small.png"));
    for (const auto& p : { juce::Point (20, 600), juce::Point (500, 40), juce::Point (990, 690) })
        EXPECT_EQ (twice.getPixelAt (2 * p.x, 2 * p.y), design.getPixelAt (p.x, p.y))
            << p.toString();
}

// Only a picture for a person to look at (the sanitizer build leaves it out).
using PicturesOfTheEditor = EditorFixture;

TEST_F (PicturesOfTheEditor, AtTheDesignAndTheMinimumSize)
{
    auto& e = open();
    for (const auto& [w, h] : { std::pair (1000, 700), std::pair (500, 350) })
    {
        e.setBoundsConstrained ({ 0, 0, w, h });
        testsupport::pumpMessagesFor (300); // the strip's first update shows its dynamics half
        const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
        EXPECT_EQ (image.getWidth(), w);
        EXPECT_TRUE (testsupport::writeScreenshot (image, "editor-" + juce::String (w) + "x"
                                                              + juce::String (h) + ".png")
                         .existsAsFile());
    }

    processor->presetManager.savePreset (e.getPresetSaveDialogs());
    auto* dialog = e.getPresetSaveDialogs().getNameWindow();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getWidth(), 350);
    EXPECT_EQ (dialog->getHeight(), 210);
    EXPECT_TRUE (
        testsupport::writeScreenshot (dialog->createComponentSnapshot (dialog->getLocalBounds()),
                                      "preset-name-dialog.png")
            .existsAsFile());
}
} // namespace
