// The preset box: the menu's IDs and order for a user folder, links and a crowded folder, the
// arrows, one held load per choice, a save followed by a rebuild, the menu opening scaled inside
// the main panel, the preset folder opened without a shell, and a picture with the menu open.
#include "editor/PresetBox.h"
#include "editor/PluginEditor.h"
#include "processor/ParameterStateDocument.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFolder.h"
#include "support/GuiFixture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <stdlib.h>

namespace
{
/** The user preset folder (set up by the first processor). */
juce::File presetFolder()
{
    const auto folder = ApplicationSettings::get()->presetFolder;
    EXPECT_TRUE (folder.isDirectory());
    return folder;
}

/** A user preset file that sets band 2's gain, so that every load changes a parameter. */
void writePreset (const juce::String& relativePath, float gain)
{
    const auto file = presetFolder().getChildFile (relativePath);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (
        "<OstrivoParaState><OstrivoParameters><PARAM id=\"gain01\" value=\"" + juce::String (gain)
        + "\"/></OstrivoParameters></OstrivoParaState>"));
}

/** The folder with files, nested sub-folders, a sub-folder that holds only a deeper one, and
    names that sort naturally. */
void writeNestedFolder()
{
    writePreset ("Preset 10.preset", 10.0f);
    writePreset ("preset 2.preset", 2.0f);
    writePreset ("Preset 1.preset", 1.0f);
    writePreset ("Sub/Inner.preset", 5.0f);
    writePreset ("Outer/Deeper/Deep.preset", 6.0f);
    ASSERT_TRUE (presetFolder().getChildFile ("notes.txt").replaceWithText ("not a preset"));
}

/** Removes what a test added to the preset folder, which the next cases of the process share:
    links themselves, folders with their content. */
struct AddedEntries
{
    juce::Array<juce::File> entries;
    ~AddedEntries()
    {
        for (const auto& entry : entries)
            if (entry.isSymbolicLink())
                entry.deleteFile();
            else
                entry.deleteRecursively();
    }
};

/** Links that a walk following them would never finish, or leave the folder by: to the root, two
    back into the folder, a loop, and a folder and a preset file outside. */
void writeLinks (AddedEntries& added)
{
    const auto folder = presetFolder();
    const auto outside =
        juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory());
    ASSERT_TRUE (outside.getChildFile ("Stolen.preset").replaceWithText ("<x/>"));
    const std::pair<const char*, juce::String> links[]{
        { "Root", "/" },
        { "Back", folder.getFullPathName() },
        { "Sub/Back", ".." },
        { "Outer/Deeper/Loop", "../../Outer" },
        { "Outside", outside.getFullPathName() },
        { "Stolen.preset", outside.getChildFile ("Stolen.preset").getFullPathName() },
    };
    for (const auto& [link, target] : links)
    {
        const auto file = folder.getChildFile (link);
        ASSERT_TRUE (juce::File::createSymbolicLink (file, target, true)) << link;
        added.entries.add (file);
    }
}

/** Every entry of the box's menu, depth first, as its ID and text (a sub-menu's with ID 0). */
juce::StringArray allEntriesOf (juce::ComboBox& box)
{
    juce::StringArray entries;
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu(), true); it.next();)
        entries.add (juce::String (it.getItem().itemID) + " " + it.getItem().text);
    return entries;
}

/** Every selectable item of the box: its ID and the name the look shows. */
std::vector<std::pair<int, juce::String>> itemsOf (juce::ComboBox& box)
{
    std::vector<std::pair<int, juce::String>> items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.emplace_back (box.getItemId (i), qvgui::PresetBox::PresetBoxLookAndFeel::displayName (
                                                   box.getItemText (i)));
    return items;
}

/** The root menu's own entries: "-" for a separator, "#" + name for a header, "> " + name for
    a sub-menu, the shown name for an item. */
juce::StringArray topLevelOf (juce::ComboBox& box)
{
    juce::StringArray entries;
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        const auto name = qvgui::PresetBox::PresetBoxLookAndFeel::displayName (item.text);
        if (item.isSeparator)
            entries.add ("-");
        else if (item.isSectionHeader)
            entries.add ("#" + name);
        else if (item.subMenu != nullptr)
            entries.add ("> " + name);
        else
            entries.add (name);
    }
    return entries;
}

