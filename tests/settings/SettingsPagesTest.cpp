// The settings overlay in the editor on a display: opened by the settings button with every page
// loaded, saved into the UI-state tree within gestures, reset, exported and imported through the
// pages, a look refresh after every save, the rendering box, and pictures of each page.
#include "editor/PluginEditor.h"
#include "editor/SettingsFiles.h"
#include "gui/TooltipFonts.h"
#include "processor/ApplicationSettings.h"
#include "processor/PluginProcessor.h"
#include "settings/SettingsRig.h"
#include "support/GuiFixture.h"
#include "support/HostileDocuments.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <chrono>

using testsupport::GestureCounter;
using testsupport::pumpUntil;

namespace
{
/** Counts the look changes that reach a view of the main panel. */
struct LookProbe : juce::Component
{
    // Counts lookAndFeelChanged calls; added to the main panel, it sees every look change sent
    // down that panel.
    int changes = 0;
    void lookAndFeelChanged() override { ++changes; }
};

using SettingsFixture = testsupport::SettingsRig;
} // namespace

TEST_F (SettingsFixture, SettingsButtonOpensTheOverlayWithEveryPageLoaded)
{
    // Raw values are set before the editor opens; the boxes show them as id = raw + 1, so rotary
    // style 1 is id 2, refresh rate 4 is id 5, language 5 is id 6 and colour map 3 is id 4.
    setRaw ("rotary_style", 1.0f);
    setRaw ("refresh_rate", 4.0f);
    setRaw ("drag_sensitivity", 0.4f);
    setRaw ("tool_tip_lang", 5.0f);
    setRaw ("colour_map_1_idx", 3.0f);
    open();
    EXPECT_FALSE (overlay().isVisible());

    openOverlay();
    // While open, the overlay covers the whole panel and the settings button is toggled on.
    EXPECT_EQ (overlay().getBounds(), panel().getLocalBounds());
    EXPECT_TRUE (panel().getSettingsButton().getToggleState());
    EXPECT_EQ (overlay().getControlPage().getRotaryStyleBox().getSelectedId(), 2);
    EXPECT_NEAR (overlay().getControlPage().getDragRough().getSlider().getValue(), 0.4, 1e-6);
    EXPECT_EQ (overlay().getOtherPage().getRefreshBox().getSelectedId(), 5);
    EXPECT_EQ (overlay().getOtherPage().getLanguageBox().getSelectedId(), 6);
    EXPECT_EQ (overlay().getColourPage().getMapBox (0).getSelectedId(), 4);

    // Both other tabs are visited before closing; closing completes only after the click is
    // handled, hence the pump, and turns the settings button off again.
    clickTab (1);
    clickTab (2);
    window->click (centreOf (overlay().getCloseButton()));
    EXPECT_TRUE (pumpUntil ([this] { return !overlay().isVisible(); }));
    EXPECT_FALSE (panel().getSettingsButton().getToggleState());
}

TEST_F (SettingsFixture, BoxesWithoutSelectionKeepTheirSettingsOnSave)
{
    setRaw ("rotary_style", 2.0f);
    setRaw ("refresh_rate", 1.0f);
    setRaw ("colour_map_2_idx", 4.0f);
    setRaw ("default_pass_filter_slope", 3.0f);
    setRaw ("tool_tip_lang", 6.0f);
    open();
    auto& o = overlay();
    // Id 0 means no item is selected; with dontSendNotification no listener runs, so the state
    // changes only if a save writes it.
    for (auto* box :
         { &o.getControlPage().getRotaryStyleBox(), &o.getControlPage().getWheelReverseBox(),
           &o.getControlPage().getDoubleClickBox(), &o.getOtherPage().getRefreshBox(),
           &o.getOtherPage().getSlopeBox(), &o.getOtherPage().getLanguageBox(),
           &o.getOtherPage().getRenderingBox(), &o.getColourPage().getMapBox (1) })
        box->setSelectedId (0, juce::dontSendNotification);

    // Each page is saved directly; a box with id 0 must keep the stored value rather than write id
    // - 1, which would be -1.
    o.getColourPage().saveSetting();
    o.getControlPage().saveSetting();
    o.getOtherPage().saveSetting();
    EXPECT_EQ (raw ("rotary_style"), 2.0f);
    EXPECT_EQ (raw ("refresh_rate"), 1.0f);
    EXPECT_EQ (raw ("colour_map_2_idx"), 4.0f);
    EXPECT_EQ (raw ("default_pass_filter_slope"), 3.0f);
    EXPECT_EQ (raw ("tool_tip_lang"), 6.0f);
    // The rendering box is still without a selection after the saves.
    EXPECT_EQ (
        editor->getMainPanel().getUISettingPanel().getOtherPage().getRenderingBox().getSelectedId(),
        0);
}

