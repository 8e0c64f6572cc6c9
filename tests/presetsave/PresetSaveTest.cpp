// Saving a user preset through dialogs that a script answers: the name checks, the name offered,
// the folder a preset goes to, overwrites, long names, failed writes, and dialogs that outlive the
// preset manager or vanish.
#include "processor/ParameterStateDocument.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetManager.h"
#include "support/SavedTrees.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace
{
using qvstate::PresetSaveOutcome;

/** Answers every dialog at once, as a script says, and records what was shown. With holdAnswers
    set, each answer waits in `held` until the test gives it. */
struct ScriptedDialogs : qvstate::PresetSaveDialogs
{
    // The name the name dialog returns; with pressSave false the dialog closes as cancelled.
    juce::String typedName;
    bool pressSave = true;
    // The answer the overwrite confirmation gives.
    bool allowOverwrite = true;
    bool holdAnswers = false;

    // Each dialog in the order shown: "name", "factory", "overwrite", or a problem's title.
    juce::StringArray shown;
    // The name the name dialog was offered; a test may preset it so that it shows whether the
    // dialog replaced it.
    juce::String initialName;
    juce::String problemMessage;
    // Counts calls to finished(); the tests expect one per save, even when the preset manager is
    // gone.
    int finishedCalls = 0;
    // Only the latest held answer is kept: giving it may show the next dialog, which stores its
    // own answer here in its place.
    std::function<void()> held;

    // Runs the reply at once, or stores it in held so the test can give it later, after destroying
    // the manager or the dialogs.
    void answer (std::function<void()> reply)
    {
        if (holdAnswers)
            held = std::move (reply);
        else
            reply();
    }

    // Copies pressSave and typedName into the answer when the dialog is shown, so later changes to
    // them do not alter a held answer.
    void askForName (const juce::String& initial,
                     std::function<void (bool, const juce::String&)> onClosed) override
    {
        shown.add ("name");
        initialName = initial;
        // The answer holds its own values: it may run after this object is gone.
        answer ([onClosed, save = pressSave, name = typedName] { onClosed (save, name); });
    }
    void refuseFactoryName (std::function<void()> onClosed) override
    {
        shown.add ("factory");
        answer (onClosed);
    }
    void confirmOverwrite (std::function<void (bool)> onClosed) override
    {
        shown.add ("overwrite");
        answer ([onClosed, replace = allowOverwrite] { onClosed (replace); });
    }
    // The title goes into shown, so tests can match it like any other dialog; the message is kept
    // apart.
    void showProblem (const juce::String& title, const juce::String& message,
                      std::function<void()> onClosed) override
    {
        shown.add (title);
        problemMessage = message;
        answer (onClosed);
    }
    void finished() override { ++finishedCalls; }
};

// The trees live in a unique_ptr so a test can destroy the preset manager while a dialog is held;
// presets then dangles and must not be used.
struct SaveFixture : testing::Test
{
    std::unique_ptr<testsupport::PresetTrees> trees = std::make_unique<testsupport::PresetTrees>();
    qvstate::PresetManager& presets = trees->presets;
    ScriptedDialogs dialogs;
    juce::File folder;
    std::vector<PresetSaveOutcome> outcomes;

    void SetUp() override
    {
        // The settings file must be set up before presetFolder is read; the tests then require
        // that folder to exist.
        presets.settings->setUpSettingsFile();
        folder = presets.settings->presetFolder;
        ASSERT_TRUE (folder.isDirectory());
        // Every test starts with the factory Default as the current preset.
        presets.loadPreset ("Default");
    }

    // Runs a whole save with answers given at once, so the outcome callback must run exactly once
    // before savePreset returns; if it does not, the check fails and cancelled is returned so the
    // test can go on.
    PresetSaveOutcome save (const juce::String& name)
    {
        dialogs.typedName = name;
        outcomes.clear();
        presets.savePreset (dialogs, [this] (PresetSaveOutcome o) { outcomes.push_back (o); });
        EXPECT_EQ (outcomes.size(), 1u);
        return outcomes.empty() ? PresetSaveOutcome::cancelled : outcomes.front();
    }

    // The preset property of the second tree's live state, which a successful save sets to the
    // saved name.
    juce::String livePreset() const
    {
        return trees->parametersNA.state.getProperty (qvstate::kPresetProperty).toString();
    }

    /** Makes the current preset a user file, as a load or a host-state restore does. */
    void makeCurrent (const juce::String& path)
    {
        presets.setCurrentPreset (path);
        presets.isFactoryPreset = false;
    }
};

// "Default" exactly is refused with the factory dialog and writes nothing; "default" differs in
// letter case, so it saves as a user preset and becomes current.
TEST_F (SaveFixture, FactoryNameIsRefusedButOtherLetterCaseSaves)
{
    EXPECT_EQ (save ("Default"), PresetSaveOutcome::refusedFactoryName);
    // The dialog offers the current preset's name, here the factory Default.
    EXPECT_EQ (dialogs.initialName, "Default");
    EXPECT_EQ (dialogs.shown, juce::StringArray ("name", "factory"));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    // finished() runs once even when the save is refused.
    EXPECT_EQ (dialogs.finishedCalls, 1);

    dialogs.shown.clear();
    EXPECT_EQ (save ("default"), PresetSaveOutcome::saved);
    EXPECT_EQ (dialogs.shown, juce::StringArray ("name"));
    EXPECT_TRUE (folder.getChildFile ("default.preset").existsAsFile());
    EXPECT_EQ (presets.getCurrentPreset(),
               folder.getChildFile ("default.preset").getFullPathName());
}

TEST_F (SaveFixture, CancelSavesNothing)
{
    dialogs.pressSave = false;
    EXPECT_EQ (save ("mine"), PresetSaveOutcome::cancelled);
    EXPECT_FALSE (folder.getChildFile ("mine.preset").exists());
    // The current preset stays the factory Default.
    EXPECT_EQ (juce::File (presets.getCurrentPreset()).getFileName(), "Default.preset");
}

// A declined confirmation leaves the old text and the current preset unchanged; an accepted one
// writes a new document and makes that file current.
TEST_F (SaveFixture, ExistingFileIsReplacedOnlyAfterConfirmation)
{
    const auto file = folder.getChildFile ("mine.preset");
    ASSERT_TRUE (file.replaceWithText ("old"));
    const auto before = presets.getCurrentPreset();

    dialogs.allowOverwrite = false;
    EXPECT_EQ (save ("mine"), PresetSaveOutcome::declinedOverwrite);
    EXPECT_EQ (dialogs.shown, juce::StringArray ("name", "overwrite"));
    EXPECT_EQ (file.loadFileAsString(), "old");
    EXPECT_EQ (presets.getCurrentPreset(), before);

    dialogs.allowOverwrite = true;
    EXPECT_EQ (save ("mine"), PresetSaveOutcome::saved);
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml"));
    EXPECT_EQ (presets.getCurrentPreset(), file.getFullPathName());
}

// The name holds characters the XML must escape, and non-ASCII letters; the file must start with
// the declaration and a blank CRLF line, and parse back to the exact name in OstrivoParametersNA.
TEST_F (SaveFixture, SavedFileLoadsBackWithTheNameAsItsPreset)
{
    testsupport::SavedTrees::set (trees->parameters, "freq04", 345.0f);
    testsupport::SavedTrees::set (trees->parameters, "threshold02", -31.0f);
    testsupport::SavedTrees::set (trees->parametersNA, "fft_speed", 5.0f);
    // A name with characters that the document must escape.
    const juce::String name = juce::CharPointer_UTF8 ("Kick & \"Snare\" \xc3\xa9t\xc3\xa9");
    ASSERT_EQ (save (name), PresetSaveOutcome::saved);

    const auto file = folder.getChildFile (name + ".preset");
    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"));
    const auto document = qvstate::parseParameterStateDocument (text);
    EXPECT_EQ (document.getChildWithName ("OstrivoParametersNA")
                   .getProperty (qvstate::kPresetProperty)
                   .toString(),
               name);
    EXPECT_EQ (livePreset(), name);
}

TEST_F (SaveFixture, SavedFileLoadsBackIntoFreshTrees)
{
    testsupport::SavedTrees::set (trees->parameters, "freq04", 345.0f);
    testsupport::SavedTrees::set (trees->parametersNA, "fft_speed", 5.0f);
    ASSERT_EQ (save ("round trip"), PresetSaveOutcome::saved);
    EXPECT_TRUE (presets.isFactoryPreset); // a save changes neither flag
    EXPECT_TRUE (presets.hasLoaded);

    // New trees loading the saved file by path get the same values, and the same path as their
    // current preset.
    testsupport::PresetTrees fresh;
    fresh.presets.loadPreset (folder.getChildFile ("round trip.preset").getFullPathName());
    EXPECT_EQ (fresh.raw ("freq04"), 345.0f);
    EXPECT_EQ (fresh.raw ("fft_speed"), 5.0f);
    EXPECT_EQ (fresh.presets.getCurrentPreset(), presets.getCurrentPreset());
}

// Each name is refused after the name dialog with an "Invalid preset name" problem: relative and
// absolute paths, separators of either kind, drive letters, a stream suffix, blank names and
// control characters.
TEST_F (SaveFixture, NamesThatWouldLeaveTheFolderAreRefused)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto outside = home.getChildFile ("outside");
    const auto before = presets.getCurrentPreset();
    for (const auto& name :
         { juce::String ("../x"), juce::String ("..\\x"), juce::String ("../../../outside"),
           outside.getFullPathName(), juce::String ("sub/x"), juce::String ("C:x"),
           juce::String ("C:\\x"), juce::String ("x:stream"), juce::String (""),
           juce::String ("   "), juce::String ("\t"), juce::String ("a\nb"),
           // characters that a preset file, which holds its name, cannot carry
           juce::String ("x") + juce::String::charToString (0xd800),
           juce::String ("x") + juce::String::charToString (0x110000) })
    {
        dialogs.shown.clear();
        EXPECT_EQ (save (name), PresetSaveOutcome::refusedName) << name;
        EXPECT_EQ (dialogs.shown, juce::StringArray ("name", "Invalid preset name")) << name;
        EXPECT_TRUE (dialogs.problemMessage.isNotEmpty()) << name;
        EXPECT_EQ (presets.getCurrentPreset(), before) << name;
    }
    // Nothing anywhere: not in the folder, not beside it, not at the absolute path.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    // Searches everything below the folder's parent, so a preset that escaped through ".." would
    // show.
    EXPECT_EQ (
        folder.getParentDirectory().findChildFiles (juce::File::findFiles, true, "*.preset").size(),
        0);
    EXPECT_FALSE (outside.withFileExtension ("preset").exists());
    // A recursive search of the whole home directory for any preset with x in its name.
    EXPECT_EQ (home.findChildFiles (juce::File::findFiles, true, "*x*.preset").size(), 0);
}