/** Records, from a parameter listener, whether the delayed restores were held during each
    change of band 2's gain that a load made. */
struct HoldProbe : juce::AudioProcessorValueTreeState::Listener
{
    PluginProcessor& processor;
    std::vector<bool> heldDuringChange;
    explicit HoldProbe (PluginProcessor& p)
        : processor (p)
    {
        processor.parameters.addParameterListener ("gain01", this);
    }
    ~HoldProbe() override { processor.parameters.removeParameterListener ("gain01", this); }
    void parameterChanged (const juce::String&, float) override
    {
        if (processor.presetManager.isLoading)
            heldDuringChange.push_back (processor.filtersAttach.skipManualRestore);
    }
};

/** Answers the save flow's questions at once, from the message loop, with one name. */
struct TypedName : qvstate::PresetSaveDialogs
{
    juce::String name;
    void askForName (const juce::String&,
                     std::function<void (bool, const juce::String&)> f) override
    {
        juce::MessageManager::callAsync ([f, n = name] { f (true, n); });
    }
    void refuseFactoryName (std::function<void()> f) override
    {
        juce::MessageManager::callAsync (f);
    }
    void confirmOverwrite (std::function<void (bool)> f) override
    {
        juce::MessageManager::callAsync ([f] { f (true); });
    }
    void showProblem (const juce::String&, const juce::String&, std::function<void()> f) override
    {
        juce::MessageManager::callAsync (f);
    }
    void finished() override {}
};

/** A box on its own, for the menu's content. */
struct BoxFixture : testing::Test
{
    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<qvgui::UIBase> base;
    std::unique_ptr<qvgui::PresetBox> box;

    /** The processor sets up the preset folder; the box reads it when built. */
    void make (bool withFiles, const std::function<void()>& fill = {})
    {
        processor = std::make_unique<PluginProcessor>();
        if (withFiles)
            writeNestedFolder();
        if (fill)
            fill();
        base = std::make_unique<qvgui::UIBase> (processor->state);
        box = std::make_unique<qvgui::PresetBox> (processor->filtersAttach,
                                                  processor->presetManager, *base);
    }

    void TearDown() override
    {
        box.reset();
        base.reset();
        processor.reset();
    }

    juce::uint32 loads() const { return processor->presetManager.getTreeReplacementCount().load(); }
};

TEST_F (BoxFixture, AnEmptyFolderEndsWithSaveThenTheFolderCommands)
{
    make (false);
    auto& combo = box->getBox();
    const auto items = itemsOf (combo);
    ASSERT_EQ (items.size(), 38u);
    EXPECT_EQ (items[0], std::pair (1, juce::String ("Default")));
    EXPECT_EQ (items[1], std::pair (2, juce::String ("4 Peak Boost Boomer")));
    EXPECT_EQ (items[34], std::pair (35, juce::String ("Low Flat Duck - Mid Flat Boom")));
    EXPECT_EQ (items[35], std::pair (36, juce::String ("Save Preset")));
    EXPECT_EQ (items[36], std::pair (37, juce::String ("Open Preset Folder")));
    EXPECT_EQ (items[37], std::pair (38, juce::String ("Refresh Preset Folder")));
    EXPECT_EQ (topLevelOf (combo).joinIntoString ("|"),
               "#Presets|Default|> 4 Peaks|> Low Boost|> Low Deep|> Low Mid Combo|-|Save Preset|-|"
               "Open Preset Folder|Refresh Preset Folder");
    // The processor loaded "Default": it is the selected item.
    EXPECT_EQ (combo.getSelectedId(), 1);
}