TEST_F (SettingsFixture, SaveWritesThePageIntoTheStateWithinGestures)
{
    open();
    openOverlay();
    auto& control = overlay().getControlPage();
    auto& other = overlay().getOtherPage();
    control.getWheelRough().getSlider().setValue (0.3);
    control.getWheelFine().getSlider().setValue (0.05);
    control.getDragRough().getSlider().setValue (0.7);
    control.getDragFine().getSlider().setValue (0.5);
    control.getDistance().getSlider().setValue (20.0);
    control.getWheelReverseBox().setSelectedId (2);
    control.getRotaryStyleBox().setSelectedId (1);
    control.getDoubleClickBox().setSelectedId (1);
    other.getRefreshBox().setSelectedId (1);
    other.getTiltSlider().setValue (-2.0);
    other.getSpeedSlider().setValue (1.5);
    other.getFFTOrderBox().setSelectedId (3);
    other.getSingleSlider().setValue (2.5);
    other.getSumSlider().setValue (0.5);
    other.getSlopeBox().setSelectedId (7);
    other.getDynLinkBox().setSelectedId (1);
    other.getTooltipBox().setSelectedId (1);
    other.getLanguageBox().setSelectedId (7);

    // Box ids arrive as id - 1 (wheel reverse 2 gives 1, rotary style 1 gives 0, FFT order 3 gives
    // 2, slope 7 gives 6, language 7 gives 6); slider values are stored as set.
    const std::pair<const char*, float> expected[]{
        { "wheel_sensitivity", 0.3f },
        { "wheel_fine_sensitivity", 0.05f },
        { "drag_sensitivity", 0.7f },
        { "drag_fine_sensitivity", 0.5f },
        { "rotary_drag_sensitivity", 20.0f },
        { "wheel_shift_reverse", 1.0f },
        { "rotary_style", 0.0f },
        { "slider_double_click_func", 0.0f },
        { "refresh_rate", 0.0f },
        { "fft_extra_tilt", -2.0f },
        { "fft_extra_speed", 1.5f },
        { "fft_order", 2.0f },
        { "single_curve_thickness", 2.5f },
        { "sum_curve_thickness", 0.5f },
        { "default_pass_filter_slope", 6.0f },
        { "global_dyn_link", 0.0f },
        { "tool_tip_on", 0.0f },
        { "tool_tip_lang", 6.0f },
    };
    // Counters attach before the saves; unique_ptr keeps each counter at one address while the
    // vector grows.
    std::vector<std::unique_ptr<GestureCounter>> counters;
    for (const auto& [id, value] : expected)
        counters.push_back (std::make_unique<GestureCounter> (*processor->state.getParameter (id)));

    // The control page is saved on tab 1 and the other page on tab 2, and every value of both
    // pages is checked afterwards.
    clickTab (1);
    window->click (centreOf (overlay().getSaveButton()));
    clickTab (2);
    window->click (centreOf (overlay().getSaveButton()));

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        // Each value must arrive within at least one gesture, every begin needs a matching end,
        // and no change may land outside a gesture.
        EXPECT_NEAR (raw (expected[i].first), expected[i].second, 1e-4) << expected[i].first;
        EXPECT_GE (counters[i]->begins, 1) << expected[i].first;
        EXPECT_EQ (counters[i]->begins, counters[i]->ends) << expected[i].first;
        EXPECT_EQ (counters[i]->changesOutsideGesture, 0) << expected[i].first;
    }
}

