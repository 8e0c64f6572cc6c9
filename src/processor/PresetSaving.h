// The pieces of saving a user preset that need no window: the seam through which the save flow
// asks its questions (the editor's dialogs, or a test), the check of a typed name, the choice of
// the folder a preset goes to, and the file write that replaces a file only once the new content
// is complete. Message thread only.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace qvstate
{
/** The dialogs of a preset save. Each call shows one dialog and returns at once; the given
    callback runs once when the user has closed it. An implementation that is destroyed, or whose
    dialogs are dismissed by something other than the user, never calls back: the flow that waits
    on it is then abandoned. */
class PresetSaveDialogs
{
public:
    virtual ~PresetSaveDialogs() = default;

    /** The name dialog, showing initialName: true and the text for "Save", false for a cancel. */
    virtual void
    askForName (const juce::String& initialName,
                std::function<void (bool save, const juce::String& name)> onClosed) = 0;
    /** The refusal of a factory preset's name. */
    virtual void refuseFactoryName (std::function<void()> onClosed) = 0;
    /** Whether an existing preset file may be replaced: true for "Save". */
    virtual void confirmOverwrite (std::function<void (bool replace)> onClosed) = 0;
    /** A message that nothing was saved, with its reason. */
    virtual void showProblem (const juce::String& title, const juce::String& message,
                              std::function<void()> onClosed) = 0;
    /** The flow has ended: dialogs still shown (the name dialog) may go. */
    virtual void finished() = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetSaveDialogs)
};

/** How a save flow ended. */
enum class PresetSaveOutcome
{
    cancelled,
    refusedFactoryName,
    refusedName,
    declinedOverwrite,
    writeFailed,
    saved
};

/** Why a typed name cannot name a preset file in its folder, or an empty text when it can. The
    name is used as typed; refused are names that are empty or blank, that hold a path separator
    ("/", "\"), a drive or stream colon (":") or a control character, so that no name reaches
    outside the folder, names with a character that no document can carry (the preset file holds
    its name), and on every system the names that Windows cannot keep: a device name
    ("CON", "PRN", "AUX", "NUL", "COM0" to "COM9", "LPT0" to "LPT9", in any letter case, also
    followed by an extension) and a name that ends in a dot or a blank. */
juce::String problemWithPresetName (const juce::String& name);

/** The name of a preset path: the file name without extension, as the path's steps resolve
    ("." skipped, ".." taking back the step before); empty when the path is empty or ends in the
    folder it starts from or above it (a restored host state without a preset). In time
    proportional to the path's length. The name a new preset is offered, the name the preset box
    shows, and what decides whether a restored path is a factory preset. */
juce::String presetNameOf (const juce::String& currentPreset);

/** The folder a new preset goes to: the user preset folder while a factory preset is current,
    otherwise the folder of the current preset file, but only when that is the user preset folder
    or lies inside it (a restored host state may carry any path, or none). */
juce::File presetSaveFolder (const juce::File& presetFolder, const juce::String& currentPreset,
                             bool isFactoryPreset);

/** Writes text (as UTF-8, unchanged) to a hidden temporary file beside target, whose short name
    fits wherever target's does, and, only once all of it is on disk, puts that file in target's
    place. A folder in target's place is not
    replaced. On failure target is as it was and the result says why. */
juce::Result replaceFileWithText (const juce::File& target, const juce::String& text);
} // namespace qvstate