// Reserved device names are refused whatever their letter case, extension or trailing space, and
// so are names ending in a dot or space; near misses such as COM10 or CONSOLE must save.
TEST_F (SaveFixture, NamesThatWindowsCannotKeepAreRefusedEverywhere)
{
    struct Case
    {
        juce::String name;
        bool refused;
    };
    const Case cases[]{
        { "CON", true },
        { "con", true },
        { "Nul.txt", true },
        { "COM1", true },
        { "lpt9.preset", true },
        { "aux.a.b", true },
        { "PRN ", true },
        { "LPT0", true },
        { juce::CharPointer_UTF8 ("COM\xc2\xb9"), true },
        { "name.", true },
        { "name ", true },
        { "CONSOLE", false },
        { "COM10", false },
        { "a.b", false },
        { "LPT", false },
        { "nul-free", false },
        { "COMA", false },
    };
    for (const auto& c : cases)
    {
        dialogs.shown.clear();
        const auto file = folder.getChildFile (c.name + ".preset");
        if (c.refused)
        {
            EXPECT_EQ (save (c.name), PresetSaveOutcome::refusedName) << c.name;
            EXPECT_EQ (dialogs.shown, juce::StringArray ("name", "Invalid preset name")) << c.name;
            EXPECT_TRUE (dialogs.problemMessage.isNotEmpty()) << c.name;
        }
        else
        {
            EXPECT_EQ (save (c.name), PresetSaveOutcome::saved) << c.name;
            EXPECT_TRUE (file.existsAsFile()) << c.name;
        }
    }
    // The six cases with refused false each left one file: CONSOLE, COM10, a.b, LPT, nul-free and
    // COMA.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 6);
}

