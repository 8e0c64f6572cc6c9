#include "editor/ControlSettingPanel.h"

#include "processor/ApplicationSettings.h"

namespace qvpanel
{
namespace
{
using qvgui::multilingual::Labels;

void setupLabel (juce::Label& label, const juce::String& text, juce::Justification j,
                 juce::LookAndFeel& laf)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (j);
    label.setLookAndFeel (&laf);
}
} // namespace

ControlSettingPanel::ControlSettingPanel (PluginProcessor& processor, qvgui::UIBase& base)
    : processorRef (processor)
    , uiBase (base)
    , labelLAF (base)
    , wheelRough ("Rough", base, 0, Labels::none)
    , wheelFine ("Fine", base, 0, Labels::none)
    , dragRough ("Rough", base, 0, Labels::none)
    , dragFine ("Fine", base, 0, Labels::none)
    , wheelReverseBox (qvstate::kWheelShiftReverseChoices, base, Labels::none, {})
    , rotaryStyleBox (qvstate::kRotaryStyleChoices, base, Labels::none, {})
    , distance ("Distance", base, 0, Labels::none)
    , doubleClickBox (qvstate::kSliderDoubleClickFuncChoices, base, Labels::none, {})
{
    labelLAF.setFontSize (kSettingsTextHeight);
    setupLabel (wheelLabel, "Mouse-Wheel Sensitivity", juce::Justification::centredRight, labelLAF);
    addAndMakeVisible (wheelLabel);
    setupLabel (dragLabel, "Mouse-Drag Sensitivity", juce::Justification::centredRight, labelLAF);
    addAndMakeVisible (dragLabel);

    for (auto* s : { &wheelRough, &wheelFine, &dragRough, &dragFine })
    {
        s->getSlider().setRange (0.0, 1.0, 0.01);
        addAndMakeVisible (*s);
    }
    addAndMakeVisible (wheelReverseBox);
    wheelRough.getSlider().setDoubleClickReturnValue (true, 1.0);
    wheelFine.getSlider().setDoubleClickReturnValue (true, 0.12);
    dragRough.getSlider().setDoubleClickReturnValue (true, 1.0);
    dragFine.getSlider().setDoubleClickReturnValue (true, 0.25);

    setupLabel (rotaryStyleLabel, "Rotary Slider Style", juce::Justification::centredRight,
                labelLAF);
    addAndMakeVisible (rotaryStyleLabel);
    addAndMakeVisible (rotaryStyleBox);
    distance.getSlider().setRange (2.0, 32.0, 0.01);
    distance.getSlider().setDoubleClickReturnValue (true, 10.0);
    addAndMakeVisible (distance);

    setupLabel (doubleClickLabel, "Slider Double Click", juce::Justification::centredRight,
                labelLAF);
    addAndMakeVisible (doubleClickLabel);
    addAndMakeVisible (doubleClickBox);

    for (auto* label : { &importLabel, &exportLabel })
    {
        setupLabel (*label, label == &importLabel ? "Import Controls" : "Export Controls",
                    juce::Justification::centred, labelLAF);
        label->addMouseListener (this, false);
        addAndMakeVisible (*label);
    }
}

ControlSettingPanel::~ControlSettingPanel()
{
    for (auto* label : { &wheelLabel, &dragLabel, &rotaryStyleLabel, &doubleClickLabel,
                         &importLabel, &exportLabel })
        label->setLookAndFeel (nullptr);
}

void ControlSettingPanel::mouseDown (const juce::MouseEvent& e)
{
    if (e.originalComponent == &importLabel)
        startImport();
    else if (e.originalComponent == &exportLabel)
        startExport();
}

void ControlSettingPanel::startImport()
{
    juce::Component::SafePointer<ControlSettingPanel> self (this);
    chooser = std::make_unique<juce::FileChooser> ("Load the control settings...",
                                                   kSharedSettingsFolder, "*.xml", true, false);
    chooser->launchAsync (juce::FileBrowserComponent::openMode
                              | juce::FileBrowserComponent::canSelectFiles,
                          [self] (const juce::FileChooser& fc)
                          {
                              if (self != nullptr && fc.getResult() != juce::File())
                                  self->importControls (fc.getResult());
                          });
}

void ControlSettingPanel::startExport()
{
    // The overwrite question comes from the export itself, about the file it writes.
    juce::Component::SafePointer<ControlSettingPanel> self (this);
    chooser = std::make_unique<juce::FileChooser> (
        "Save the control settings...", kSharedSettingsFolder.getChildFile ("control.xml"), "*.xml",
        true, false);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode
                              | juce::FileBrowserComponent::canSelectFiles,
                          [self] (const juce::FileChooser& fc)
                          {
                              if (self != nullptr && fc.getResult() != juce::File())
                                  self->exportControls (fc.getResult());
                          });
}

