/*
 * Builds the "other" settings page with seven labelled rows: rendering engine, refresh rate,
 * analyzer tilt, speed and transform size, the two curve thicknesses, the default pass filter
 * slope, the default dynamic link, and the tooltip switch beside its language box. loadSetting
 * copies the UI state into the controls, taking the tooltip switch from the processor's settings,
 * and saveSetting writes the controls back and then calls saveToAPVTS. LanguageBoxLookAndFeel
 * draws the Chinese and Japanese language names in typefaces made for those languages, in both the
 * closed box and its popup menu.
 */
#include "editor/OtherUISettingPanel.h"

#include "editor/SettingsFiles.h"
#include "gui/TooltipFonts.h"
#include "processor/PluginProcessor.h"

namespace qvpanel
{
namespace
{
using qvgui::multilingual::Labels;
using qvgui::multilingual::Language;

/** Indices of the Chinese and Japanese names in the language choices. */
constexpr int kCJKChoiceIdx[]{ 2, 3, 5 };
} // namespace

LanguageBoxLookAndFeel::LanguageBoxLookAndFeel (qvgui::UIBase& base)
    : qvgui::CompactComboboxLookAndFeel (base)
{
    // Each face index lines up with the same position in kCJKChoiceIdx: faces[0] serves choice 2,
    // faces[1] choice 3 and faces[2] choice 5.
    faces[0] = qvgui::makeTooltipTypeface (Language::chineseSimplified);
    faces[1] = qvgui::makeTooltipTypeface (Language::chineseTraditional);
    faces[2] = qvgui::makeTooltipTypeface (Language::japanese);
}

// Compares the text with the three CJK choice names. A null result tells the drawing methods to
// leave the current font alone, so every other name is drawn in the base look's font.
juce::Typeface::Ptr LanguageBoxLookAndFeel::getFaceFor (const juce::String& text) const
{
    for (size_t i = 0; i < faces.size(); ++i)
        if (text == qvstate::kToolTipLangChoices[kCJKChoiceIdx[i]])
            return faces[i];
    return nullptr;
}

void LanguageBoxLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The base look sets only the height, so the face chosen here stays.
    if (auto face = getFaceFor (label.getText()))
        g.setFont (juce::Font (face));
    qvgui::CompactComboboxLookAndFeel::drawLabel (g, label);
}

void LanguageBoxLookAndFeel::drawPopupMenuItem (
    juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
    bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
    const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour)
{
    // The popup menu needs the same face as the closed box, or CJK entries would be drawn in a
    // face that may lack their glyphs.
    if (auto face = getFaceFor (text))
        g.setFont (juce::Font (face));
    qvgui::CompactComboboxLookAndFeel::drawPopupMenuItem (g, area, isSeparator, isActive,
                                                          isHighlighted, isTicked, hasSubMenu, text,
                                                          shortcutKeyText, icon, textColour);
}

