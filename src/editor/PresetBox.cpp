/*
 * Builds the preset box's menu and turns its choices into loads. Items are numbered from 1 in menu
 * order: the factory presets, an optional "Save Preset", the preset folder's files and
 * sub-folders, then the two folder commands. A change of selection reaches selectionChanged, which
 * loads through loadFunction. Each item's own action reaches menuItemChosen, which covers
 * re-choosing the item already selected. The arrows and the save flow also end in a selection
 * change or a menu rebuild, so command IDs are reset each time loadPresetList runs.
 */
#include "editor/PresetBox.h"

#include <utility>

namespace qvgui
{
namespace
{
// The save item's ID depends on how many items come before it, so it is recognised by this text,
// compared ignoring case.
const juce::String kSavePreset{ "Save Preset" };

/** The factory sub-menus: title and how many of the factory names (after "Default") each holds,
    in the names' order. */
constexpr std::pair<const char*, int> kFactoryGroups[]{
    { "4 Peaks", 6 }, { "Low Boost", 10 }, { "Low Deep", 10 }, { "Low Mid Combo", 8 }
};

// Paths that differ only in letter case count as the same folder.
bool samePath (const juce::File& a, const juce::File& b)
{
    return a.getFullPathName().equalsIgnoreCase (b.getFullPathName());
}
} // namespace

// Both captures are references: the attachment and the preset manager must outlive the box.
PresetBox::PresetBox (qvp::FiltersAttach<double>& filtersAttach,
                      qvstate::PresetManager& presetManagerToUse, UIBase& base)
    : loadFunction (
        [&filtersAttach, &presetManagerToUse] (juce::String nameOrPath)
        {
            // A preset brings its own attack and release times: switching automatic times off
            // on the way must not write the manual times back over them.
            const bool wasHeld = std::exchange (filtersAttach.skipManualRestore, true);
            presetManagerToUse.loadPreset (nameOrPath);
            // Restores the previous value rather than false, so a hold that was already set stays
            // set.
            filtersAttach.skipManualRestore = wasHeld;
        })
    , presetManager (presetManagerToUse)
    , comboBox ({}, base, multilingual::Labels::none, {})
    , settings (ApplicationSettings::get())
    , presetFolder (settings->presetFolder)
{
    look.setFontHeight (46.0f);
    look.setMinimumMenuWidth (280);
    // The look is a member destroyed before comboBox, which is why the destructor detaches it
    // first.
    getBox().setLookAndFeel (&look);

    addAndMakeVisible (comboBox);
    addAndMakeVisible (previousButton);
    addAndMakeVisible (nextButton);
    addAndMakeVisible (saveButton);
    addAndMakeVisible (deleteButton);

    // A load starts here or in menuItemChosen, never in both for one choice.
    getBox().onChange = [this] { selectionChanged(); };
    saveButton.onClick = [this] { save(); };
    nextButton.onClick = [this] { step (1); };
    previousButton.onClick = [this] { step (-1); };

    comboBox.setColourIdx (8);
    saveButton.setTooltip ("Save Current Preset");
    loadPresetList (getBox().getRootMenu());
}

PresetBox::~PresetBox()
{
    getBox().setLookAndFeel (nullptr);
    if (folderOpener != nullptr)
        folderOpener->isRunning(); // reaps it when it has ended
}

void PresetBox::resized()
{
    comboBox.setBounds (70, 3, 780, 50);
    previousButton.setBounds (5, 5, 50, 50);
    nextButton.setBounds (865, 5, 50, 50);
}

bool PresetBox::isFolderCommand (int id) const noexcept
{
    // Zero is excluded because both command IDs are 0 until a menu is built.
    return id != 0 && (id == openFolderId || id == refreshFolderId);
}

juce::PopupMenu::Item PresetBox::presetItem (int id, const juce::String& text)
{
    juce::PopupMenu::Item item (text);
    item.itemID = id;
    // The SafePointer makes an action that fires after the box is deleted do nothing.
    item.action = [safe = SafePointer<PresetBox> (this), id]
    {
        if (safe != nullptr)
            safe->menuItemChosen (id);
    };
    return item;
}

juce::PopupMenu::Item PresetBox::commandItem (int id, const juce::String& text,
                                              void (PresetBox::*command)())
{
    juce::PopupMenu::Item item (text);
    item.itemID = id;
    item.action = [safe = SafePointer<PresetBox> (this), command]
    {
        if (safe != nullptr)
            (safe.getComponent()->*command)();
    };
    return item;
}

void PresetBox::clickSave()
{
    // Goes through the save button's onClick, so the menu item and the button share save().
    saveButton.triggerClick();
}

void PresetBox::loadPresetList (juce::PopupMenu* menu)
{
    // Clearing without notification keeps the rebuild from starting a load; the command IDs are
    // zeroed until they are assigned again.
    getBox().clear (juce::dontSendNotification);
    openFolderId = refreshFolderId = 0;

    // With a single Default first, 4 Peaks takes IDs 2–7, Low Boost 8–17, Low Deep 18–27 and Low
    // Mid Combo 28–35. This needs at least 35 factory names.
    int itemId = 1;
    menu->addSectionHeader ("Presets");
    const auto& names = settings->factoryPresetNames;
    menu->addItem (presetItem (itemId++, names[0]));
    int name = 1;
    for (const auto& [title, count] : kFactoryGroups)
    {
        juce::PopupMenu group;
        for (int k = 0; k < count; ++k)
            group.addItem (presetItem (itemId++, names[name++]));
        menu->addSubMenu (title, group);
    }

    // "Save Preset" is offered only while the box's folder is still the settings' folder.
    if (samePath (presetFolder, settings->presetFolder))
    {
        menu->addSeparator();
        menu->addItem (commandItem (itemId++, kSavePreset, &PresetBox::clickSave));
        menu->addSeparator();
    }

    // itemId is passed by reference, so the folder items continue the numbering.
    populate (qvstate::listPresetFolder (presetFolder, presetWildcard), *menu, itemId);

    menu->addSeparator();
    // The commands take the last two IDs, after every preset.
    openFolderId = itemId++;
    menu->addItem (commandItem (openFolderId, "Open Preset Folder", &PresetBox::openPresetFolder));
    refreshFolderId = itemId++;
    menu->addItem (
        commandItem (refreshFolderId, "Refresh Preset Folder", &PresetBox::refreshPresetFolder));

    showCurrentPreset();
}

bool PresetBox::populate (const qvstate::PresetFolderListing& folder, juce::PopupMenu& menu,
                          int& itemId)
{
    for (const auto& sub : folder.subFolders)
    {
        juce::PopupMenu subMenu;
        // A sub-menu is added only when populate reports that the sub-folder held preset files
        // itself.
        if (populate (sub, subMenu, itemId))
            menu.addSubMenu (sub.folder.getFullPathName(), subMenu, true);
    }

    // Marks the start of the top folder's own files, which follow its sub-folders.
    if (samePath (folder.folder, presetFolder))
        menu.addSeparator();

    for (const auto& path : folder.presetFiles)
        menu.addItem (presetItem (itemId++, path));
    return !folder.presetFiles.isEmpty();
}

void PresetBox::showCurrentPreset()
{
    auto& box = getBox();
    const auto current = presetManager.getCurrentPreset();
    const auto name = PresetBoxLookAndFeel::displayName (current);
    // Comparing display names lets a path item match a bare current name. The first match wins,
    // and an empty current name matches nothing.
    for (int i = 0; i < box.getNumItems(); ++i)
    {
        auto text = box.getItemText (i);
        if (text.endsWithIgnoreCase (".preset"))
            text = PresetBoxLookAndFeel::displayName (text);
        if (current.isNotEmpty() && text == name)
            return box.setSelectedId (box.getItemId (i), juce::dontSendNotification);
    }
    box.setText (current, juce::dontSendNotification);
}

void PresetBox::selectionChanged()
{
    auto& box = getBox();
    const auto id = box.getSelectedId();
    // "Save Preset" and the folder commands load nothing: the box goes back to the current preset.
    if (box.getText().equalsIgnoreCase (kSavePreset) || isFolderCommand (id))
        return showCurrentPreset();
    // With no item selected there is nothing to load.
    if (id == 0)
        return;
    loadFunction (box.getText());
}

void PresetBox::menuItemChosen (int id)
{
    // Choosing another item changes the selection, and the change loads it. Choosing the item
    // that is already selected changes nothing in the box: that choice loads here.
    if (id == look.getIdSelectedWhenMenuOpened() && getBox().getSelectedId() == id)
        loadFunction (getBox().getText());
}

void PresetBox::step (int direction)
{
    // The presets in menu order: every item but "Save Preset" and the two folder commands.
    auto& box = getBox();
    // steps holds item indices, not IDs.
    juce::Array<int> steps;
    for (int i = 0; i < box.getNumItems(); ++i)
        if (!isFolderCommand (box.getItemId (i))
            && !box.getItemText (i).equalsIgnoreCase (kSavePreset))
            steps.add (i);
    if (steps.isEmpty())
        return;

    // For example, with steps {0,1,2} and current 2, "next" finds no greater index and wraps to 0.
    // "Previous" from 0, or with nothing selected, goes to the last preset.
    const int current = box.getSelectedItemIndex();
    int target = direction > 0 ? steps.getFirst() : steps.getLast();
    if (direction > 0)
    {
        for (const int i : steps)
            if (i > current)
            {
                target = i;
                break;
            }
    }
    else if (current >= 0)
    {
        for (int k = steps.size(); --k >= 0;)
            if (steps[k] < current)
            {
                target = steps[k];
                break;
            }
    }
    // The asynchronous notification makes selectionChanged do the load later.
    box.setSelectedId (box.getItemId (target), juce::sendNotificationAsync);
}

void PresetBox::save()
{
    // With no dialog provider, nothing is saved.
    auto* dialogs = findSaveDialogs != nullptr ? findSaveDialogs() : nullptr;
    if (dialogs == nullptr)
        return;
    // The dialogs run asynchronously: the menu is rebuilt when the flow has ended.
    presetManager.savePreset (*dialogs,
                              [safe = SafePointer<PresetBox> (this)] (qvstate::PresetSaveOutcome)
                              {
                                  // Rebuilding the menu picks up a newly written file and selects
                                  // the current preset.
                                  if (safe != nullptr)
                                      safe->loadPresetList (safe->getBox().getRootMenu());
                              });
}

void PresetBox::openPresetFolder()
{
    showCurrentPreset();
    // An empty path or a path that is not a directory opens nothing.
    if (presetFolder.getFullPathName().isNotEmpty() && presetFolder.isDirectory())
    {
        if (folderOpener != nullptr)
            folderOpener->isRunning(); // reaps the last one when it has ended
        // This replaces the previous process object once its end has been checked.
        folderOpener = openFolderInFileBrowser (presetFolder);
    }
}

void PresetBox::refreshPresetFolder()
{
    showCurrentPreset();
    loadPresetList (getBox().getRootMenu());
    // Tells listeners that the list was rebuilt.
    sendChangeMessage();
}

std::unique_ptr<juce::ChildProcess> openFolderInFileBrowser (const juce::File& folder)
{
#if JUCE_LINUX || JUCE_BSD
    // An argument list: the path reaches the program as one argument, whatever it holds.
    auto process = std::make_unique<juce::ChildProcess>();
    // The flags are 0, so none of the process's output is read.
    if (process->start (juce::StringArray{ "xdg-open", folder.getFullPathName() }, 0))
        return process;
    return {};
#else
    // Windows: ShellExecuteW with no verb, the path, no parameters and SW_SHOWDEFAULT.
    folder.startAsProcess();
    // Nothing is returned to reap here, because startAsProcess hands back no process object.
    return {};
#endif
}
} // namespace qvgui