TEST_F (SaveFixture, NamesUpToTheFileSystemsLimitSave)
{
    // The file system's longest file name, in bytes, where the preset goes.
    const auto longest = ::pathconf (folder.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    ASSERT_GT (longest, 100);
    const auto extension = juce::String (".preset").getNumBytesAsUTF8();
    juce::String atTheLimit;
    // Grows the name one byte at a time until it plus the 7 bytes of ".preset" fills the limit;
    // with a limit of 255 the name is 248 letters.
    while (atTheLimit.getNumBytesAsUTF8() + extension < size_t (longest))
        atTheLimit << "n";

    juce::String cjk; // 80 characters of three bytes each
    for (int i = 0; i < 80; ++i)
        cjk += juce::juce_wchar (0x4e00 + i);
    // 80 characters times 3 bytes gives 240.
    ASSERT_EQ (cjk.getNumBytesAsUTF8(), 240u);

    for (const auto& name : { cjk, atTheLimit })
    {
        const auto file = folder.getChildFile (name + ".preset");
        // The file name must be exactly the name plus the extension, so the length under test is
        // the one actually used.
        ASSERT_EQ (file.getFileName().getNumBytesAsUTF8(), name.getNumBytesAsUTF8() + extension);
        EXPECT_EQ (save (name), PresetSaveOutcome::saved) << dialogs.problemMessage;
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_EQ (presets.getCurrentPreset(), file.getFullPathName());
        // Saved again over itself (through the confirmation), as a user would.
        EXPECT_EQ (save (name), PresetSaveOutcome::saved) << dialogs.problemMessage;
    }
    // Only the presets: no temporary file stayed behind, hidden or not.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
    // No name starting with a dot is left in the folder.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false, ".*").size(), 0);
}

/** What the name dialog offers after the host restored a state whose current preset is one of
    these paths (a missing attribute being none at all). */
TEST (SaveDialogName, IsTheRestoredPresetsNameAndEmptyWithoutOne)
{
    // A real processor, so the state goes through getStateInformation and setStateInformation as a
    // host would send it.
    PluginProcessor processor;
    // A path whose file is Default.preset; the name offered must be "Default".
    const auto factory =
        juce::File::getCurrentWorkingDirectory().getChildFile ("Default.preset").getFullPathName();
    struct Case
    {
        std::optional<juce::String> preset;
        juce::String offered;
    };
    // Expected names are the last path component after "." and ".." are resolved, with only the
    // final ".preset" removed: "/a/./b/../My Mix.preset/" offers "My Mix" and "/a/v1.2 Mix.preset"
    // offers "v1.2 Mix". Paths that resolve to no file name offer nothing.
    const Case cases[]{
        { std::nullopt, "" },
        { juce::String(), "" },
        { juce::String ("."), "" },
        { juce::String (".."), "" },
        { juce::String ("a/b/../.."), "" },
        { juce::String ("/somewhere/My Mix.preset"), "My Mix" },
        { juce::String ("/a/./b/../My Mix.preset/"), "My Mix" },
        { juce::String ("../My Mix.preset"), "My Mix" },
        { juce::String ("/a/v1.2 Mix.preset"), "v1.2 Mix" },
        { juce::String ("/a/.hidden"), ".hidden" },
        { factory, "Default" },
    };
    for (const auto& c : cases)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), int (state.getSize()));
        ASSERT_NE (xml, nullptr);
        auto* na = xml->getChildByName ("OstrivoParametersNA");
        ASSERT_NE (na, nullptr);
        // A missing attribute and an empty one are separate cases.
        if (c.preset)
            na->setAttribute (qvstate::kPresetProperty, *c.preset);
        else
            na->removeAttribute (qvstate::kPresetProperty);
        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*xml, edited);
        processor.setStateInformation (edited.getData(), int (edited.getSize()));

        ScriptedDialogs dialogs;
        // The dialog is cancelled, so each case only reads what was offered and saves nothing.
        dialogs.pressSave = false;
        // Preset so that an offered empty name shows the dialog replaced it.
        dialogs.initialName = "not asked";
        processor.presetManager.savePreset (dialogs);
        EXPECT_EQ (dialogs.shown, juce::StringArray ("name"));
        EXPECT_EQ (dialogs.initialName, c.offered) << c.preset.value_or ("(none)");
    }
}