TEST_F (SettingsFixture, TheTooltipBoxAndTheInfoButtonShowAndSetOneSwitch)
{
    // The UI state says on, the settings file off: the file is the switch.
    setRaw ("tool_tip_on", 1.0f);
    // The state says on and the settings file says off; the file wins, so the info button starts
    // off and the box shows id 1.
    processor->settings->userSettings->setValue ("tip", "0");
    open();
    auto& info = panel().getInfoButton();
    auto& box = overlay().getOtherPage().getTooltipBox();
    ASSERT_FALSE (info.getToggleState());
    openOverlay();
    EXPECT_EQ (box.getSelectedId(), 1) << "the page shows the info button's switch";
    clickTab (2);

    // Item 2 stores "1" and item 1 stores "0" in the settings file.
    const std::pair<int, const char*> saves[]{ { 2, "1" }, { 1, "0" } };
    for (const auto& [item, stored] : saves)
    {
        box.setSelectedId (item);
        window->click (centreOf (overlay().getSaveButton()));
        EXPECT_EQ (processor->settings->userSettings->getValue ("tip"), juce::String (stored));
        const bool on = item == 2;
        // The info button follows only after the save is handled, so the pump waits; the tooltip
        // window's switch must then match it.
        EXPECT_TRUE (pumpUntil ([&] { return info.getToggleState() == on; })) << stored;
        EXPECT_EQ (panel().getTooltipWindow().tipEnabled, on) << stored;
    }

    // The info button's click shows in the page when it is opened again.
    window->click (centreOf (overlay().getCloseButton()));
    // With the overlay closed, a click on the info button turns the switch on, and the reopened
    // page must show id 2.
    ASSERT_TRUE (pumpUntil ([this] { return !overlay().isVisible(); }));
    window->click (centreOf (info));
    ASSERT_TRUE (info.getToggleState());
    openOverlay();
    EXPECT_EQ (box.getSelectedId(), 2);
}

TEST_F (SettingsFixture, ResetReturnsTheFactoryColoursAndMaps)
{
    for (const char* key :
         { "text", "background", "shadow", "glow", "pre", "post", "side", "grid", "tag" })
    {
        // Nine colours, the tag colour among them, are moved away from their factory values.
        setRaw (juce::String (key) + "_r", 100.0f);
        setRaw (juce::String (key) + "_g", 110.0f);
        setRaw (juce::String (key) + "_o", 0.5f);
    }
    setRaw ("colour_map_1_idx", 0.0f);
    setRaw ("colour_map_2_idx", 0.0f);
    open();
    openOverlay();
    window->click (centreOf (overlay().getResetButton()));
    settle();

    // Reset restores these eight colours and sets the two maps to 1 and 5; the tag colour keeps
    // its 100.
    struct Expected
    {
        const char* key;
        float r, g, b, o;
    } rows[]{ { "text", 247, 246, 244, 1.0f }, { "background", 20, 16, 9, 1.0f },
              { "shadow", 0, 0, 0, 1.0f },     { "glow", 70, 66, 62, 1.0f },
              { "pre", 247, 246, 244, 0.1f },  { "post", 247, 246, 244, 0.1f },
              { "side", 252, 18, 197, 0.1f },  { "grid", 247, 246, 244, 0.25f } };
    for (const auto& e : rows)
    {
        const juce::String k (e.key);
        EXPECT_EQ (raw (k + "_r"), e.r) << e.key;
        EXPECT_EQ (raw (k + "_g"), e.g) << e.key;
        EXPECT_EQ (raw (k + "_b"), e.b) << e.key;
        // Opacity is compared within 0.006, more than one step of 1/255 (about 0.0039), so a value
        // held as an 8-bit alpha still passes.
        EXPECT_NEAR (raw (k + "_o"), e.o, 0.006f) << e.key;
    }
    EXPECT_EQ (raw ("tag_r"), 100.0f); // not reset
    EXPECT_EQ (raw ("colour_map_1_idx"), 1.0f);
    EXPECT_EQ (raw ("colour_map_2_idx"), 5.0f);

    // The reset button does nothing on the other pages.
    setRaw ("text_r", 1.0f);
    // On the control tab the same button leaves text_r at 1.
    clickTab (1);
    window->click (centreOf (overlay().getResetButton()));
    settle();
    EXPECT_EQ (raw ("text_r"), 1.0f);
}

