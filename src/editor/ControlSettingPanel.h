// The control page of the settings overlay: wheel and drag sensitivities, the wheel's shift
// reversal, the rotary knobs' style and drag distance, the slider double click, and the export
// and import of the control file. Message thread; file dialogs are asynchronous and owned by the
// page.
#pragma once

#include "editor/SettingsFiles.h"
#include "gui/CompactCombobox.h"
#include "gui/CompactLinearSlider.h"
#include "gui/NameLookAndFeel.h"
#include "gui/UIBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PluginProcessor;

namespace qvpanel
{
class ControlSettingPanel : public juce::Component
{
public:
    ControlSettingPanel (PluginProcessor& processor, qvgui::UIBase& base);
    ~ControlSettingPanel() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;

    /** Page to settings model and UI-state tree. */
    void saveSetting();
    /** Settings model to page. */
    void loadSetting();

    /** Saves the page and writes the control file (after asking about an existing one). */
    void exportControls (const juce::File& chosen);
    /** Reads a control file into the settings model, saves it and reloads the page. */
    void importControls (const juce::File& file);

    /** Asks before an export replaces a file; tests replace it. */
    OverwriteQuestion askOverwrite = makeOverwriteDialog();

    qvgui::CompactLinearSlider& getWheelRough() { return wheelRough; }
    qvgui::CompactLinearSlider& getWheelFine() { return wheelFine; }
    qvgui::CompactLinearSlider& getDragRough() { return dragRough; }
    qvgui::CompactLinearSlider& getDragFine() { return dragFine; }
    qvgui::CompactLinearSlider& getDistance() { return distance; }
    juce::ComboBox& getWheelReverseBox() { return wheelReverseBox.getBox(); }
    juce::ComboBox& getRotaryStyleBox() { return rotaryStyleBox.getBox(); }
    juce::ComboBox& getDoubleClickBox() { return doubleClickBox.getBox(); }

private:
    PluginProcessor& processorRef;
    qvgui::UIBase& uiBase;
    qvgui::NameLookAndFeel labelLAF;
    juce::Label wheelLabel, dragLabel;
    qvgui::CompactLinearSlider wheelRough, wheelFine, dragRough, dragFine;
    qvgui::CompactCombobox wheelReverseBox;
    juce::Label rotaryStyleLabel;
    qvgui::CompactCombobox rotaryStyleBox;
    qvgui::CompactLinearSlider distance;
    juce::Label doubleClickLabel;
    qvgui::CompactCombobox doubleClickBox;
    juce::Label importLabel, exportLabel;
    std::unique_ptr<juce::FileChooser> chooser;

    void startImport();
    void startExport();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlSettingPanel)
};
} // namespace qvpanel
