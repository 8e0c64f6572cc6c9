// Every widget and look paints at scale 1 and 2 without a framework assertion, and one sheet of
// all widgets in their states is written to the build folder (screenshots/widget-sheet.png) for a
// person to look at.
#include "gui/ColourSelectors.h"
#include "gui/CompactCombobox.h"
#include "gui/CompactLinearSlider.h"
#include "gui/Dragger.h"
#include "gui/LeftRightCombobox.h"
#include "gui/ToggleButtons.h"
#include "gui/TwoValueRotarySlider.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

namespace
{
using qvgui::multilingual::Labels;

/** Collects what the framework prints while it runs; its assertions print (in debug builds)
    "JUCE Assertion failure". */
class AssertionWatch
{
public:
    // Capturing of stderr starts at construction. finish() ends it and returns everything printed
    // since, so the watch must be created before the painting it checks. finish() must then be
    // called once to stop the capture.
    AssertionWatch() { testing::internal::CaptureStderr(); }
    std::string finish() { return testing::internal::GetCapturedStderr(); }
};

/** Draws a pop-up menu with a look: its background and five items (ticked, highlighted, plain,
    inactive, plain). */
class MenuPreview : public juce::Component
{
public:
    // Only a reference to the look is kept, so the look must outlive the preview. WidgetSheet
    // keeps both looks as members for that reason.
    explicit MenuPreview (qvgui::CompactComboboxLookAndFeel& l)
        : look (l)
    {
    }

    void paint (juce::Graphics& g) override
    {
        // The background is drawn first over the whole component, so the five items paint on top
        // of it.
        look.drawPopupMenuBackground (g, getWidth(), getHeight());
        const juce::StringArray texts{ "Peak", "Low Shelf", "High Shelf", "Low Pass", "High Pass" };
        // Each item gets an equal share of the height. At the sheet's 130 pixels that is 130 / 5 =
        // 26 per row, filling the preview exactly.
        const int h = getHeight() / texts.size();
        // The flags passed are separator, active, highlighted and ticked, in that order. Item 0 is
        // ticked, item 1 is highlighted and item 3 ("Low Pass") is inactive, which gives the order
        // listed in the class comment.
        for (int i = 0; i < texts.size(); ++i)
            look.drawPopupMenuItem (g, { 0, i * h, getWidth(), h }, false, i != 3, i == 1, i == 0,
                                    false, texts[i], {}, nullptr, nullptr);
    }

private:
    qvgui::CompactComboboxLookAndFeel& look;
};

/** Every widget in its states, laid out on the editor's background. */
class WidgetSheet : public juce::Component
{
public:
    // The fixed 1000 x 860 size holds every group. Each add step places its widgets at fixed pixel
    // positions below the caption row it pushes.
    explicit WidgetSheet (qvgui::UIBase& base)
        : ui (base)
    {
        setSize (1000, 860);
        addKnobs();
        addLinearSliders();
        addBoxes();
        addButtons();
        addDraggers();
        addColourWidgets();
    }

    // Each combo box's inner box has its look cleared here, in the destructor body. The owned
    // widgets are only destroyed afterwards, when the members go away.
    ~WidgetSheet() override
    {
        for (auto* box : boxes)
            box->getBox().setLookAndFeel (nullptr);
    }

    // Captions are drawn at the y stored with each one, 16 pixels tall and 980 wide from x 10.
    // They are painted under the child widgets.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (ui.getColourByIdx (qvgui::backgroundColour));
        g.setColour (ui.getColourByIdx (qvgui::tagColour));
        g.setFont (13.0f);
        for (const auto& [text, y] : captions)
            g.drawText (text, 10, y, 980, 16, juce::Justification::left);
    }