TEST_F (SettingsFixture, ExportThenImportRestoresEveryColourOpacityAndControl)
{
    open();
    auto& colour = overlay().getColourPage();
    auto& control = overlay().getControlPage();
    // One colour per colour-file entry, with alphas differing from row to row so opacities are
    // checked too.
    const juce::Colour picked[qvpanel::kColourFileNum]{
        juce::Colour (0xff010203u), juce::Colour (0xff102030u), juce::Colour (0xff0a0b0cu),
        juce::Colour (0xff405060u), juce::Colour (0x33112233u), juce::Colour (0x80445566u),
        juce::Colour (0xcc778899u), juce::Colour (0x1aaabbccu)
    };
    for (size_t i = 0; i < qvpanel::kColourFileNum; ++i)
        colour.getSelector (i).setColourValue (picked[i]);
    control.getDragFine().getSlider().setValue (0.33);
    control.getDragRough().getSlider().setValue (0.44);
    control.getWheelFine().getSlider().setValue (0.55);
    control.getWheelRough().getSlider().setValue (0.66);
    control.getDistance().getSlider().setValue (7.5);
    control.getRotaryStyleBox().setSelectedId (3);
    control.getDoubleClickBox().setSelectedId (1);
    control.getWheelReverseBox().setSelectedId (2);
    settle();

    // Both files are deleted first so the existence checks pass only for fresh writes; the
    // directory is removed at the end of the test.
    const auto colourFile = tempFile ("colours.xml"), controlFile = tempFile ("controls.xml");
    colourFile.getParentDirectory().createDirectory();
    colourFile.deleteFile();
    controlFile.deleteFile();
    colour.exportColours (colourFile);
    // The control export gets a .txt name and must write controls.xml beside it, the file checked
    // and imported below.
    control.exportControls (controlFile.withFileExtension ("txt"));
    ASSERT_TRUE (colourFile.existsAsFile());
    ASSERT_TRUE (controlFile.existsAsFile());

    // Everything back to other values, then the files are imported.
    overlay().getColourPage().resetSetting();
    // Controls move away from the exported values and are saved, so the import has something to
    // undo.
    control.getDragFine().getSlider().setValue (1.0);
    control.getDistance().getSlider().setValue (30.0);
    control.getRotaryStyleBox().setSelectedId (1);
    control.getWheelReverseBox().setSelectedId (1);
    control.saveSetting();
    settle();

    colour.importColours (colourFile);
    control.importControls (controlFile);
    settle();

    for (size_t i = 0; i < qvpanel::kColourFileNum; ++i)
    {
        // The i-th selector and the state keys named by kColourNames[i] must hold the same colour;
        // red is stored as 0..255, opacity as alpha / 255.
        const auto c = editor->getMainPanel()
                           .getUISettingPanel()
                           .getColourPage()
                           .getSelector (i)
                           .getColourValue();
        EXPECT_EQ (c.getARGB(), picked[i].getARGB()) << "colour " << i;
        const juce::String k (qvgui::kColourNames[i]);
        EXPECT_EQ (raw (k + "_r"), picked[i].getRed()) << k;
        EXPECT_NEAR (raw (k + "_o"), picked[i].getAlpha() / 255.0f, 0.006f) << k;
    }
    EXPECT_NEAR (raw ("drag_fine_sensitivity"), 0.33f, 1e-4);
    EXPECT_NEAR (raw ("drag_sensitivity"), 0.44f, 1e-4);
    EXPECT_NEAR (raw ("wheel_fine_sensitivity"), 0.55f, 1e-4);
    EXPECT_NEAR (raw ("wheel_sensitivity"), 0.66f, 1e-4);
    EXPECT_NEAR (raw ("rotary_drag_sensitivity"), 7.5f, 1e-4);
    // Rotary style box id 3 was exported; it returns as raw 2 and shows as id 3 again.
    EXPECT_EQ (raw ("rotary_style"), 2.0f);
    EXPECT_EQ (raw ("slider_double_click_func"), 0.0f);
    EXPECT_EQ (raw ("wheel_shift_reverse"), 1.0f);
    EXPECT_EQ (control.getRotaryStyleBox().getSelectedId(), 3);
    EXPECT_NEAR (control.getDistance().getSlider().getValue(), 7.5, 1e-6);
    colourFile.getParentDirectory().deleteRecursively();
}

