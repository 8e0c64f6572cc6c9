// The other page of the settings overlay: rendering engine, refresh rate, the analyzer's extra
// tilt, speed and size, curve thickness, default pass-filter slope, default dynamic link, and the
// tooltips with their language. Message thread.
#pragma once

#include "gui/CompactCombobox.h"
#include "gui/CompactLinearSlider.h"
#include "gui/NameLookAndFeel.h"
#include "gui/UIBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class PluginProcessor;

namespace qvpanel
{
/** The language box's look: the names of the Chinese and Japanese languages are drawn with the
    matching CJK face (the default face has no glyphs for them). */
class LanguageBoxLookAndFeel : public qvgui::CompactComboboxLookAndFeel
{
public:
    explicit LanguageBoxLookAndFeel (qvgui::UIBase& base);

    /** The face a choice text is drawn with; null for the default face. */
    juce::Typeface::Ptr getFaceFor (const juce::String& text) const;

    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

private:
    std::array<juce::Typeface::Ptr, 3> faces; // Simplified Chinese, Traditional Chinese, Japanese
};

class OtherUISettingPanel : public juce::Component
{
public:
    OtherUISettingPanel (PluginProcessor& processor, qvgui::UIBase& base);
    ~OtherUISettingPanel() override;

    void resized() override;

    /** Page to settings model and UI-state tree. */
    void saveSetting();
    /** Settings model to page. */
    void loadSetting();

    /** The rendering box, which the main panel fills with the window's engines. */
    juce::ComboBox& getRenderingBox() { return renderingBox.getBox(); }
    juce::ComboBox& getRefreshBox() { return refreshBox.getBox(); }
    juce::ComboBox& getFFTOrderBox() { return fftOrderBox.getBox(); }
    juce::ComboBox& getSlopeBox() { return slopeBox.getBox(); }
    juce::ComboBox& getDynLinkBox() { return dynLinkBox.getBox(); }
    juce::ComboBox& getTooltipBox() { return tooltipBox.getBox(); }
    juce::ComboBox& getLanguageBox() { return languageBox.getBox(); }
    juce::Slider& getTiltSlider() { return tiltSlider.getSlider(); }
    juce::Slider& getSpeedSlider() { return speedSlider.getSlider(); }
    juce::Slider& getSingleSlider() { return singleSlider.getSlider(); }
    juce::Slider& getSumSlider() { return sumSlider.getSlider(); }
    LanguageBoxLookAndFeel& getLanguageLookAndFeel() { return languageLAF; }

private:
    PluginProcessor& processorRef;
    qvgui::UIBase& uiBase;
    qvgui::NameLookAndFeel labelLAF;
    LanguageBoxLookAndFeel languageLAF;
    juce::Label renderingLabel;
    qvgui::CompactCombobox renderingBox;
    juce::Label refreshLabel;
    qvgui::CompactCombobox refreshBox;
    juce::Label fftLabel;
    qvgui::CompactLinearSlider tiltSlider, speedSlider;
    qvgui::CompactCombobox fftOrderBox;
    juce::Label thicknessLabel;
    qvgui::CompactLinearSlider singleSlider, sumSlider;
    juce::Label slopeLabel;
    qvgui::CompactCombobox slopeBox;
    juce::Label dynLinkLabel;
    qvgui::CompactCombobox dynLinkBox;
    juce::Label tooltipLabel;
    qvgui::CompactCombobox tooltipBox;
    qvgui::CompactCombobox languageBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OtherUISettingPanel)
};
} // namespace qvpanel