    // Only direct children are returned, i.e. the placed widgets and not their own sub-components.
    // The test snapshots each of them separately.
    std::vector<juce::Component*> all() const
    {
        std::vector<juce::Component*> result;
        for (auto* c : getChildren())
            result.push_back (c);
        return result;
    }

private:
    qvgui::UIBase& ui;
    // Owns every widget that place() adds. They are deleted when the sheet is destroyed.
    juce::OwnedArray<juce::Component> owned;
    // Non-owning pointers to the combo boxes, kept only so the destructor can clear their looks.
    juce::Array<qvgui::CompactCombobox*> boxes;
    // Caption text paired with its y position, drawn by paint().
    std::vector<std::pair<juce::String, int>> captions;
    // The looks drawn by the two MenuPreview widgets. They are held here because the previews keep
    // only references.
    std::unique_ptr<qvgui::CompactComboboxLookAndFeel> menuLook;
    std::unique_ptr<qvgui::FilterComboboxLookAndFeel> filterMenuLook;

    // Adds the widget as a visible child, gives it its bounds and hands its ownership to owned.
    // The returned reference stays valid as long as the sheet lives.
    template <typename T>
    T& place (std::unique_ptr<T> c, juce::Rectangle<int> r)
    {
        auto& ref = *c;
        addAndMakeVisible (ref);
        ref.setBounds (r);
        owned.add (c.release());
        return ref;
    }

    void addKnobs()
    {
        captions.push_back (
            { "Knobs: big, middle, small; minimum, middle, maximum (the last shows its value)",
              4 });
        // Three sizes times three values make nine knobs in one row. With widths 80, 70 and 56 and
        // a gap of 14, x runs 10, 104, 198, 292, 376, 460, 544, 614, 684, so the last knob ends at
        // 740.
        const char* names[]{ "FREQ", "GAIN", "Q" };
        const int widths[]{ 80, 70, 56 };
        int x = 10;
        for (int type = 0; type < 3; ++type)
            for (int i = 0; i < 3; ++i)
            {
                const int w = widths[type];
                auto& knob = place (std::make_unique<qvgui::TwoValueRotarySlider> (
                                        type, names[i], ui, Labels::freq),
                                    { x, 24, w, w + 24 });
                knob.getSlider().setRange (0.0, 1.0, 0.0);
                // type * 3 + i gives each of the nine knobs its own colour index, 0 to 8.
                knob.setColourIdx (static_cast<size_t> (type * 3 + i));
                knob.setUnitIdx (4);
                // The values are 0, 0.5 and 1 of the 0..1 range. Only the maximum (i == 2) sends a
                // synchronous notification, so its listeners run before any painting.
                knob.getSlider().setValue (0.5 * i, i == 2 ? juce::sendNotificationSync
                                                           : juce::dontSendNotification);
                x += w + 14;
            }
    }

    // Three horizontal sliders stacked 36 pixels apart, then three vertical ones side by side. The
    // orientation argument is 0 for the first group and 1 for the second.
    void addLinearSliders()
    {
        captions.push_back (
            { "Compact sliders: horizontal and vertical at minimum, middle, maximum", 140 });
        const char* names[]{ "Knee", "Ratio", "Mix" };
        for (int i = 0; i < 3; ++i)
        {
            auto& s = place (
                std::make_unique<qvgui::CompactLinearSlider> (names[i], ui, 0, Labels::kneeWidth),
                { 10, 162 + i * 36, 260, 30 });
            s.getSlider().setRange (-30.0, 30.0, 0.01);
            s.setUnitIdx (2);
            s.setColourIdx (static_cast<size_t> (i));
            // The horizontal values are -30, 0 and 30, i.e. the minimum, middle and maximum of the
            // -30..30 range.
            s.getSlider().setValue (-30.0 + 30.0 * i, i == 2 ? juce::sendNotificationSync
                                                             : juce::dontSendNotification);
            // The third horizontal slider shows its value label in place of its name.
            if (i == 2)
            {
                s.getValueLabel().setVisible (true);
                s.getNameLabel().setVisible (false);
            }
        }
        for (int i = 0; i < 3; ++i)
        {
            auto& s = place (
                std::make_unique<qvgui::CompactLinearSlider> (names[i], ui, 1, Labels::attack),
                { 300 + i * 70, 162, 64, 110 });
            s.getSlider().setRange (0.0, 1.0, 0.01);
            // The vertical sliders take colour indices 3 to 5, continuing after the horizontal
            // ones.
            s.setColourIdx (static_cast<size_t> (3 + i));
            s.getSlider().setValue (0.5 * i, juce::dontSendNotification);
        }
    }

