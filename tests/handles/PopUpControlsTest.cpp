// The controls on a band's handle pop-up: the reset button, the locked filter type of pass
// filters, the dimming of a bypassed band, the value tooltips and the typed values.
#include "HandleRig.h"

#include "gui/multilingual/Labels.h"
#include "panel/band/NoteNames.h"

#include <atomic>
#include <memory>
#include <thread>

namespace
{
using namespace handletest;

struct PopUpRig : public HandleRig
{
    /** Opens the panel with band b selected and its pop-up shown by hovering its handle. */
    qvpanel::ButtonPopUpBackground& showPopUp (size_t b)
    {
        open (b);
        window->move (mainHandle (b));
        EXPECT_TRUE (pumpUntil ([this, b] { return band (b).buttonPopUp.isShowing(); }));
        return band (b).buttonPopUp.getBackground();
    }

    juce::Point<float> centreOf (juce::Component& c)
    {
        return panel->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }

    juce::String label (qvgui::multilingual::Labels l)
    {
        return juce::String::fromUTF8 (
            qvgui::multilingual::getLabel (ui->getLanguage(), l).c_str());
    }

    /** Delivers every message posted so far (a typed value reaches its slider through one). */
    static void deliverPosted()
    {
        auto delivered = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([delivered] { delivered->store (true); });
        pumpUntil ([delivered] { return delivered->load(); });
    }
};

TEST_F (PopUpRig, ResetButtonSwitchesOffTheBandAndItsLassoSelection)
{
    for (auto b : { size_t (1), size_t (2), size_t (4) })
        useBand (b, 400.0f * float (b), 3.0f, 0.0f);
    auto& content = showPopUp (1);
    for (auto b : { size_t (1), size_t (2) })
        buttons().selectedBands.addToSelection (b);
    ASSERT_TRUE (pumpUntil ([this] { return ui->getIsBandSelected (2); }));

    auto& reset = content.getResetButton();
    ASSERT_TRUE (reset.isShowing());
    ASSERT_FALSE (reset.getBounds().isEmpty());
    GestureCounter first (param (id ("active", 1))), second (param (id ("active", 2)));
    window->click (centreOf (reset));
    EXPECT_EQ (raw (id ("active", 1)), 0.0f);
    EXPECT_EQ (raw (id ("active", 2)), 0.0f);
    EXPECT_EQ (raw (id ("active", 4)), 1.0f) << "not lasso-selected";
    EXPECT_TRUE (first.oneGesture());
    EXPECT_TRUE (second.oneGesture());
}

TEST_F (PopUpRig, PassFiltersLockTheTypeBoxUntilTheTypeHasAGainAgain)
{
    useBand (1, 1000.0f, 3.0f, 0.0f);
    auto& content = showPopUp (1);
    auto& box = content.getFTypeBox();
    auto& gainLabel = content.getGainSlider().getValueLabel();
    // The menu lists the five types with their icons; only those with a gain can be picked.
    juce::StringArray listed, enabled;
    for (juce::PopupMenu::MenuItemIterator it (*box.getBox().getRootMenu()); it.next();)
    {
        listed.add (it.getItem().text);
        EXPECT_NE (it.getItem().image, nullptr) << it.getItem().text;
        if (it.getItem().isEnabled)
            enabled.add (it.getItem().text);
    }
    EXPECT_EQ (listed.joinIntoString (","), "Peak,Low Shelf,High Shelf,Low Pass,High Pass");
    EXPECT_EQ (enabled.joinIntoString (","), "Peak,Low Shelf,High Shelf");

    setRaw (id ("f_type", 1), 3.0f); // low pass, from the message thread: switched at once
    EXPECT_EQ (box.getTooltip(), "Current filter type (not changeable)");
    EXPECT_FALSE (box.getBox().isEnabled());
    EXPECT_EQ (&box.getBox().getLookAndFeel(), &box.getBoxLookAndFeel());
    ASSERT_TRUE (pumpUntil ([&] { return !gainLabel.isEnabled(); }));
    EXPECT_NEAR (box.getAlpha(), 0.5f, 0.01f);

    // Back to a peak from another thread: the components change on the message thread.
    struct ThreadProbe : juce::ComponentListener
    {
        std::atomic<int> elsewhere{ 0 };
        void componentEnablementChanged (juce::Component&) override
        {
            if (!juce::MessageManager::existsAndIsCurrentThread())
                ++elsewhere;
        }
    } probe;
    box.getBox().addComponentListener (&probe);
    std::thread host ([this] { setRaw (id ("f_type", 1), 0.0f); });
    host.join();
    ASSERT_TRUE (pumpUntil ([&] { return box.getBox().isEnabled(); }));
    box.getBox().removeComponentListener (&probe);
    EXPECT_EQ (probe.elsewhere.load(), 0) << "the type box was switched on the host's thread";
    EXPECT_EQ (box.getTooltip(), label (qvgui::multilingual::Labels::filterType));
    EXPECT_EQ (&box.getBox().getLookAndFeel(), &box.getFilterLookAndFeel());
    EXPECT_TRUE (gainLabel.isEnabled());
    EXPECT_NEAR (box.getAlpha(), 1.0f, 0.01f);
}

TEST_F (PopUpRig, ABypassedBandDimsItsValuesButKeepsBypassAndSolo)
{
    useBand (1, 1000.0f, 3.0f, 0.0f);
    auto& content = showPopUp (1);
    setRaw (id ("bypass", 1), 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return !content.getSlopeBox().isEnabled(); }));
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &content.getFTypeBox(), &content.getSlopeBox(), &content.getLRTypeBox(),
             &content.getFreqSlider().getValueLabel(), &content.getGainSlider().getValueLabel(),
             &content.getQSlider().getValueLabel(), &content.getPitchLabel() })
    {
        EXPECT_FALSE (c->isEnabled()) << c->getName();
        EXPECT_NEAR (c->getAlpha(), 0.5f, 0.01f) << c->getName();
    }
    EXPECT_TRUE (content.getBypassButton().isEnabled());
    EXPECT_TRUE (content.getSoloButton().isEnabled()) << "the band can still be soloed";

    // The band is switched on again from the pop-up.
    window->click (centreOf (content.getBypassButton()));
    EXPECT_EQ (raw (id ("bypass", 1)), 0.0f);
}

