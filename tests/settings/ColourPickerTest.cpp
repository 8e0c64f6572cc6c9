// The colour page's picker in the editor on a display: opened from a swatch at the top and at the
// bottom of the scrolling page, at the largest and the smallest editor, it shows whole inside the
// editor beside its swatch; and pictures of it.
#include "editor/PluginEditor.h"
#include "settings/SettingsRig.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
/** Whether all of c shows: each of its parents, up to top, holds it whole (a scrolled view that
    holds it shows only the part within the view). */
bool showsWhole (juce::Component& c, juce::Component& top)
{
    for (auto* p = c.getParentComponent(); p != nullptr; p = p->getParentComponent())
    {
        if (!p->getLocalBounds().contains (p->getLocalArea (&c, c.getLocalBounds())))
            return false;
        if (p == &top)
            return true;
    }
    return false;
}

struct ColourPicker : testsupport::SettingsRig
{
    /** Opens the overlay at this editor size on the colour page with the row's swatch shown as a
        user scrolls to it: the first row at the top, a last one at the bottom of the view. */
    qvgui::ColourSelector& openPicker (int width, size_t row)
    {
        editor->setSize (width, width * 7 / 10);
        openOverlay();
        auto& page = overlay().getColourPage();
        auto& selector = page.getSelector (row);
        auto& view = overlay().getViewport();
        view.setViewPosition (0, std::max (0, selector.getBottom() - view.getViewHeight()));
        auto& swatch = selector.getColourSelector();
        window->click (centreOf (swatch));
        EXPECT_TRUE (
            testsupport::pumpUntil ([&swatch] { return swatch.getCallOutBox() != nullptr; }));
        settle();
        return swatch;
    }
};
} // namespace

// A swatch at the top of the colour page and the last ones at its bottom, at the largest and the
// smallest editor: the picker shows whole, inside the editor, beside its swatch.
TEST_F (ColourPicker, ShowsWholeInsideTheEditorBesideItsSwatch)
{
    for (const int width : { 1000, 500 })
        for (const size_t row : { size_t (qvgui::textColour), size_t (qvgui::gainColour),
                                  size_t (qvgui::sideLoudnessColour) })
        {
            SCOPED_TRACE (juce::String (width) + " wide, row " + juce::String (int (row)));
            open();
            auto& swatch = openPicker (width, row);
            auto* box = swatch.getCallOutBox();
            ASSERT_NE (box, nullptr);
            const auto picker = editor->getLocalArea (box, box->getLocalBounds());
            EXPECT_TRUE (editor->getLocalBounds().contains (picker)) << picker.toString();
            EXPECT_TRUE (showsWhole (*box, *editor)) << picker.toString();

            // The colours to pick from (the box keeps a margin around them for its arrow).
            auto* colours = swatch.getSelectorBox();
            ASSERT_NE (colours, nullptr);
            const auto picking = editor->getLocalArea (colours, colours->getLocalBounds());
            const auto shown = editor->getLocalArea (&swatch, swatch.getLocalBounds());
            EXPECT_FALSE (picking.intersects (shown)) << "covers its swatch";
            const auto gap = std::max (
                { picking.getX() - shown.getRight(), shown.getX() - picking.getRight(),
                  picking.getY() - shown.getBottom(), shown.getY() - picking.getBottom() });
            EXPECT_LE (gap, width / 40) << "beside its swatch";
            window.reset();
            editor.reset();
        }
}

// Only pictures for a person to look at (the sanitizer build leaves them out).
using PicturesOfTheColourPicker = ColourPicker;

TEST_F (PicturesOfTheColourPicker, AtTheTopAndTheBottomOfThePageAtBothSizes)
{
    for (const int width : { 1000, 500 })
        for (const auto& [row, name] : { std::pair (size_t (qvgui::textColour), "top"),
                                         std::pair (size_t (qvgui::gainColour), "bottom") })
        {
            open();
            openPicker (width, row);
            testsupport::writeScreenshot (testsupport::snapshot (*editor, 1.0f),
                                          juce::String ("colour_picker_") + name + "_"
                                              + juce::String (width) + "x"
                                              + juce::String (width * 7 / 10) + ".png");
            window.reset();
            editor.reset();
        }
}