    void addBoxes()
    {
        captions.push_back (
            { "Combo boxes: colour modes 0 (four bands), 1, 2, not editable; left-right box; menus",
              290 });
        const juce::StringArray choices{ "Peak", "Low Shelf", "High Shelf", "Low Pass",
                                         "High Pass" };
        // Seven boxes, 110 pixels apart. Box ids are 1-based, so i % 5 + 1 selects items 1 to 5
        // and then 1 and 2 again. Boxes 0 to 3 keep colour mode 0.
        for (int i = 0; i < 7; ++i)
        {
            auto& box = place (std::make_unique<qvgui::CompactCombobox> (
                                   choices, ui, Labels::filterType, std::vector<Labels>{}),
                               { 10 + i * 110, 312, 104, 28 });
            boxes.add (&box);
            box.getBox().setSelectedId (i % 5 + 1, juce::dontSendNotification);
            box.setColourIdx (static_cast<size_t> (i));
            if (i == 4)
                box.getBoxLookAndFeel().setColourMode (1);
            if (i == 5)
                box.getBoxLookAndFeel().setColourMode (2);
            if (i == 6)
                box.setEditable (false);
        }
        auto& lr = place (std::make_unique<qvgui::LeftRightCombobox> (qvstate::kBandIdxChoices, ui,
                                                                      Labels::bandSwitch),
                          { 800, 302, 98, 48 });
        // Id 3 selects the third of the band choices.
        lr.getBox().setSelectedId (3, juce::dontSendNotification);
        lr.setColourIdx (2);

        // Menu looks are created here because the MenuPreview widgets below only reference them.
        menuLook = std::make_unique<qvgui::CompactComboboxLookAndFeel> (ui);
        menuLook->setItemSize (100.0f, 24);
        filterMenuLook = std::make_unique<qvgui::FilterComboboxLookAndFeel> (ui);
        place (std::make_unique<MenuPreview> (*menuLook), { 10, 356, 150, 130 });
        place (std::make_unique<MenuPreview> (*filterMenuLook), { 170, 356, 150, 130 });
    }

    // One button per set and state, off then on. The wide set is twice as wide. A row wraps to x
    // 10 and 40 pixels lower once x passes 960.
    void addButtons()
    {
        captions.push_back (
            { "Toggle buttons: every picture pair, off then on; vector icons", 496 });
        const int size = 34;
        int x = 10, y = 516;
        for (int set = 0; set < qvgui::ImageToggleButton::imageSetNum; ++set)
            for (int state = 0; state < 2; ++state)
            {
                const bool wide = set == qvgui::ImageToggleButton::powerWide;
                auto& b = place (
                    std::make_unique<qvgui::ImageToggleButton> (
                        ui, static_cast<qvgui::ImageToggleButton::ImageSet> (set), Labels::bandOn),
                    { x, y, wide ? 2 * size : size, size });
                b.setToggleState (state == 1, juce::dontSendNotification);
                x += (wide ? 2 * size : size) + 4;
                if (x > 960)
                {
                    x = 10;
                    y += size + 6;
                }
            }
        // The vector-icon buttons continue from the x and y where the picture buttons stopped, 30
        // pixels apart.
        for (int set = 0; set < qvgui::SvgToggleButton::svgSetNum; ++set)
            for (int state = 0; state < 2; ++state)
            {
                auto& b = place (
                    std::make_unique<qvgui::SvgToggleButton> (
                        ui, static_cast<qvgui::SvgToggleButton::SvgSet> (set), Labels::sideChain),
                    { x, y, 24, 24 });
                b.setToggleState (state == 1, juce::dontSendNotification);
                x += 30;
            }
    }