TEST_F (PopUpRig, ValueTooltipsFollowThePointer)
{
    useBand (1, 1000.0f, 3.0f, 0.0f);
    auto& content = showPopUp (1);
    using L = qvgui::multilingual::Labels;
    const std::pair<juce::Component*, L> cases[] = {
        { &content.getFreqSlider().getValueLabel(), L::freq },
        { &content.getGainSlider().getValueLabel(), L::gain },
        { &content.getQSlider().getValueLabel(), L::q },
    };
    for (const auto& [valueLabel, tip] : cases)
    {
        window->move (centreOf (*valueLabel));
        EXPECT_EQ (content.getTooltip(), label (tip));
    }
    // Empty space of the pop-up, between the values and the boxes.
    window->move (panel->getLocalPoint (&content, juce::Point<int> (185, 60)).toFloat());
    EXPECT_EQ (content.getTooltip(), juce::String());
}

TEST_F (PopUpRig, DoubleClickOnAValueOpensItsEditorAlsoWhileBypassed)
{
    useBand (1, 1000.0f, 3.0f, 0.0f);
    auto& content = showPopUp (1);
    setRaw (id ("bypass", 1), 1.0f);
    auto& q = content.getQSlider().getValueLabel();
    ASSERT_TRUE (pumpUntil ([&] { return !q.isEnabled(); }));
    const float before = raw (id ("Q", 1));
    window->drag (centreOf (q), centreOf (q).translated (0.0f, -40.0f));
    EXPECT_EQ (raw (id ("Q", 1)), before) << "a bypassed band's value does not drag";
    window->doubleClick (centreOf (q));
    ASSERT_TRUE (q.isBeingEdited());

    // The box takes keys as any other: the value is typed, and the label is disabled again.
    for (auto ch : juce::String ("2.5"))
        window->peer().handleKeyPress (juce::KeyPress (int (ch), {}, ch));
    window->peer().handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return !q.isBeingEdited(); }));
    deliverPosted();
    EXPECT_NEAR (raw (id ("Q", 1)), 2.5f, 1e-4f);
    EXPECT_FALSE (q.isEnabled());
}
} // namespace