// presetSaveFolder is checked without files: a user preset inside the preset folder saves beside
// itself, while a factory preset, a relative or empty path, a ".." escape and a folder that merely
// starts with the same name all give the preset folder. For example,
// ".../Presets/sub/../../x/a.preset" resolves to ".../Ostrivo/x", which is outside.
TEST (PresetSaveFolder, RestoredOrLoadedPathsCountOnlyInsideThePresetFolder)
{
    const juce::File presets ("/home/u/.config/Tessmar/Ostrivo/Presets");
    struct Case
    {
        juce::String current;
        bool factory;
        juce::File expected;
    };
    const Case cases[]{
        { presets.getChildFile ("sub/a.preset").getFullPathName(), true, presets },
        { presets.getChildFile ("a.preset").getFullPathName(), false, presets },
        { presets.getChildFile ("sub/deeper/a.preset").getFullPathName(), false,
          presets.getChildFile ("sub/deeper") },
        { "/elsewhere/a.preset", false, presets },
        { "/home/u/.config/Tessmar/Ostrivo/Presets/../../a.preset", false, presets },
        { "/home/u/.config/Tessmar/Ostrivo/Presets/sub/../../x/a.preset", false, presets },
        { "/home/u/.config/Tessmar/Ostrivo/PresetsX/a.preset", false, presets },
        { "/a.preset", false, presets },
        { "", false, presets },
        { "a.preset", false, presets },
        { "sub/a.preset", false, presets },
    };
    for (const auto& c : cases)
        EXPECT_EQ (qvstate::presetSaveFolder (presets, c.current, c.factory).getFullPathName(),
                   c.expected.getFullPathName())
            << c.current;
}

