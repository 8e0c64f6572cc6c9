/*
 * Holds one selector and label per colour index, two colour-map boxes, and import and export
 * labels that open file choosers. saveSetting pushes the page into the UI base and its state tree,
 * loadSetting pulls it back, and resetSetting loads the factory values and then saves. An import
 * merges a file into the current colours, saves and reloads the page; an export writes the page's
 * colours as they stand, saved or not.
 */
#include "editor/ColourSettingPanel.h"

#include "processor/ApplicationSettings.h"

namespace qvpanel
{
namespace
{
// Label i names the colour at ColourIdx i, the index that the save and load loops use.
constexpr const char* kColourLabels[]{ "Text Colour", "Background Colour",   "Shadow Colour",
                                       "Glow Colour", "Pre Colour",          "Post Colour",
                                       "Side Colour", "Grid Colour",         "Tag Colour",
                                       "Gain Colour", "Side Loudness Colour" };

/** Factory values of the first eight colours. */
const juce::Colour kResetColours[kColourFileNum]{
    // Entry i is the reset value of colour index i; resetSetting sets only the indices below
    // kColourFileNum from it.
    juce::Colour (0xfff7f6f4u), juce::Colour (0xff141009u), juce::Colour (0xff000000u),
    juce::Colour (0xff46423eu), juce::Colour (0x1af7f6f4u), juce::Colour (0x1af7f6f4u),
    juce::Colour (0x1afc12c5u), juce::Colour (0x40f7f6f4u)
};

} // namespace

ColourSettingPanel::ColourSettingPanel (PluginProcessor& processor, qvgui::UIBase& base,
                                        juce::Component& pickerHost)
    : processorRef (processor)
    , uiBase (base)
    , labelLAF (base)
    , map1 (base)
    , map2 (base)
{
    labelLAF.setFontSize (kSettingsTextHeight);
    // The last argument is true from index 4, Pre Colour onward, and false for the first four.
    for (size_t i = 0; i < selectors.size(); ++i)
        selectors[i] = std::make_unique<qvgui::ColourOpacitySelector> (base, pickerHost, i >= 4);

    // The shared settings folder is where both choosers start; a failed creation is ignored.
    if (!kSharedSettingsFolder.isDirectory())
        (void) kSharedSettingsFolder.createDirectory();

    for (size_t i = 0; i < selectors.size(); ++i)
    {
        setupSettingsLabel (labels[i], kColourLabels[i], labelLAF);
        addAndMakeVisible (labels[i]);
        addAndMakeVisible (*selectors[i]);
    }
    setupSettingsLabel (map1Label, "Colour Map 1", labelLAF);
    addAndMakeVisible (map1Label);
    addAndMakeVisible (map1);
    setupSettingsLabel (map2Label, "Colour Map 2", labelLAF);
    addAndMakeVisible (map2Label);
    addAndMakeVisible (map2);
    for (auto* label : { &importLabel, &exportLabel })
    {
        setupSettingsLabel (*label, label == &importLabel ? "Import Colours" : "Export Colours",
                            labelLAF, juce::Justification::centred);
        // The page listens to the labels, so clicks on them reach mouseDown with the label as
        // originalComponent.
        label->addMouseListener (this, false);
        addAndMakeVisible (*label);
    }
}

ColourSettingPanel::~ColourSettingPanel()
{
    for (auto& label : labels)
        label.setLookAndFeel (nullptr);
    for (auto* label : { &map1Label, &map2Label, &importLabel, &exportLabel })
        label->setLookAndFeel (nullptr);
}

void ColourSettingPanel::mouseDown (const juce::MouseEvent& e)
{
    const bool isImport = e.originalComponent == &importLabel;
    const bool isExport = e.originalComponent == &exportLabel;
    if (!isImport && !isExport)
        return;

    // The chooser's callback can arrive after the page is gone, when the safe pointer is null.
    // Import opens the folder itself; export proposes colour.xml inside it.
    juce::Component::SafePointer<ColourSettingPanel> self (this);
    // The overwrite question comes from the export itself, about the file it writes.
    launchSettingsChooser (chooser, !isImport,
                           isImport ? "Load the colour settings..." : "Save the colour settings...",
                           isImport ? kSharedSettingsFolder
                                    : kSharedSettingsFolder.getChildFile ("colour.xml"),
                           [self, isImport] (const juce::File& file)
                           {
                               if (self == nullptr)
                                   return;
                               if (isImport)
                                   self->importColours (file);
                               else
                                   self->exportColours (file);
                           });
}

void ColourSettingPanel::resized()
{
    const SettingsRows r (float (getWidth()), uiBase.getFontSize());
    const auto wide = [&r] (juce::Component& label, juce::Component& control, int k)
    {
        r.placeLabel (label, k);
        // Each control starts at x0 and takes half the row width.
        SettingsRows::place (control, r.x0, r.row (k), 0.5f * r.w, r.h);
    };
    for (size_t i = 0; i < selectors.size(); ++i)
        wide (labels[i], *selectors[i], int (i));
    wide (map1Label, map1, 11);
    wide (map2Label, map2, 12);
    // Import and export share row 13, each 45% wide, with the middle 10% left empty.
    SettingsRows::place (importLabel, 0.0f, r.row (13), 0.45f * r.w, r.h);
    SettingsRows::place (exportLabel, 0.55f * r.w, r.row (13), 0.45f * r.w, r.h);
}

void ColourSettingPanel::saveSetting()
{
    for (size_t i = 0; i < selectors.size(); ++i)
        uiBase.setColourByIdx (selectors[i]->getColourValue(), static_cast<qvgui::ColourIdx> (i));
    // A box without a selection (id 0) keeps the saved map.
    if (const int id = map1.getBox().getBox().getSelectedId(); id > 0)
        uiBase.setColourMap1Idx (size_t (id - 1));
    // Ids are one-based: id 3 saves map index 2.
    if (const int id = map2.getBox().getBox().getSelectedId(); id > 0)
        uiBase.setColourMap2Idx (size_t (id - 1));
    uiBase.saveToAPVTS();
}

void ColourSettingPanel::resetSetting()
{
    for (size_t i = 0; i < kColourFileNum; ++i)
        selectors[i]->setColourValue (kResetColours[i]);
    // Ids 2 and 6 are map indices 1 and 5; setSelectedId changes the selection at once and only
    // posts the notification, so saveSetting below reads these ids.
    map1.getBox().getBox().setSelectedId (2, juce::sendNotificationAsync);
    map2.getBox().getBox().setSelectedId (6, juce::sendNotificationAsync);
    saveSetting();
}

void ColourSettingPanel::loadSetting()
{
    for (size_t i = 0; i < selectors.size(); ++i)
        selectors[i]->setColourValue (uiBase.getColourByIdx (static_cast<qvgui::ColourIdx> (i)));
    // Map index to one-based id: index 0 selects id 1.
    map1.getBox().getBox().setSelectedId (int (uiBase.getColourMap1Idx()) + 1,
                                          juce::sendNotificationAsync);
    map2.getBox().getBox().setSelectedId (int (uiBase.getColourMap2Idx()) + 1,
                                          juce::sendNotificationAsync);
}

void ColourSettingPanel::exportColours (const juce::File& chosen)
{
    // The colours are copied out now and captured by value, so the writer does not reach back into
    // the page.
    std::array<juce::Colour, kColourFileNum> colours;
    for (size_t i = 0; i < kColourFileNum; ++i)
        colours[i] = selectors[i]->getColourValue();
    exportToChosenFile (chosen, askOverwrite,
                        [colours] (const juce::File& file)
                        {
                            // Nothing is written when the file cannot be created.
                            if (file.create().wasOk())
                                writeSettingsFile (*makeColourFile (colours), file);
                        });
}

void ColourSettingPanel::importColours (const juce::File& file)
{
    // A null root ends the import with nothing changed.
    const auto root = readUntrustedXmlFile (file);
    if (root == nullptr)
        return;
    // Seeded with the current colours, so applyColourFile works on a full set and whatever it
    // leaves untouched is written back as it was.
    std::array<juce::Colour, kColourFileNum> colours;
    for (size_t i = 0; i < kColourFileNum; ++i)
        colours[i] = uiBase.getColourByIdx (static_cast<qvgui::ColourIdx> (i));
    applyColourFile (*root, colours);
    for (size_t i = 0; i < kColourFileNum; ++i)
        uiBase.setColourByIdx (colours[i], static_cast<qvgui::ColourIdx> (i));
    // Saved before loadSetting, so the page shows the imported colours.
    uiBase.saveToAPVTS();
    loadSetting();
}
} // namespace qvpanel