OtherUISettingPanel::OtherUISettingPanel (PluginProcessor& processor, qvgui::UIBase& base)
    : processorRef (processor)
    , uiBase (base)
    , labelLAF (base)
    , languageLAF (base)
    , renderingBox (qvstate::kRendererChoices, base, Labels::none, {})
    , refreshBox (qvstate::kRefreshRateChoices, base, Labels::none, {})
    , tiltSlider ("Tilt", base, 0, Labels::none)
    , speedSlider ("Speed", base, 0, Labels::none)
    , fftOrderBox (qvstate::kFFTOrderChoices, base, Labels::none, {})
    , singleSlider ("Single", base, 0, Labels::none)
    , sumSlider ("Sum", base, 0, Labels::none)
    , slopeBox (qvstate::kDefaultPassFilterSlopeChoices, base, Labels::none, {})
    , dynLinkBox (qvp::kOnOffChoices, base, Labels::none, {})
    , tooltipBox (qvp::kOnOffChoices, base, Labels::none, {})
    , languageBox (qvstate::kToolTipLangChoices, base, Labels::none, {})
{
    // The labels are set up with labelLAF here, so the destructor must detach them before that
    // member is destroyed.
    labelLAF.setFontSize (kSettingsTextHeight);
    setupSettingsLabel (renderingLabel, "Rendering Engine", labelLAF);
    addAndMakeVisible (renderingLabel);
    addAndMakeVisible (renderingBox);

    setupSettingsLabel (refreshLabel, "Refresh Rate", labelLAF);
    addAndMakeVisible (refreshLabel);
    addAndMakeVisible (refreshBox);

    setupSettingsLabel (fftLabel, "FFT", labelLAF);
    addAndMakeVisible (fftLabel);
    tiltSlider.getSlider().setNormalisableRange (qvstate::kFFTExtraTiltRangeD);
    // Double-clicking resets a slider to its default: tilt returns to 0, speed to 1, and both
    // thicknesses to 1.
    tiltSlider.getSlider().setDoubleClickReturnValue (true, 0.0);
    speedSlider.getSlider().setNormalisableRange (qvstate::kFFTExtraSpeedRangeD);
    speedSlider.getSlider().setDoubleClickReturnValue (true, 1.0);
    addAndMakeVisible (tiltSlider);
    addAndMakeVisible (speedSlider);
    addAndMakeVisible (fftOrderBox);

    setupSettingsLabel (thicknessLabel, "Curve Thickness", labelLAF);
    addAndMakeVisible (thicknessLabel);
    singleSlider.getSlider().setNormalisableRange (qvstate::kSingleCurveThicknessRangeD);
    singleSlider.getSlider().setDoubleClickReturnValue (true, 1.0);
    sumSlider.getSlider().setNormalisableRange (qvstate::kSumCurveThicknessRangeD);
    sumSlider.getSlider().setDoubleClickReturnValue (true, 1.0);
    addAndMakeVisible (singleSlider);
    addAndMakeVisible (sumSlider);

    setupSettingsLabel (slopeLabel, "Default Pass Filter Slope", labelLAF);
    addAndMakeVisible (slopeLabel);
    addAndMakeVisible (slopeBox);

    setupSettingsLabel (dynLinkLabel, "Default Dynamic Link", labelLAF);
    addAndMakeVisible (dynLinkLabel);
    addAndMakeVisible (dynLinkBox);

    setupSettingsLabel (tooltipLabel, "Tooltip", labelLAF);
    addAndMakeVisible (tooltipLabel);
    addAndMakeVisible (tooltipBox);
    // Only the language box gets the CJK-aware look; every other box keeps its own.
    languageBox.getBox().setLookAndFeel (&languageLAF);
    addAndMakeVisible (languageBox);
}

OtherUISettingPanel::~OtherUISettingPanel()
{
    // The look-and-feel members are destroyed along with this panel, so the language box and the
    // labels are detached first, leaving no component pointing at a destroyed look.
    languageBox.getBox().setLookAndFeel (nullptr);
    for (auto* label : { &renderingLabel, &refreshLabel, &fftLabel, &thicknessLabel, &slopeLabel,
                         &dynLinkLabel, &tooltipLabel })
        label->setLookAndFeel (nullptr);
}

void OtherUISettingPanel::resized()
{
    const SettingsRows r (float (getWidth()), uiBase.getFontSize());
    // The rendering box is sized from half the panel width less two font sizes. For example, a
    // width of 800 and a font size of 10 give c = 380, so the box is 228 wide.
    const auto c = 0.5f * r.w - 2.0f * r.fs;
    const auto place = [&r] (juce::Component& comp, float x, int k, float width)
    { SettingsRows::place (comp, x, r.row (k), width, r.h); };
    juce::Label* labels[]{ &renderingLabel, &refreshLabel, &fftLabel,    &thicknessLabel,
                           &slopeLabel,     &dynLinkLabel, &tooltipLabel };
    // The seven labels fill rows 0 to 6 in the same order as the controls placed below.
    for (int k = 0; k < 7; ++k)
        r.placeLabel (*labels[k], k);

    place (renderingBox, r.x0, 0, 0.6f * c);
    place (refreshBox, r.x0, 1, r.cw);
    place (tiltSlider, r.x0, 2, r.sw);
    place (speedSlider, r.x0 + r.sw + r.gap, 2, r.sw);
    // Row 2 holds three controls side by side, each starting one slider width plus gap after the
    // previous one.
    place (fftOrderBox, r.x0 + 2.0f * (r.sw + r.gap), 2, r.cw);
    place (singleSlider, r.x0, 3, r.sw);
    place (sumSlider, r.x0 + r.sw + r.gap, 3, r.sw);
    place (slopeBox, r.x0, 4, r.cw);
    place (dynLinkBox, r.x0, 5, r.cw);
    place (tooltipBox, r.x0, 6, r.cw);
    // The language box sits on the tooltip row, one box width plus three font sizes to the right.
    place (languageBox, r.x0 + r.cw + 3.0f * r.fs, 6, r.cw);
}