TEST_F (BoxFixture, NestedFoldersSortNaturallyAndTheCurrentPresetIsSelectedAfterARebuild)
{
    make (true);
    auto& combo = box->getBox();

    // Sub-folders first ("Outer" holds only "Deeper": its file takes 37, but neither is shown),
    // then the folder's own files in natural order, letter case ignored.
    const std::vector<std::pair<int, juce::String>> tail{ { 36, "Save Preset" },
                                                          { 38, "Inner" },
                                                          { 39, "Preset 1" },
                                                          { 40, "preset 2" },
                                                          { 41, "Preset 10" },
                                                          { 42, "Open Preset Folder" },
                                                          { 43, "Refresh Preset Folder" } };
    const auto items = itemsOf (combo);
    ASSERT_EQ (items.size(), 35u + tail.size());
    EXPECT_TRUE (std::equal (tail.begin(), tail.end(), items.begin() + 35));
    EXPECT_EQ (topLevelOf (combo).joinIntoString ("|"),
               "#Presets|Default|> 4 Peaks|> Low Boost|> Low Deep|> Low Mid Combo|-|Save Preset|-|"
               "> Sub|-|Preset 1|preset 2|Preset 10|-|Open Preset Folder|Refresh Preset Folder");
    EXPECT_EQ (box->getOpenFolderId(), 42);
    EXPECT_EQ (box->getRefreshFolderId(), 43);

    // A user file, then a factory preset, each selected again after a refresh.
    for (const auto& [preset, id] :
         { std::pair (presetFolder().getChildFile ("Preset 10.preset").getFullPathName(), 41),
           std::pair (juce::String ("4 Peak Cut Boomer"), 4) })
    {
        box->loadFunction (preset);
        combo.setSelectedId (0, juce::dontSendNotification);
        box->refreshPresetFolder();
        EXPECT_EQ (combo.getSelectedId(), id) << preset;
    }
}

TEST_F (BoxFixture, LinksAddNothingAndLeadNowhereAtEveryRebuild)
{
    // The menu as built, after a refresh and after a save, for a folder without and with links.
    const auto menus = [this] (const std::function<void()>& fill)
    {
        make (true, fill);
        auto& combo = box->getBox();
        std::vector<juce::StringArray> built{ allEntriesOf (combo) };
        box->refreshPresetFolder();
        built.push_back (allEntriesOf (combo));

        TypedName dialogs;
        dialogs.name = "Preset 3";
        box->findSaveDialogs = [&] { return &dialogs; };
        box->getSaveButton().triggerClick();
        const auto file = presetFolder().getChildFile ("Preset 3.preset");
        EXPECT_TRUE (
            testsupport::pumpUntil ([&] { return combo.getText() == file.getFullPathName(); }));
        built.push_back (allEntriesOf (combo));

        TearDown();
        EXPECT_TRUE (file.deleteFile());
        return built;
    };
    const auto plain = menus ({});
    AddedEntries links;
    const auto linked = menus ([&] { writeLinks (links); });
    ASSERT_EQ (linked.size(), 3u);
    EXPECT_EQ (linked, plain);
    EXPECT_TRUE (linked[2].joinIntoString ("|").contains ("Preset 3"));
}

TEST_F (BoxFixture, ACrowdedFolderListsABoundedMenu)
{
    // In a sub-folder of its own, which comes first: its files take every place in the menu.
    AddedEntries added;
    make (false,
          [&]
          {
              const auto crowd = presetFolder().getChildFile ("A Crowd");
              added.entries.add (crowd);
              ASSERT_TRUE (crowd.createDirectory());
              for (int i = 0; i < 10000; ++i)
                  ASSERT_TRUE (crowd.getChildFile ("p" + juce::String (i) + ".preset").create());
          });
    const auto items = itemsOf (box->getBox());
    const int listed = qvstate::PresetFolderLimits{}.presetFiles;
    ASSERT_EQ (items.size(), size_t (38 + listed));
    // The first files in natural order, numbered after "Save Preset".
    EXPECT_EQ (items[36], std::pair (37, juce::String ("p0")));
    EXPECT_EQ (items[size_t (35 + listed)],
               std::pair (36 + listed, "p" + juce::String (listed - 1)));
    EXPECT_EQ (box->getRefreshFolderId(), 38 + listed);
}

