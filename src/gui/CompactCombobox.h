// The editor's choice box: a juce::ComboBox without frame or arrow whose text is drawn in an
// accent colour, with a pop-up over an image background, centred item texts and optional
// per-item tooltips. Message thread. Owners bind getBox() to a parameter or listen to it.
#pragma once

#include "gui/EmbeddedImages.h"
#include "gui/UIBase.h"
#include "gui/multilingual/Labels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <vector>

namespace qvgui
{
class CompactComboboxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit CompactComboboxLookAndFeel (UIBase& base);
    ~CompactComboboxLookAndFeel() override;

    void setEditable (bool x) { editable.exchange (x); }
    bool getEditable() const { return editable.load(); }
    void setColourIdx (size_t x) { colourIdx.exchange (x); }
    /** 0: colour map 1 at the colour index; 1: first colour of colour map 2; 2: light grey. */
    void setColourMode (int x) { colourMode = x; }
    void setItemSize (float width, int height)
    {
        itemWidth = width;
        itemHeight = height;
    }

    /** The colour of the box text and of highlighted items. */
    juce::Colour getAccentColour() const;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX,
                       int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box,
                                                             juce::Label& label) override;
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                    int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override;
    int getPopupMenuBorderSize() override;

protected:
    std::atomic<bool> editable{ true };
    UIBase& uiBase;
    std::atomic<size_t> colourIdx{ 0 };
    juce::SharedResourcePointer<SharedNunitoTypeface> nunito;
    // decoded when a menu first shows
    LazyEmbeddedImage backgroundImage{ "popup background.png" };
    int colourMode{ 0 };
    float fontSize{ 18.0f };
    float itemWidth{ 50.0f };
    int itemHeight{ 20 };
    int itemFontSize{ 20 };

    /** Background colour, typeface and background image. */
    void applyBaseSettings();
    void drawBackgroundImage (juce::Graphics& g, float width, float height);
    /** Fills a menu whose window cannot be see-through with the editor's background. */
    void fillOpaqueMenu (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactComboboxLookAndFeel)
};

/** The look of the filter-type box: its pop-up opens below the box and leaves inactive items out.
 */
class FilterComboboxLookAndFeel : public CompactComboboxLookAndFeel
{
public:
    explicit FilterComboboxLookAndFeel (UIBase& base);

    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box,
                                                             juce::Label& label) override;
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    int getPopupMenuBorderSize() override { return 0; }
};

class CompactCombobox : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** Items get ids 1 ... n. itemTips: one label per choice, or fewer for no item tooltips. */
    CompactCombobox (const juce::StringArray& choices, UIBase& base, multilingual::Labels tip,
                     const std::vector<multilingual::Labels>& itemTips);
    ~CompactCombobox() override;

    juce::ComboBox& getBox() { return comboBox; }
    CompactComboboxLookAndFeel& getBoxLookAndFeel() { return boxLookAndFeel; }
    FilterComboboxLookAndFeel& getFilterLookAndFeel() { return filterLookAndFeel; }

    void setEditable (bool x);
    void setColourIdx (size_t x);
    void enableFilterLook();

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void resized() override;
    /** The tooltip follows the language setting. */
    void lookAndFeelChanged() override;

private:
    UIBase& uiBase;
    CompactComboboxLookAndFeel boxLookAndFeel;
    FilterComboboxLookAndFeel filterLookAndFeel;
    juce::ComboBox comboBox;
    multilingual::Labels tip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactCombobox)
};
} // namespace qvgui