void ControlSettingPanel::resized()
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

    place (wheelLabel, 0.0f, row (0), 0.3f * w, h);
    place (wheelRough, x0, row (0), sw, h);
    place (wheelFine, x0 + sw + gap, row (0), sw, h);
    place (wheelReverseBox, x0 + 2.0f * (sw + gap), row (0), cw, h);

    place (dragLabel, 0.0f, row (1), 0.3f * w, h);
    place (dragRough, x0, row (1), sw, h);
    place (dragFine, x0 + sw + gap, row (1), sw, h);

    place (rotaryStyleLabel, 0.0f, row (2), 0.3f * w, h);
    place (rotaryStyleBox, x0, row (2), cw, h);
    place (distance, x0 + cw + gap, row (2), sw, h);

    place (doubleClickLabel, 0.0f, row (3), 0.3f * w, h);
    place (doubleClickBox, x0, row (3), 0.425f * c, h);

    place (importLabel, 0.0f, row (4), 0.45f * w, h);
    place (exportLabel, 0.55f * w, row (4), 0.45f * w, h);
}

void ControlSettingPanel::saveSetting()
{
    uiBase.setWheelSensitivity (float (wheelRough.getSlider().getValue()));
    uiBase.setWheelFineSensitivity (float (wheelFine.getSlider().getValue()));
    uiBase.setDragSensitivity (float (dragRough.getSlider().getValue()));
    uiBase.setDragFineSensitivity (float (dragFine.getSlider().getValue()));
    // A box without a selection (id 0) keeps the saved value.
    if (const int id = wheelReverseBox.getBox().getSelectedId(); id > 0)
        uiBase.setWheelShiftReverse (id != 1);
    if (const int id = rotaryStyleBox.getBox().getSelectedId(); id > 0)
        uiBase.setRotaryStyle (size_t (id - 1));
    uiBase.setRotaryDragSensitivity (float (distance.getSlider().getValue()));
    if (const int id = doubleClickBox.getBox().getSelectedId(); id > 0)
        uiBase.setSliderDoubleClickFunc (id != 1);
    uiBase.saveToAPVTS();
    refreshEditorLook (*this);
}

void ControlSettingPanel::loadSetting()
{
    const auto async = juce::sendNotificationAsync;
    wheelRough.getSlider().setValue (uiBase.getWheelSensitivity(), async);
    wheelFine.getSlider().setValue (uiBase.getWheelFineSensitivity(), async);
    dragRough.getSlider().setValue (uiBase.getDragSensitivity(), async);
    dragFine.getSlider().setValue (uiBase.getDragFineSensitivity(), async);
    wheelReverseBox.getBox().setSelectedId (uiBase.getWheelShiftReverse() ? 2 : 1, async);
    rotaryStyleBox.getBox().setSelectedId (int (uiBase.getRotaryStyle()) + 1, async);
    distance.getSlider().setValue (uiBase.getRotaryDragSensitivity(), async);
    doubleClickBox.getBox().setSelectedId (uiBase.getSliderDoubleClickFunc() ? 2 : 1, async);
}

void ControlSettingPanel::exportControls (const juce::File& chosen)
{
    juce::Component::SafePointer<ControlSettingPanel> self (this);
    exportToChosenFile (chosen, askOverwrite,
                        [self] (const juce::File& file)
                        {
                            if (self == nullptr || !file.create().wasOk())
                                return;
                            self->saveSetting();
                            auto& b = self->uiBase;
                            ControlValues v;
                            v.dragFine = b.getDragFineSensitivity();
                            v.drag = b.getDragSensitivity();
                            v.wheelFine = b.getWheelFineSensitivity();
                            v.wheel = b.getWheelSensitivity();
                            v.rotaryDrag = b.getRotaryDragSensitivity();
                            v.rotaryStyle = b.getRotaryStyle();
                            v.doubleClickOpensEditor = b.getSliderDoubleClickFunc();
                            v.wheelShiftReverse = b.getWheelShiftReverse();
                            writeSettingsFile (*makeControlFile (v), file);
                        });
}

void ControlSettingPanel::importControls (const juce::File& file)
{
    const auto root = readUntrustedXmlFile (file);
    if (root == nullptr)
        return;
    ControlValues v;
    v.dragFine = uiBase.getDragFineSensitivity();
    v.drag = uiBase.getDragSensitivity();
    v.wheelFine = uiBase.getWheelFineSensitivity();
    v.wheel = uiBase.getWheelSensitivity();
    v.rotaryDrag = uiBase.getRotaryDragSensitivity();
    v.rotaryStyle = uiBase.getRotaryStyle();
    v.doubleClickOpensEditor = uiBase.getSliderDoubleClickFunc();
    v.wheelShiftReverse = uiBase.getWheelShiftReverse();
    applyControlFile (*root, v);
    uiBase.setDragFineSensitivity (v.dragFine);
    uiBase.setDragSensitivity (v.drag);
    uiBase.setWheelFineSensitivity (v.wheelFine);
    uiBase.setWheelSensitivity (v.wheel);
    uiBase.setRotaryDragSensitivity (v.rotaryDrag);
    uiBase.setRotaryStyle (v.rotaryStyle);
    uiBase.setSliderDoubleClickFunc (v.doubleClickOpensEditor);
    uiBase.setWheelShiftReverse (v.wheelShiftReverse);
    uiBase.saveToAPVTS();
    refreshEditorLook (*this);
    loadSetting();
}
} // namespace qvpanel