TEST_F (BoxFixture, ArrowsWrapAndReachEveryPresetOnceEachWithRestoresHeld)
{
    make (true);
    auto& combo = box->getBox();
    HoldProbe probe (*processor);

    const auto press = [&] (qvgui::TriggerButton& button)
    {
        const auto before = loads();
        button.triggerClick();
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return loads() != before; }));
        testsupport::pumpMessagesFor (30); // a second load would come now
        EXPECT_EQ (loads(), before + 1);
        return combo.getSelectedId();
    };

    // Backwards from "Default" wraps to the last user preset, forwards from there back.
    EXPECT_EQ (press (box->getPreviousButton()), 41);
    EXPECT_EQ (processor->parameters.getRawParameterValue ("gain01")->load(), 10.0f);
    EXPECT_EQ (press (box->getNextButton()), 1);

    // Forwards through every preset: the factory ones, then every user file, also the two after
    // the IDs that the dropped sub-folder used up; never "Save Preset" or the folder commands.
    std::vector<int> seen;
    for (int k = 0; k < 39; ++k)
        seen.push_back (press (box->getNextButton()));
    std::vector<int> expected;
    for (int id = 2; id <= 35; ++id)
        expected.push_back (id);
    for (int id : { 38, 39, 40, 41, 1 })
        expected.push_back (id);
    EXPECT_EQ (seen, expected);

    ASSERT_FALSE (probe.heldDuringChange.empty());
    for (const bool held : probe.heldDuringChange)
        EXPECT_TRUE (held);
    EXPECT_FALSE (processor->filtersAttach.skipManualRestore);
}

TEST_F (BoxFixture, AMenuChoiceLoadsOnceAlsoWhenItIsTheSelectedItem)
{
    make (true);
    auto& combo = box->getBox();
    HoldProbe probe (*processor);

    // What the framework does for a chosen item: the box selects it (announced asynchronously)
    // and the menu runs the item's action asynchronously.
    const auto choose = [&] (int id)
    {
        auto& look = box->getLook();
        juce::Label label;
        (void) look.getOptionsForComboBoxPopupMenu (combo, label); // the menu opens
        for (juce::PopupMenu::MenuItemIterator it (*combo.getRootMenu(), true); it.next();)
            if (it.getItem().itemID == id)
            {
                const auto before = loads();
                combo.setSelectedId (id);
                juce::MessageManager::callAsync (it.getItem().action);
                testsupport::pumpMessagesFor (50);
                return loads() - before;
            }
        ADD_FAILURE() << id;
        return juce::uint32 (0);
    };

    EXPECT_EQ (choose (40), 1u); // "preset 2", after the dropped sub-folder's ID
    EXPECT_EQ (processor->parameters.getRawParameterValue ("gain01")->load(), 2.0f);
    processor->parameters.getParameter ("gain01")->setValueNotifyingHost (0.5f);
    EXPECT_EQ (choose (40), 1u); // chosen again: it loads again
    EXPECT_EQ (processor->parameters.getRawParameterValue ("gain01")->load(), 2.0f);
    EXPECT_EQ (choose (5), 1u);  // a factory preset
    EXPECT_EQ (choose (43), 0u); // "Refresh Preset Folder" loads nothing
    EXPECT_EQ (combo.getSelectedId(), 5);
    EXPECT_EQ (choose (36), 0u); // "Save Preset" with no dialogs saves and loads nothing
    EXPECT_EQ (combo.getSelectedId(), 5);

    ASSERT_FALSE (probe.heldDuringChange.empty());
    for (const bool held : probe.heldDuringChange)
        EXPECT_TRUE (held);
}

TEST_F (BoxFixture, SaveRebuildsTheMenuWithTheNewFileSelected)
{
    make (true);
    TypedName dialogs;
    dialogs.name = "Preset 3";
    box->findSaveDialogs = [&] { return &dialogs; };

    box->getSaveButton().triggerClick();
    const auto file = presetFolder().getChildFile ("Preset 3.preset");
    auto& combo = box->getBox();
    ASSERT_TRUE (
        testsupport::pumpUntil ([&] { return combo.getText() == file.getFullPathName(); }));
    EXPECT_TRUE (file.existsAsFile());
    // Between "Preset 2" and "Preset 10"; the folder commands move up by one.
    EXPECT_EQ (combo.getSelectedId(), 41);
    EXPECT_EQ (box->getRefreshFolderId(), 44);
}