namespace
{
using namespace handletest;

TEST_F (PopUpRig, TypedFrequencyReadsAsOnTheStripAndJunkKeepsTheValue)
{
    useBand (1, 1000.0f, 3.0f, 0.0f);
    auto& content = showPopUp (1);
    auto& value = content.getFreqSlider().getValueLabel();
    const auto type = [&] (const juce::String& text)
    {
        // Hovered again before each value, as a user brings a pop-up back: on a busy shared
        // display the window also gets crossing events of the display's own pointer (away from
        // the pop-up), after which the pop-up fades, as it should for a pointer that left it.
        window->move (mainHandle (1));
        ASSERT_TRUE (pumpUntil ([&] { return band (1).buttonPopUp.isShowing(); }));
        window->doubleClick (centreOf (value));
        ASSERT_TRUE (pumpUntil ([&] { return value.getCurrentTextEditor() != nullptr; }));
        value.getCurrentTextEditor()->selectAll();
        for (auto ch : text)
            window->peer().handleKeyPress (juce::KeyPress (int (ch), {}, ch));
        window->peer().handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (pumpUntil ([&] { return value.getCurrentTextEditor() == nullptr; }));
        deliverPosted();
    };

    type ("A4");
    EXPECT_NEAR (raw (id ("freq", 1)), 440.0f, 2.0f) << "a note, as the strip reads it";
    for (auto* junk : { ".", "-", "k", "" })
    {
        type (junk);
        EXPECT_NEAR (raw (id ("freq", 1)), 440.0f, 2.0f) << "'" << junk << "' keeps the value";
    }
    type ("2k");
    EXPECT_NEAR (raw (id ("freq", 1)), 2000.0f, 5.0f);
}

TEST_F (PopUpRig, AHoveredPopUpOfAnotherBandNamesItsOwnBandsNote)
{
    useBand (1, 1000.0f, 3.0f, 0.0f);
    useBand (2, 440.0f, -3.0f, 0.0f);
    open (1);
    auto& popUp = band (2).buttonPopUp;
    window->move (mainHandle (2));
    ASSERT_TRUE (pumpUntil ([&] { return popUp.isShowing(); }));
    auto& content = popUp.getBackground();
    auto& pitch = content.getPitchLabel().getLabel();
    EXPECT_EQ (pitch.getText(), "A4");
    // The pointer rests on the pop-up, which stays while its handle moves away.
    window->move (panel->getLocalPoint (&popUp, juce::Point<int> (60, 90)).toFloat());
    ASSERT_EQ (param ("selected_band_idx").convertFrom0to1 (param ("selected_band_idx").getValue()),
               1.0f)
        << "hovering selects nothing";

    // The host's automation from its own thread, then a drag of its own frequency value.
    auto& freq = content.getFreqSlider().getValueLabel();
    const auto start = panel->getLocalPoint (&freq, freq.getLocalBounds().getCentre()).toFloat();
    const auto end = panel->getLocalPoint (&popUp, juce::Point<int> (285, 8)).toFloat();
    const std::function<void()> moves[]{
        [this]
        {
            std::thread host ([this] { setRaw (id ("freq", 2), 697.0f); });
            host.join();
        },
        [&]
        {
            window->move (start);
            window->press (start);
            window->dragTo (end);
            window->release();
        },
    };
    for (size_t i = 0; i < std::size (moves); ++i)
    {
        const auto before = pitch.getText();
        moves[i]();
        const auto now = qvpanel::freqToNoteName (raw (id ("freq", 2)));
        ASSERT_NE (now, before) << i << ": the frequency moved by a semitone at least";
        settle();
        ASSERT_TRUE (popUp.isVisible()) << i;
        EXPECT_EQ (pitch.getText(), now) << i;
    }
}
} // namespace
