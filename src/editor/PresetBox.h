// The preset strip at the top of the editor: the current preset's name in a box that opens the
// preset menu (factory presets, "Save Preset", the user's preset files with their sub-folders,
// and the two folder commands), between a previous and a next arrow. Every load it starts goes
// through loadFunction, once per choice, with the engine's delayed time restores held. Message
// thread only.
#pragma once

#include "editor/TriggerButton.h"
#include "gui/CompactCombobox.h"
#include "gui/UIBase.h"
#include "processor/ApplicationSettings.h"
#include "processor/PresetFolder.h"
#include "processor/PresetManager.h"
#include "processor/attach/FiltersAttach.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace qvgui
{
class PresetBox : public juce::Component, public juce::ChangeBroadcaster
{
public:
    /** The look of the box (its bare text) and of the preset menu (a dark panel of centred
        names); every text is shown as a file name without path and extension. */
    class PresetBoxLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        PresetBoxLookAndFeel();

        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator,
                                bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                const juce::String& text, const juce::String& shortcutKeyText,
                                const juce::Drawable* icon,
                                const juce::Colour* textColour) override;
        void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                         const juce::String& sectionName) override;
        void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                        int standardMenuItemHeight, int& idealWidth,
                                        int& idealHeight) override;
        int getPopupMenuBorderSize() override;
        void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX,
                           int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
        juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&,
                                                                 juce::Label&) override;
        void drawLabel (juce::Graphics&, juce::Label&) override;

        void setFontHeight (float h) { fontHeight = h; }
        void setMinimumMenuWidth (int w) { minimumMenuWidth = w; }
        /** The component the menu opens in, so that it follows that component's scale. */
        void setMenuParent (juce::Component* parent) { menuParent = parent; }
        juce::Component* getMenuParent() const { return menuParent.getComponent(); }
        /** The box's selected ID when its menu was last opened. */
        int getIdSelectedWhenMenuOpened() const noexcept { return idWhenMenuOpened; }

        /** The text a menu item or the box shows for an item text: a file name without path and
            extension (a bare name stays as it is). */
        static juce::String displayName (const juce::String& text);

    private:
        juce::PopupMenu::Options menuOptions;
        // Held for the look but drawn by none of its operations: decoded only if one asks.
        qvgui::LazyEmbeddedImage presetBackground{ "preset_bg.png" },
            menuBackground{ "popup background.png" };
        float fontHeight{ 22.0f };
        int minimumMenuWidth{ 100 };
        juce::Component::SafePointer<juce::Component> menuParent;
        int idWhenMenuOpened{ 0 };
    };

    PresetBox (qvp::FiltersAttach<double>& filtersAttach, qvstate::PresetManager& presetManager,
               UIBase& base);
    ~PresetBox() override;

    void resized() override;

    /** Rebuilds the menu (always the inner box's root menu) and selects the current preset. */
    void loadPresetList (juce::PopupMenu* menu);
    /** Adds the listed sub-folders and preset files of a folder to menu, numbering the files
        from itemId; true when the folder itself held a preset file. */
    bool populate (const qvstate::PresetFolderListing& folder, juce::PopupMenu& menu, int& itemId);

    /** Opens the preset menu inside this component (the main panel), whatever the top-level
        component is. */
    void setMenuParent (juce::Component* parent) { look.setMenuParent (parent); }

    /** Where the save flow shows its dialogs; nothing is saved while it gives none. */
    std::function<qvstate::PresetSaveDialogs*()> findSaveDialogs;

    /** Loads a factory preset by name or a preset file by path, with the delayed restores held.
        Every load of the box goes through it. */
    std::function<void (juce::String)> loadFunction;

    /** The menu commands, also for tests. */
    void openPresetFolder();
    void refreshPresetFolder();

    juce::ComboBox& getBox() noexcept { return comboBox.getBox(); }
    TriggerButton& getNextButton() noexcept { return nextButton; }
    TriggerButton& getPreviousButton() noexcept { return previousButton; }
    TriggerButton& getSaveButton() noexcept { return saveButton; }
    PresetBoxLookAndFeel& getLook() noexcept { return look; }
    int getOpenFolderId() const noexcept { return openFolderId; }
    int getRefreshFolderId() const noexcept { return refreshFolderId; }

private:
    void selectionChanged();
    void save();
    void step (int direction);
    void menuItemChosen (int id);
    bool isFolderCommand (int id) const noexcept;
    /** Selects the current preset's item without notification: the first item whose name is the
        current preset's name; with none, the box shows the current preset's path. */
    void showCurrentPreset();
    juce::PopupMenu::Item presetItem (int id, const juce::String& text);
    juce::PopupMenu::Item commandItem (int id, const juce::String& text,
                                       void (PresetBox::*command)());
    void clickSave();

    qvstate::PresetManager& presetManager;
    CompactCombobox comboBox;
    TriggerButton nextButton{ TriggerButton::next };
    TriggerButton previousButton{ TriggerButton::previous };
    TriggerButton saveButton{ TriggerButton::save };
    TriggerButton deleteButton{ TriggerButton::remove };
    PresetBoxLookAndFeel look;
    std::shared_ptr<ApplicationSettings> settings;
    juce::String presetWildcard{ "*.preset" };
    juce::File presetFolder;
    int openFolderId{ 0 }, refreshFolderId{ 0 };
    std::unique_ptr<juce::ChildProcess> folderOpener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBox)
};

/** Opens a folder in the system's file browser: on Linux "xdg-open" with the path as its one
    argument (no shell sees it), elsewhere the system's default handler. The started process, if
    any, is returned so that its owner can reap it; null when nothing was started. */
std::unique_ptr<juce::ChildProcess> openFolderInFileBrowser (const juce::File& folder);
} // namespace qvgui