TEST (PresetFolder, OpensWithThePathAsOneArgumentAndNoShell)
{
    // A folder whose path a shell would act on, and an "xdg-open" that records its arguments.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto config = home.getChildFile ("cfg $(touch pwned); `touch pwned2` 'x");
    ASSERT_TRUE (config.createDirectory());
    ASSERT_EQ (::setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1), 0);
    const auto bin = home.getChildFile ("bin");
    ASSERT_TRUE (bin.createDirectory());
    const auto record = home.getChildFile ("arguments.txt");
    const auto opener = bin.getChildFile ("xdg-open");
    ASSERT_TRUE (opener.replaceWithText (
        "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record.getFullPathName() + ".part\"\nmv \""
            + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n",
        false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));
    const juce::String path = bin.getFullPathName() + ":" + juce::String (std::getenv ("PATH"));
    ASSERT_EQ (::setenv ("PATH", path.toRawUTF8(), 1), 0);

    PluginProcessor processor;
    qvgui::UIBase base (processor.state);
    qvgui::PresetBox box (processor.filtersAttach, processor.presetManager, base);
    const auto folder = ApplicationSettings::get()->presetFolder;
    ASSERT_TRUE (folder.getFullPathName().startsWith (config.getFullPathName()));

    box.openPresetFolder();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return record.existsAsFile(); }));
    juce::StringArray lines;
    lines.addLines (record.loadFileAsString());
    EXPECT_EQ (lines[0], "1");
    EXPECT_EQ (lines[1], folder.getFullPathName());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned2").exists());
}

/** The editor on a display, inside an outer component as a host's wrapper holds it. */
struct EditorFixture : testing::Test
{
    std::unique_ptr<PluginProcessor> processor;
    juce::Component wrapper;
    std::unique_ptr<PluginEditor> editor;
    juce::int64 clock = juce::Time::currentTimeMillis();

    void SetUp() override
    {
        if (!testsupport::prepareDisplay())
            GTEST_SKIP() << "No X display: GUI tests need one (xvfb-run)";
        processor = std::make_unique<PluginProcessor>();
        fillFolder();
        editor.reset (dynamic_cast<PluginEditor*> (processor->createEditor()));
        wrapper.setSize (editor->getWidth(), editor->getHeight());
        wrapper.addAndMakeVisible (*editor);
        wrapper.addToDesktop (0);
        wrapper.setVisible (true);
        ASSERT_TRUE (testsupport::pumpUntil ([this] { return editor->isShowing(); }));
    }

    virtual void fillFolder() { writeNestedFolder(); }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        testsupport::pumpMessagesFor (20);
        editor.reset();
        processor.reset();
    }

    void resize (int w, int h)
    {
        editor->setBoundsConstrained ({ 0, 0, w, h });
        wrapper.setSize (editor->getWidth(), editor->getHeight());
        testsupport::pumpMessagesFor (30);
    }

    void send (juce::Point<float> p, juce::ModifierKeys mods)
    {
        clock += 30;
        // The display's own events set the framework's modifier state; the menu reads it.
        juce::ModifierKeys::currentModifiers = mods;
        wrapper.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p,
                                             mods, juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation, clock);
    }
    void click (juce::Point<float> p)
    {
        send (p, {});
        send (p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send (p, {});
        clock += 600;
    }
    juce::Point<float> centreOf (juce::Component& c)
    {
        return wrapper.getLocalPoint (&c, c.getLocalBounds().getCentre().toFloat());
    }

    /** Clicks the box and waits for its menu, which opens as a child of the main panel. A menu
        closes by itself when another test's window on the same display takes the focus: a few
        tries. Null when no menu stayed open. */
    juce::Component::SafePointer<juce::Component> openMenu()
    {
        auto& panel = editor->getMainPanel();
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            juce::PopupMenu::dismissAllActiveMenus();
            testsupport::pumpMessagesFor (20);
            wrapper.getPeer()->grabFocus();
            const int children = panel.getNumChildComponents();
            click (centreOf (panel.getPresetBox().getBox()));
            if (!testsupport::pumpUntil ([&] { return panel.getNumChildComponents() > children; }))
                continue;
            juce::Component::SafePointer<juce::Component> menu (
                panel.getChildComponent (panel.getNumChildComponents() - 1));
            testsupport::pumpMessagesFor (300); // the menu ignores clicks right after it opens
            if (menu != nullptr && menu->isShowing())
                return menu;
        }
        return {};
    }

    /** Opens the menu and clicks one of its rows until a preset loads; a menu closes by itself
        when another test's window on the same display takes the focus, so a few tries. Returns
        how many loads the successful click made. */
    juce::uint32 chooseRow (int row)
    {
        const auto before = processor->presetManager.getTreeReplacementCount().load();
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            auto menu = openMenu();
            if (menu == nullptr || menu->getChildComponent (row) == nullptr)
                continue;
            click (centreOf (*menu->getChildComponent (row)));
            testsupport::pumpUntil ([&] { return menu == nullptr || !menu->isShowing(); });
            testsupport::pumpMessagesFor (50); // a second load would come now
            const auto after = processor->presetManager.getTreeReplacementCount().load();
            if (after != before)
                return after - before;
        }
        return 0;
    }
};

