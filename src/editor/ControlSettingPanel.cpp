/*
 * Edits the mouse and slider settings: the wheel and drag sensitivities, the shift-reverse and
 * double-click choices, and the rotary style with its drag distance, plus import and export of the
 * control file. saveSetting copies the page into the UI base and state tree, and loadSetting
 * copies them back. An import merges a file into the current values, applies and saves them, and
 * reloads the page; an export first saves the page, then writes the saved values, so the file
 * holds what the page shows.
 */
#include "editor/ControlSettingPanel.h"

#include "processor/ApplicationSettings.h"

namespace qvpanel
{
namespace
{
using qvgui::multilingual::Labels;

/** The values of the control file as the settings hold them now. */
ControlValues controlValuesOf (const qvgui::UIBase& b)
{
    // Gathers the eight fields of the control file from the UI base; an import seeds its merge
    // with them and an export writes them.
    ControlValues v;
    v.dragFine = b.getDragFineSensitivity();
    v.drag = b.getDragSensitivity();
    v.wheelFine = b.getWheelFineSensitivity();
    v.wheel = b.getWheelSensitivity();
    v.rotaryDrag = b.getRotaryDragSensitivity();
    v.rotaryStyle = b.getRotaryStyle();
    v.doubleClickOpensEditor = b.getSliderDoubleClickFunc();
    v.wheelShiftReverse = b.getWheelShiftReverse();
    return v;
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
    setupSettingsLabel (wheelLabel, "Mouse-Wheel Sensitivity", labelLAF);
    addAndMakeVisible (wheelLabel);
    setupSettingsLabel (dragLabel, "Mouse-Drag Sensitivity", labelLAF);
    addAndMakeVisible (dragLabel);

    for (auto* s : { &wheelRough, &wheelFine, &dragRough, &dragFine })
    {
        // The four sensitivity sliders run from 0 to 1 in steps of 0.01.
        s->getSlider().setRange (0.0, 1.0, 0.01);
        addAndMakeVisible (*s);
    }
    addAndMakeVisible (wheelReverseBox);
    // Double-click defaults: 1 for both rough sliders, 0.12 for fine wheel and 0.25 for fine drag.
    wheelRough.getSlider().setDoubleClickReturnValue (true, 1.0);
    wheelFine.getSlider().setDoubleClickReturnValue (true, 0.12);
    dragRough.getSlider().setDoubleClickReturnValue (true, 1.0);
    dragFine.getSlider().setDoubleClickReturnValue (true, 0.25);

    setupSettingsLabel (rotaryStyleLabel, "Rotary Slider Style", labelLAF);
    addAndMakeVisible (rotaryStyleLabel);
    addAndMakeVisible (rotaryStyleBox);
    // Rotary drag distance runs from 2 to 32, and a double-click returns it to 10.
    distance.getSlider().setRange (2.0, 32.0, 0.01);
    distance.getSlider().setDoubleClickReturnValue (true, 10.0);
    addAndMakeVisible (distance);

    setupSettingsLabel (doubleClickLabel, "Slider Double Click", labelLAF);
    addAndMakeVisible (doubleClickLabel);
    addAndMakeVisible (doubleClickBox);

    for (auto* label : { &importLabel, &exportLabel })
    {
        setupSettingsLabel (*label, label == &importLabel ? "Import Controls" : "Export Controls",
                            labelLAF, juce::Justification::centred);
        // Clicks on the labels reach mouseDown here with the label as originalComponent.
        label->addMouseListener (this, false);
        addAndMakeVisible (*label);
    }
}

ControlSettingPanel::~ControlSettingPanel()
{
    // Detaches every label from labelLAF before the page is torn down.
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
    // The chooser's callback may run after the page is deleted; the safe pointer is then null and
    // the import is skipped.
    juce::Component::SafePointer<ControlSettingPanel> self (this);
    launchSettingsChooser (chooser, false, "Load the control settings...", kSharedSettingsFolder,
                           [self] (const juce::File& file)
                           {
                               if (self != nullptr)
                                   self->importControls (file);
                           });
}

void ControlSettingPanel::startExport()
{
    // The overwrite question comes from the export itself, about the file it writes.
    juce::Component::SafePointer<ControlSettingPanel> self (this);
    // Save mode proposes control.xml in the shared folder.
    launchSettingsChooser (chooser, true, "Save the control settings...",
                           kSharedSettingsFolder.getChildFile ("control.xml"),
                           [self] (const juce::File& file)
                           {
                               if (self != nullptr)
                                   self->exportControls (file);
                           });
}

void ControlSettingPanel::resized()
{
    const SettingsRows r (float (getWidth()), uiBase.getFontSize());
    // c is half the row width less two font sizes and sets only the double-click box width, 0.425
    // c: with r.w 600 and r.fs 15, c = 270 and the box is 114.75 wide.
    const auto c = 0.5f * r.w - 2.0f * r.fs;
    const auto place = [&r] (juce::Component& comp, float x, int k, float width)
    { SettingsRows::place (comp, x, r.row (k), width, r.h); };

    r.placeLabel (wheelLabel, 0);
    place (wheelRough, r.x0, 0, r.sw);
    place (wheelFine, r.x0 + r.sw + r.gap, 0, r.sw);
    // Row 0 holds the two wheel sliders and then the reverse box, each placed a gap after the one
    // before.
    place (wheelReverseBox, r.x0 + 2.0f * (r.sw + r.gap), 0, r.cw);

    r.placeLabel (dragLabel, 1);
    place (dragRough, r.x0, 1, r.sw);
    place (dragFine, r.x0 + r.sw + r.gap, 1, r.sw);

    r.placeLabel (rotaryStyleLabel, 2);
    place (rotaryStyleBox, r.x0, 2, r.cw);
    // The distance slider sits after the style box on the same row.
    place (distance, r.x0 + r.cw + r.gap, 2, r.sw);

    r.placeLabel (doubleClickLabel, 3);
    place (doubleClickBox, r.x0, 3, 0.425f * c);

    // Import and export share row 4, each 45% wide, with the middle 10% left empty.
    SettingsRows::place (importLabel, 0.0f, r.row (4), 0.45f * r.w, r.h);
    SettingsRows::place (exportLabel, 0.55f * r.w, r.row (4), 0.45f * r.w, r.h);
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
    // Rotary style ids are one-based: id 3 saves style 2.
    if (const int id = rotaryStyleBox.getBox().getSelectedId(); id > 0)
        uiBase.setRotaryStyle (size_t (id - 1));
    uiBase.setRotaryDragSensitivity (float (distance.getSlider().getValue()));
    // Id 1 stores false and any later id true, here and for the wheel-reverse box above, matching
    // the ids 1 and 2 that loadSetting selects.
    if (const int id = doubleClickBox.getBox().getSelectedId(); id > 0)
        uiBase.setSliderDoubleClickFunc (id != 1);
    // Pushes all the fields just set into the state tree in one step.
    uiBase.saveToAPVTS();
}

void ControlSettingPanel::loadSetting()
{
    // Async notifications: the listeners of the sliders and boxes hear of the load later, not
    // inside this call.
    const auto async = juce::sendNotificationAsync;
    wheelRough.getSlider().setValue (uiBase.getWheelSensitivity(), async);
    wheelFine.getSlider().setValue (uiBase.getWheelFineSensitivity(), async);
    dragRough.getSlider().setValue (uiBase.getDragSensitivity(), async);
    dragFine.getSlider().setValue (uiBase.getDragFineSensitivity(), async);
    // A boolean becomes id 1 for false and 2 for true, the inverse of saveSetting.
    wheelReverseBox.getBox().setSelectedId (uiBase.getWheelShiftReverse() ? 2 : 1, async);
    rotaryStyleBox.getBox().setSelectedId (int (uiBase.getRotaryStyle()) + 1, async);
    distance.getSlider().setValue (uiBase.getRotaryDragSensitivity(), async);
    doubleClickBox.getBox().setSelectedId (uiBase.getSliderDoubleClickFunc() ? 2 : 1, async);
}

void ControlSettingPanel::exportControls (const juce::File& chosen)
{
    juce::Component::SafePointer<ControlSettingPanel> self (this);
    // The writer captures a safe pointer, not this, and returns without writing if the page is
    // gone when it runs.
    exportToChosenFile (chosen, askOverwrite,
                        [self] (const juce::File& file)
                        {
                            if (self == nullptr || !file.create().wasOk())
                                return;
                            // Saves the page first, so the file holds the values on screen and the
                            // settings hold them too.
                            self->saveSetting();
                            writeSettingsFile (*makeControlFile (controlValuesOf (self->uiBase)),
                                               file);
                        });
}

void ControlSettingPanel::importControls (const juce::File& file)
{
    const auto root = readUntrustedXmlFile (file);
    if (root == nullptr)
        return;
    // Seeded with the current values, so applyControlFile edits a full set and whatever it leaves
    // is applied back as it was.
    auto v = controlValuesOf (uiBase);
    applyControlFile (*root, v);
    uiBase.setDragFineSensitivity (v.dragFine);
    uiBase.setDragSensitivity (v.drag);
    uiBase.setWheelFineSensitivity (v.wheelFine);
    uiBase.setWheelSensitivity (v.wheel);
    uiBase.setRotaryDragSensitivity (v.rotaryDrag);
    uiBase.setRotaryStyle (v.rotaryStyle);
    uiBase.setSliderDoubleClickFunc (v.doubleClickOpensEditor);
    uiBase.setWheelShiftReverse (v.wheelShiftReverse);
    // Saved before loadSetting, so the page shows the imported values.
    uiBase.saveToAPVTS();
    loadSetting();
}
} // namespace qvpanel