    // Nine handles in one row: three shapes, each off, on and lasso-selected, with the lasso state
    // leaving the toggle off. Four labelled handles follow. At 62 pixels each, x runs from 10 to
    // 568 for the first nine and from 568 to 754 for the four.
    void addDraggers()
    {
        captions.push_back (
            { "Band handles: circle, square, arrows; off, on, lasso-selected; labels L R M S",
              650 });
        int x = 10;
        const char* labels[]{ "L", "R", "M", "S" };
        const juce::Colour labelColours[]{ juce::Colours::white, juce::Colours::pink,
                                           juce::Colours::greenyellow, juce::Colours::aqua };
        for (int shape = 0; shape < 3; ++shape)
            for (int state = 0; state < 3; ++state)
            {
                auto& d = place (std::make_unique<qvgui::Dragger> (ui), { x, 670, 56, 56 });
                d.getLAF().setShape (shape);
                d.getLAF().setHandleColour (
                    qvgui::getColourMapColour (ui.getColourMap1Idx(), size_t (shape * 3 + state)));
                d.setScale (1.5f);
                // The button area is the whole 56 x 56 component, and the button is centred on its
                // midpoint (28, 28).
                d.setButtonArea (d.getLocalBounds().toFloat());
                d.updateButton ({ 28.0f, 28.0f });
                d.getButton().setToggleState (state == 1, juce::dontSendNotification);
                d.setIsLassoSelected (state == 2);
                x += 62;
            }
        for (int i = 0; i < 4; ++i)
        {
            auto& d = place (std::make_unique<qvgui::Dragger> (ui), { x, 670, 56, 56 });
            d.getLAF().setHandleColour (
                qvgui::getColourMapColour (ui.getColourMap1Idx(), size_t (i)));
            d.setScale (1.5f);
            d.setButtonArea (d.getLocalBounds().toFloat());
            d.updateButton ({ 28.0f, 28.0f });
            d.getButton().setToggleState (true, juce::dontSendNotification);
            const int w = d.getButton().getWidth(), h = d.getButton().getHeight();
            // The label area is 60 % of the button width, and never wider than the button. L and M
            // sit on the left, R and S on the right.
            const int a = std::min (w, static_cast<int> (0.6 * w));
            const bool leftSide = i == 0 || i == 2;
            d.getLAF().setLabel (labels[i],
                                 leftSide ? juce::Justification::left : juce::Justification::right,
                                 labelColours[i],
                                 leftSide ? juce::Rectangle<int> (0, 0, a, h)
                                          : juce::Rectangle<int> (w - a, 0, a, h));
            x += 62;
        }
    }

    // The three swatches are 250 pixels apart. The second colour has an alpha of 26, so its
    // opacity slider is set to 26 / 255, about 0.10. The other two are set to 1.0.
    void addColourWidgets()
    {
        captions.push_back (
            { "Colour settings: swatches with opacity; colour maps (the last without a choice)",
              740 });
        const juce::Colour colours[]{ juce::Colour (247, 246, 244),
                                      juce::Colour::fromRGBA (252, 18, 197, 26),
                                      juce::Colour (137, 125, 109) };
        for (int i = 0; i < 3; ++i)
        {
            auto& c = place (std::make_unique<qvgui::ColourOpacitySelector> (ui, *this, i != 2),
                             { 10 + i * 250, 762, 240, 30 });
            c.setColourValue (colours[i]);
            // The opacity value is sent synchronously, so the selector has reacted before the
            // sheet is painted.
            c.getOpacitySlider().getSlider().setValue (colours[i].getAlpha() / 255.0,
                                                       juce::sendNotificationSync);
        }
        for (int i = 0; i < 3; ++i)
        {
            auto& m = place (std::make_unique<qvgui::ColourMapSelector> (ui),
                             { 10 + i * 330, 808, 320, 40 });
            // The first two maps select ids 2 and 6 with a synchronous notification. The third
            // keeps no selection.
            if (i < 2)
                m.getBox().getBox().setSelectedId (i == 0 ? 2 : 6, juce::sendNotificationSync);
        }
    }
};

struct Paint : public ::testing::Test
{
    void SetUp() override
    {
        // The later fixtures check IsSkipped() right after this, so the rest of SetUp may not run
        // without a display.
        OSTRIVO_REQUIRE_DISPLAY();
        ui = std::make_unique<qvgui::UIBase> (*state.tree);
        // A fixed font size makes every run lay out text the same way.
        ui->setFontSize (14.287762f);
    }

    // Declared before ui, so it is destroyed after ui, which refers to its tree.
    testsupport::StateHolder state;
    std::unique_ptr<qvgui::UIBase> ui;
};

