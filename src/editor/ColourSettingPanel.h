// The colour page of the settings overlay: one swatch per settings colour (opacity for the
// display colours), the two colour maps, and the export and import of the colour file. Message
// thread; file dialogs are asynchronous and owned by the page.
#pragma once

#include "editor/SettingsFiles.h"
#include "gui/ColourSelectors.h"
#include "gui/NameLookAndFeel.h"
#include "gui/UIBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class PluginProcessor;

namespace qvpanel
{
class ColourSettingPanel : public juce::Component
{
public:
    /** pickerHost: where the swatches open their pickers, a component that holds the page's
        scrolling view, so that a picker is not cut at the view's edge. */
    ColourSettingPanel (PluginProcessor& processor, qvgui::UIBase& base,
                        juce::Component& pickerHost);
    ~ColourSettingPanel() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;

    /** Page to settings model and UI-state tree. */
    void saveSetting();
    /** The factory colours and colour maps, then saved. */
    void resetSetting();
    /** Settings model to page. */
    void loadSetting();

    /** Writes the page's first eight colours to the file (after asking about an existing one). */
    void exportColours (const juce::File& chosen);
    /** Reads a colour file into the settings model, saves it and reloads the page. */
    void importColours (const juce::File& file);

    /** Asks before an export replaces a file; tests replace it. */
    OverwriteQuestion askOverwrite = makeOverwriteDialog();

    qvgui::ColourOpacitySelector& getSelector (size_t i) { return *selectors[i]; }
    juce::ComboBox& getMapBox (int which) { return (which == 0 ? map1 : map2).getBox().getBox(); }
    juce::Label& getImportLabel() { return importLabel; }
    juce::Label& getExportLabel() { return exportLabel; }

private:
    PluginProcessor& processorRef;
    qvgui::UIBase& uiBase;
    qvgui::NameLookAndFeel labelLAF;
    std::array<std::unique_ptr<qvgui::ColourOpacitySelector>, qvgui::colourNum> selectors;
    std::array<juce::Label, qvgui::colourNum> labels;
    juce::Label map1Label, map2Label;
    qvgui::ColourMapSelector map1, map2;
    juce::Label importLabel, exportLabel;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSettingPanel)
};
} // namespace qvpanel