// A current preset outside the preset folder must not decide where the save goes; nothing may
// appear beside it.
TEST_F (SaveFixture, RestoredPathOutsideThePresetFolderSavesIntoThePresetFolder)
{
    const auto elsewhere =
        juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    makeCurrent (elsewhere.getChildFile ("theirs.preset").getFullPathName());

    EXPECT_EQ (save ("mine"), PresetSaveOutcome::saved);
    EXPECT_TRUE (folder.getChildFile ("mine.preset").existsAsFile());
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// The current preset is in sub, so "b", which exists there, asks to overwrite; "c" exists only in
// the top folder, so it saves into sub with no confirmation and the top file keeps its text.
TEST_F (SaveFixture, OverwriteIsAskedInTheFolderThePresetGoesTo)
{
    const auto sub = folder.getChildFile ("sub");
    ASSERT_TRUE (sub.createDirectory());
    ASSERT_TRUE (sub.getChildFile ("b.preset").replaceWithText ("old b"));
    ASSERT_TRUE (folder.getChildFile ("c.preset").replaceWithText ("old c"));
    makeCurrent (sub.getChildFile ("a.preset").getFullPathName());

    dialogs.allowOverwrite = false;
    EXPECT_EQ (save ("b"), PresetSaveOutcome::declinedOverwrite);
    EXPECT_EQ (sub.getChildFile ("b.preset").loadFileAsString(), "old b");

    dialogs.shown.clear();
    EXPECT_EQ (save ("c"), PresetSaveOutcome::saved);
    EXPECT_EQ (dialogs.shown, juce::StringArray ("name"));
    EXPECT_TRUE (sub.getChildFile ("c.preset").existsAsFile());
    EXPECT_EQ (folder.getChildFile ("c.preset").loadFileAsString(), "old c");
}

// A label and the step that breaks the preset folder before the save.
struct FailedWrite
{
    const char* what;
    std::function<void (const juce::File& folder)> breakIt;
};

/** Failures that even root cannot write through. */
const FailedWrite kFailedWrites[]{
    { "preset folder is a regular file",
      [] (const juce::File& folder)
      {
          // With the folder replaced by a regular file, nothing can be created inside it.
          ASSERT_TRUE (folder.deleteRecursively());
          ASSERT_TRUE (folder.replaceWithText ("not a folder"));
      } },
    { "a folder in the preset's place",
      [] (const juce::File& folder)
      {
          // A non-empty directory stands where the preset file would go.
          const auto inTheWay = folder.getChildFile ("mine.preset");
          ASSERT_TRUE (inTheWay.createDirectory());
          ASSERT_TRUE (inTheWay.getChildFile ("keep").replaceWithText ("x"));
      } },
    { "an empty folder in the preset's place", [] (const juce::File& folder)
      { ASSERT_TRUE (folder.getChildFile ("mine.preset").createDirectory()); } },
};

// Lets the framework print a case by its label.
void PrintTo (const FailedWrite& f, std::ostream* os)
{
    *os << f.what;
}

struct FailedWriteTest : SaveFixture, testing::WithParamInterface<FailedWrite>
{
};

// A broken write must show "Preset not saved" naming the file, return writeFailed, and leave both
// the current preset and the live tree's preset unchanged.
TEST_P (FailedWriteTest, IsReportedAndChangesNothing)
{
    const auto before = presets.getCurrentPreset();
    const auto liveBefore = livePreset();
    GetParam().breakIt (folder);

    EXPECT_EQ (save ("mine"), PresetSaveOutcome::writeFailed);
    EXPECT_TRUE (dialogs.shown.contains ("Preset not saved"));
    EXPECT_TRUE (dialogs.problemMessage.contains ("mine.preset"));
    EXPECT_EQ (presets.getCurrentPreset(), before);
    EXPECT_EQ (livePreset(), liveBefore);
    // Holds in every case: a directory is not a file, and under a regular file there is no child.
    EXPECT_FALSE (folder.getChildFile ("mine.preset").existsAsFile());
}

// Keeps only lowercase letters, so "preset folder is a regular file" becomes
// "presetfolderisaregularfile", a valid test name.
INSTANTIATE_TEST_SUITE_P (Cases, FailedWriteTest, testing::ValuesIn (kFailedWrites),
                          [] (const auto& testCase)
                          {
                              return juce::String (testCase.param.what)
                                  .retainCharacters ("abcdefghijklmnopqrstuvwxyz")
                                  .toStdString();
                          });

TEST_F (SaveFixture, FullDiskKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const auto file = folder.getChildFile ("mine.preset");
    ASSERT_TRUE (file.replaceWithText ("old"));
    const auto before = presets.getCurrentPreset();

    // A file size limit stands in for a full disk: writes stop part-way, root or not.
    std::signal (SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);
    const auto outcome = save ("mine");
    // Restored before any check, so a failing check does not leave later writes capped.
    setrlimit (RLIMIT_FSIZE, &old);

    EXPECT_EQ (outcome, PresetSaveOutcome::writeFailed);
    EXPECT_EQ (file.loadFileAsString(), "old");
    EXPECT_EQ (presets.getCurrentPreset(), before);
    // The old file is the only one left: no partial temporary file stayed beside it.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
}

TEST_F (SaveFixture, PresetManagerDestroyedUnderAnOpenDialogIsNotTouched)
{
    dialogs.holdAnswers = true;
    bool finishedCalled = false;
    dialogs.typedName = "late";
    presets.savePreset (dialogs, [&] (PresetSaveOutcome) { finishedCalled = true; });
    ASSERT_EQ (dialogs.shown, juce::StringArray ("name"));

    trees.reset(); // the host releases the plug-in while the name dialog is open
    // The held name answer runs with the manager gone; it must not call the outcome callback or
    // write, and finished() still runs once.
    dialogs.held();

    EXPECT_FALSE (finishedCalled);
    EXPECT_EQ (dialogs.finishedCalls, 1);
    EXPECT_FALSE (folder.getChildFile ("late.preset").exists());
}

TEST_F (SaveFixture, PresetManagerDestroyedUnderTheOverwriteDialogIsNotTouched)
{
    ASSERT_TRUE (folder.getChildFile ("late.preset").replaceWithText ("old"));
    dialogs.typedName = "late";
    dialogs.holdAnswers = true;
    bool finishedCalled = false;
    presets.savePreset (dialogs, [&] (PresetSaveOutcome) { finishedCalled = true; });
    // Gives the name answer; the existing file then brings up the overwrite dialog, whose answer
    // is held in turn.
    dialogs.held();
    ASSERT_EQ (dialogs.shown, juce::StringArray ("name", "overwrite"));

    trees.reset();
    // The overwrite answer arrives after the manager is gone; the old file must keep its text.
    dialogs.held();
    EXPECT_FALSE (finishedCalled);
    EXPECT_EQ (folder.getChildFile ("late.preset").loadFileAsString(), "old");
}

TEST_F (SaveFixture, DialogsDestroyedUnderAnOpenDialogAbandonTheSave)
{
    auto owned = std::make_unique<ScriptedDialogs>();
    owned->holdAnswers = true;
    owned->typedName = "late";
    bool finishedCalled = false;
    presets.savePreset (*owned, [&] (PresetSaveOutcome) { finishedCalled = true; });

    // A dialog's callback can outlive its window and editor (the framework calls it later).
    auto answer = std::move (owned->held);
    // The dialogs object is destroyed before its held answer runs; the save must then be dropped
    // with no outcome and no file.
    owned.reset();
    answer();

    EXPECT_FALSE (finishedCalled);
    EXPECT_FALSE (folder.getChildFile ("late.preset").exists());
    EXPECT_EQ (juce::File (presets.getCurrentPreset()).getFileName(), "Default.preset");
}

/** When the live tree's current preset turns to the awaited name, a "host" thread tries to copy
    the tree: while the writer holds the tree's lock, as it must, the copy has to wait. */
struct LockProbe : juce::ValueTree::Listener
{
    // The live tree whose state the host thread copies.
    juce::AudioProcessorValueTreeState& tree;
    juce::String awaited;
    std::thread host;
    std::atomic<bool> copied{ false };
    // probed makes the probe fire at most once; copyHadToWait records whether the copy was still
    // blocked after the wait.
    bool probed = false, copyHadToWait = false;

    LockProbe (juce::AudioProcessorValueTreeState& t, juce::String name)
        : tree (t)
        , awaited (std::move (name))
    {
    }

    // Joins the host thread so it cannot outlive the probe it refers to.
    ~LockProbe() override
    {
        if (host.joinable())
            host.join();
    }

    void check()
    {
        // Fires only the first time the preset property equals the awaited name.
        if (probed || tree.state.getProperty (qvstate::kPresetProperty).toString() != awaited)
            return;
        probed = true;
        host = std::thread (
            [this]
            {
                tree.copyState();
                copied = true;
            });
        // Far longer than an uncontended copy takes; a copy still waiting then is blocked.
        juce::WaitableEvent().wait (300);
        copyHadToWait = !copied;
    }

    // Both notices run the check, so the probe fires whether the property is set in place or the
    // state is redirected to another tree.
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { check(); }
    void valueTreeRedirected (juce::ValueTree&) override { check(); }
};

TEST_F (SaveFixture, CurrentPresetOfTheLiveTreeIsSetUnderTheTreesLock)
{
    LockProbe probe (trees->parametersNA, "locked");
    trees->parametersNA.state.addListener (&probe);
    EXPECT_EQ (save ("locked"), PresetSaveOutcome::saved);
    // Removed before the probe is destroyed, so the tree keeps no pointer to it.
    trees->parametersNA.state.removeListener (&probe);

    // The probe must have fired; otherwise copyHadToWait would prove nothing.
    ASSERT_TRUE (probe.probed);
    EXPECT_TRUE (probe.copyHadToWait);
    EXPECT_EQ (livePreset(), "locked");
}
} // namespace