TEST_F (SettingsFixture, BadImportsChangeNothingAndDoNotHang)
{
    open();
    auto& colour = overlay().getColourPage();
    auto& control = overlay().getControlPage();
    const auto dir = tempFile ("bad");
    dir.createDirectory();
    const auto notXml = dir.getChildFile ("not.xml");
    notXml.replaceWithText ("this is not xml <<<");
    const auto entity = dir.getChildFile ("entity.xml");
    entity.replaceWithText ("<?xml version=\"1.0\"?>\n"
                            "<!DOCTYPE colour_setting SYSTEM \"/dev/zero\">\n"
                            "<colour_setting><rotary_style value=\"&zero;\"/>"
                            "<text_colour r=\"&zero;\"/></colour_setting>");

    const auto textR = raw ("text_r");
    const auto style = raw ("rotary_style");
    // Text that is not XML, the endless /dev/zero device and a directory go to both imports and
    // change neither value.
    for (const auto& f : { notXml, juce::File ("/dev/zero"), dir })
    {
        colour.importColours (f);
        control.importControls (f);
    }
    EXPECT_EQ (raw ("text_r"), textR);
    EXPECT_EQ (raw ("rotary_style"), style);

    // The entity is never read: the import finishes, and a document with a document type is
    // refused whole.
    const auto t0 = std::chrono::steady_clock::now();
    colour.importColours (entity);
    control.importControls (entity);
    // The document type names /dev/zero; both imports must finish within ten seconds and change
    // nothing.
    EXPECT_LT (std::chrono::steady_clock::now() - t0, std::chrono::seconds (10));
    EXPECT_EQ (raw ("text_r"), textR);
    EXPECT_EQ (raw ("rotary_style"), style);
    dir.deleteRecursively();
}

TEST_F (SettingsFixture, HostileImportsChangeNothingAndAreLeftOnDisk)
{
    open();
    auto& colour = overlay().getColourPage();
    auto& control = overlay().getControlPage();
    const auto colourFile = tempFile ("hostile/colour.xml");
    const auto controlFile = tempFile ("hostile/control.xml");
    ASSERT_TRUE (colourFile.getParentDirectory().createDirectory());
    // The same value goes into the text colour's three channels and the rotary style, so one
    // document serves both imports.
    const testsupport::DocumentWith documentWith = [] (const juce::String& v)
    {
        return "<colour_setting><text_colour r=\"" + v + "\" g=\"" + v + "\" b=\"" + v
               + "\"/><rotary_style value=\"" + v + "\"/></colour_setting>";
    };
    // Both files get the same bytes, and each page imports its own file.
    const auto importBoth = [&] (const juce::MemoryBlock& bytes)
    {
        for (const auto& f : { colourFile, controlFile })
            EXPECT_TRUE (f.replaceWithData (bytes.getData(), bytes.getSize()));
        colour.importColours (colourFile);
        control.importControls (controlFile);
    };

    // A plain file is imported: the table's files would show if taken.
    importBoth (testsupport::bytesOf (documentWith ("1")));
    // A plain document is taken first, so the baseline is a value both importers are known to
    // accept.
    ASSERT_EQ (raw ("text_r"), 1.0f);
    ASSERT_EQ (raw ("rotary_style"), 1.0f);

    // Each hostile document must leave both values at 1 and its bytes on disk unchanged, so a
    // refused import neither rewrites nor deletes the file.
    for (const auto& hostile : testsupport::hostileDocuments())
    {
        const auto bytes = hostile.make (documentWith);
        importBoth (bytes);
        EXPECT_EQ (raw ("text_r"), 1.0f) << hostile.name;
        EXPECT_EQ (raw ("rotary_style"), 1.0f) << hostile.name;
        for (const auto& f : { colourFile, controlFile })
        {
            juce::MemoryBlock onDisk;
            f.loadFileAsData (onDisk);
            EXPECT_EQ (onDisk, bytes) << hostile.name;
        }
    }
    colourFile.getParentDirectory().deleteRecursively();
}

