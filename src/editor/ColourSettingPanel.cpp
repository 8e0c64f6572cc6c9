#include "editor/ColourSettingPanel.h"

#include "processor/ApplicationSettings.h"

namespace qvpanel
{
namespace
{
constexpr const char* kColourLabels[]{ "Text Colour", "Background Colour",   "Shadow Colour",
                                       "Glow Colour", "Pre Colour",          "Post Colour",
                                       "Side Colour", "Grid Colour",         "Tag Colour",
                                       "Gain Colour", "Side Loudness Colour" };

/** Factory values of the first eight colours. */
const juce::Colour kResetColours[kColourFileNum]{
    juce::Colour (0xfff7f6f4u), juce::Colour (0xff141009u), juce::Colour (0xff000000u),
    juce::Colour (0xff46423eu), juce::Colour (0x1af7f6f4u), juce::Colour (0x1af7f6f4u),
    juce::Colour (0x1afc12c5u), juce::Colour (0x40f7f6f4u)
};

void setupLabel (juce::Label& label, const juce::String& text, juce::Justification j,
                 juce::LookAndFeel& laf)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (j);
    label.setLookAndFeel (&laf);
}
} // namespace

ColourSettingPanel::ColourSettingPanel (PluginProcessor& processor, qvgui::UIBase& base)
    : processorRef (processor)
    , uiBase (base)
    , labelLAF (base)
    , map1 (base)
    , map2 (base)
{
    labelLAF.setFontSize (kSettingsTextHeight);
    for (size_t i = 0; i < selectors.size(); ++i)
        selectors[i] = std::make_unique<qvgui::ColourOpacitySelector> (base, *this, i >= 4);

    if (!kSharedSettingsFolder.isDirectory())
        (void) kSharedSettingsFolder.createDirectory();

    for (size_t i = 0; i < selectors.size(); ++i)
    {
        setupLabel (labels[i], kColourLabels[i], juce::Justification::centredRight, labelLAF);
        addAndMakeVisible (labels[i]);
        addAndMakeVisible (*selectors[i]);
    }
    setupLabel (map1Label, "Colour Map 1", juce::Justification::centredRight, labelLAF);
    addAndMakeVisible (map1Label);
    addAndMakeVisible (map1);
    setupLabel (map2Label, "Colour Map 2", juce::Justification::centredRight, labelLAF);
    addAndMakeVisible (map2Label);
    addAndMakeVisible (map2);
    for (auto* label : { &importLabel, &exportLabel })
    {
        setupLabel (*label, label == &importLabel ? "Import Colours" : "Export Colours",
                    juce::Justification::centred, labelLAF);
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

    juce::Component::SafePointer<ColourSettingPanel> self (this);
    if (isImport)
    {
        chooser = std::make_unique<juce::FileChooser> ("Load the colour settings...",
                                                       kSharedSettingsFolder, "*.xml", true, false);
        chooser->launchAsync (juce::FileBrowserComponent::openMode
                                  | juce::FileBrowserComponent::canSelectFiles,
                              [self] (const juce::FileChooser& fc)
                              {
                                  if (self != nullptr && fc.getResult() != juce::File())
                                      self->importColours (fc.getResult());
                              });
    }
    else
    {
        // The overwrite question comes from the export itself, about the file it writes.
        chooser = std::make_unique<juce::FileChooser> (
            "Save the colour settings...", kSharedSettingsFolder.getChildFile ("colour.xml"),
            "*.xml", true, false);
        chooser->launchAsync (juce::FileBrowserComponent::saveMode
                                  | juce::FileBrowserComponent::canSelectFiles,
                              [self] (const juce::FileChooser& fc)
                              {
                                  if (self != nullptr && fc.getResult() != juce::File())
                                      self->exportColours (fc.getResult());
                              });
    }
}

void ColourSettingPanel::resized()
{
    const auto w = float (getWidth());
    const auto fs = uiBase.getFontSize();
    auto row = [fs] (int k) { return fs + 4.0f * fs * float (k); };
    auto place = [] (juce::Component& c, float x, float y, float width, float height)
    {
        c.setBounds (juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (width),
                     juce::roundToInt (height));
    };
    for (size_t i = 0; i < selectors.size(); ++i)
    {
        place (labels[i], 0.0f, row (int (i)), 0.3f * w, 3.0f * fs);
        place (*selectors[i], 0.35f * w, row (int (i)), 0.5f * w, 3.0f * fs);
    }
    place (map1Label, 0.0f, row (11), 0.3f * w, 3.0f * fs);
    place (map1, 0.35f * w, row (11), 0.5f * w, 3.0f * fs);
    place (map2Label, 0.0f, row (12), 0.3f * w, 3.0f * fs);
    place (map2, 0.35f * w, row (12), 0.5f * w, 3.0f * fs);
    place (importLabel, 0.0f, row (13), 0.45f * w, 3.0f * fs);
    place (exportLabel, 0.55f * w, row (13), 0.45f * w, 3.0f * fs);
}

void ColourSettingPanel::saveSetting()
{
    for (size_t i = 0; i < selectors.size(); ++i)
        uiBase.setColourByIdx (selectors[i]->getColourValue(), static_cast<qvgui::ColourIdx> (i));
    // A box without a selection (id 0) keeps the saved map.
    if (const int id = map1.getBox().getBox().getSelectedId(); id > 0)
        uiBase.setColourMap1Idx (size_t (id - 1));
    if (const int id = map2.getBox().getBox().getSelectedId(); id > 0)
        uiBase.setColourMap2Idx (size_t (id - 1));
    uiBase.saveToAPVTS();
    refreshEditorLook (*this);
}

void ColourSettingPanel::resetSetting()
{
    for (size_t i = 0; i < kColourFileNum; ++i)
        selectors[i]->setColourValue (kResetColours[i]);
    map1.getBox().getBox().setSelectedId (2, juce::sendNotificationAsync);
    map2.getBox().getBox().setSelectedId (6, juce::sendNotificationAsync);
    saveSetting();
}

void ColourSettingPanel::loadSetting()
{
    for (size_t i = 0; i < selectors.size(); ++i)
        selectors[i]->setColourValue (uiBase.getColourByIdx (static_cast<qvgui::ColourIdx> (i)));
    map1.getBox().getBox().setSelectedId (int (uiBase.getColourMap1Idx()) + 1,
                                          juce::sendNotificationAsync);
    map2.getBox().getBox().setSelectedId (int (uiBase.getColourMap2Idx()) + 1,
                                          juce::sendNotificationAsync);
}

void ColourSettingPanel::exportColours (const juce::File& chosen)
{
    std::array<juce::Colour, kColourFileNum> colours;
    for (size_t i = 0; i < kColourFileNum; ++i)
        colours[i] = selectors[i]->getColourValue();
    exportToChosenFile (chosen, askOverwrite,
                        [colours] (const juce::File& file)
                        {
                            if (file.create().wasOk())
                                writeSettingsFile (*makeColourFile (colours), file);
                        });
}

void ColourSettingPanel::importColours (const juce::File& file)
{
    const auto root = readUntrustedXmlFile (file);
    if (root == nullptr)
        return;
    std::array<juce::Colour, kColourFileNum> colours;
    for (size_t i = 0; i < kColourFileNum; ++i)
        colours[i] = uiBase.getColourByIdx (static_cast<qvgui::ColourIdx> (i));
    applyColourFile (*root, colours);
    for (size_t i = 0; i < kColourFileNum; ++i)
        uiBase.setColourByIdx (colours[i], static_cast<qvgui::ColourIdx> (i));
    uiBase.saveToAPVTS();
    refreshEditorLook (*this);
    loadSetting();
}
} // namespace qvpanel