void OtherUISettingPanel::saveSetting()
{
    // A box without a selection (id 0) keeps the saved value.
    auto chosen = [] (qvgui::CompactCombobox& box, auto&& store)
    {
        // Item ids are indices plus one, so each store gets id - 1 as the index.
        if (const int id = box.getBox().getSelectedId(); id > 0)
            store (id);
    };
    chosen (renderingBox, [this] (int id) { uiBase.setRendererIdx (id - 1); });
    chosen (refreshBox, [this] (int id) { uiBase.setRefreshRateIdx (size_t (id - 1)); });
    uiBase.setFFTExtraTilt (float (tiltSlider.getSlider().getValue()));
    uiBase.setFFTExtraSpeed (float (speedSlider.getSlider().getValue()));
    chosen (fftOrderBox, [this] (int id) { uiBase.setFFTOrderIdx (id - 1); });
    uiBase.setSingleCurveThickness (float (singleSlider.getSlider().getValue()));
    uiBase.setSumCurveThickness (float (sumSlider.getSlider().getValue()));
    chosen (slopeBox, [this] (int id) { uiBase.setDefaultPassFilterSlope (id - 1); });
    // With the two on/off choices, id 2 (the second item) means on.
    chosen (dynLinkBox, [this] (int id) { uiBase.setGlobalDynLink (id == 2); });
    chosen (tooltipBox,
            [this] (int id)
            {
                // The info button's switch; the UI state keeps its copy in step.
                processorRef.settings->setTooltipsOn (id == 2);
                uiBase.setTooltipOn (id == 2);
            });
    chosen (languageBox, [this] (int id) { uiBase.setTooltipLangIdx (id - 1); });
    // The sliders are written unconditionally, while the boxes are written only when they have a
    // selection; all values are then saved in one call.
    uiBase.saveToAPVTS();
}

void OtherUISettingPanel::loadSetting()
{
    // With asynchronous notification, the listeners of the boxes and sliders run later on the
    // message thread rather than inside this call.
    static constexpr auto async = juce::sendNotificationAsync;
    auto select = [] (qvgui::CompactCombobox& box, int index)
    {
        auto& b = box.getBox();
        if (b.getNumItems() > 0)
            b.setSelectedId (b.getItemId (std::clamp (index, 0, b.getNumItems() - 1)), async);
    };
    select (renderingBox, uiBase.getRendererIdx());
    select (refreshBox, int (uiBase.getRefreshRateIdx()));
    tiltSlider.getSlider().setValue (uiBase.getFFTExtraTilt(), async);
    speedSlider.getSlider().setValue (uiBase.getFFTExtraSpeed(), async);
    select (fftOrderBox, uiBase.getFFTOrderIdx());
    singleSlider.getSlider().setValue (uiBase.getSingleCurveThickness(), async);
    sumSlider.getSlider().setValue (uiBase.getSumCurveThickness(), async);
    select (slopeBox, uiBase.getDefaultPassFilterSlope());
    // Booleans become indices 1 and 0, which are ids 2 and 1, matching the id == 2 test in
    // saveSetting.
    select (dynLinkBox, uiBase.getGlobalDynLink() ? 1 : 0);
    select (tooltipBox, processorRef.settings->getTooltipsOn() ? 1 : 0);
    select (languageBox, uiBase.getTooltipLangIdx());
}
} // namespace qvpanel