TEST_F (SettingsFixture, ExportAsksAboutTheXmlFileItWillWrite)
{
    open();
    auto& control = overlay().getControlPage();
    const auto existing = tempFile ("mine.xml");
    existing.getParentDirectory().createDirectory();
    existing.replaceWithText ("keep me");
    juce::File asked;
    // The question is answered no at once, after recording which file it named.
    control.askOverwrite = [&asked] (const juce::File& f, std::function<void (bool)> answer)
    {
        asked = f;
        answer (false);
    };
    control.exportControls (tempFile ("mine.txt"));
    // The question names the .xml beside the chosen .txt; a no keeps its text, and no .txt file is
    // created.
    EXPECT_EQ (asked, existing);
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
    EXPECT_FALSE (tempFile ("mine.txt").exists());
    existing.getParentDirectory().deleteRecursively();
}

TEST_F (SettingsFixture, EverySaveSendsALookChangeAndTheEditorRedraws)
{
    open();
    LookProbe probe;
    panel().addAndMakeVisible (probe);
    openOverlay();

    // A drag sensitivity is no colour: it refreshes the look all the same.
    clickTab (1);
    // A first save on the control tab comes before the count is reset, so only the second save's
    // look change is counted.
    window->click (centreOf (overlay().getSaveButton()));
    settle();
    overlay().getControlPage().getDragRough().getSlider().setValue (0.2);
    probe.changes = 0;
    window->click (centreOf (overlay().getSaveButton()));
    // The second save changes only a drag sensitivity, yet a look change must still reach the
    // probe.
    EXPECT_TRUE (pumpUntil ([&probe] { return probe.changes > 0; }, 1000));

    // A new background colour shows in the overlay's margin after the save.
    clickTab (0);
    // A point in the overlay's margin, in editor coordinates.
    const juce::Point<int> margin (60, 300);
    const auto before = testsupport::snapshot (*editor, 1.0f);
    overlay()
        .getColourPage()
        .getSelector (qvgui::backgroundColour)
        .setColourValue (juce::Colour (0xff2040c0u));
    window->click (centreOf (overlay().getSaveButton()));
    settle();
    const auto after = testsupport::snapshot (*editor, 1.0f);
    testsupport::writeScreenshot (before, "settings_colour_before.png");
    testsupport::writeScreenshot (after, "settings_colour_after.png");
    // The pixel must change with the save and equal the new background colour exactly, so nothing
    // may be drawn over that point.
    EXPECT_NE (before.getPixelAt (margin.x, margin.y).getARGB(),
               after.getPixelAt (margin.x, margin.y).getARGB());
    EXPECT_EQ (after.getPixelAt (margin.x, margin.y).getARGB(), 0xff2040c0u);
    // The probe is taken out of the panel before it goes out of scope.
    panel().removeChildComponent (&probe);
}

TEST_F (SettingsFixture, RenderingBoxListsThePeersEnginesAfterAutoAndClampsTheIndex)
{
    // A renderer index beyond the list of engines.
    setRaw ("renderer", 5.0f);
    open();
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto engines = peer->getAvailableRenderingEngines();
    ASSERT_GE (engines.size(), 1);
    // The box is filled with Auto and then the peer's engines, engine k getting id k + 2.
    panel().updateRenderers (*peer);
    auto& box = overlay().getOtherPage().getRenderingBox();
    ASSERT_EQ (box.getNumItems(), engines.size() + 1);
    EXPECT_EQ (box.getItemText (0), "Auto");
    for (int k = 0; k < engines.size(); ++k)
    {
        EXPECT_EQ (box.getItemText (k + 1), engines[k]);
        EXPECT_EQ (box.getItemId (k + 1), k + 2);
    }
    // The stored index is clamped to the last engine: with two engines, 5 becomes 2, and the box
    // then shows id 3.
    EXPECT_EQ (raw ("renderer"), float (engines.size()));
    openOverlay();
    EXPECT_EQ (box.getSelectedId(), engines.size() + 1);
}