TEST_F (EditorFixture, TheMenuOpensInTheMainPanelAtEverySizeAndAChoiceLoadsOnce)
{
    auto& panel = editor->getMainPanel();
    auto& box = panel.getPresetBox();
    EXPECT_EQ (box.getLook().getMenuParent(), &panel);
    // The box sits at (270, 16.5) on the panel, 462.5 wide.
    EXPECT_EQ (panel.getLocalArea (&box, box.getLocalBounds()).getX(), 270);

    // At 500 x 350 "Default", the selected item, is chosen again; at 1000 x 700 "Preset 1" (the
    // rows: header, "Default", four sub-menus, separator, "Save Preset", separator, "Sub",
    // separator, "Preset 1").
    for (const auto& [w, h, row, gain] :
         { std::tuple (500, 350, 1, 0.0f), std::tuple (1000, 700, 11, 1.0f) })
    {
        resize (w, h);
        auto menu = openMenu();
        ASSERT_NE (menu, nullptr) << w;
        EXPECT_EQ (menu->getParentComponent(), &panel);
        // 280 design pixels wide at least, scaled with the panel.
        EXPECT_GE (menu->getWidth(), 280);
        EXPECT_NEAR (menu->getScreenBounds().getWidth(), menu->getWidth() * w / 1000.0, 2.0) << w;

        EXPECT_EQ (chooseRow (row), 1u) << w;
        EXPECT_EQ (processor->parameters.getRawParameterValue ("gain01")->load(), gain) << w;
    }
}

/** The editor over a preset folder with links that lead back into it, around and out of it. */
struct LinkedFolderEditor : EditorFixture
{
    AddedEntries links;

    void fillFolder() override
    {
        writeNestedFolder();
        writeLinks (links);
    }
};

TEST_F (LinkedFolderEditor, OpensWithTheMenuOfTheRealFolders)
{
    // The rows as without links: header, "Default", four sub-menus, separator, "Save Preset",
    // separator, "Sub", separator, "Preset 1".
    auto menu = openMenu();
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (topLevelOf (editor->getMainPanel().getPresetBox().getBox()).joinIntoString ("|"),
               "#Presets|Default|> 4 Peaks|> Low Boost|> Low Deep|> Low Mid Combo|-|Save Preset|-|"
               "> Sub|-|Preset 1|preset 2|Preset 10|-|Open Preset Folder|Refresh Preset Folder");
    EXPECT_EQ (chooseRow (11), 1u);
    EXPECT_EQ (processor->parameters.getRawParameterValue ("gain01")->load(), 1.0f);
}

TEST_F (EditorFixture, SavePresetShowsTheEditorsNameDialog)
{
    editor->getMainPanel().getPresetBox().getSaveButton().triggerClick();
    EXPECT_TRUE (testsupport::pumpUntil (
        [&] { return editor->getPresetSaveDialogs().getNameWindow() != nullptr; }));
    // The dialog takes the focus after a moment: let that run before the editor closes it.
    testsupport::pumpMessagesFor (200);
}

TEST_F (EditorFixture, PictureWithTheMenuOpen)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getParentDirectory()
                            .getParentDirectory();
    for (const auto& [w, h] : { std::pair (1000, 700), std::pair (500, 350) })
    {
        resize (w, h);
        ASSERT_NE (openMenu().getComponent(), nullptr);
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        const auto file = folder.getChildFile ("presetbox-menu-" + juce::String (w) + "x"
                                               + juce::String (h) + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        juce::PopupMenu::dismissAllActiveMenus();
        testsupport::pumpMessagesFor (50);
    }
}
} // namespace
