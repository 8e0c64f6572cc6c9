#include "editor/OtherUISettingPanel.h"

#include "editor/SettingsFiles.h"
#include "gui/TooltipFonts.h"

namespace qvpanel
{
namespace
{
using qvgui::multilingual::Labels;
using qvgui::multilingual::Language;

void setupLabel (juce::Label& label, const juce::String& text, juce::LookAndFeel& laf)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredRight);
    label.setLookAndFeel (&laf);
}

/** Indices of the Chinese and Japanese names in the language choices. */
constexpr int kCJKChoiceIdx[]{ 2, 3, 5 };
} // namespace

LanguageBoxLookAndFeel::LanguageBoxLookAndFeel (qvgui::UIBase& base)
    : qvgui::CompactComboboxLookAndFeel (base)
{
    faces[0] = qvgui::makeTooltipTypeface (Language::chineseSimplified);
    faces[1] = qvgui::makeTooltipTypeface (Language::chineseTraditional);
    faces[2] = qvgui::makeTooltipTypeface (Language::japanese);
}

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
    labelLAF.setFontSize (kSettingsTextHeight);
    setupLabel (renderingLabel, "Rendering Engine", labelLAF);
    addAndMakeVisible (renderingLabel);
    addAndMakeVisible (renderingBox);

    setupLabel (refreshLabel, "Refresh Rate", labelLAF);
    addAndMakeVisible (refreshLabel);
    addAndMakeVisible (refreshBox);

    setupLabel (fftLabel, "FFT", labelLAF);
    addAndMakeVisible (fftLabel);
    tiltSlider.getSlider().setNormalisableRange (qvstate::kFFTExtraTiltRangeD);
    tiltSlider.getSlider().setDoubleClickReturnValue (true, 0.0);
    speedSlider.getSlider().setNormalisableRange (qvstate::kFFTExtraSpeedRangeD);
    speedSlider.getSlider().setDoubleClickReturnValue (true, 1.0);
    addAndMakeVisible (tiltSlider);
    addAndMakeVisible (speedSlider);
    addAndMakeVisible (fftOrderBox);

    setupLabel (thicknessLabel, "Curve Thickness", labelLAF);
    addAndMakeVisible (thicknessLabel);
    singleSlider.getSlider().setNormalisableRange (qvstate::kSingleCurveThicknessRangeD);
    singleSlider.getSlider().setDoubleClickReturnValue (true, 1.0);
    sumSlider.getSlider().setNormalisableRange (qvstate::kSumCurveThicknessRangeD);
    sumSlider.getSlider().setDoubleClickReturnValue (true, 1.0);
    addAndMakeVisible (singleSlider);
    addAndMakeVisible (sumSlider);

    setupLabel (slopeLabel, "Default Pass Filter Slope", labelLAF);
    addAndMakeVisible (slopeLabel);
    addAndMakeVisible (slopeBox);

    setupLabel (dynLinkLabel, "Default Dynamic Link", labelLAF);
    addAndMakeVisible (dynLinkLabel);
    addAndMakeVisible (dynLinkBox);

    setupLabel (tooltipLabel, "Tooltip", labelLAF);
    addAndMakeVisible (tooltipLabel);
    addAndMakeVisible (tooltipBox);
    languageBox.getBox().setLookAndFeel (&languageLAF);
    addAndMakeVisible (languageBox);
}

OtherUISettingPanel::~OtherUISettingPanel()
{
    languageBox.getBox().setLookAndFeel (nullptr);
    for (auto* label : { &renderingLabel, &refreshLabel, &fftLabel, &thicknessLabel, &slopeLabel,
                         &dynLinkLabel, &tooltipLabel })
        label->setLookAndFeel (nullptr);
}

void OtherUISettingPanel::resized()
{
    const auto w = float (getWidth());
    const auto fs = uiBase.getFontSize();
    const auto c = 0.5f * w - 2.0f * fs;
    auto row = [fs] (int k) { return fs + 4.0f * fs * float (k); };
    auto place = [] (juce::Component& comp, float x, float y, float width, float height)
    {
        comp.setBounds (juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (width),
                        juce::roundToInt (height));
    };
    const float h = 3.0f * fs, x0 = 0.35f * w, cw = 0.3f * c, gap = 2.0f * fs;
    // The compact sliders keep a fixed width for their name: they share what the row leaves
    // beside one box, so that their strips stay long enough to drag.
    const float sw = std::max (cw, 0.5f * (w - x0 - cw - 2.0f * gap));
    juce::Label* labels[]{ &renderingLabel, &refreshLabel, &fftLabel,    &thicknessLabel,
                           &slopeLabel,     &dynLinkLabel, &tooltipLabel };
    for (int k = 0; k < 7; ++k)
        place (*labels[k], 0.0f, row (k), 0.3f * w, h);

    place (renderingBox, x0, row (0), 0.6f * c, h);
    place (refreshBox, x0, row (1), cw, h);
    place (tiltSlider, x0, row (2), sw, h);
    place (speedSlider, x0 + sw + gap, row (2), sw, h);
    place (fftOrderBox, x0 + 2.0f * (sw + gap), row (2), cw, h);
    place (singleSlider, x0, row (3), sw, h);
    place (sumSlider, x0 + sw + gap, row (3), sw, h);
    place (slopeBox, x0, row (4), cw, h);
    place (dynLinkBox, x0, row (5), cw, h);
    place (tooltipBox, x0, row (6), cw, h);
    place (languageBox, x0 + cw + 3.0f * fs, row (6), cw, h);
}

void OtherUISettingPanel::saveSetting()
{
    // A box without a selection (id 0) keeps the saved value.
    auto chosen = [] (qvgui::CompactCombobox& box, auto&& store)
    {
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
    chosen (dynLinkBox, [this] (int id) { uiBase.setGlobalDynLink (id == 2); });
    chosen (tooltipBox, [this] (int id) { uiBase.setTooltipOn (id == 2); });
    chosen (languageBox, [this] (int id) { uiBase.setTooltipLangIdx (id - 1); });
    uiBase.saveToAPVTS();
    refreshEditorLook (*this);
}

void OtherUISettingPanel::loadSetting()
{
    const auto async = juce::sendNotificationAsync;
    auto select = [async] (qvgui::CompactCombobox& box, int index)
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
    select (dynLinkBox, uiBase.getGlobalDynLink() ? 1 : 0);
    select (tooltipBox, uiBase.getTooltipOn() ? 1 : 0);
    select (languageBox, uiBase.getTooltipLangIdx());
}
} // namespace qvpanel