// Each CJK language's own name has real glyphs in the face it is drawn with.
TEST_F (SettingsFixture, LanguageNamesHaveGlyphsInTheirFaces)
{
    open();
    auto& laf = overlay().getOtherPage().getLanguageLookAndFeel();
    for (int i : { 2, 3, 5 })
    {
        const auto name = qvstate::kToolTipLangChoices[i];
        auto face = laf.getFaceFor (name);
        ASSERT_NE (face, nullptr) << name;
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        // The private-use character U+E000 yields the face's glyph for a missing character; its
        // outline is what an absent glyph looks like.
        face->getGlyphPositions (juce::String::charToString (juce::juce_wchar (0xE000)), glyphs,
                                 offsets);
        juce::Path missing;
        face->getOutlineForGlyph (glyphs[0], missing);
        for (auto p = name.getCharPointer(); !p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            // The array is cleared so glyphs[0] belongs to the current character, whose outline
            // must be neither empty nor the missing glyph's.
            glyphs.clearQuick();
            face->getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
            juce::Path outline;
            face->getOutlineForGlyph (glyphs[0], outline);
            EXPECT_TRUE (!outline.isEmpty() && outline.toString() != missing.toString())
                << name << ": no glyph for U+" << juce::String::toHexString ((int) c);
        }
    }
}

TEST_F (SettingsFixture, LanguageNamesAreDrawnWithTheirOwnFaces)
{
    open();
    auto& laf = overlay().getOtherPage().getLanguageLookAndFeel();
    const std::pair<int, qvgui::multilingual::Language> names[]{
        { 2, qvgui::multilingual::Language::chineseSimplified },
        { 3, qvgui::multilingual::Language::chineseTraditional },
        { 5, qvgui::multilingual::Language::japanese }
    };
    for (const auto& [index, language] : names)
    {
        auto face = laf.getFaceFor (qvstate::kToolTipLangChoices[index]);
        ASSERT_NE (face, nullptr) << index;
        // Each CJK name's face must be the tooltip typeface for its language, compared by name.
        EXPECT_EQ (face->getName(), qvgui::makeTooltipTypeface (language)->getName()) << index;
    }
    // The remaining names get no face of their own.
    for (int index : { 0, 1, 4, 6, 7 })
        EXPECT_EQ (laf.getFaceFor (qvstate::kToolTipLangChoices[index]), nullptr) << index;
}

// Only a picture for a person to look at (the sanitizer build leaves it out).
using PicturesOfTheSettings = SettingsFixture;

TEST_F (PicturesOfTheSettings, EveryPage)
{
    open();
    // Pictures are written for a person to look at; nothing is compared.
    testsupport::writeScreenshot (testsupport::snapshot (*editor, 1.0f),
                                  "settings_button_1000x700.png");
    openOverlay();
    const char* names[]{ "colour", "control", "other" };
    for (int i = 0; i < 3; ++i)
    {
        clickTab (i);
        settle();
        testsupport::writeScreenshot (testsupport::snapshot (*editor, 1.0f),
                                      juce::String ("settings_") + names[i] + "_1000x700.png");
    }
    // A position far past the end scrolls to the bottom; it is set again after the tab click so
    // the picture shows the colour page's end whatever the click did to the scroll.
    overlay().getViewport().setViewPosition (0, 10000);
    clickTab (0);
    overlay().getViewport().setViewPosition (0, 10000);
    settle();
    testsupport::writeScreenshot (testsupport::snapshot (*editor, 1.0f),
                                  "settings_colour_bottom_1000x700.png");
    // The page goes back to the top before the editor shrinks.
    overlay().getViewport().setViewPosition (0, 0);

    // The three pages are pictured again at half the width and height.
    editor->setSize (500, 350);
    settle();
    for (int i = 0; i < 3; ++i)
    {
        clickTab (i);
        settle();
        testsupport::writeScreenshot (testsupport::snapshot (*editor, 1.0f),
                                      juce::String ("settings_") + names[i] + "_500x350.png");
    }
}