TEST_F (Paint, EveryWidgetPaintsAtScaleOneAndTwo)
{
    // The snapshot width is the widget width times the scale, rounded; a 104-pixel box gives 208
    // at scale 2. The odd widgets are only painted, so any problem with them shows up in the
    // assertion check.
    WidgetSheet sheet (*ui);
    // Widgets outside their tables (knob type, button sets, handle shape) paint nothing but paint.
    qvgui::TwoValueRotarySlider oddKnob (7, "X", *ui, Labels::freq);
    // (63: past the last set, and still a value the enumeration holds.)
    qvgui::ImageToggleButton oddButton (*ui, static_cast<qvgui::ImageToggleButton::ImageSet> (63),
                                        Labels::none);
    qvgui::Dragger oddDragger (*ui);
    // Shape 9 is outside the three shapes the sheet uses.
    oddDragger.getLAF().setShape (9);
    oddKnob.setBounds (0, 0, 60, 80);
    oddButton.setBounds (0, 0, 30, 30);
    oddDragger.setBounds (0, 0, 40, 40);
    oddDragger.setButtonArea ({ 0.0f, 0.0f, 40.0f, 40.0f });
    oddDragger.updateButton ({ 20.0f, 20.0f });

    // The watch starts only after every widget is built, so only text printed while painting is
    // checked.
    AssertionWatch watch;
    for (float scale : { 1.0f, 2.0f })
    {
        for (auto* c : sheet.all())
        {
            const auto image = testsupport::snapshot (*c, scale);
            EXPECT_EQ (image.getWidth(),
                       juce::roundToInt (static_cast<float> (c->getWidth()) * scale));
        }
        testsupport::snapshot (oddKnob, scale);
        testsupport::snapshot (oddButton, scale);
        testsupport::snapshot (oddDragger, scale);
    }
    // finish() must come before the check, both to stop the capture and to get the text. The
    // printed text is attached to the failure message.
    const auto printed = watch.finish();
    EXPECT_EQ (printed.find ("JUCE Assertion failure"), std::string::npos) << printed;
}

// The filter type menu draws its picture over its three usable items only. Where a window can be
// see-through the rest of it is; elsewhere (X without a compositing window manager) the window is
// opaque and the framework fills it white first: the menu then takes the editor's background.
TEST_F (Paint, TheFilterMenuBelowItsItemsIsSeeThroughOrTheBackgroundNeverWhite)
{
    qvgui::FilterComboboxLookAndFeel look (*ui);
    const int w = 175, h = 125;
    // The image starts fully transparent (cleared), so any pixel the look does not paint keeps an
    // alpha of 0.
    juce::Image image (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (image);
        if (!juce::Desktop::canUseSemiTransparentWindows())
            g.fillAll (juce::Colours::white); // what the framework does first
        look.drawPopupMenuBackground (g, w, h);
    }
    // The sampled pixel is (87, 120), five rows above the bottom edge, below where the items are
    // drawn.
    const auto below = image.getPixelAt (w / 2, h - 5);
    if (juce::Desktop::canUseSemiTransparentWindows())
        EXPECT_EQ (below.getAlpha(), 0);
    else
        EXPECT_EQ (below, ui->getColourByIdx (qvgui::backgroundColour).withAlpha (1.0f));
}

TEST_F (Paint, WidgetSheetIsWrittenForAPersonToLookAt)
{
    WidgetSheet sheet (*ui);
    // The sheet is shown in a real window, and messages are pumped so pending asynchronous updates
    // land before the snapshots.
    testsupport::TestWindow window (sheet, sheet.getWidth(), sheet.getHeight());
    testsupport::pumpMessagesFor (100);
    for (const auto& [scale, name] :
         { std::pair<float, const char*> (1.0f, "widget-sheet.png"),
           std::pair<float, const char*> (2.0f, "widget-sheet@2x.png") })
    {
        const auto file = testsupport::writeScreenshot (testsupport::snapshot (sheet, scale), name);
        ASSERT_TRUE (file.existsAsFile()) << name;
        // A file over 1000 bytes rules out an empty or failed write.
        EXPECT_GT (file.getSize(), 1000) << name;
    }
}
} // namespace
